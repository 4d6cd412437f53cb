#include <algorithm>
#include <ctime>

#include "base/Gbk.h"
#include "exchange_sim/AnswerBody.h"
#include "exchange_sim/SimMarket.h"
#include "exchange_sim/SimPackets.h"
#include "qx_tradeserver_out_struct.pb.h"

namespace exsim {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;
namespace {

void FillFund(proto::OutUserFund& fund, int64_t uid, int64_t balance) {
  fund.set_iuid(uid);
  fund.set_ibalance(balance);
  fund.set_inetworth(balance);
}

void FillOrder(proto::OutOrder& out, int64_t uid, const MarketOrder& order) {
  out.set_iuid(uid);
  out.set_szgoodscode(order.code);
  out.set_iopensn(order.opensn);
  out.set_etradetype(static_cast<proto::E_TradeType>(order.tradeType));
  out.set_eorderstatus(static_cast<proto::E_OrderStatus>(order.status));
  out.set_edirection(static_cast<proto::E_OrderDirection>(order.direction));
  out.set_eordermode(static_cast<proto::E_OrderMode>(order.mode));
  out.set_dborderamount(order.amount);
  out.set_dbopenamount(order.amount);
  out.set_iorderprice(order.price);
  out.set_iopenprice(order.price);
  out.set_iholderprice(order.price);
  out.set_islprice(order.slPrice);
  out.set_itpprice(order.tpPrice);
  out.set_szordertime("2026-12-17 09:30:00");
}
}  // namespace

void SimMarket::PrepareScenario(Scenario& scenario, const MarketData& data) {
  scenario.quoteAnswers['b'] = QuoteAnswer{'b', MakeBoardBody(data.goods), false};
}

SimMarket::SimMarket(ExchangeSim& sim, MarketData data) : m_sim(sim), m_data(std::move(data)) {
  m_sim.SetTradeHandler(60001, [this](const TradeFrame& r) { return OnLogin(r); });
  m_sim.SetTradeHandler(80019, [this](const TradeFrame& r) { return OnGoods(r); });
  m_sim.SetTradeHandler(80015, [this](const TradeFrame& r) { return OnFund(r, 80016); });
  m_sim.SetTradeHandler(80036, [this](const TradeFrame& r) { return OnFund(r, 80037); });
  m_sim.SetTradeHandler(80021, [this](const TradeFrame& r) { return OnOrders(r, 80022); });
  m_sim.SetTradeHandler(80040, [this](const TradeFrame& r) { return OnOrders(r, 80041); });
  m_sim.SetTradeHandler(80005, [this](const TradeFrame& r) { return OnNewOrder(r, 80006); });
  m_sim.SetTradeHandler(80038, [this](const TradeFrame& r) { return OnNewOrder(r, 80039); });
  m_sim.SetTradeHandler(80007, [this](const TradeFrame& r) { return OnChangeOrder(r); });
  m_sim.SetTradeHandler(80029, [this](const TradeFrame& r) { return OnModifyPwd(r); });
  InstallBankHandlers(m_sim, m_data.bank);
  InstallNoticeHandlers(m_sim, m_data.notices);
}

int SimMarket::PushQuoteTick() {
  int reached = 0;
  std::lock_guard<std::mutex> lock(m_mutex);
  ++m_tick;
  for (size_t i = 0; i < m_data.goods.size(); ++i) {
    MarketGoods& g = m_data.goods[i];
    const uint32_t step = std::max<uint32_t>(1, g.last / 1000);
    g.last = ((m_tick + i) % 3 == 0 && g.last > step) ? g.last - step : g.last + step;
    reached = m_sim.Push(Role::Quote, MakeRealTimePacket(g, g.last, std::time(nullptr)));
  }
  return reached;
}

void SimMarket::SetOrderError(int32_t code) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_data.orderError = code;
}

void SimMarket::SilenceOrders(int count) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_silentOrders = count;
}

bool SimMarket::TakeSilence() {
  if (m_silentOrders == 0) return false;
  if (m_silentOrders > 0) --m_silentOrders;
  return true;
}

