// The simulated issue market's lists beyond the order book: goods open for
// subscription (status '2') and for custody (listed goods), one goods group,
// two warehouses, the trades of the fills, the positions they add up to,
// the account's fund flows and the titles of the notices pushed.
#include <algorithm>
#include <ctime>
#include <map>

#include "base/Gbk.h"
#include "exchange_sim/AnswerBody.h"
#include "exchange_sim/SimDays.h"
#include "exchange_sim/SimPackets.h"
#include "exchange_sim/SlQuoteEngine.h"
#include "exchange_sim/SlTradeAnswers.h"
#include "qx_tradeserver_out_struct_sl.pb.h"

namespace exsim {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {
constexpr char kListed = '5';

std::string NowText() { return TimeText(static_cast<int64_t>(std::time(nullptr))); }
constexpr char kSubscription = '2';
// The group answer 200020 and the goods rows of both lists carry this same id, so a client can
// match goods to their group; change it here for both.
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
    // The last price stands in for the issue price, and the goods' balance is at once the amount
    // issued, the amount still open and the largest purchase. A balance of 500 therefore lets a
    // user ask for 1 to 500 in steps of 1.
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

// Takes no lock itself, although the handlers read m_fills under m_mutex, so the caller must
// already hold that mutex. The order of the calls matters: the lots of the goods are used up in
// the order of m_fills.
void SlTradeAnswers::RecordTrade(int64_t tradeSn, int64_t orderSn, const std::string& code, int direction,
                                 int64_t price, double amount) {
  m_fills.push_back({tradeSn, orderSn, code, direction, price, amount, NowText()});
}

// Adds a holding as a buy filled at 10:00 on the given day. It draws from the same counters as
// real trades, so its numbers stay distinct, and it shows up in the trades list too. Neither
// balance nor fund flows change. A holding seeded after other fills stands behind them when sells
// take lots, whatever its day says.
void SlTradeAnswers::SeedHolding(const std::string& day, const std::string& code, double amount, int64_t price) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_fills.push_back({m_nextTrade++, m_nextOrder++, code, 'b', price, amount, day + " 10:00:00"});
}

void SlTradeAnswers::AnswerHoldDetails() {
  HandlerOwnerScope owner(this);
  m_sim.SetTradeHandler(200087, [this](const TradeFrame& r) {
    proto::SLOutGetUserHoldRes res;
    res.set_iuid(r.userId);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Each buy is a lot of its own; sells take from the oldest lots of the goods.
    std::map<std::string, double> sold;
    // The sells are summed up first, in a pass of their own, because a lot's remainder depends on
    // sells that stand later in m_fills.
    for (const Fill& f : m_fills)
      if (f.direction == 's') sold[f.code] += f.amount;
    for (const Fill& f : m_fills) {
      if (f.direction == 's') continue;
      double& taken = sold[f.code];
      // What is left of this lot once the sells still open have been taken from it. With buys of
      // 10 and 5 and sells of 12, the first lot keeps 0 and leaves 2 to take, and the second keeps
      // 3.
      const double left = f.amount - std::min(f.amount, taken);
      // taken is a reference into the map, so this carries the rest over to the next lot of the
      // goods. It must run before the skip below, or a lot used up in full would not count against
      // the sells.
      taken -= f.amount - left;
      if (left <= 0) continue;
      const SlGoods* g = m_market.Find(f.code);
      auto* hold = res.add_sloutuserholddetails();
      hold->set_szgoodscode(f.code);
      hold->set_iuid(r.userId);
      hold->set_iholdsn(f.tradeSn);
      hold->set_dbopenamount(f.amount);
      hold->set_dbholdamount(left);
      hold->set_iholdprice(f.price);
      hold->set_itradefunds(Value(f.code, f.price, left));
      hold->set_ssholdtime(f.time);
      // Goods the market doesn't know still get their row, just without name, decimals, clearing
      // price and unit.
      if (g != nullptr) {
        hold->set_szgoodsname(base::Utf8ToGbk(g->name));
        hold->set_imindecimal(g->decimals);
        hold->set_iclearprice(g->last);
        hold->set_dbagreeunit(g->agreeUnit);
      }
    }
    return Reply(200088, r, res);
  });
}

// The sink is called from the 200038 handler while m_mutex is held, so it must not call back into
// a method that locks the same mutex, such as SeedHolding; that would deadlock.
void SlTradeAnswers::SetTransferSink(std::function<void(const proto::OutInOutFund&)> sink) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_transferSink = std::move(sink);
}

