// The simulated issue market's order book: new orders on listed goods are
// accepted with their funds frozen (a sell needs the goods held) or refused
// with the configured code; cancels of one order or of all release the
// funds; the order query lists the book; once quotes move, orders fill
// against them, else a fill is pushed on command.
#include <cmath>

#include "exchange_sim/AnswerBody.h"
#include "exchange_sim/SimPackets.h"
#include "exchange_sim/SlTradeAnswers.h"
#include "qx_tradeserver_out_struct_sl.pb.h"

namespace exsim {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {
// Statuses are stored and sent as character codes, so an open order goes out as the number 49, not
// 1.
constexpr int kCancelled = '3';
constexpr int kFilled = '2';
constexpr int kOpen = '1';
// The exchange's "not enough goods held" refusal.
constexpr int32_t kNotHeld = -3059;
constexpr int kFlowBuy = proto::E_FundsFlowType_Pay_Payment, kFlowSell = proto::E_FundsFlowType_Receive_Payment;

}  // namespace

void SlTradeAnswers::SetOrderRefusal(int32_t errorCode) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_refusal = errorCode;
}

// Worth in hundredths of a yuan: a price of 12345 with 3 decimals, amount 2 and a contract unit of
// 10 gives 12345 * 0.1 * 2 * 10 = 24690. Unknown goods are worth 0.
int64_t SlTradeAnswers::Value(const std::string& code, int64_t price, double amount) const {
  const SlGoods* g = m_market.Find(code);
  if (g == nullptr) return 0;
  // Price ticks to hundredths of a yuan, times quantity and contract unit.
  return std::llround(static_cast<double>(price) * std::pow(10.0, 2 - g->decimals) * amount * g->agreeUnit);
}

// PlaceOrder has already taken frozen funds out of the balance, so net worth adds them back. Goods
// held are not counted. The caller must hold m_mutex.
void SlTradeAnswers::FillFunds(proto::OutUserFund& fund, int64_t uid) const {
  int64_t frozen = 0;
  for (const auto& [sn, o] : m_book)
    if (o.status == kOpen) frozen += o.frozen;
  fund.set_iuid(uid);
  fund.set_ibalance(m_balance.load());
  fund.set_itradefreeze(frozen);
  fund.set_ifreeze(frozen);
  fund.set_inetworth(m_balance.load() + frozen);
}

// Holdings are not stored but summed from the recorded fills, buys adding and sells subtracting.
double SlTradeAnswers::Held(const std::string& code) const {
  double held = 0;
  for (const Fill& f : m_fills)
    if (f.code == code) held += f.direction == 's' ? -f.amount : f.amount;
  return held;
}

// Builds the body shared by acceptances, cancels, fills and the order query. It reads the book as
// it stands, so status, balance and frozen funds must be updated before the call, under m_mutex.
// With withTrade it also records a trade for each order, so a plain query must pass false. Serial
// numbers not in the book are skipped.
std::string SlTradeAnswers::OrderResult(int64_t uid, const std::vector<int64_t>& orders, bool withTrade) {
  proto::SLOutNewOrderRes res;
  res.set_iuid(uid);
  FillFunds(*res.mutable_outuserfund(), uid);
  for (int64_t sn : orders) {
    auto it = m_book.find(sn);
    if (it == m_book.end()) continue;
    const BookOrder& o = it->second;
    const SlGoods* g = m_market.Find(o.code);
    auto* order = res.add_sloutorders();
    order->set_iordersn(sn);
    order->set_szgoodscode(o.code);
    order->set_iuid(uid);
    order->set_edirection(static_cast<proto::E_OrderDirection>(o.direction));
    order->set_imindecimal(g != nullptr ? g->decimals : 2);
    order->set_iorderprice(o.price);
    order->set_dborderamount(o.amount);
    order->set_iorderstatus(o.status);
    // An order trades whole or not at all; there are no partial fills.
    order->set_dbtradeamount(o.status == kFilled ? o.amount : 0);
    order->set_szordertime("2026-12-17 10:00:00");
    if (withTrade) {
      auto* trade = res.add_slouttraders();
      trade->set_itradesn(m_nextTrade++);
      trade->set_iordersn(sn);
      trade->set_szgoodscode(o.code);
      trade->set_imindecimal(order->imindecimal());
      trade->set_itradeprice(o.price);
      trade->set_dbtradeamount(o.amount);
      trade->set_edirection(static_cast<proto::E_OrderDirection>(o.direction));
      RecordTrade(trade->itradesn(), sn, o.code, o.direction, o.price, o.amount);
    }
  }
  return AnswerBody(res);
}