std::string SimMarket::LoggedIn() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_account;
}

std::vector<std::string> SimMarket::OnLogin(const TradeFrame& request) {
  proto::OutLoginReq login;
  if (!login.ParseFromString(request.body)) return {};
  if (m_data.loginError != 0) return {MakeTradeFrame(60002, 0, m_data.loginError, {})};
  const MarketUser* user = nullptr;
  for (const MarketUser& u : m_data.users)
    if (u.account == login.szuseraccount()) user = &u;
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
    std::lock_guard<std::mutex> lock(m_mutex);
    m_uid = user->uid;
    m_account = user->account;
  }
  return {MakeTradeFrame(60002, 0, 0, AnswerBody(answer))};
}

std::vector<std::string> SimMarket::OnModifyPwd(const TradeFrame& request) {
  proto::OutModifyPwd change;
  if (!change.ParsePartialFromString(request.body)) return {};
  return {MakeTradeFrame(80030, request.userId, m_data.modifyPwdError, {})};
}

std::vector<std::string> SimMarket::OnGoods(const TradeFrame& request) {
  proto::OutGetGoodsRes answer;
  answer.set_iuid(request.userId);
  int64_t id = 1;
  for (const MarketGoods& g : m_data.goods) {
    proto::OutGoods* goods = answer.add_outgoods();
    goods->set_igoodsid(id++);
    goods->set_ssgoodscode(g.code);
    goods->set_ssgoodsname(base::Utf8ToGbk(g.name));
    goods->set_imindecimal(g.decimals);
    double step = 1;
    for (int i = 0; i < g.decimals; ++i) step /= 10;
    goods->set_dbminunitstep(step);
    goods->set_dbagreeunit(1);
    goods->set_itraderight(15);
    // Trading rules unless the market text gives its own: one to five hundred by one, a 10 % margin, two ticks of
    // spread, stops and limits at least five ticks away.
    goods->set_dbminperamount(1);
    goods->set_dbmaxperamount(500);
    goods->set_dbpendingminperamount(1);
    goods->set_dbstepamount(1);
    goods->set_dbmaxbuyposition(1000);
    goods->set_dbmaxsellposition(1000);
    goods->set_itppt(5);
    goods->set_islpt(5);
    goods->set_ilimitorstoppt(5);
    goods->set_ibuypt(2);
    goods->set_isellpt(0);
    goods->set_ebailtype(proto::E_Patio_Or_Fixed_RATIO_TYPE);
    goods->set_dbinitbail(10);
    goods->set_ishoworder(id);
    if (auto it = m_data.rules.find(g.code); it != m_data.rules.end()) ApplySpotGoodsRules(*goods, it->second);
  }
  return {MakeTradeFrame(80020, request.userId, 0, AnswerBody(answer))};
}

