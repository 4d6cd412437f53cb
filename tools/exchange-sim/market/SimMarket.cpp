/*
 * Plays the spot market of the simulated exchange: decoded trade requests go to m_book, and its
 * results go back as reply frames or as pushes to the trade and quote clients. The constructor
 * gives the book its terms and prices, then its orders and past days, and only then registers the
 * handlers. Price moves run through SetLast, which also reports the waiting orders they fill. The
 * book and the switches for errors and silence are shared under m_mutex, which SetLast,
 * TakeSilence and OrderAnswerBody expect their caller to hold.
 */
#include "exchange_sim/SimMarket.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

#include "base/Gbk.h"
#include "exchange_sim/AnswerBody.h"
#include "exchange_sim/SimDays.h"
#include "exchange_sim/SimPackets.h"
#include "exchange_sim/SpotWire.h"
#include "qx_tradeserver_out_struct.pb.h"

namespace exsim {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;
namespace {

// Trading rules unless the market text gives its own: one to five hundred by
// one, a 10 % margin, two ticks of spread, stops and limits at least five ticks away.
constexpr double kDefaultBail = 10;
// TermsOf and OnGoods both start from these defaults, so a change here alters what the book
// charges and what the goods list tells clients together.
constexpr int64_t kDefaultBuyPt = 2;
constexpr int64_t kDefaultSellPt = 0;

// The records of the market text's order lines as the book takes them.
SpotRecord SeedRecord(const MarketOrder& o) {
  // Order and open values start out equal, and the hold price equals the open price, as for an
  // order that has just been filled in full.
  SpotRecord r;
  r.opensn = o.opensn;
  r.code = o.code;
  r.direction = o.direction;
  r.status = o.status;
  // A waiting order (status '1') needs a mode from '3' to '6', the range OnNewOrder hands to
  // Place. Any other mode is replaced by direction: 'b' gives '3', everything else '5'. So status
  // '1', mode '1', direction 's' ends as '5'. Orders of other statuses keep their mode.
  r.mode = o.status == '1' ? (o.mode >= '3' && o.mode <= '6' ? o.mode : o.direction == 'b' ? '3' : '5') : o.mode;
  r.orderAmount = r.openAmount = o.amount;
  r.orderPrice = r.openPrice = r.holdPrice = o.price;
  r.slPrice = o.slPrice;
  r.tpPrice = o.tpPrice;
  return r;
}

}  // namespace

// The board body is built once from the goods as passed in, so this answer keeps the starting
// prices; later moves reach clients through the pushes of SetLast.
void SimMarket::PrepareScenario(Scenario& scenario, const MarketData& data) {
  scenario.quoteAnswers['b'] = QuoteAnswer{'b', MakeBoardBody(data.goods), false};
}

// Defaults come first and the goods' own rules overwrite them. The charge percentage is the
// exception: it is one value for the whole market and has no rule per goods. Without a rule,
// agreeUnit and bailType stay as SpotTerms initialises them.
SpotTerms SimMarket::TermsOf(const MarketGoods& g) const {
  SpotTerms t;
  t.decimals = g.decimals;
  t.bail = kDefaultBail;
  t.buyPt = kDefaultBuyPt;
  t.sellPt = kDefaultSellPt;
  t.chargePercent = m_data.chargePercent;
  if (auto it = m_data.rules.find(g.code); it != m_data.rules.end()) {
    t.agreeUnit = it->second.agreeUnit;
    // Only 1 maps to '1'; every other number is taken as '2'.
    t.bailType = it->second.bailType == 1 ? '1' : '2';
    t.bail = it->second.bail;
    t.buyPt = it->second.buyPt;
    t.sellPt = it->second.sellPt;
  }
  return t;
}

// m_book is built from m_data.balance after data has been moved into m_data, so m_data must stay
// declared before m_book in the class.
SimMarket::SimMarket(ExchangeSim& sim, MarketData data, std::function<int64_t()> clock)
    : m_sim(sim), m_data(std::move(data)), m_book(m_data.balance, std::move(clock)) {
  for (const MarketGoods& g : m_data.goods) {
    m_book.SetTerms(g.code, TermsOf(g));
    m_book.SetLast(g.code, g.last);
  }
  // Terms and last prices are already set for all goods at this point, so seeded orders find them.
  // Orders with a status other than '1' or '2' are skipped.
  for (const MarketOrder& o : m_data.orders)
    if (o.status == '1' || o.status == '2') m_book.Seed(SeedRecord(o));
  SeedEarlierDays();

  // Handlers are registered after all seeding, so no request meets a half-filled book. They
  // capture this, so the market must outlive their use. Where two request ids share a method, the
  // reply id is passed in and also selects the answer's shape in OnFund.
  m_sim.SetTradeHandler(60001, [this](const TradeFrame& r) { return OnLogin(r); });
  m_sim.SetTradeHandler(80019, [this](const TradeFrame& r) { return OnGoods(r); });
  m_sim.SetTradeHandler(80015, [this](const TradeFrame& r) { return OnFund(r, 80016); });
  m_sim.SetTradeHandler(80036, [this](const TradeFrame& r) { return OnFund(r, 80037); });
  m_sim.SetTradeHandler(80021, [this](const TradeFrame& r) { return OnOrders(r, 80022); });
  m_sim.SetTradeHandler(80040, [this](const TradeFrame& r) { return OnOrders(r, 80041); });
  m_sim.SetTradeHandler(80005, [this](const TradeFrame& r) { return OnNewOrder(r, 80006); });
  m_sim.SetTradeHandler(80038, [this](const TradeFrame& r) { return OnNewOrder(r, 80039); });
  m_sim.SetTradeHandler(80007, [this](const TradeFrame& r) { return OnChangeOrder(r); });
  m_sim.SetTradeHandler(80009, [this](const TradeFrame& r) { return OnCancelOrder(r); });
  m_sim.SetTradeHandler(80029, [this](const TradeFrame& r) { return OnModifyPwd(r); });
  InstallBankHandlers(m_sim, m_data.bank);
  InstallAccountAnswers();
  InstallReportAnswers();
}

// Rebuilds closed trades of past days in two passes. The first computes each trade's charges and
// profit with the book's own formulas and sums all changes; the second can then work out the
// balance before the first flow and number the flows. The terms must already be in the book.
void SimMarket::SeedEarlierDays() {
  std::vector<std::pair<SpotRecord, std::vector<SpotFundFlow>>> history;
  int64_t changes = 0;
  const int64_t now = m_book.Clock();
  for (MarketOrder o : m_data.history) {
    // A day written as "-3" means three trading days before now; any other text is used as the
    // date itself. The loop variable is a copy, so m_data.history keeps its original text.
    if (o.closeDay.rfind('-', 0) == 0) o.closeDay = TradingDayBefore(now, std::stoi(o.closeDay.substr(1)));
    SpotRecord c = SeedRecord(o);
    c.tradeType = '2';
    c.status = '2';
    // Goods without terms in the book leave the record's decimals as SeedRecord made them.
    if (const std::optional<SpotTerms> t = m_book.Terms(o.code)) c.decimals = t->decimals;
    c.orderTime = c.openTime = o.closeDay + " 09:35:00";
    // The closing number is derived from the opening one: opensn 101 closes as 4101. Opening
    // numbers in the history should therefore lie less than 4000 apart, or a closing number can
    // equal another trade's opening number.
    c.closeSn = o.opensn + 4000;
    c.closeAmount = o.amount;
    c.closePrice = o.closePrice;
    c.closeTime = o.closeDay + " 14:20:00";
    c.bail = m_book.MarginOf(o.code, o.amount, o.price);
    c.openCharge = m_book.ChargeOf(o.code, o.amount, o.price);
    c.closeCharge = m_book.ChargeOf(o.code, o.amount, o.closePrice);
    c.pl = m_book.ProfitOf(o.code, o.direction, o.amount, o.price, o.closePrice);
    // Each trade makes three flows in time order: opening charge, profit or loss, closing charge.
    // Charges are negated because they leave the account. Id and balance are 0 until the second
    // pass sets them.
    std::vector<SpotFundFlow> flows = {{0, '6', -c.openCharge, 0, c.openTime, "建仓手续费"},
                                       {0, '3', c.pl, 0, c.closeTime, "平仓盈亏"},
                                       {0, '6', -c.closeCharge, 0, c.closeTime, "平仓手续费"}};
    for (const SpotFundFlow& f : flows) changes += f.change;
    history.emplace_back(c, flows);
  }
  // Flow balances run up to the opening balance; flows number from 1.
  int64_t running = m_data.balance - changes, id = 1;
  for (auto& [close, flows] : history)
    for (SpotFundFlow& f : flows) {
      running += f.change;
      f.balance = running;
      f.id = id++;
    }
  // Ids and balances follow the order of the text, but the book receives the trades from last to
  // first.
  for (auto it = history.rbegin(); it != history.rend(); ++it) m_book.SeedHistory(it->first, it->second);
}

// Sets one goods' price in m_data and in the book, pushes the quote, then reports the fills. The
// return value is what the quote push gives, not the trade pushes. The caller must hold m_mutex.
int SimMarket::SetLast(MarketGoods& g, uint32_t last) {
  g.last = last;
  // Taken before the book moves, so that flows made by the fills lie at or after this index.
  size_t firstFlow = m_book.Flows().size();
  const std::vector<SpotRecord> fills = m_book.SetLast(g.code, last);
  const int reached = m_sim.Push(Role::Quote, MakeRealTimePacket(g, last, std::time(nullptr)));
  // Each waiting order the price reached is reported as the exchange does,
  // with the funds after it and the flows of the fills.
  for (const SpotRecord& fill : fills) {
    m_sim.Push(Role::Trade, MakeTradeFrame(80034, m_uid, 0, OrderAnswerBody(m_uid, {fill}, firstFlow)));
    // The book has already made all fills, so the first report carries every new flow. Moving the
    // index to the end keeps the later reports from sending the same flows again.
    firstFlow = m_book.Flows().size();
  }
  return reached;
}

// Moves every goods by one step and pushes each, even when the move is 0. The steps come from a
// xorshift generator, so the same starting m_walk repeats the same prices. m_walk must not start
// at 0, because shifts and xors would keep it there and each move would begin as -2.
int SimMarket::PushQuoteTick() {
  std::lock_guard<std::mutex> lock(m_mutex);
  int reached = 0;
  for (MarketGoods& g : m_data.goods) {
    // A walk of small steps that leans back towards the open price, so the
    // prices move all day without running away.
    m_walk ^= m_walk << 13;
    m_walk ^= m_walk >> 7;
    m_walk ^= m_walk << 17;
    // Goods without an open price lean on their last price instead, so their offset is 0 and they
    // are never turned back.
    const int64_t open = g.open > 0 ? g.open : g.last;
    // An open price of 100000 gives a step of 40; below 2500 the division gives 0 and the step is
    // held at 1.
    const int64_t step = std::max<int64_t>(1, open / 2500);
    // Remainders 0 to 4 become moves of -2 to 2 steps.
    int64_t move = static_cast<int64_t>(m_walk % 5) - 2;
    const int64_t off = static_cast<int64_t>(g.last) - open;
    // Beyond 2 % from the open price, a move further out is mirrored. With an open of 100000 the
    // band is 2000: at 102040 a move of 2 becomes -2, so the price falls by 80.
    if ((off > open / 50 && move > 0) || (off < -open / 50 && move < 0)) move = -move;
    // The price is kept at 1 or above, since it is stored unsigned. The result is overwritten for
    // each goods, so the caller gets the count of the last one.
    reached = SetLast(g, static_cast<uint32_t>(std::max<int64_t>(1, g.last + move * step)));
  }
  return reached;
}

// Sets an exact price, with the same fills and reports as a tick. An unknown code pushes nothing
// and returns 0.
int SimMarket::PushQuote(const std::string& code, uint32_t last) {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (MarketGoods& g : m_data.goods)
    if (g.code == code) return SetLast(g, last);
  return 0;
}

// While the code is not 0, new and changed orders are refused with it before they reach the book.
// Cancels do not look at it. Setting 0 restores normal answers.
void SimMarket::SetOrderError(int32_t code) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_data.orderError = code;
}