// Returns the new serial number, 0 for a general refusal, or a negative exchange error code. The
// caller must hold m_mutex, and matching against quotes is left to it.
int64_t SlTradeAnswers::PlaceOrder(const std::string& code, int direction, int64_t price, double amount) {
  const SlGoods* g = m_market.Find(code);
  if (g == nullptr || g->issueStatus != '5' || amount <= 0 || price <= 0) return 0;
  BookOrder o;
  o.code = code;
  o.direction = direction;
  o.price = price;
  o.amount = amount;
  // A sell freezes no money. A buy costing exactly the whole balance still passes the next check.
  o.frozen = o.direction == 'b' ? Value(code, price, amount) : 0;
  if (o.frozen > m_balance.load()) return 0;
  // Until MatchQuotes has stored a first quote, sells are accepted without any holding.
  if (o.direction == 's' && !m_quotes.empty()) {
    // Once the market trades, a sell needs the goods: held less those already offered.
    double offered = 0;
    for (const auto& [sn, open] : m_book)
      if (open.code == code && open.direction == 's' && open.status == kOpen) offered += open.amount;
    // With 5 held and 2 already offered, a sell of 3 passes and one of 4 is refused. The small
    // tolerance absorbs rounding in the summed doubles.
    if (amount > Held(code) - offered + 1e-9) return kNotHeld;
  }
  m_balance -= o.frozen;
  const int64_t sn = m_nextOrder++;
  m_book[sn] = o;
  return sn;
}

// Returns the price at which an open order would trade now, or 0 for none. Depth slot 0 is the bid
// and slot 1 the ask, and a zero price there means no counterparty. A buy at 100 against an ask of
// 98 trades at 98; a sell at 100 needs a bid of at least 100.
int64_t SlTradeAnswers::MatchPrice(const BookOrder& o) const {
  auto it = m_quotes.find(o.code);
  if (it == m_quotes.end() || o.status != kOpen) return 0;
  const uint32_t bid = it->second.depth[0].price, ask = it->second.depth[1].price;
  if (o.direction == 'b') return ask > 0 && ask <= o.price ? ask : 0;
  return bid > 0 && bid >= o.price ? bid : 0;
}

// Settles an open order whole at the given price and returns the body to send. The caller must
// hold m_mutex and have checked that the order exists, since at() throws otherwise. A buy that
// froze 200 and fills for 196 gets 4 back.
std::string SlTradeAnswers::FillOrder(int64_t orderSn, int64_t price) {
  BookOrder& o = m_book.at(orderSn);
  const int64_t value = Value(o.code, price, o.amount);
  o.status = kFilled;
  o.price = price;
  if (o.direction == 'b') {
    // The frozen funds pay for the goods; what the better price saved comes back.
    m_balance += o.frozen - value;
    RecordFlow(kFlowBuy, -value, "买入成交");
  } else {
    m_balance += value;
    RecordFlow(kFlowSell, value, "卖出成交");
  }
  // Cleared together with the status change, before OrderResult reports the funds.
  o.frozen = 0;
  return OrderResult(0, {orderSn}, true);
}

// Returns the number of orders filled, not what the pushes returned. Bodies are built under the
// lock but pushed after it is released, so sending never holds up the book.
int SlTradeAnswers::MatchQuotes(const std::vector<SlSnapshot>& quotes) {
  std::vector<std::string> bodies;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const SlSnapshot& q : quotes) m_quotes[q.code] = q;
    // FillOrder changes the entry in place and neither adds to nor removes from the book, so the
    // iteration stays valid.
    for (auto& [sn, o] : m_book)
      if (const int64_t price = MatchPrice(o)) bodies.push_back(FillOrder(sn, price));
  }
  for (const std::string& body : bodies) m_sim.Push(Role::Trade, MakeTradeFrame(200048, 0, 0, body));
  return static_cast<int>(bodies.size());
}

