/*
 * Keeps the delivery bills in memory and answers the requests that create, cancel, print and list
 * them. The constructor sets the handlers: a new request is checked and stored under the next id,
 * cancel and print change a bill's status through Move, and the lists work on a copy taken by
 * Bills. Successful replies to these are built by Answer, refusals by Refuse. m_mutex guards the
 * bills, the next id and the day set by SetToday. The handlers point to the desk, so the
 * destructor takes them out of the simulator.
 */
#include "exchange_sim/SlDeliveryDesk.h"

#include <cstdio>
#include <ctime>

#include "base/Gbk.h"
#include "exchange_sim/AnswerBody.h"
#include "exchange_sim/SimDays.h"
#include "exchange_sim/SimPackets.h"
#include "qx_tradeserver_out_struct_sl.pb.h"

namespace exsim {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {
constexpr int kRefused = 1;

std::string LocalToday() { return TradingDayBefore(static_cast<int64_t>(std::time(nullptr)), 0); }

// A "%Y-%m-%d" text, which then orders as its date does.
bool IsDateText(const std::string& s) {
  // The %c at the end catches text after the day: "2026-1-5ab" has the right length but gives 4
  // conversions and fails. "2026-1-5" fails on its length. The day is held to 1 to 31 whatever the
  // month.
  int y = 0, m = 0, d = 0;
  char tail = 0;
  return s.size() == 10 && std::sscanf(s.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) == 3 && m >= 1 && m <= 12 &&
         d >= 1 && d <= 31;
}

}  // namespace

SlDeliveryDesk::SlDeliveryDesk(ExchangeSim& sim, SlQuoteMarket market, std::vector<SlWareHouse> wareHouses,
                               std::function<int64_t()> balance)
    : m_sim(sim), m_market(std::move(market)), m_wareHouses(std::move(wareHouses)), m_balance(std::move(balance)) {
  HandlerOwnerScope owner(this);
  m_sim.SetTradeHandler(200021, [this](const TradeFrame& r) {
    proto::SLOutWareHouseRes res;
    for (const SlWareHouse& w : m_wareHouses) {
      auto* row = res.add_outwarehouse();
      row->set_iwarehouseid(w.id);
      row->set_sswarehousename(base::Utf8ToGbk(w.name));
    }
    return std::vector<std::string>{MakeTradeFrame(200022, r.userId, 0, AnswerBody(res))};
  });
  m_sim.SetTradeHandler(200077, [this](const TradeFrame& r) -> std::vector<std::string> {
    proto::SLOutNewDeliveryReq req;
    if (!req.ParsePartialFromString(r.body)) return Refuse(200078, r.userId);
    const SlGoods* g = m_market.Find(req.szgoodscode());
    bool knownWareHouse = false;
    for (const SlWareHouse& w : m_wareHouses) knownWareHouse = knownWareHouse || w.id == req.iwarehouseid();
    // All checks come before the bill gets its id, so a refused request leaves neither a bill nor
    // a gap in the numbers.
    if (g == nullptr || !knownWareHouse || req.ideliverypiece() <= 0 || !IsDateText(req.szdeliverydate()))
      return Refuse(200078, r.userId);
    SlBill bill;
    bill.uid = r.userId;
    bill.code = g->code;
    bill.wareHouse = req.iwarehouseid();
    bill.pieces = req.ideliverypiece();
    // Goods without a positive conversion count one unit a piece: 20 pieces make 100 at a
    // conversion of 5, and 20 at a conversion of 0.
    bill.amount = static_cast<double>(bill.pieces) * (g->deliveryConversion > 0 ? g->deliveryConversion : 1.0);
    bill.pickupDate = req.szdeliverydate();
    bill.registerCharge = bill.pieces * kRegisterFeePerPiece;
    // Held until the reply is built, so the balance function called in Answer must not come back
    // to a method of the desk that locks.
    std::lock_guard<std::mutex> lock(m_mutex);
    bill.id = m_nextBill++;
    bill.applyDate = m_today.empty() ? LocalToday() : m_today;
    m_bills[bill.id] = bill;
    return Answer(200078, r.userId, {bill}, true);
  });
  m_sim.SetTradeHandler(200079, [this](const TradeFrame& r) -> std::vector<std::string> {
    proto::SLOutCancelDeliveryReq req;
    if (!req.ParsePartialFromString(r.body)) return Refuse(200080, r.userId);
    // Cancels a bill in status '1' or '3', the latter being one already printed. No move starts
    // from '2', so a cancelled bill stays cancelled.
    return Move(200080, r, req.ideliveryid(), '1', '3', '2');
  });
  m_sim.SetTradeHandler(200081, [this](const TradeFrame& r) -> std::vector<std::string> {
    proto::SLOutPrintDeliveryReq req;
    if (!req.ParsePartialFromString(r.body)) return Refuse(200082, r.userId);
    // Both start statuses are '1' because printing has just one: a bill already printed or
    // cancelled is refused.
    return Move(200082, r, req.ideliveryid(), '1', '1', '3');
  });
  m_sim.SetTradeHandler(200083, [this](const TradeFrame& r) { return Answer(200084, r.userId, Bills(), false); });
  m_sim.SetTradeHandler(500017, [this](const TradeFrame& r) -> std::vector<std::string> {
    proto::SLOutQueryHisDeliveryReq req;
    if (!req.ParsePartialFromString(r.body)) return Refuse(500018, r.userId);
    const std::string begin = req.ssbegindate(), end = req.ssenddate();
    std::vector<SlBill> within;
    // Dates compare as text, which works for year-month-day with leading zeros. Both bounds are
    // inclusive and an empty one is open: from "2026-12-01" with no end keeps that day and all
    // later ones.
    for (const SlBill& b : Bills())
      if ((begin.empty() || b.applyDate >= begin) && (end.empty() || b.applyDate <= end)) within.push_back(b);
    return Answer(500018, r.userId, within, false);
  });
}

SlDeliveryDesk::~SlDeliveryDesk() { m_sim.RemoveHandlers(this); }

// A bill with a known id replaces the old one. The next id is pushed past the added one: if it was
// 5, adding bill 9 makes it 10, while adding bill 3 leaves it at 5.
void SlDeliveryDesk::AddBill(const SlBill& bill) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_bills[bill.id] = bill;
  if (bill.id >= m_nextBill) m_nextBill = bill.id + 1;
}