void SimMarket::SilenceOrders(int count) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_silentOrders = count;
}

// Counts down the requests to leave unanswered. A count of 2 swallows two and answers the third; a
// negative count never runs down and stays silent until SilenceOrders sets another. The caller
// must hold m_mutex.
bool SimMarket::TakeSilence() {
  if (m_silentOrders == 0) return false;
  if (m_silentOrders > 0) --m_silentOrders;
  return true;
}

std::string SimMarket::LoggedIn() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_account;
}

SpotFunds SimMarket::Funds() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_book.Funds();
}

uint32_t SimMarket::Last(const std::string& code) {
  std::lock_guard<std::mutex> lock(m_mutex);
  return static_cast<uint32_t>(m_book.Last(code));
}

// Checks the account and, if one is named, the account it acts for. An unreadable request or a
// configured loginError comes back in the frame's error field; a wrong account or password comes
// back with error 0 and a failed status in the body.
std::vector<std::string> SimMarket::OnLogin(const TradeFrame& request) {
  proto::OutLoginReq login;
  if (!login.ParseFromString(request.body)) return {MakeTradeFrame(60002, 0, kSpotBadPrice, {})};
  if (m_data.loginError != 0) return {MakeTradeFrame(60002, 0, m_data.loginError, {})};
  const MarketUser* user = nullptr;
  // The loop does not stop at a match, so if an account is listed twice the later entry counts.
  for (const MarketUser& u : m_data.users)
    if (u.account == login.szuseraccount()) user = &u;
  // The stored password is digested in the configured mode and compared with the text sent, so
  // both sides must use the same mode. The null test has to come first.
  bool ok = user != nullptr && login.szloginpwd() == MarketDigest(m_data.digestMode, user->account, user->password);
  if (ok && login.has_szproxyuseraccount()) {
    // A member acting for an exchange account proves that account's password
    // too, digested with the member's name in front in MD5 mode.
    const MarketUser* proxy = nullptr;
    for (const MarketUser& u : m_data.users)
      if (u.account == login.szproxyuseraccount()) proxy = &u;
    ok = proxy != nullptr &&
         login.szproxyloginpwd() == MarketDigest(m_data.digestMode, user->account, proxy->password);
  }
  proto::OutLoginRes answer;
  answer.set_eloginstauts(ok ? proto::E_LoginStauts_Success : proto::E_LoginStauts_Failed);
  answer.set_elogintype(login.elogintype());
  answer.set_szversion(login.szversion());
  if (ok) {
    answer.set_szuseraccount(user->account);
    answer.set_szusername(base::Utf8ToGbk(user->account));
    answer.set_iuid(user->uid);
    answer.set_szmarketright(user->rights);
    answer.set_eusertype(static_cast<proto::E_UserType>(user->userType));
    answer.set_imemberid(user->memberId);
    answer.set_ilogintime(static_cast<int64_t>(std::time(nullptr)));
    if (m_data.resetLoginPwd) answer.set_szrepwd("1");
    if (m_data.resetPhonePwd) answer.set_szphonerepwd("1");
    // Only a successful login changes these, so a failed one leaves the earlier user in place.
    // SetLast and PushTrade address their pushes to m_uid, which means to the latest login.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_uid = user->uid;
    m_account = user->account;
  }
  return {MakeTradeFrame(60002, 0, 0, AnswerBody(answer))};
}

