// The spot account's answers beyond orders, all from the one book: the day's
// fund flow and bank transfers, a transfer in or out, the funds that may
// leave, the history of the days asked for and the customer report.
#include <map>

#include "exchange_sim/AnswerBody.h"
#include "exchange_sim/SimDays.h"
#include "exchange_sim/SimMarket.h"
#include "exchange_sim/SimPackets.h"
#include "exchange_sim/SpotWire.h"
#include "qx_tradeserver_out_struct.pb.h"

namespace exsim {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {
// The report's show-term bits.
constexpr int kReportFunds = 0x01, kReportWaiting = 0x02, kReportPositions = 0x04,
              kReportCloses = 0x08, kReportDeliveries = 0x10, kReportGoods = 0x20,
              kReportFlows = 0x40;

}  // namespace

// Registers the handlers for the current day and for transfers. Each one holds m_mutex while it
// reads the book, because the loops walk the book's own records and a transfer may change them.
void SimMarket::InstallAccountAnswers() {
  m_sim.SetTradeHandler(80017, [this](const TradeFrame& r) {
    proto::OutGetUserFundFlowRes answer;
    answer.set_iuid(r.userId);
    std::lock_guard<std::mutex> lock(m_mutex);
    // The current day comes from the book's clock, and only flows whose time falls on that day are
    // sent.
    for (const SpotFundFlow& f : m_book.Flows())
      if (DayDigits(f.time) == DayOfTime(m_book.Clock()))
        FillSpotFlow(*answer.add_outuserfundflows(), r.userId, f);
    return std::vector<std::string>{MakeTradeFrame(80018, r.userId, 0, AnswerBody(answer))};
  });
  m_sim.SetTradeHandler(80031, [this](const TradeFrame& r) {
    proto::OutGetUserInOutFundsRes answer;
    answer.set_iuid(r.userId);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const SpotTransfer& t : m_book.Transfers())
      if (DayDigits(t.time) == DayOfTime(m_book.Clock()))
        FillSpotTransfer(*answer.add_outinoutfunds(), r.userId, t);
    return std::vector<std::string>{MakeTradeFrame(80032, r.userId, 0, AnswerBody(answer))};
  });
  // Unless the market text fixes the figure, the funds that may leave are the account's own.
  if (!m_data.bank.allowFunds && !m_data.bank.errors.count(80042))
    m_sim.SetTradeHandler(80042, [this](const TradeFrame& r) {
      proto::OutAllowFundsRes answer;
      // One lock spans both reads, so the amount that may leave and the balance describe the same
      // state of the book.
      std::lock_guard<std::mutex> lock(m_mutex);
      const SpotFunds f = m_book.Funds();
      answer.set_iallowoutfunds(m_book.AllowedOut());
      answer.set_ibalance(f.balance);
      answer.set_ipl(f.pl);
      answer.set_ifpl(f.fpl);
      return std::vector<std::string>{MakeTradeFrame(80043, r.userId, 0, AnswerBody(answer))};
    });
  // With an error listed for 80011 in the market data, this handler is not installed at all.
  if (!m_data.bank.errors.count(80011))
    m_sim.SetTradeHandler(80011, [this](const TradeFrame& r) {
      proto::OutInOutFundsApplyReq apply;
      // A body that does not parse is refused with an error and an empty body before the book is
      // touched.
      if (!apply.ParsePartialFromString(r.body))
        return std::vector<std::string>{MakeTradeFrame(80012, r.userId, kSpotBadPrice, {})};
      const char type = static_cast<char>(apply.einoutfundstype());
      proto::OutInOutFundsApplyRes answer;
      answer.set_iuid(r.userId);
      std::lock_guard<std::mutex> lock(m_mutex);
      // Starts out as the request's own type, channel and amount with number 0. The contract
      // branch below sends it just like this, while a money transfer hands it to the book first.
      SpotTransfer done{0, type, static_cast<char>(apply.echannel()), apply.iamount(), {}};
      if (type == '3' || type == '4') {
        // Money moves at once, as a bank that confirms on the spot.
        if (const int32_t error = m_book.Transfer(type, done.channel, apply.iamount(), &done);
            error != 0)
          return std::vector<std::string>{MakeTradeFrame(80012, r.userId, error, {})};
        FillSpotTransfer(*answer.mutable_outinoutfunds(), r.userId, done);
        // Takes the newest flow as the one this transfer made. That relies on Transfer adding its
        // flow at the end, and on the lock, which keeps another request from adding one in
        // between.
        FillSpotFlow(*answer.add_outuserfundflows(), r.userId, m_book.Flows().back());
      } else {
        // Contracts are accepted for the bank to confirm.
        FillSpotTransfer(*answer.mutable_outinoutfunds(), r.userId, done);
        // Set after the fill, so that the accepted status is the one that remains. The book is not
        // changed on this path.
        answer.mutable_outinoutfunds()->set_eexchstatus(proto::E_InOutFundsExchStatus_Accept);
      }
      // Read after the transfer, so the funds sent are those the transfer left behind.
      FillSpotFund(*answer.mutable_outuserfund(), r.userId, m_book.Funds());
      return std::vector<std::string>{MakeTradeFrame(80012, r.userId, 0, AnswerBody(answer))};
    });
}