void SlTradeAnswers::InstallBankAnswers() {
  // No part of the balance is held back, so the amount free to withdraw is the balance itself.
  m_sim.SetTradeHandler(200055, [this](const TradeFrame& r) {
    proto::OutAllowFundsRes res;
    res.set_iallowoutfunds(m_balance.load());
    res.set_ibalance(m_balance.load());
    return Reply(200056, r, res);
  });
  m_sim.SetTradeHandler(200038, [this](const TradeFrame& r) -> std::vector<std::string> {
    proto::OutInOutFundsApplyReq q;
    if (!q.ParsePartialFromString(r.body)) return {MakeTradeFrame(200039, r.userId, 1, "")};
    // The enum's values are character codes: '3' pays money in and '4' takes it out. Other types
    // move no money and are merely accepted further down.
    const char type = static_cast<char>(q.einoutfundstype());
    std::lock_guard<std::mutex> lock(m_mutex);
    // Money moves at once, as a bank that confirms on the spot; contracts wait for the bank.
    if ((type == '3' || type == '4') && q.iamount() <= 0) return {MakeTradeFrame(200039, r.userId, -3015, "")};
    // The check and the change of the balance happen under one lock, so two withdrawals handled at
    // the same time can't both pass on the same money. With a balance of 1000, taking out 1000 is
    // allowed and 1001 gets -3016.
    if (type == '4' && q.iamount() > m_balance.load()) return {MakeTradeFrame(200039, r.userId, -3016, "")};
    proto::OutInOutFundsApplyRes res;
    res.set_iuid(r.userId);
    auto* row = res.mutable_outinoutfunds();
    row->set_iuid(r.userId);
    row->set_einouttype(q.einoutfundstype());
    row->set_echannelid(q.echannel());
    row->set_iamount(q.iamount());
    // The serial is drawn after the checks, so a refused request uses none up.
    row->set_iexchsn(m_nextTransfer++);
    row->set_ssapplytime(NowText());
    if (type == '3' || type == '4') {
      const int64_t change = type == '3' ? q.iamount() : -q.iamount();
      // The balance changes before the flow is recorded, because RecordFlow stores the balance it
      // finds. Taking 300 out of 1000 gives a flow with change -300 and balance 700.
      m_balance += change;
      RecordFlow(type == '3' ? proto::E_FundsFlowType_In : proto::E_FundsFlowType_Out, change,
                 type == '3' ? "银行入金" : "银行出金");
      row->set_eexchstatus(proto::E_InOutFundsExchStatus_Success);
    } else {
      row->set_eexchstatus(proto::E_InOutFundsExchStatus_Accept);
    }
    // Filled in after the transfer, so that the funds in the reply are those after the change.
    FillFunds(*res.mutable_outuserfund(), r.userId);
    if (m_transferSink) m_transferSink(*row);
    return Reply(200039, r, res);
  });
}

// The caller must hold m_mutex and must have changed m_balance already; the flow keeps the balance
// of this moment as the one after the change.
void SlTradeAnswers::RecordFlow(int type, int64_t change, const std::string& remark) {
  m_flows.push_back({m_nextFlow++, type, change, m_balance.load(), remark, NowText()});
}

void SlTradeAnswers::InstallAccountAnswers() {
  {
    // The opening flow brings in the whole starting balance, so later flows add up from it. It
    // should come before the first transfer to head the list, and a second call of this method
    // would add a second opening flow. The lock ends with the block, before the handlers are set.
    std::lock_guard<std::mutex> lock(m_mutex);
    RecordFlow(proto::E_FundsFlowType_In, m_balance.load(), "期初入金");
  }
  m_sim.SetTradeHandler(200019, [this](const TradeFrame& r) {
    proto::OutGetLTGoodsGroupRes res;
    res.set_iuid(r.userId);
    auto* group = res.add_outslgoodsgroup();
    group->set_igroupid(kGroupId);
    group->set_ssgroupcode("SL");
    // Texts are kept as UTF-8 in the source and turned into GBK on their way out. The plain ASCII
    // code above is the same in both.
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
  // GoodsOfStatus hands over a body already serialized, so Reply gets text here instead of a
  // message as in the handlers above.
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
      // Directions are kept as the characters 'b' and 's', whose codes are cast straight to the
      // protocol's enum.
      trade->set_edirection(static_cast<proto::E_OrderDirection>(f.direction));
      // Unlike the name, the decimals are sent even for unknown goods, with 2 as the fallback, so
      // that the price can still be shown.
      trade->set_imindecimal(g != nullptr ? g->decimals : 2);
      trade->set_itradeprice(f.price);
      trade->set_dbtradeamount(f.amount);
      trade->set_sztradetime(f.time);
    }
    return Reply(200052, r, res);
  });
  m_sim.SetTradeHandler(200053, [this](const TradeFrame& r) {
    proto::SLOutGetUserHoldDetailRes res;
    res.set_iuid(r.userId);
    // The amount nets buys against sells, while bought and cost count buys alone, so a sell lowers
    // the holding without shifting its average price.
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
    // From here on the sums are local, so the lock is already released. Goods sold in full are
    // left out.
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
      // The open amount is what is still held, unlike in the lots of AnswerHoldDetails, where it
      // is the amount first bought. All of it may be sold.
      hold->set_dbopenamount(h.amount);
      hold->set_dballowsellamount(h.amount);
      // The average buy price, rounded to the nearest tick. Buys of 10 at 100 and 10 at 103 cost
      // 2030, which makes 101.5 and so 102; selling 5 of them leaves it at 102.
      hold->set_iholdprice(h.bought > 0 ? static_cast<int64_t>(h.cost / h.bought + 0.5) : 0);
      // Reads back the price set just above, so the value matches the rounded average the client
      // sees.
      hold->set_itradefunds(Value(code, hold->iholdprice(), h.amount));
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
      // A flow has no serial of its own, so its id serves for both fields.
      flow->set_ichangesn(f.id);
      flow->set_ibalance(f.balance);
      flow->set_szremark(base::Utf8ToGbk(f.remark));
      flow->set_szchangetime(f.time);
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
      // Type and status are the same for each notice and come from nothing kept in m_notices.
      notice->set_enoticestatus(static_cast<proto::E_NoticeStatus>('0'));
    }
    return Reply(200064, r, res);
  });
}

}  // namespace exsim