// Only modifyPwdError decides the answer; the stored passwords do not change, so later logins
// still need the old one. The partial parse accepts a message that lacks required fields.
std::vector<std::string> SimMarket::OnModifyPwd(const TradeFrame& request) {
  proto::OutModifyPwd change;
  if (!change.ParsePartialFromString(request.body)) return {MakeTradeFrame(80030, request.userId, kSpotBadPrice, {})};
  return {MakeTradeFrame(80030, request.userId, m_data.modifyPwdError, {})};
}

// Sends the default trading rules for each goods and lets its own rules overwrite them at the end,
// in the same order as TermsOf, so that clients and the book work with the same terms.
std::vector<std::string> SimMarket::OnGoods(const TradeFrame& request) {
  proto::OutGetGoodsRes answer;
  answer.set_iuid(request.userId);
  int64_t id = 1;
  for (const MarketGoods& g : m_data.goods) {
    const SpotTerms t = TermsOf(g);
    proto::OutGoods* goods = answer.add_outgoods();
    goods->set_igoodsid(id++);
    goods->set_ssgoodscode(g.code);
    goods->set_ssgoodsname(base::Utf8ToGbk(g.name));
    goods->set_imindecimal(g.decimals);
    double step = 1;
    // Two decimals divide 1 by 10 twice and give a smallest step of 0.01; no decimals leave it at
    // 1.
    for (int i = 0; i < g.decimals; ++i) step /= 10;
    goods->set_dbminunitstep(step);
    goods->set_dbagreeunit(1);
    goods->set_itraderight(15);
    goods->set_dbminperamount(1);
    goods->set_dbmaxperamount(500);
    goods->set_dbpendingminperamount(1);
    goods->set_dbstepamount(1);
    goods->set_dbmaxbuyposition(1000);
    goods->set_dbmaxsellposition(1000);
    goods->set_itppt(5);
    goods->set_islpt(5);
    goods->set_ilimitorstoppt(5);
    goods->set_ibuypt(kDefaultBuyPt);
    goods->set_isellpt(kDefaultSellPt);
    goods->set_ebailtype(proto::E_Patio_Or_Fixed_RATIO_TYPE);
    goods->set_dbinitbail(kDefaultBail);
    // Charges as the book takes them: a percentage of the value on each side.
    goods->set_echargetype(proto::E_Patio_Or_Fixed_RATIO_TYPE);
    goods->set_dbopencharge(t.chargePercent);
    goods->set_dbclosecharge(t.chargePercent);
    goods->set_ishoworder(id);
    // Has to come after all the default fields, or the defaults would overwrite the rules.
    if (auto it = m_data.rules.find(g.code); it != m_data.rules.end()) ApplySpotGoodsRules(*goods, it->second);
  }
  return {MakeTradeFrame(80020, request.userId, 0, AnswerBody(answer))};
}

