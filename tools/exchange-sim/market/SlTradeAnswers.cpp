/*
 * Answers trade requests for the simulated issue market and pushes messages that no client asked
 * for. The constructor registers the handlers, some directly and the rest through the Install
 * calls; those set up here answer with the request's number plus one. The Push methods build their
 * message from the arguments, m_market and m_balance and return what the sim's Push reports.
 * m_mutex is held while order and trade numbers, recorded trades and notices change.
 */
#include "exchange_sim/SlTradeAnswers.h"

#include <google/protobuf/message.h>

#include "base/Gbk.h"
#include "exchange_sim/AnswerBody.h"
#include "exchange_sim/SimPackets.h"
#include "exchange_sim/SlIssuePageAnswers.h"
#include "exchange_sim/SlQuoteEngine.h"
#include "qx_tradeserver_out_struct_sl.pb.h"

namespace exsim {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;
namespace {
// Balance and net worth are the same sum, as no margin or floating profit enters here.
void FillFund(proto::OutUserFund& fund, int64_t uid, int64_t balance) {
  fund.set_iuid(uid);
  fund.set_ibalance(balance);
  fund.set_inetworth(balance);
}
}  // namespace

SlTradeAnswers::SlTradeAnswers(ExchangeSim& sim, SlQuoteMarket market, int64_t balance)
    : m_sim(sim), m_market(std::move(market)), m_balance(balance) {
  // The handlers below capture this and must not outlive the object, so the destructor removes
  // them by the same owner pointer.
  HandlerOwnerScope owner(this);
  m_sim.SetTradeHandler(200017, [this](const TradeFrame& r) {
    proto::OutGetLTGoodsRes res;
    res.set_iuid(r.userId);
    for (const SlGoods& g : m_market.goods) FillSlGoods(*res.add_outslgoods(), g);
    return Reply(200018, r, res);
  });
  m_sim.SetTradeHandler(200070, [this](const TradeFrame& r) {
    proto::SLOutQuoteLabelRes res;
    for (const SlLabel& l : m_market.labels) {
      auto* label = res.add_outquotelabel();
      label->set_ilabelid(l.id);
      label->set_sslabelname(base::Utf8ToGbk(l.name));
      label->set_ishoworder(l.showOrder);
      for (const std::string& code : l.codes) label->add_ssrelationgoods(code);
    }
    return Reply(200071, r, res);
  });
  m_sim.SetTradeHandler(200044, [this](const TradeFrame& r) {
    proto::SLOutGetUserFundRes res;
    std::lock_guard<std::mutex> lock(m_mutex);
    FillFunds(*res.mutable_outuserfund(), r.userId);
    return Reply(200045, r, res);
  });
  // Queries whose lists stay empty in the simulated market: an answer without a body.
  for (int32_t id : {200061, 200083})
    m_sim.SetTradeHandler(id, [id](const TradeFrame& r) { return Reply(id + 1, r, std::string()); });
  InstallOrderHandlers();
  InstallSlIssuePageAnswers(m_sim, m_market);
  InstallAccountAnswers();
  InstallBatchHandler();
  InstallBankAnswers();
}

SlTradeAnswers::~SlTradeAnswers() { m_sim.RemoveHandlers(this); }

// Sends an order together with its complete fill at the goods' last price. An unknown code returns
// 0 before any number is used up or anything is sent.
int SlTradeAnswers::PushFill(const std::string& code, double quantity) {
  const SlGoods* g = m_market.Find(code);
  if (g == nullptr) return 0;
  proto::SLOutNewOrderRes res;
  FillFund(*res.mutable_outuserfund(), 0, m_balance);
  {
    // Both numbers are drawn and the trade is recorded, as a buy, under one lock. The block ends
    // before Push, so this lock is not held while sending, and the trade is on record by then.
    std::lock_guard<std::mutex> lock(m_mutex);
    auto* order = res.add_sloutorders();
    order->set_iordersn(m_nextOrder++);
    order->set_szgoodscode(g->code);
    order->set_imindecimal(g->decimals);
    order->set_iorderprice(g->last);
    order->set_dborderamount(quantity);
    order->set_dbtradeamount(quantity);
    auto* trade = res.add_slouttraders();
    trade->set_itradesn(m_nextTrade++);
    trade->set_iordersn(order->iordersn());
    trade->set_szgoodscode(g->code);
    trade->set_imindecimal(g->decimals);
    trade->set_itradeprice(g->last);
    trade->set_dbtradeamount(quantity);
    RecordTrade(trade->itradesn(), order->iordersn(), g->code, 'b', g->last, quantity);
  }
  return m_sim.Push(Role::Trade, MakeTradeFrame(200048, 0, 0, AnswerBody(res)));
}

int SlTradeAnswers::PushTransfer(char type, char status, int64_t serial, int64_t amount) {
  proto::OutInOutFundsNotice res;
  auto* row = res.mutable_outinoutfunds();
  row->set_einouttype(static_cast<proto::E_InOut_Funds_Type>(type));
  row->set_eexchstatus(static_cast<proto::E_InOutFundsExchStatus>(status));
  row->set_iexchsn(serial);
  row->set_iamount(amount);
  // The amount is added in the message only and m_balance stays as it was: with 1000 in m_balance,
  // two pushes of 200 both show 1200. The type does not affect the sign, so a lower balance needs
  // a negative amount.
  FillFund(*res.mutable_outuserfund(), 0, m_balance + amount);
  return m_sim.Push(Role::Trade, MakeTradeFrame(200037, 0, 0, AnswerBody(res)));
}

// Gives one row per id, all with the same goods code; an empty list still sends a message, without
// rows.
int SlTradeAnswers::PushCustodyApplications(const std::string& code, const std::vector<int64_t>& ids) {
  proto::SLOutEntrutApplyQueryRes res;
  for (int64_t id : ids) {
    auto* apply = res.add_outentrutapplyorder();
    apply->set_ientrutapplyid(id);
    apply->set_ssgoodscode(code);
  }
  return m_sim.Push(Role::Trade, MakeTradeFrame(200010, 0, 0, AnswerBody(res)));
}

int SlTradeAnswers::PushNotice(int64_t id, const std::string& title, const std::string& page) {
  {
    // The notice is in the list before its push goes out. The list keeps the title as passed; only
    // the message carries it in GBK.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_notices.push_back({id, title});
  }
  proto::OutUserNotice notice;
  notice.set_inoticeid(id);
  notice.set_sstitle(base::Utf8ToGbk(title));
  notice.set_sscontent(page);
  notice.set_enoticestatus(static_cast<proto::E_NoticeStatus>('0'));
  return m_sim.Push(Role::Trade, MakeTradeFrame(200067, 0, 0, AnswerBody(notice)));
}

}  // namespace exsim