// The handlers take m_mutex themselves because the helpers they call do not lock.
void SlTradeAnswers::InstallOrderHandlers() {
  m_sim.SetTradeHandler(200035, [this](const TradeFrame& r) -> std::vector<std::string> {
    proto::SLOutNewOrderReq req;
    if (!req.ParsePartialFromString(r.body)) return {MakeTradeFrame(200036, r.userId, 1, "")};
    std::lock_guard<std::mutex> lock(m_mutex);
    // A configured refusal applies before the order is looked at, so nothing is frozen or
    // numbered.
    if (m_refusal != 0) return {MakeTradeFrame(200036, r.userId, m_refusal, "")};
    const int64_t sn = PlaceOrder(req.szgoodscode(), req.edirection(), req.iorderprice(), req.dborderamount());
    if (sn == 0) return {MakeTradeFrame(200036, r.userId, 1, "")};
    if (sn < 0) return {MakeTradeFrame(200036, r.userId, static_cast<int32_t>(sn), "")};
    // The acceptance is built before matching, so it shows the order open with its funds still
    // frozen.
    std::vector<std::string> answer = Reply(200036, r, OrderResult(r.userId, {sn}, false));
    // An order that meets the quote trades at once; its fill follows the acceptance.
    if (const int64_t price = MatchPrice(m_book.at(sn)))
      answer.push_back(MakeTradeFrame(200048, r.userId, 0, FillOrder(sn, price)));
    return answer;
  });
  m_sim.SetTradeHandler(200042, [this](const TradeFrame& r) -> std::vector<std::string> {
    proto::SLOutNewOrderReq req;
    if (!req.ParsePartialFromString(r.body)) return {MakeTradeFrame(200043, r.userId, 1, "")};
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_book.find(req.iordersn());
    // A second cancel, or a cancel after the fill, gets error 1 and releases nothing twice.
    if (it == m_book.end() || it->second.status != kOpen) return {MakeTradeFrame(200043, r.userId, 1, "")};
    it->second.status = kCancelled;
    m_balance += it->second.frozen;
    it->second.frozen = 0;
    return Reply(200043, r, OrderResult(r.userId, {it->first}, false));
  });
  m_sim.SetTradeHandler(200068, [this](const TradeFrame& r) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& [sn, o] : m_book)
      if (o.status == kOpen) {
        o.status = kCancelled;
        m_balance += o.frozen;
        o.frozen = 0;
      }
    return Reply(200069, r, std::string());
  });
  m_sim.SetTradeHandler(200049, [this](const TradeFrame& r) {
    proto::SLOutGetUserOrderRes res;
    res.set_iuid(r.userId);
    std::lock_guard<std::mutex> lock(m_mutex);
    proto::SLOutNewOrderRes all;
    std::vector<int64_t> open;
    // Despite its name, this list takes in filled and cancelled orders as well.
    for (const auto& [sn, o] : m_book) open.push_back(sn);
    // Parsing OrderResult's body back reuses its field filling; only the orders are copied on and
    // the funds are dropped.
    all.ParseFromString(OrderResult(r.userId, open, false));
    for (const auto& order : all.sloutorders()) *res.add_sloutorders() = order;
    return Reply(200050, r, res);
  });
}

// Fills at the order's own price whatever the quotes say, so a buy gets nothing back. Returns 0 if
// the order is absent or no longer open, else what the push returns.
int SlTradeAnswers::PushOrderFill(int64_t orderSn) {
  std::string body;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_book.find(orderSn);
    if (it == m_book.end() || it->second.status != kOpen) return 0;
    body = FillOrder(orderSn, it->second.price);
  }
  return m_sim.Push(Role::Trade, MakeTradeFrame(200048, 0, 0, body));
}

}  // namespace exsim