// Both replies carry the same funds in different messages: 80016 holds a single fund record plus
// the bank channels, any other reply id a list with one fund record.
std::vector<std::string> SimMarket::OnFund(const TradeFrame& request, int32_t replyId) {
  std::lock_guard<std::mutex> lock(m_mutex);
  const SpotFunds funds = m_book.Funds();
  if (replyId == 80016) {
    proto::OutGetUserFundRes answer;
    FillSpotFund(*answer.mutable_outuserfund(), request.userId, funds);
    for (const MarketChannel& c : m_data.bank.channels) {
      // Only channels whose market is 0 are listed here.
      if (c.market != 0) continue;
      proto::OutUserChannel* channel = answer.add_outuserchannels();
      channel->set_iuid(request.userId);
      channel->set_echannelid(static_cast<proto::E_Channel>(c.code));
      channel->set_sschannelname(base::Utf8ToGbk(c.name));
      channel->set_szbankchildaccount(c.subAccount);
    }
    return {MakeTradeFrame(replyId, request.userId, 0, AnswerBody(answer))};
  }
  proto::OutMontorMemberPositionRes answer;
  FillSpotFund(*answer.add_outuserfunds(), request.userId, funds);
  return {MakeTradeFrame(replyId, request.userId, 0, AnswerBody(answer))};
}

