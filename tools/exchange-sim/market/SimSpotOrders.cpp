/*
 * Simulates spot orders with two maps keyed by open number, one for pending orders and one for
 * positions. A member order becomes a position at once, a pushed limit fill moves a pending order
 * across, and closing or deleting removes entries. Each request handler parses, takes the lock,
 * looks up the answer mode set for its request and only then touches the maps. The handlers
 * capture this object, so it has to outlive any request the simulator passes to them.
 */
#include "exchange_sim/SimSpotOrders.h"

#include "exchange_sim/AnswerBody.h"
#include "exchange_sim/SimPackets.h"
#include "qx_tradeserver_out_struct.pb.h"

namespace exsim {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;
namespace {


// One full order record: trade type '1' open, '2' closed; status '1' pending, '2' dealt, '3' cancelled.
void Fill(proto::OutOrder& out, int64_t uid, const SpotOrder& o, char tradeType, char status) {
  out.set_iuid(uid);
  out.set_szgoodscode(o.code);
  out.set_edirection(static_cast<proto::E_OrderDirection>(o.direction));
  out.set_eordermode(static_cast<proto::E_OrderMode>(o.mode));
  out.set_etradetype(static_cast<proto::E_TradeType>(tradeType));
  out.set_eorderstatus(static_cast<proto::E_OrderStatus>(status));
  out.set_imindecimal(o.decimals);
  out.set_dborderamount(o.amount);
  out.set_iorderprice(o.price);
  out.set_iopensn(o.opensn);
  out.set_szordertime("2026-12-17 09:30:00");
  // Opening amount and prices are filled only for orders that were dealt or closed; pending and
  // cancelled ones leave them unset.
  if (status == '2' || tradeType == '2') {
    out.set_dbopenamount(o.amount);
    out.set_iopenprice(o.price);
    out.set_iholderprice(o.price);
  }
}

}  // namespace

SimSpotOrders::SimSpotOrders(ExchangeSim& sim, int64_t uid) : m_sim(sim), m_uid(uid) {
  m_sim.SetTradeHandler(80005, [this](const TradeFrame& r) { return OnClose(r); });
  m_sim.SetTradeHandler(80009, [this](const TradeFrame& r) { return OnDelete(r); });
  m_sim.SetTradeHandler(80038, [this](const TradeFrame& r) { return OnMemberOrder(r); });
}

void SimSpotOrders::AddPosition(const SpotOrder& order) {
  std::lock_guard lock(m_mutex);
  // An order with the same open number replaces the one held.
  m_positions[order.opensn] = order;
}

void SimSpotOrders::AddPending(const SpotOrder& order) {
  std::lock_guard lock(m_mutex);
  m_pending[order.opensn] = order;
}

// The mode is stored under the request's number, such as 80005, not the answer's 80006, and stays
// in force until it is set again. The error code matters only for a refusal.
void SimSpotOrders::SetAnswer(int32_t requestId, SpotAnswer mode, int32_t errorCode) {
  std::lock_guard lock(m_mutex);
  m_modes[requestId] = {mode, errorCode};
}

size_t SimSpotOrders::PositionCount() {
  std::lock_guard lock(m_mutex);
  return m_positions.size();
}

size_t SimSpotOrders::PendingCount() {
  std::lock_guard lock(m_mutex);
  return m_pending.size();
}

std::vector<std::string> SimSpotOrders::OnClose(const TradeFrame& request) {
  proto::OutNewOrderReq req;
  if (!req.ParseFromString(request.body)) return {};
  std::lock_guard lock(m_mutex);
  // Copied out of the map; a request for which no mode was set gets a default entry here.
  const Mode mode = m_modes[80005];
  // Silent sends no frame and leaves the positions as they are.
  if (mode.answer == SpotAnswer::Silent) return {};
  if (mode.answer == SpotAnswer::Refuse) return {MakeTradeFrame(80006, request.userId, mode.error, {}, request.serial)};
  proto::OutNewOrderRes answer;
  answer.set_iuid(m_uid);
  // -1 closes every position, -2 those of the goods, any other number that one.
  for (auto it = m_positions.begin(); it != m_positions.end();) {
    const SpotOrder& p = it->second;
    const bool hit = req.iordersn() == -1 || (req.iordersn() == -2 && p.code == req.szgoodscode()) ||
                     req.iordersn() == p.opensn;
    // Orders of any type other than close pass over every position. Like a number that matches
    // nothing, they get an answer with error 0 and no orders.
    if (!hit || req.etradetype() != proto::E_TradeType_Close) {
      ++it;
      continue;
    }
    proto::OutOrder& out = *answer.add_outorders();
    Fill(out, m_uid, p, '2', '2');
    // The shared fill sets no closing fields, so they are added here. The whole amount is closed
    // at the position's own price.
    out.set_iclosesn(m_nextCloseSn++);
    out.set_dbcloseamount(p.amount);
    out.set_icloseprice(p.price);
    out.set_szclosetime("2026-12-17 10:00:00");
    // Must come after the last use of p, which refers into the erased entry. The returned iterator
    // continues the walk.
    it = m_positions.erase(it);
  }
  return {MakeTradeFrame(80006, request.userId, 0, AnswerBody(answer), request.serial)};
}

std::vector<std::string> SimSpotOrders::OnDelete(const TradeFrame& request) {
  proto::OutNewOrderReq req;
  if (!req.ParseFromString(request.body)) return {};
  std::lock_guard lock(m_mutex);
  const Mode mode = m_modes[80009];
  if (mode.answer == SpotAnswer::Silent) return {};
  auto it = m_pending.find(req.iordersn());
  // A configured refusal wins over the lookup; otherwise an unknown number is refused with -1 and
  // a known one goes on with 0.
  const int32_t error = mode.answer == SpotAnswer::Refuse ? mode.error : it == m_pending.end() ? -1 : 0;
  if (error != 0) return {MakeTradeFrame(80010, request.userId, error, {}, request.serial)};
  proto::OutNewOrderRes answer;
  answer.set_iuid(m_uid);
  // Filled before the erase, because the record is read from the map entry itself.
  Fill(*answer.add_outorders(), m_uid, it->second, '1', '3');
  m_pending.erase(it);
  return {MakeTradeFrame(80010, request.userId, 0, AnswerBody(answer), request.serial)};
}

std::vector<std::string> SimSpotOrders::OnMemberOrder(const TradeFrame& request) {
  proto::OutNewOrderReq req;
  if (!req.ParseFromString(request.body)) return {};
  std::lock_guard lock(m_mutex);
  const Mode mode = m_modes[80038];
  if (mode.answer == SpotAnswer::Silent) return {};
  if (mode.answer == SpotAnswer::Refuse) return {MakeTradeFrame(80039, request.userId, mode.error, {}, request.serial)};
  // Filled at once at the client's price.
  SpotOrder filled;
  filled.opensn = m_nextOpenSn++;
  // Only these fields are taken from the request; order mode and decimals keep the defaults of
  // SpotOrder.
  filled.code = req.szgoodscode();
  filled.direction = static_cast<char>(req.edirection());
  filled.amount = req.dborderamount();
  filled.price = req.iclientprice();
  m_positions[filled.opensn] = filled;
  proto::OutNewOrderRes answer;
  answer.set_iuid(m_uid);
  Fill(*answer.add_outorders(), m_uid, filled, '1', '2');
  return {MakeTradeFrame(80039, request.userId, 0, AnswerBody(answer), request.serial)};
}

// Moves a pending order to the positions at the given price and pushes the fill to trade clients.
// Returns 0 if the number is not pending, otherwise whatever Push returns.
int SimSpotOrders::PushLimitFilled(int64_t opensn, int64_t price) {
  // Declared outside the block so that the frame is built under the lock but pushed after its
  // release; handlers needing m_mutex are not held up by the sending.
  std::string frame;
  {
    std::lock_guard lock(m_mutex);
    auto it = m_pending.find(opensn);
    if (it == m_pending.end()) return 0;
    // A copy, since the erase below destroys the entry. The open number stays the same in the new
    // map.
    SpotOrder filled = it->second;
    filled.price = price;
    m_pending.erase(it);
    m_positions[opensn] = filled;
    proto::OutNewOrderRes answer;
    answer.set_iuid(m_uid);
    Fill(*answer.add_outorders(), m_uid, filled, '1', '2');
    frame = MakeTradeFrame(80034, m_uid, 0, AnswerBody(answer));
  }
  return m_sim.Push(Role::Trade, frame);
}

}  // namespace exsim