std::vector<std::string> SimMarket::OnFund(const TradeFrame& request, int32_t replyId) {
  if (replyId == 80016) {
    proto::OutGetUserFundRes answer;
    FillFund(*answer.mutable_outuserfund(), request.userId, m_data.balance);
    for (const MarketChannel& c : m_data.bank.channels) {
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
  FillFund(*answer.add_outuserfunds(), request.userId, m_data.balance);
  return {MakeTradeFrame(replyId, request.userId, 0, AnswerBody(answer))};
}

std::vector<std::string> SimMarket::OnOrders(const TradeFrame& request, int32_t replyId) {
  proto::OutGetUserOrderRes answer;
  answer.set_iuid(request.userId);
  for (const MarketOrder& order : m_data.orders) FillOrder(*answer.add_outorders(), request.userId, order);
  return {MakeTradeFrame(replyId, request.userId, 0, AnswerBody(answer))};
}

std::vector<std::string> SimMarket::OnNewOrder(const TradeFrame& request, int32_t replyId) {
  proto::OutNewOrderReq order;
  if (!order.ParseFromString(request.body)) return {};
  std::vector<MarketOrder> filled;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (TakeSilence()) return {};
    if (m_data.orderError != 0) return {MakeTradeFrame(replyId, request.userId, m_data.orderError, {}, request.serial)};
    if (order.etradetype() == proto::E_TradeType_Close) {
      // The position closes; a reverse amount opens the opposite position at once.
      MarketOrder closed;
      for (const MarketOrder& o : m_placed)
        if (o.opensn == order.iordersn()) closed = o;
      closed.opensn = order.iordersn();
      closed.code = order.szgoodscode();
      closed.tradeType = '2';
      closed.status = '5';
      closed.amount = order.dborderamount();
      filled.push_back(closed);
      if (order.has_dbbackhandamount() && order.dbbackhandamount() > 0) {
        MarketOrder reverse = closed;
        reverse.opensn = m_nextOrder++;
        reverse.tradeType = '1';
        reverse.status = '2';
        reverse.direction = closed.direction == 'b' ? 's' : 'b';
        reverse.mode = reverse.direction == 'b' ? '1' : '2';
        reverse.amount = order.dbbackhandamount();
        reverse.price = order.iclientprice();
        filled.push_back(reverse);
      }
    } else {
      MarketOrder opened;
      opened.opensn = m_nextOrder++;
      opened.code = order.szgoodscode();
      opened.tradeType = static_cast<char>(order.etradetype());
      opened.direction = static_cast<char>(order.edirection());
      opened.mode = static_cast<char>(order.eordermode());
      // Limit and stop orders wait; market orders fill at once.
      opened.status = opened.mode >= '3' && opened.mode <= '6' ? '1' : '2';
      opened.amount = order.dborderamount();
      opened.price = opened.status == '1' ? order.iorderprice() : order.iclientprice();
      opened.slPrice = order.islprice();
      opened.tpPrice = order.itpprice();
      filled.push_back(opened);
    }
    for (const MarketOrder& o : filled) m_placed.push_back(o);
  }
  proto::OutNewOrderRes answer;
  answer.set_iuid(request.userId);
  FillFund(*answer.mutable_outuserfund(), request.userId, m_data.balance);
  for (const MarketOrder& o : filled) FillOrder(*answer.add_outorders(), request.userId, o);
  return {MakeTradeFrame(replyId, request.userId, 0, AnswerBody(answer), request.serial)};
}

std::vector<std::string> SimMarket::OnChangeOrder(const TradeFrame& request) {
  proto::OutNewOrderReq change;
  if (!change.ParseFromString(request.body)) return {};
  MarketOrder changed;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (TakeSilence()) return {};
    if (m_data.orderError != 0) return {MakeTradeFrame(80008, request.userId, m_data.orderError, {}, request.serial)};
    changed.opensn = change.iordersn();
    changed.code = change.szgoodscode();
    for (MarketOrder& o : m_placed)
      if (o.opensn == change.iordersn()) {
        o.slPrice = change.islprice();
        o.tpPrice = change.itpprice();
        if (o.status == '1' && change.has_iorderprice()) o.price = change.iorderprice();
        changed = o;
      }
    // An order the simulator did not place is taken as an open position.
    changed.slPrice = change.islprice();
    changed.tpPrice = change.itpprice();
  }
  proto::OutNewOrderRes answer;
  answer.set_iuid(request.userId);
  FillFund(*answer.mutable_outuserfund(), request.userId, m_data.balance);
  FillOrder(*answer.add_outorders(), request.userId, changed);
  return {MakeTradeFrame(80008, request.userId, 0, AnswerBody(answer), request.serial)};
}

int SimMarket::PushTrade(int32_t msgId) {
  int64_t uid;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    uid = m_uid;
  }
  return m_sim.Push(Role::Trade, MakeTradeFrame(msgId, uid, 0, {}));
}

int SimMarket::PushQuote(const std::string& code, uint32_t last) {
  for (const MarketGoods& g : m_data.goods)
    if (g.code == code) return m_sim.Push(Role::Quote, MakeRealTimePacket(g, last, std::time(nullptr)));
  return 0;
}

}  // namespace exsim