// Builds the body shared by order replies and fill reports: funds, the flows from index firstFlow
// on, and the given records. The funds are read at the time of the call, so call it after the book
// has changed. A firstFlow of SIZE_MAX sends no flows.
std::string SimMarket::OrderAnswerBody(int64_t uid, const std::vector<SpotRecord>& records, size_t firstFlow) const {
  proto::OutNewOrderRes answer;
  answer.set_iuid(uid);
  FillSpotFund(*answer.mutable_outuserfund(), uid, m_book.Funds());
  const std::vector<SpotFundFlow> flows = m_book.Flows();
  for (size_t i = firstFlow; i < flows.size(); ++i) FillSpotFlow(*answer.add_outuserfundflows(), uid, flows[i]);
  for (const SpotRecord& r : records) FillSpotOrder(*answer.add_outorders(), uid, r);
  return AnswerBody(answer);
}

std::vector<std::string> SimMarket::OnOrders(const TradeFrame& request, int32_t replyId) {
  proto::OutGetUserOrderRes answer;
  answer.set_iuid(request.userId);
  std::lock_guard<std::mutex> lock(m_mutex);
  // The day's book: positions, waiting orders, and the day's closes and deliveries.
  const std::string today = DayOfTime(m_book.Clock());
  for (const SpotRecord& r : m_book.Positions()) FillSpotOrder(*answer.add_outorders(), request.userId, r);
  for (const SpotRecord& r : m_book.Waiting()) FillSpotOrder(*answer.add_outorders(), request.userId, r);
  // The book also holds the closes seeded from earlier days; comparing the day keeps them out of
  // today's list.
  for (const SpotRecord& r : m_book.Closes())
    if (DayDigits(r.closeTime) == today) FillSpotOrder(*answer.add_outorders(), request.userId, r);
  return {MakeTradeFrame(replyId, request.userId, 0, AnswerBody(answer))};
}