// Registers the history requests 50001, 50003 and 50005, which share one request type and filter
// by its first and last trading day, and the report 50013, which has its own pair of dates. Their
// answers carry the request's serial.
void SimMarket::InstallReportAnswers() {
  m_sim.SetTradeHandler(50001, [this](const TradeFrame& r) {
    proto::OutGetHisReq q;
    q.ParsePartialFromString(r.body);
    proto::OutGetHisUserOrderRes answer;
    answer.set_iuid(r.userId);
    std::lock_guard<std::mutex> lock(m_mutex);
    // The closing time decides, so a position opened before the range but closed within it is
    // included.
    for (const SpotRecord& c : m_book.Closes())
      if (WithinDays(c.closeTime, q.szstarttradingday(), q.szendtradingday()))
        FillSpotOrder(*answer.add_outorders(), r.userId, c);
    return std::vector<std::string>{
        MakeTradeFrame(50002, r.userId, 0, AnswerBody(answer), r.serial)};
  });
  m_sim.SetTradeHandler(50003, [this](const TradeFrame& r) {
    proto::OutGetHisReq q;
    q.ParsePartialFromString(r.body);
    proto::OutGetHisUserFundFlowRes answer;
    answer.set_iuid(r.userId);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const SpotFundFlow& f : m_book.Flows())
      if (WithinDays(f.time, q.szstarttradingday(), q.szendtradingday()))
        FillSpotFlow(*answer.add_outuserfundflows(), r.userId, f);
    return std::vector<std::string>{
        MakeTradeFrame(50004, r.userId, 0, AnswerBody(answer), r.serial)};
  });
  m_sim.SetTradeHandler(50005, [this](const TradeFrame& r) {
    proto::OutGetHisReq q;
    q.ParsePartialFromString(r.body);
    proto::OutGetHisUserInOutFundsRes answer;
    answer.set_iuid(r.userId);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Transfers are picked by their own time, with the same day limits as the fund flows.
    for (const SpotTransfer& t : m_book.Transfers())
      if (WithinDays(t.time, q.szstarttradingday(), q.szendtradingday()))
        FillSpotTransfer(*answer.add_outinoutfunds(), r.userId, t);
    return std::vector<std::string>{
        MakeTradeFrame(50006, r.userId, 0, AnswerBody(answer), r.serial)};
  });
  // Builds the report in one pass over each part of the book. Waiting orders, positions and closes
  // go into the same order list, in that sequence. The totals per goods are gathered along the way
  // whatever bits are set, and are sent only if the goods bit asks for them.
  m_sim.SetTradeHandler(50013, [this](const TradeFrame& r) {
    proto::OutGetHisReportReq q;
    q.ParsePartialFromString(r.body);
    const int bits = q.ishowterm();
    proto::OutGetHisReportRes answer;
    answer.set_iuid(r.userId);
    answer.set_ishowterm(bits);
    answer.set_iagentid(1);
    answer.set_szagentcode("KV01");
    std::lock_guard<std::mutex> lock(m_mutex);
    // The funds and the open book as they stand; closes, deliveries and flows of the days asked.
    const SpotFunds funds = m_book.Funds();
    if (bits & kReportFunds) FillSpotFund(*answer.mutable_outuserfund(), r.userId, funds);
    if (bits & kReportWaiting)
      for (const SpotRecord& w : m_book.Waiting())
        FillSpotOrder(*answer.add_outorders(), r.userId, w);
    struct Summary {
      double buy = 0, sell = 0, closed = 0, delivered = 0;
      int64_t clearPl = 0, pl = 0, charge = 0, deliveryFunds = 0, deliveryCharge = 0;
    };
    // Indexing creates a zeroed row the first time a code turns up, and the map keeps the rows
    // sorted by code.
    std::map<std::string, Summary> goods;
    for (const SpotRecord& p : m_book.Positions()) {
      Summary& s = goods[p.code];
      (p.direction == 'b' ? s.buy : s.sell) += p.openAmount;
      s.clearPl += m_book.FloatingProfit(p);
      // The charge total mixes two sources: opening charges of positions still held and closing
      // charges of closed ones. An open charge of 30 and a close charge of 20 give 50; delivery
      // charges have their own sum.
      s.charge += p.openCharge;
      // Skips only the order record. The sums above are already taken, so the goods rows stay
      // complete when positions are not asked for.
      if (!(bits & kReportPositions)) continue;
      proto::OutOrder& o = *answer.add_outorders();
      FillSpotOrder(o, r.userId, p);
      // These clearing figures come from the book rather than the record, and are set on top of
      // what the general fill wrote.
      o.set_iclearprice(m_book.ClosePriceOf(p));
      o.set_iclearpl(m_book.FloatingProfit(p));
      o.set_iperiodclearpl(m_book.FloatingProfit(p));
      o.set_iperiodplcharge(p.openCharge);
    }
    for (const SpotRecord& c : m_book.Closes()) {
      // Checked before the map is indexed, so a code with nothing but closes outside the dates
      // gets no row of zeros.
      if (!WithinDays(c.closeTime, q.szbegindate(), q.szenddate())) continue;
      Summary& s = goods[c.code];
      // Type '3' is a delivery and is kept apart from ordinary closes: a delivery of 2 and a close
      // of 5 give delivered 2 and closed 5, not 7.
      if (c.tradeType == '3') {
        s.delivered += c.closeAmount;
        s.deliveryFunds += c.deliveryFunds;
        s.deliveryCharge += c.deliveryCharge;
      } else {
        s.closed += c.closeAmount;
        s.pl += c.pl;
        s.charge += c.closeCharge;
      }
      // The record's kind selects the bit to test. With 0x08 alone closes are listed and
      // deliveries are not, yet both have been counted in the totals.
      if (!(bits & (c.tradeType == '3' ? kReportDeliveries : kReportCloses))) continue;
      proto::OutOrder& o = *answer.add_outorders();
      FillSpotOrder(o, r.userId, c);
      o.set_iperiodplcharge(c.closeCharge + c.deliveryCharge);
    }
    if (bits & kReportGoods)
      for (const auto& [code, s] : goods) {
        proto::OutGoodsCollect& g = *answer.add_outgoodscollects();
        g.set_ssgoodscode(code);
        g.set_dbbuyposition(s.buy);
        g.set_dbsellposition(s.sell);
        g.set_iclearpl(s.clearPl);
        g.set_dbcloseamount(s.closed);
        g.set_ipl(s.pl);
        g.set_icharge(s.charge);
        g.set_dbdeliveryamount(s.delivered);
        g.set_ideliveryfunds(s.deliveryFunds);
        g.set_ideliverycharge(s.deliveryCharge);
      }
    // Uses the report's dates, unlike the 80017 answer, which is bound to the current day.
    if (bits & kReportFlows)
      for (const SpotFundFlow& f : m_book.Flows())
        if (WithinDays(f.time, q.szbegindate(), q.szenddate()))
          FillSpotFlow(*answer.add_outuserfundflows(), r.userId, f);
    return std::vector<std::string>{
        MakeTradeFrame(50014, r.userId, 0, AnswerBody(answer), r.serial)};
  });
}

}  // namespace exsim
