// The simulated issue market's lists beyond the order book: goods open for
// subscription (status '2') and for custody (listed goods), one goods group,
// two warehouses, the trades of the fills, the positions they add up to,
// the account's fund flows and the titles of the notices pushed.
#include <map>

#include "base/Gbk.h"
#include "exchange_sim/AnswerBody.h"
#include "exchange_sim/SimPackets.h"
#include "exchange_sim/SlQuoteEngine.h"
#include "exchange_sim/SlTradeAnswers.h"
#include "qx_tradeserver_out_struct_sl.pb.h"

namespace exsim {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {
constexpr char kListed = '5';
constexpr char kSubscription = '2';
constexpr int64_t kGroupId = 1;

// The goods of one status as the goods-list answer carries them.
std::string GoodsOfStatus(const SlQuoteMarket& market, int64_t uid, char status) {
  proto::OutGetLTGoodsRes res;
  res.set_iuid(uid);
  for (const SlGoods& g : market.goods) {
    if (g.issueStatus != status) continue;
    auto* out = res.add_outslgoods();
    FillSlGoods(*out, g);
    out->set_igroupid(kGroupId);
    out->set_iissueprice(g.last);
    out->set_dbissueamount(static_cast<double>(g.balance));
    out->set_dbcanpurchaseamount(static_cast<double>(g.balance));
    out->set_dbminpurchase(1);
    out->set_dbmaxpurchase(static_cast<double>(g.balance));
    out->set_dbsteppurchase(1);
  }
  return AnswerBody(res);
}
}  // namespace

void SlTradeAnswers::RecordTrade(int64_t tradeSn, int64_t orderSn, const std::string& code, int direction,
                                 int64_t price, double amount) {
  m_fills.push_back({tradeSn, orderSn, code, direction, price, amount});
}

void SlTradeAnswers::RecordFlow(int type, int64_t change, const std::string& remark) {
  m_flows.push_back({m_nextFlow++, type, change, m_balance.load(), remark});
}

void SlTradeAnswers::InstallAccountAnswers() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    RecordFlow(proto::E_FundsFlowType_In, m_balance.load(), "期初入金");
  }
  m_sim.SetTradeHandler(200019, [this](const TradeFrame& r) {
    proto::OutGetLTGoodsGroupRes res;
    res.set_iuid(r.userId);
    auto* group = res.add_outslgoodsgroup();
    group->set_igroupid(kGroupId);
    group->set_ssgroupcode("SL");
    group->set_ssgroupname(base::Utf8ToGbk("发售商品"));
    group->set_ssmeaunit(base::Utf8ToGbk("件"));
    group->set_ishoworder(1);
    return Reply(200020, r, res);
  });
  m_sim.SetTradeHandler(200021, [this](const TradeFrame& r) {
    proto::SLOutWareHouseRes res;
    for (auto [id, name] : {std::pair<int64_t, const char*>{1, "上海一号库"}, {2, "天津港库"}}) {
      auto* house = res.add_outwarehouse();
      house->set_iwarehouseid(id);
      house->set_sswarehousename(base::Utf8ToGbk(name));
    }
    return Reply(200022, r, res);
  });
  m_sim.SetTradeHandler(200023,
                        [this](const TradeFrame& r) { return Reply(200024, r, GoodsOfStatus(m_market, r.userId, kSubscription)); });
  m_sim.SetTradeHandler(200031,
                        [this](const TradeFrame& r) { return Reply(200032, r, GoodsOfStatus(m_market, r.userId, kListed)); });
  m_sim.SetTradeHandler(200051, [this](const TradeFrame& r) {
    proto::SLOutGetUserTradesRes res;
    res.set_iuid(r.userId);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Fill& f : m_fills) {
      const SlGoods* g = m_market.Find(f.code);
      auto* trade = res.add_slouttraders();
      trade->set_itradesn(f.tradeSn);
      trade->set_iordersn(f.orderSn);
      trade->set_szgoodscode(f.code);
      if (g != nullptr) trade->set_szgoodsname(base::Utf8ToGbk(g->name));
      trade->set_iuid(r.userId);
      trade->set_edirection(static_cast<proto::E_OrderDirection>(f.direction));
      trade->set_imindecimal(g != nullptr ? g->decimals : 2);
      trade->set_itradeprice(f.price);
      trade->set_dbtradeamount(f.amount);
      trade->set_sztradetime("2026-12-17 10:00:00");
    }
    return Reply(200052, r, res);
  });
  m_sim.SetTradeHandler(200053, [this](const TradeFrame& r) {
    proto::SLOutGetUserHoldDetailRes res;
    res.set_iuid(r.userId);
    struct Holding {
      double amount = 0, bought = 0;
      double cost = 0;  // ticks times quantity of the buys
    };
    std::map<std::string, Holding> holdings;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      for (const Fill& f : m_fills) {
        Holding& h = holdings[f.code];
        if (f.direction == 's') {
          h.amount -= f.amount;
        } else {
          h.amount += f.amount;
          h.bought += f.amount;
          h.cost += static_cast<double>(f.price) * f.amount;
        }
      }
    }
    for (const auto& [code, h] : holdings) {
      if (h.amount <= 0) continue;
      const SlGoods* g = m_market.Find(code);
      auto* hold = res.add_sloutholddetails();
      hold->set_szgoodscode(code);
      if (g != nullptr) {
        hold->set_szgoodsname(base::Utf8ToGbk(g->name));
        hold->set_imindecimal(g->decimals);
        hold->set_iclearprice(g->last);
        hold->set_dbagreeunit(g->agreeUnit);
      }
      hold->set_iuid(r.userId);
      hold->set_dbholdamount(h.amount);
      hold->set_dbopenamount(h.amount);
      hold->set_dballowsellamount(h.amount);
      hold->set_iholdprice(h.bought > 0 ? static_cast<int64_t>(h.cost / h.bought + 0.5) : 0);
    }
    return Reply(200054, r, res);
  });
  m_sim.SetTradeHandler(200046, [this](const TradeFrame& r) {
    proto::SLOutGetUserFundFlowRes res;
    res.set_iuid(r.userId);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Flow& f : m_flows) {
      auto* flow = res.add_outuserfundflows();
      flow->set_iid(f.id);
      flow->set_iuid(r.userId);
      flow->set_efundflowtype(static_cast<proto::E_FundsFlowType>(f.type));
      flow->set_ichangefund(f.change);
      flow->set_ichangesn(f.id);
      flow->set_ibalance(f.balance);
      flow->set_szremark(base::Utf8ToGbk(f.remark));
      flow->set_szchangetime("2026-12-17 09:00:00");
    }
    return Reply(200047, r, res);
  });
  m_sim.SetTradeHandler(200063, [this](const TradeFrame& r) {
    proto::OutGetUserNoticeTitleRes res;
    res.set_iuid(r.userId);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Notice& n : m_notices) {
      auto* notice = res.add_outusernotices();
      notice->set_inoticeid(n.id);
      notice->set_sstitle(base::Utf8ToGbk(n.title));
      notice->set_enoticetype(proto::E_Noticetype_Ordinary);
      notice->set_enoticestatus(static_cast<proto::E_NoticeStatus>('0'));
    }
    return Reply(200064, r, res);
  });
}

}  // namespace exsim