std::vector<SlBill> SlDeliveryDesk::Bills() const {
  std::vector<SlBill> out;
  std::lock_guard<std::mutex> lock(m_mutex);
  for (const auto& [id, bill] : m_bills) out.push_back(bill);
  return out;
}

// An empty date goes back to the local day of the clock. Bills already stored keep their apply
// date.
void SlDeliveryDesk::SetToday(const std::string& date) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_today = date;
}

std::vector<std::string> SlDeliveryDesk::Refuse(int32_t replyId, int64_t uid) const {
  return {MakeTradeFrame(replyId, uid, kRefused, "")};
}

// Changes the status under the lock and answers from a copy after it is released. An unknown id
// and a status other than the two allowed get the same refusal.
std::vector<std::string> SlDeliveryDesk::Move(int32_t replyId, const TradeFrame& request, int64_t id, char from1,
                                              char from2, char to) {
  SlBill moved;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_bills.find(id);
    if (it == m_bills.end() || (it->second.status != from1 && it->second.status != from2))
      return Refuse(replyId, request.userId);
    it->second.status = to;
    moved = it->second;
  }
  // The print answer is the one move that carries no funds.
  return Answer(replyId, request.userId, {moved}, replyId != 200082);
}

// Must not lock m_mutex, since the handler for new bills calls it with the lock held. It reads
// just the bills passed in, the market and the warehouses.
std::vector<std::string> SlDeliveryDesk::Answer(int32_t replyId, int64_t uid, const std::vector<SlBill>& bills,
                                                bool withFund) const {
  // The new, cancel and print answers and the two lists share their fields.
  proto::SLOutNewDeliveryRes res;
  res.set_iuid(uid);
  for (const SlBill& b : bills) {
    const SlGoods* g = m_market.Find(b.code);
    auto* row = res.add_sloutdelivery();
    row->set_ideliveryid(b.id);
    row->set_iuid(b.uid);
    row->set_szapplydate(b.applyDate);
    row->set_szgoodscode(b.code);
    row->set_dbdeliveryamount(b.amount);
    row->set_ideliverypiece(b.pieces);
    row->set_iwarehouseid(b.wareHouse);
    row->set_chdeliverystatus(b.status);
    row->set_szdeliverydate(b.pickupDate);
    row->set_szexpireddate(b.pickupDate);
    if (g != nullptr) row->set_szgoodsname(base::Utf8ToGbk(g->name));
    for (const SlWareHouse& w : m_wareHouses)
      if (w.id == b.wareHouse) row->set_szwarehousename(base::Utf8ToGbk(w.name));
    row->set_iregistercharge(b.registerCharge);
    row->set_icancelcharge(b.cancelCharge);
    row->set_iinsurancecharge(b.insuranceCharge);
    row->set_itrustcharge(b.trustCharge);
    row->set_iwarehorsecharge(b.wareHouseCharge);
    row->set_imindecimal(g != nullptr ? g->decimals : 2);
  }
  if (withFund) {
    auto* fund = res.mutable_outuserfund();
    // Without a balance function the funds are sent as 0.
    const int64_t balance = m_balance ? m_balance() : 0;
    fund->set_iuid(uid);
    fund->set_ibalance(balance);
    fund->set_inetworth(balance);
  }
  return {MakeTradeFrame(replyId, uid, 0, AnswerBody(res))};
}

}  // namespace exsim
