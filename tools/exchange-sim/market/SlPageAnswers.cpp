// The simulated issue market's answers to the list pages, filtered by the
// days of each request, and its batches of parked orders.
#include "exchange_sim/SlPageAnswers.h"

#include <cstdio>

#include "exchange_sim/AnswerBody.h"
#include "exchange_sim/SimPackets.h"
#include "exchange_sim/SlTradeAnswers.h"

namespace exsim {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

// Accepts ten characters of year, month and day, else returns a day of -1s. The extra %c catches
// leftovers that the length test lets through: "2026-1-011" converts a fourth item and is refused.
// Day numbers are not checked against the month, so "2026-02-31" passes.
SlPageAnswers::Day SlPageAnswers::DayOf(const std::string& text) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || m < 1 || m > 12 ||
      d < 1 || d > 31)
    return {-1, -1, -1};
  return {y, m, d};
}

// An empty date leaves that side open, while a malformed one makes the whole range invalid instead
// of widening it.
SlPageAnswers::Range SlPageAnswers::RangeOf(const std::string& begin, const std::string& end) {
  Range r;
  r.hasBegin = !begin.empty();
  r.hasEnd = !end.empty();
  if (r.hasBegin) r.begin = DayOf(begin);
  if (r.hasEnd) r.end = DayOf(end);
  // DayOf marks a failure with year -1, so testing the year is enough.
  r.valid = (!r.hasBegin || std::get<0>(r.begin) >= 0) && (!r.hasEnd || std::get<0>(r.end) >= 0);
  return r;
}

// Both ends are inclusive, and days compare by year, then month, then day. A begin later than the
// end holds nothing. A row stored under a malformed day sorts before real dates, so it shows up
// only when the range has no begin.
bool SlPageAnswers::Range::Holds(const Day& day) const {
  return valid && (!hasBegin || begin <= day) && (!hasEnd || day <= end);
}

// Registers one handler per list page. Each reads the dates, then copies the matching rows in the
// order they were added, under m_mutex. The handlers keep a plain pointer to this object, so it
// must live as long as they can be called.
SlPageAnswers::SlPageAnswers(ExchangeSim& sim) : m_sim(sim) {
  m_sim.SetTradeHandler(500011, [this](const TradeFrame& r) {
    proto::SLOutGetUserOrderReq req;
    req.ParsePartialFromString(r.body);
    // A request with both dates empty lists every stored order.
    const Range range = RangeOf(req.ssbegindate(), req.ssenddate());
    proto::SLOutGetUserOrderRes res;
    res.set_iuid(r.userId);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [day, order] : m_orders)
      if (range.Holds(day)) *res.add_sloutorders() = order;
    return Reply(500012, r, res);
  });
  m_sim.SetTradeHandler(500013, [this](const TradeFrame& r) {
    proto::SLOutGetUserTradesReq req;
    req.ParsePartialFromString(r.body);
    const Range range = RangeOf(req.ssbegindate(), req.ssenddate());
    proto::SLOutGetUserTradesRes res;
    res.set_iuid(r.userId);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [day, trade] : m_trades)
      if (range.Holds(day)) *res.add_slouttraders() = trade;
    return Reply(500014, r, res);
  });
  // Answers from m_positions; the similarly named user hold details come from m_details through
  // the next pair of handlers.
  m_sim.SetTradeHandler(500015, [this](const TradeFrame& r) {
    proto::SLOutGetUserHoldDetailReq req;
    req.ParsePartialFromString(r.body);
    const Range range = RangeOf(req.ssbegindate(), req.ssenddate());
    proto::SLOutGetUserHoldDetailRes res;
    res.set_iuid(r.userId);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [day, position] : m_positions)
      if (range.Holds(day)) *res.add_sloutholddetails() = position;
    return Reply(500016, r, res);
  });
  // Two queries share one list: 200087 ignores its body, 500019 filters by day. The id is captured
  // by value because the lambda outlives the loop variable, and the answer goes out under id + 1.
  for (int32_t id : {200087, 500019})
    m_sim.SetTradeHandler(id, [this, id](const TradeFrame& r) {
      Range range;  // the current query carries no body and lists every detail
      if (id == 500019) {
        proto::SLOutGetUserHoldDetailReq req;
        req.ParsePartialFromString(r.body);
        range = RangeOf(req.ssbegindate(), req.ssenddate());
      }
      proto::SLOutGetUserHoldRes res;
      res.set_iuid(r.userId);
      std::lock_guard<std::mutex> lock(m_mutex);
      for (const auto& [day, detail] : m_details)
        if (range.Holds(day)) *res.add_sloutuserholddetails() = detail;
      return Reply(id + 1, r, res);
    });
  m_sim.SetTradeHandler(500007, [this](const TradeFrame& r) {
    proto::OutGetHisReq req;
    req.ParsePartialFromString(r.body);
    // The history request names its dates differently from the order and trade requests but
    // follows the same range rules.
    const Range range = RangeOf(req.szstarttradingday(), req.szendtradingday());
    proto::SLOutGetUserFundFlowRes res;
    res.set_iuid(r.userId);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [day, flow] : m_flows)
      if (range.Holds(day)) *res.add_outuserfundflows() = flow;
    return Reply(500008, r, res);
  });
  // Same pairing as for the hold details: 200061 lists transfers without reading dates, 500009
  // applies them.
  for (int32_t id : {200061, 500009})
    m_sim.SetTradeHandler(id, [this, id](const TradeFrame& r) {
      Range range;
      if (id == 500009) {
        proto::OutGetHisReq req;
        req.ParsePartialFromString(r.body);
        range = RangeOf(req.szstarttradingday(), req.szendtradingday());
      }
      proto::OutGetUserInOutFundsRes res;
      res.set_iuid(r.userId);
      std::lock_guard<std::mutex> lock(m_mutex);
      for (const auto& [day, transfer] : m_transfers)
        if (range.Holds(day)) *res.add_outinoutfunds() = transfer;
      return Reply(id + 1, r, res);
    });
  // Lists the notices without their text, which a client fetches one at a time through 200065.
  m_sim.SetTradeHandler(200063, [this](const TradeFrame& r) {
    proto::OutGetUserNoticeTitleRes res;
    res.set_iuid(r.userId);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const proto::OutUserNotice& notice : m_notices) {
      proto::OutUserNotice* title = res.add_outusernotices();
      *title = notice;
      // Clears the copy in the answer; the stored notice keeps its content.
      title->clear_sscontent();
    }
    return Reply(200064, r, res);
  });
  // Returns one notice in full and marks it read. An unreadable request or an unknown id gets
  // error 1.
  m_sim.SetTradeHandler(200065, [this](const TradeFrame& r) -> std::vector<std::string> {
    proto::OutGetUserNoticeReq req;
    if (!req.ParsePartialFromString(r.body)) return {MakeTradeFrame(200066, r.userId, 1, "")};
    std::lock_guard<std::mutex> lock(m_mutex);
    for (proto::OutUserNotice& notice : m_notices)
      if (notice.inoticeid() == req.inoticeid()) {
        // Changes the stored notice before it is copied, so this answer and later title lists both
        // show it as read.
        notice.set_enoticestatus(proto::E_NoticeStatus_Read);
        proto::OutUserNotice answer = notice;
        return Reply(200066, r, answer);
      }
    return {MakeTradeFrame(200066, r.userId, 1, "")};
  });
}

