// The simulated issue market's order book: new orders on listed goods are
// accepted with their funds frozen or refused with the configured code;
// cancels of one order or of all release the funds; the order query lists
// the book; a fill is pushed on command.
#include <cmath>

#include "exchange_sim/AnswerBody.h"
#include "exchange_sim/SimPackets.h"
#include "exchange_sim/SlTradeAnswers.h"
#include "qx_tradeserver_out_struct_sl.pb.h"

namespace exsim {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {
constexpr int kCancelled = '3';
constexpr int kFilled = '2';

}  // namespace

void SlTradeAnswers::SetOrderRefusal(int32_t errorCode) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_refusal = errorCode;
}

std::string SlTradeAnswers::OrderResult(int64_t uid, const std::vector<int64_t>& orders, bool withTrade) {
  proto::SLOutNewOrderRes res;
  res.set_iuid(uid);
  auto* fund = res.mutable_outuserfund();
  fund->set_iuid(uid);
  fund->set_ibalance(m_balance.load());
  fund->set_inetworth(m_balance.load());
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

int64_t SlTradeAnswers::PlaceOrder(const std::string& code, int direction, int64_t price, double amount) {
  const SlGoods* g = m_market.Find(code);
  if (g == nullptr || g->issueStatus != '5' || amount <= 0 || price <= 0) return 0;
  BookOrder o;
  o.code = code;
  o.direction = direction;
  o.price = price;
  o.amount = amount;
  // Price ticks to hundredths of a yuan, times quantity and contract unit.
  o.frozen = o.direction == 'b' ? std::llround(static_cast<double>(o.price) * std::pow(10.0, 2 - g->decimals) *
                                               o.amount * g->agreeUnit)
                                : 0;
  if (o.frozen > m_balance.load()) return 0;
  m_balance -= o.frozen;
  const int64_t sn = m_nextOrder++;
  m_book[sn] = o;
  return sn;
}

void SlTradeAnswers::InstallOrderHandlers() {
  m_sim.SetTradeHandler(200035, [this](const TradeFrame& r) -> std::vector<std::string> {
    proto::SLOutNewOrderReq req;
    if (!req.ParsePartialFromString(r.body)) return {MakeTradeFrame(200036, r.userId, 1, "")};
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_refusal != 0) return {MakeTradeFrame(200036, r.userId, m_refusal, "")};
    const int64_t sn = PlaceOrder(req.szgoodscode(), req.edirection(), req.iorderprice(), req.dborderamount());
    if (sn == 0) return {MakeTradeFrame(200036, r.userId, 1, "")};
    return Reply(200036, r, OrderResult(r.userId, {sn}, false));
  });
  m_sim.SetTradeHandler(200042, [this](const TradeFrame& r) -> std::vector<std::string> {
    proto::SLOutNewOrderReq req;
    if (!req.ParsePartialFromString(r.body)) return {MakeTradeFrame(200043, r.userId, 1, "")};
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_book.find(req.iordersn());
    if (it == m_book.end() || it->second.status != '1') return {MakeTradeFrame(200043, r.userId, 1, "")};
    it->second.status = kCancelled;
    m_balance += it->second.frozen;
    return Reply(200043, r, OrderResult(r.userId, {it->first}, false));
  });
  m_sim.SetTradeHandler(200068, [this](const TradeFrame& r) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& [sn, o] : m_book)
      if (o.status == '1') {
        o.status = kCancelled;
        m_balance += o.frozen;
      }
    return Reply(200069, r, std::string());
  });
  m_sim.SetTradeHandler(200049, [this](const TradeFrame& r) {
    proto::SLOutGetUserOrderRes res;
    res.set_iuid(r.userId);
    std::lock_guard<std::mutex> lock(m_mutex);
    proto::SLOutNewOrderRes all;
    std::vector<int64_t> open;
    for (const auto& [sn, o] : m_book) open.push_back(sn);
    all.ParseFromString(OrderResult(r.userId, open, false));
    for (const auto& order : all.sloutorders()) *res.add_sloutorders() = order;
    return Reply(200050, r, res);
  });
}

int SlTradeAnswers::PushOrderFill(int64_t orderSn) {
  std::string body;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_book.find(orderSn);
    if (it == m_book.end() || it->second.status != '1') return 0;
    it->second.status = kFilled;
    body = OrderResult(0, {orderSn}, true);
  }
  return m_sim.Push(Role::Trade, MakeTradeFrame(200048, 0, 0, body));
}

}  // namespace exsim
