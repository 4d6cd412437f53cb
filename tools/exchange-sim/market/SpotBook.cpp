/*
 * Keeps one simulated spot account: positions, waiting orders, funds and history. Margin moves
 * from m_funds.balance to freeze while an order waits and to used while a position is open, and
 * returns on cancel or close; charges, profit and delivery payments change the balance itself and
 * are logged as flows. The public operations check the funds or amounts before OpenPosition and
 * ClosePart do the booking. A code needs SetTerms before it can be traded, and SetLast both stores
 * its price and fills the waiting orders that price reaches.
 */
#include "exchange_sim/SpotBook.h"

#include <cmath>
#include <ctime>

#include "exchange_sim/SimDays.h"

namespace exsim {
namespace {

constexpr char kFlowIn = '1', kFlowOut = '2', kFlowPl = '3', kFlowCharge = '6';
constexpr char kFlowDeliveryPaid = '8', kFlowDeliveryReceived = '9', kFlowDeliveryCharge = 'A';
// Amounts are doubles, so the rest after several part closes can miss zero by a rounding error;
// anything up to this size counts as nothing.
constexpr double kAmountEpsilon = 1e-9;

// Expects a value already in hundredths and only rounds it, with halves going away from zero.
int64_t Hundredths(double value) { return std::llround(value); }

}  // namespace

SpotBook::SpotBook(int64_t openBalance, std::function<int64_t()> clock)
    : m_clock(std::move(clock)) {
  // Calling an empty std::function throws, so without a clock the system time in seconds is used.
  if (!m_clock) m_clock = [] { return static_cast<int64_t>(std::time(nullptr)); };
  m_funds.balance = m_funds.openBalance = openBalance;
}

void SpotBook::SetTerms(const std::string& code, const SpotTerms& terms) { m_terms[code] = terms; }

std::optional<SpotTerms> SpotBook::Terms(const std::string& code) const {
  auto it = m_terms.find(code);
  if (it == m_terms.end()) return std::nullopt;
  return it->second;
}

int64_t SpotBook::Last(const std::string& code) const {
  auto it = m_last.find(code);
  return it == m_last.end() ? 0 : it->second;
}

std::string SpotBook::Now() const { return TimeText(m_clock()); }

// Gives the value in hundredths, unrounded. Prices are integers with t.decimals implied places,
// and the power of ten brings them to two: price 12345 with 2 decimals, amount 2 and agreeUnit 10
// give 246900, that is 2469.00. With 3 decimals the same price gives 24690.
double SpotBook::ValueOf(const SpotTerms& t, double amount, int64_t price) const {
  return static_cast<double>(price) * std::pow(10.0, 2 - t.decimals) * amount * t.agreeUnit;
}

// For a value of 246900, a bail of 10 is read as a percentage and gives 24690. With bailType '2'
// the value plays no part: amount 2 and bail 50 give 10000. A code without terms needs no margin,
// so callers that must refuse it check the terms first.
int64_t SpotBook::MarginOf(const std::string& code, double amount, int64_t price) const {
  const std::optional<SpotTerms> t = Terms(code);
  if (!t) return 0;
  // As the order dialog quotes it: a share of the value, or a sum per unit.
  if (t->bailType == '2') return Hundredths(amount * t->bail * 100.0);
  return Hundredths(ValueOf(*t, amount, price) * t->bail / 100.0);
}

int64_t SpotBook::ChargeOf(const std::string& code, double amount, int64_t price) const {
  const std::optional<SpotTerms> t = Terms(code);
  return t ? Hundredths(ValueOf(*t, amount, price) * t->chargePercent / 100.0) : 0;
}

// Must be called right after the balance has changed, because the row stores the current balance
// as the one that resulted. A change of zero leaves no row and uses no number.
void SpotBook::Flow(char type, int64_t change, const std::string& remark) {
  if (change == 0) return;
  m_flows.push_back({m_nextFlow++, type, change, m_funds.balance, Now(), remark});
}

// A position closes on the opposite side, so a bought one gets the sell price: last 1000 and
// sellPt -2 give 998. With no terms or no price yet, the hold price stands in, which makes the
// floating profit zero.
int64_t SpotBook::ClosePriceOf(const SpotRecord& position) const {
  const std::optional<SpotTerms> t = Terms(position.code);
  const int64_t last = Last(position.code);
  if (!t || last <= 0) return position.holdPrice;
  return last + (position.direction == 'b' ? t->sellPt : t->buyPt);
}

int64_t SpotBook::ProfitOf(const std::string& code, char direction, double amount,
                           int64_t openPrice, int64_t closePrice) const {
  const std::optional<SpotTerms> t = Terms(code);
  if (!t) return 0;
  // The price difference may be negative, and the sign turns for a sold position. Bought at 10000
  // and closed at 10100, with 2 decimals, amount 2 and agreeUnit 10, the profit is 2000
  // hundredths; sold, it is -2000.
  const double value = ValueOf(*t, amount, closePrice - openPrice);
  return Hundredths(direction == 'b' ? value : -value);
}

int64_t SpotBook::FloatingProfit(const SpotRecord& p) const {
  return ProfitOf(p.code, p.direction, p.openAmount, p.holdPrice, ClosePriceOf(p));
}

// Books a position without checking funds or terms, which is left to the callers. The opening
// charge is logged as a flow but the margin is not, so the balance in that row is already lower by
// both.
SpotRecord SpotBook::OpenPosition(const std::string& code, char direction, double amount,
                                  int64_t price, int64_t slPrice, int64_t tpPrice, int64_t opensn) {
  SpotRecord p;
  p.opensn = opensn;
  p.code = code;
  p.decimals = m_terms[code].decimals;
  p.direction = direction;
  p.mode = direction == 'b' ? '1' : '2';
  p.orderAmount = p.openAmount = amount;
  p.orderPrice = p.openPrice = p.holdPrice = price;
  p.slPrice = slPrice;
  p.tpPrice = tpPrice;
  p.bail = MarginOf(code, amount, price);
  p.openCharge = ChargeOf(code, amount, price);
  p.orderTime = p.openTime = Now();
  m_funds.balance -= p.bail + p.openCharge;
  m_funds.used += p.bail;
  m_funds.charge += p.openCharge;
  Flow(kFlowCharge, -p.openCharge, "建仓手续费");
  m_positions[opensn] = p;
  return p;
}

SpotResult SpotBook::Open(const std::string& code, char direction, double amount, int64_t price,
                          int64_t slPrice, int64_t tpPrice) {
  const std::optional<SpotTerms> t = Terms(code);
  if (!t) return {kSpotNoGoods, {}};
  // A price of zero or less asks for the market price: a buyer gets last + buyPt, a seller last +
  // sellPt.
  if (price <= 0) price = Last(code) + (direction == 'b' ? t->buyPt : t->sellPt);
  if (amount <= kAmountEpsilon || price <= 0) return {kSpotBadPrice, {}};
  if (MarginOf(code, amount, price) + ChargeOf(code, amount, price) > m_funds.balance)
    return {kSpotNoFunds, {}};
  return {0, {OpenPosition(code, direction, amount, price, slPrice, tpPrice, m_nextOrder++)}};
}

SpotResult SpotBook::Place(const std::string& code, char mode, double amount, int64_t price,
                           int64_t slPrice, int64_t tpPrice) {
  const std::optional<SpotTerms> t = Terms(code);
  if (!t) return {kSpotNoGoods, {}};
  if (amount <= kAmountEpsilon || price <= 0 || mode < '3' || mode > '6')
    return {kSpotBadPrice, {}};
  SpotRecord w;
  // The number is drawn before the funds check, so a refused order leaves a gap in the numbering.
  w.opensn = m_nextOrder++;
  w.code = code;
  w.decimals = t->decimals;
  w.mode = mode;
  w.direction = mode == '3' || mode == '4' ? 'b' : 's';
  w.status = '1';
  w.orderAmount = amount;
  w.orderPrice = price;
  w.slPrice = slPrice;
  w.tpPrice = tpPrice;
  w.bail = MarginOf(code, amount, price);
  w.orderTime = Now();
  // The funds must cover margin and charge, but only the margin is frozen; the charge is taken
  // when the order fills.
  if (w.bail + ChargeOf(code, amount, price) > m_funds.balance) return {kSpotNoFunds, {}};
  m_funds.balance -= w.bail;
  m_funds.freeze += w.bail;
  m_waiting[w.opensn] = w;
  return {0, {w}};
}

SpotResult SpotBook::Cancel(int64_t opensn) {
  auto it = m_waiting.find(opensn);
  if (it == m_waiting.end()) return {kSpotNoOrder, {}};
  // A copy, because erasing the entry ends the life of the record it refers to.
  SpotRecord w = it->second;
  m_waiting.erase(it);
  m_funds.freeze -= w.bail;
  m_funds.balance += w.bail;
  w.status = '3';
  return {0, {w}};
}

SpotResult SpotBook::Change(int64_t opensn, int64_t slPrice, int64_t tpPrice, int64_t orderPrice) {
  // Positions are looked up first. For them only the two limits change and orderPrice is ignored.
  if (auto it = m_positions.find(opensn); it != m_positions.end()) {
    it->second.slPrice = slPrice;
    it->second.tpPrice = tpPrice;
    return {0, {it->second}};
  }
  auto it = m_waiting.find(opensn);
  if (it == m_waiting.end()) return {kSpotNoPosition, {}};
  SpotRecord& w = it->second;
  if (orderPrice > 0 && orderPrice != w.orderPrice) {
    // Only the difference in margin moves: from 24690 to 30000 takes 5310 from the balance, and a
    // lower margin gives money back through the negative difference. The check comes before any
    // assignment, so a refused change leaves the order as it was.
    const int64_t bail = MarginOf(w.code, w.orderAmount, orderPrice);
    if (bail - w.bail > m_funds.balance) return {kSpotNoFunds, {}};
    m_funds.balance -= bail - w.bail;
    m_funds.freeze += bail - w.bail;
    w.bail = bail;
    w.orderPrice = orderPrice;
  }
  w.slPrice = slPrice;
  w.tpPrice = tpPrice;
  return {0, {w}};
}

// Books the close of part or all of a position and returns the closing record. It shrinks p in
// place but does not remove it; the caller erases it once nothing is left.
SpotRecord SpotBook::ClosePart(SpotRecord& p, double amount, int64_t price, char tradeType) {
  const SpotTerms& t = m_terms[p.code];
  // Rounded shares need not add up, so the last part takes the rest. A margin of 100 on amount 3,
  // closed one by one, frees 33, then 34 (half of 67, rounded), then the remaining 33.
  const bool whole = amount >= p.openAmount - kAmountEpsilon;
  // The closed share of the margin and the opening charge; the last part takes what is left.
  const int64_t bail =
      whole ? p.bail : Hundredths(static_cast<double>(p.bail) * amount / p.openAmount);
  const int64_t openCharge =
      whole ? p.openCharge : Hundredths(static_cast<double>(p.openCharge) * amount / p.openAmount);
  // Copied before p shrinks below, so the record keeps the position's data as it stood at the
  // close.
  SpotRecord c = p;
  c.tradeType = tradeType;
  c.status = '2';
  c.openAmount = amount;
  c.bail = bail;
  c.openCharge = openCharge;
  c.closeSn = m_nextClose++;
  c.closeAmount = amount;
  c.closePrice = price;
  c.closeTime = Now();
  m_funds.used -= bail;
  m_funds.balance += bail;
  // Profit and charge are booked one after the other, each followed by its own flow, so that every
  // row shows the balance after just its own change.
  if (tradeType == '2') {
    c.pl = ProfitOf(p.code, p.direction, amount, p.holdPrice, price);
    c.closeCharge = ChargeOf(p.code, amount, price);
    m_funds.balance += c.pl;
    m_funds.pl += c.pl;
    Flow(kFlowPl, c.pl, "平仓盈亏");
    m_funds.balance -= c.closeCharge;
    m_funds.charge += c.closeCharge;
    Flow(kFlowCharge, -c.closeCharge, "平仓手续费");
  } else {
    // The buyer pays the goods' value and the seller is paid it; each pays the charge.
    const int64_t funds = Hundredths(ValueOf(t, amount, price));
    c.deliveryFunds = funds;
    c.deliveryCharge = ChargeOf(p.code, amount, price);
    const int64_t change = p.direction == 'b' ? -funds : funds;
    m_funds.balance += change;
    m_funds.deliveryFunds += change;
    Flow(p.direction == 'b' ? kFlowDeliveryPaid : kFlowDeliveryReceived, change, "交收货款");
    m_funds.balance -= c.deliveryCharge;
    m_funds.deliveryCharge += c.deliveryCharge;
    Flow(kFlowDeliveryCharge, -c.deliveryCharge, "交收手续费");
  }
  p.openAmount -= amount;
  p.orderAmount = p.openAmount;
  p.bail -= bail;
  p.openCharge -= openCharge;
  m_closes.push_back(c);
  return c;
}

SpotResult SpotBook::Close(int64_t opensn, const std::string& code, double amount, int64_t price,
                           double reverse) {
  // Number -1 selects all positions, -2 those of the given code, and any other number a single
  // one. The numbers are collected first because the loop below erases from the map, which must
  // not happen while it is being walked.
  std::vector<int64_t> targets;
  for (const auto& [sn, p] : m_positions)
    if (opensn == -1 || (opensn == -2 && p.code == code) || sn == opensn) targets.push_back(sn);
  if (targets.empty()) return {kSpotNoPosition, {}};
  if (opensn >= 0 && amount > m_positions[opensn].openAmount + kAmountEpsilon)
    return {kSpotCloseTooMuch, {}};
  SpotResult result;
  std::vector<SpotRecord> remaining;
  for (int64_t sn : targets) {
    SpotRecord& p = m_positions[sn];
    // Amount and price count only for a single position; otherwise each closes whole at its own
    // market price. For a single one, amount zero means all of it and price zero the market price.
    const double part = opensn >= 0 && amount > kAmountEpsilon ? amount : p.openAmount;
    const int64_t at = opensn >= 0 && price > 0 ? price : ClosePriceOf(p);
    result.records.push_back(ClosePart(p, part, at, '2'));
    if (p.openAmount > kAmountEpsilon)
      remaining.push_back(p);
    else
      m_positions.erase(sn);
  }
  // The closes come first, so the client shows the answer as a close; a
  // position closed in part follows with what stays of it.
  for (const SpotRecord& p : remaining) result.records.push_back(p);
  if (reverse > kAmountEpsilon && targets.size() == 1) {
    // This refers into result.records and may dangle once push_back grows the vector. The new
    // position is fully built before that, so nothing may read it afterwards. If the funds fall
    // short, the close stands and no opposite position is opened.
    const SpotRecord& closed = result.records.front();
    const char direction = closed.direction == 'b' ? 's' : 'b';
    if (MarginOf(closed.code, reverse, closed.closePrice) +
            ChargeOf(closed.code, reverse, closed.closePrice) <=
        m_funds.balance)
      result.records.push_back(
          OpenPosition(closed.code, direction, reverse, closed.closePrice, 0, 0, m_nextOrder++));
  }
  return result;
}

SpotResult SpotBook::Deliver(int64_t opensn, double amount) {
  auto it = m_positions.find(opensn);
  if (it == m_positions.end()) return {kSpotNoPosition, {}};
  SpotRecord& p = it->second;
  // Amount zero means the whole position.
  if (amount <= kAmountEpsilon) amount = p.openAmount;
  if (amount > p.openAmount + kAmountEpsilon) return {kSpotCloseTooMuch, {}};
  // Only a buyer pays for the goods, and the margin freed by the delivery counts towards it. For a
  // value of 246900, a charge of 247 and a margin of 24690, the balance must be at least 222457.
  if (p.direction == 'b') {
    const std::optional<SpotTerms> t = Terms(p.code);
    const int64_t funds = t ? Hundredths(ValueOf(*t, amount, p.holdPrice)) : 0;
    const int64_t bail = Hundredths(static_cast<double>(p.bail) * amount / p.openAmount);
    if (funds + ChargeOf(p.code, amount, p.holdPrice) > m_funds.balance + bail)
      return {kSpotNoFunds, {}};
  }
  SpotResult result;
  result.records.push_back(ClosePart(p, amount, p.holdPrice, '3'));
  if (p.openAmount > kAmountEpsilon)
    result.records.push_back(p);
  else
    m_positions.erase(it);
  return result;
}

// Type '3' pays in and '4' pays out, the latter up to AllowedOut. A refused transfer changes
// nothing and leaves done untouched; done may be null.
int32_t SpotBook::Transfer(char type, char channel, int64_t amount, SpotTransfer* done) {
  if (amount <= 0 || (type != '3' && type != '4')) return kSpotBadPrice;
  if (type == '4' && amount > AllowedOut()) return kSpotNoFunds;
  if (type == '3') {
    m_funds.balance += amount;
    m_funds.inFunds += amount;
    Flow(kFlowIn, amount, "银行入金");
  } else {
    m_funds.balance -= amount;
    m_funds.outFunds += amount;
    Flow(kFlowOut, -amount, "银行出金");
  }
  SpotTransfer t{m_nextTransfer++, type, channel, amount, Now()};
  m_transfers.push_back(t);
  if (done != nullptr) *done = t;
  return 0;
}

bool SpotBook::Reaches(const SpotRecord& w, int64_t last) const {
  // Throws for a code without terms; SetLast rules that out before it calls.
  const SpotTerms& t = m_terms.at(w.code);
  // Orders are compared with the price their side would get, not with the last price: a buy limit
  // at 1000 with buyPt 5 fills once last is 995 or lower.
  const int64_t buy = last + t.buyPt, sell = last + t.sellPt;
  switch (w.mode) {
    case '3':
      return buy <= w.orderPrice;  // buy limit: the price came down to it
    case '4':
      return buy >= w.orderPrice;  // buy stop: the price rose to it
    case '5':
      return sell >= w.orderPrice;  // sell limit
    case '6':
      return sell <= w.orderPrice;  // sell stop
    default:
      return false;
  }
}

std::vector<SpotRecord> SpotBook::SetLast(const std::string& code, int64_t last) {
  std::vector<SpotRecord> fills;
  if (!m_terms.count(code) || last <= 0) return fills;
  m_last[code] = last;
  for (auto it = m_waiting.begin(); it != m_waiting.end();) {
    // A copy, since the entry is erased before its values are used.
    const SpotRecord w = it->second;
    if (w.code != code || !Reaches(w, last)) {
      ++it;
      continue;
    }
    it = m_waiting.erase(it);
    // The frozen margin goes back first because OpenPosition takes it from the balance again, this
    // time as used. The fill is at the order's own price and keeps its number.
    m_funds.freeze -= w.bail;
    m_funds.balance += w.bail;
    fills.push_back(OpenPosition(w.code, w.direction, w.orderAmount, w.orderPrice, w.slPrice,
                                 w.tpPrice, w.opensn));
    // OpenPosition has stored a market mode and the current time, so the order's own values are
    // put back and the position is stored again.
    fills.back().mode = w.mode;
    fills.back().orderTime = w.orderTime;
    m_positions[w.opensn] = fills.back();
  }
  return fills;
}

// Puts a ready-made order or position into the book. Margin is booked without a funds check, and
// no opening charge is taken. Terms and last price should be set before, as missing ones give a
// zero margin or a zero default price.
void SpotBook::Seed(const SpotRecord& r) {
  SpotRecord s = r;
  if (auto t = Terms(s.code)) s.decimals = t->decimals;
  if (s.orderAmount <= kAmountEpsilon)
    s.orderAmount = s.openAmount > kAmountEpsilon ? s.openAmount : 1;
  s.orderTime = s.openTime = Now();
  if (s.status == '1') {
    if (s.orderPrice <= 0) s.orderPrice = s.openPrice > 0 ? s.openPrice : Last(s.code);
    s.bail = MarginOf(s.code, s.orderAmount, s.orderPrice);
    m_funds.balance -= s.bail;
    m_funds.freeze += s.bail;
    m_waiting[s.opensn] = s;
  } else {
    // The order matters: the hold price and the order price may both fall back on the open price
    // settled here.
    if (s.openPrice <= 0) s.openPrice = Last(s.code);
    if (s.holdPrice <= 0) s.holdPrice = s.openPrice;
    if (s.orderPrice <= 0) s.orderPrice = s.openPrice;
    if (s.openAmount <= kAmountEpsilon) s.openAmount = s.orderAmount;
    s.status = '2';
    s.tradeType = '1';
    s.bail = MarginOf(s.code, s.openAmount, s.holdPrice);
    m_funds.balance -= s.bail;
    m_funds.used += s.bail;
    m_positions[s.opensn] = s;
  }
  // Later orders must not reuse a seeded number: after 500 the next is at least 501.
  if (s.opensn >= m_nextOrder) m_nextOrder = s.opensn + 1;
}

void SpotBook::SeedHistory(const SpotRecord& close, const std::vector<SpotFundFlow>& flows) {
  // History goes in front of what is there, so with several calls the last one ends up first.
  // Funds are not touched; only the counters move past the seeded numbers.
  m_closes.insert(m_closes.begin(), close);
  m_flows.insert(m_flows.begin(), flows.begin(), flows.end());
  if (close.closeSn >= m_nextClose) m_nextClose = close.closeSn + 1;
  for (const SpotFundFlow& f : flows)
    if (f.id >= m_nextFlow) m_nextFlow = f.id + 1;
}

SpotFunds SpotBook::Funds() const {
  SpotFunds f = m_funds;
  // Floating profit is worked out from the current prices on each call and is not kept in m_funds.
  f.fpl = 0;
  for (const auto& [sn, p] : m_positions) f.fpl += FloatingProfit(p);
  return f;
}

int64_t SpotBook::AllowedOut() const {
  const SpotFunds f = Funds();
  // A floating loss reduces what may be paid out, but a floating profit does not raise it: with
  // balance 1000, a loss of 300 leaves 700, a profit of 300 leaves 1000, and a loss of 1200 leaves
  // 0.
  return std::max<int64_t>(0, f.balance + std::min<int64_t>(0, f.fpl));
}

std::vector<SpotRecord> SpotBook::Positions() const {
  std::vector<SpotRecord> out;
  for (const auto& [sn, p] : m_positions) out.push_back(p);
  return out;
}

std::vector<SpotRecord> SpotBook::Waiting() const {
  std::vector<SpotRecord> out;
  for (const auto& [sn, w] : m_waiting) out.push_back(w);
  return out;
}

std::vector<SpotRecord> SpotBook::Closes() const { return m_closes; }
std::vector<SpotFundFlow> SpotBook::Flows() const { return m_flows; }
std::vector<SpotTransfer> SpotBook::Transfers() const { return m_transfers; }

}  // namespace exsim