// The day is parsed once, here, and filtering uses it alone; dates inside the order itself are not
// consulted. The other Add methods that take a day work the same way.
void SlPageAnswers::AddHistoryOrder(const std::string& day, const proto::SLOutOrder& order) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_orders.emplace_back(DayOf(day), order);
}
void SlPageAnswers::AddHistoryTrade(const std::string& day, const proto::SLOutTrades& trade) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_trades.emplace_back(DayOf(day), trade);
}
void SlPageAnswers::AddHistoryPosition(const std::string& day, const proto::SLOutHoldDetail& position) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_positions.emplace_back(DayOf(day), position);
}
// Rows added here appear in both the current query 200087 and the dated query 500019.
void SlPageAnswers::AddHoldDetail(const std::string& day, const proto::SLOutUserHoldDetail& detail) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_details.emplace_back(DayOf(day), detail);
}
void SlPageAnswers::AddFundFlow(const std::string& day, const proto::OutUserFundFlow& flow) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_flows.emplace_back(DayOf(day), flow);
}
// Rows added here serve both 200061 and 500009.
void SlPageAnswers::AddTransfer(const std::string& day, const proto::OutInOutFund& transfer) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_transfers.emplace_back(DayOf(day), transfer);
}
// Notices carry no day, so the title list returns them all.
void SlPageAnswers::AddNotice(const proto::OutUserNotice& notice) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_notices.push_back(notice);
}

// Places the orders in request sequence under a single lock, so funds frozen by one are gone for
// the next: with a balance of 100, two buys of 60 give one acceptance and one refusal. A refused
// order does not stop the rest. Quotes are not matched here; the placed orders wait for the next
// MatchQuotes or a pushed fill.
void SlTradeAnswers::InstallBatchHandler() {
  m_sim.SetTradeHandler(200075, [this](const TradeFrame& r) -> std::vector<std::string> {
    proto::SLOutBatchNewOrderReq req;
    if (!req.ParsePartialFromString(r.body)) return {MakeTradeFrame(200076, r.userId, 1, "")};
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<int64_t> placed;
    std::vector<std::string> accepted, refused;
    for (const proto::SLOutNewOrderReq& order : req.sloutneworderreqs()) {
      // A configured refusal fails each order in the batch, yet the answer is still a normal
      // 200076 that lists them as failed.
      const int64_t sn = m_refusal != 0 ? 0
                                        : PlaceOrder(order.szgoodscode(), order.edirection(), order.iorderprice(),
                                                     order.dborderamount());
      (sn != 0 ? accepted : refused).push_back(order.szserialnumber());
      if (sn != 0) placed.push_back(sn);
    }
    proto::SLOutNewOrderRes res;
    // Starts from OrderResult's body, so the funds reported are those left after the whole batch.
    res.ParseFromString(OrderResult(r.userId, placed, false));
    // These are the client's own serial numbers from the request, not the book's order numbers.
    for (const std::string& s : accepted) res.add_szsuccessserialnumbers(s);
    for (const std::string& s : refused) res.add_szfailserialnumbers(s);
    return Reply(200076, r, res);
  });
}

}  // namespace exsim