// The checks run in a fixed order: parsing, silence, the configured error, then the book. A
// silenced order therefore never reaches the book, and silence wins over an error code. A refusal
// has an empty body, and every reply repeats the request's serial so the client can match it.
std::vector<std::string> SimMarket::OnNewOrder(const TradeFrame& request, int32_t replyId) {
  proto::OutNewOrderReq order;
  if (!order.ParseFromString(request.body))
    return {MakeTradeFrame(replyId, request.userId, kSpotBadPrice, {}, request.serial)};
  std::lock_guard<std::mutex> lock(m_mutex);
  if (TakeSilence()) return {};
  if (m_data.orderError != 0) return {MakeTradeFrame(replyId, request.userId, m_data.orderError, {}, request.serial)};
  SpotResult result;
  // Must be read before the book acts, so that the reply carries just the flows this order causes.
  const size_t firstFlow = m_book.Flows().size();
  const char mode = static_cast<char>(order.eordermode());
  switch (order.etradetype()) {
    case proto::E_TradeType_Close:
      result = m_book.Close(order.iordersn(), order.szgoodscode(), order.dborderamount(), order.iclientprice(),
                            order.dbbackhandamount());
      break;
    case proto::E_TradeType_Delivery:
      result = m_book.Deliver(order.iordersn(), order.dborderamount());
      break;
    default:
      // Modes '3' to '6' place a waiting order at the order price; all others open at once, using
      // the client's price.
      if (mode >= '3' && mode <= '6')
        result = m_book.Place(order.szgoodscode(), mode, order.dborderamount(), order.iorderprice(),
                              order.islprice(), order.itpprice());
      else
        result = m_book.Open(order.szgoodscode(), static_cast<char>(order.edirection()), order.dborderamount(),
                             order.iclientprice(), order.islprice(), order.itpprice());
  }
  if (result.error != 0) return {MakeTradeFrame(replyId, request.userId, result.error, {}, request.serial)};
  return {MakeTradeFrame(replyId, request.userId, 0, OrderAnswerBody(request.userId, result.records, firstFlow),
                         request.serial)};
}

// Changes the stop, limit and order price of one order, under the same silence and error switches
// as a new order. The reply carries funds and records but no flows.
std::vector<std::string> SimMarket::OnChangeOrder(const TradeFrame& request) {
  proto::OutNewOrderReq change;
  if (!change.ParseFromString(request.body))
    return {MakeTradeFrame(80008, request.userId, kSpotBadPrice, {}, request.serial)};
  std::lock_guard<std::mutex> lock(m_mutex);
  if (TakeSilence()) return {};
  if (m_data.orderError != 0) return {MakeTradeFrame(80008, request.userId, m_data.orderError, {}, request.serial)};
  const SpotResult result =
      m_book.Change(change.iordersn(), change.islprice(), change.itpprice(), change.iorderprice());
  if (result.error != 0) return {MakeTradeFrame(80008, request.userId, result.error, {}, request.serial)};
  return {MakeTradeFrame(80008, request.userId, 0, OrderAnswerBody(request.userId, result.records, SIZE_MAX),
                         request.serial)};
}

// Unlike new and changed orders, a cancel ignores both the silence and the configured error, so
// waiting orders can still be withdrawn while those are set.
std::vector<std::string> SimMarket::OnCancelOrder(const TradeFrame& request) {
  proto::OutNewOrderReq cancel;
  if (!cancel.ParseFromString(request.body))
    return {MakeTradeFrame(80010, request.userId, kSpotBadPrice, {}, request.serial)};
  std::lock_guard<std::mutex> lock(m_mutex);
  const SpotResult result = m_book.Cancel(cancel.iordersn());
  if (result.error != 0) return {MakeTradeFrame(80010, request.userId, result.error, {}, request.serial)};
  return {MakeTradeFrame(80010, request.userId, 0, OrderAnswerBody(request.userId, result.records, SIZE_MAX),
                         request.serial)};
}

// Sends a frame with only a message id and no body to the trade clients. The lock covers just the
// copy of the uid and is released before the push.
int SimMarket::PushTrade(int32_t msgId) {
  int64_t uid;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    uid = m_uid;
  }
  return m_sim.Push(Role::Trade, MakeTradeFrame(msgId, uid, 0, {}));
}

}  // namespace exsim
