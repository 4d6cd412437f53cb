/*
 * Plays the exchange side of listing trade: it reads goods, listings, orders and funds from text,
 * answers trade requests from them and changes them as orders arrive. The constructor registers
 * handlers by request id. Handlers and pushes that use m_data lock m_mutex, and the helpers that
 * fill in funds and orders expect the lock to be held already. Placing an order moves its margin
 * out of the balance, cancelling gives it back, and taking up a listing adds a trade and a held
 * contract. Names are kept as UTF-8 and sent as GBK.
 */
#include "exchange_sim/SimListingMarket.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "base/Gbk.h"
#include "exchange_sim/AnswerBody.h"
#include "exchange_sim/SimPackets.h"
#include "exchange_sim/SimText.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "qx_tradeserver_out_struct_lt.pb.h"

namespace exsim {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;
namespace {

// Accepts a whole number only: "12" passes, while "", "12x" and " 12" fail because from_chars has
// to consume the entire text.
bool Number(std::string_view text, int64_t& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Takes what is left of the line, spaces included, so a field read this way has to be the last one
// in its value.
std::string Rest(std::istream& in) {
  std::string rest;
  std::getline(in, rest);
  return TrimText(rest);
}

// Reads the fields shared by orders, counter-offers, trades and holders. remain is not in the text
// and starts as the full amount; the opponent number at the end may be left out without failing
// the line.
bool ParseOrder(std::istringstream& in, ListingOrder& o) {
  if (!(in >> o.code >> o.direction >> o.listingType >> o.status >> o.price >> o.amount)) return false;
  o.remain = o.amount;
  in >> o.opponent;
  return true;
}

// Handles one "key = value" entry. The key is split at its first dot, so "offer.12.3" has the kind
// "offer" and the name "12.3". A false result reports a line that could not be read.
bool ParseLine(ListingData& d, const std::string& key, const std::string& value) {
  std::istringstream in(value);
  const auto dot = key.find('.');
  const std::string kind = key.substr(0, dot);
  const std::string name = dot == std::string::npos ? "" : key.substr(dot + 1);
  int64_t id = 0;
  if (key == "fund") return static_cast<bool>(in >> d.balance);
  if (key == "allow_out") return static_cast<bool>(in >> d.allowOut);
  // The percentage must lie in 0 to 100, since BailOf and the constructor take this share of a
  // value as margin.
  if (key == "margin") return static_cast<bool>(in >> d.marginPercent) && d.marginPercent >= 0 && d.marginPercent <= 100;
  // The key's name is the goods code, and the value runs: id, group id, decimals, name, then
  // optionally '|' and the attributes. The name may contain spaces, which is why the bar is needed
  // to end it.
  if (kind == "goods") {
    ListingGoods g;
    g.code = name;
    if (!(in >> g.id >> g.group >> g.decimals)) return false;
    const std::string rest = Rest(in);
    const auto bar = rest.find('|');
    g.name = TrimText(rest.substr(0, bar));
    if (bar != std::string::npos) g.attributes = TrimText(rest.substr(bar + 1));
    d.goods.push_back(g);
    return !g.code.empty();
  }
  if (kind == "quote") {
    ListingQuote q;
    q.code = name;
    if (!(in >> q.high >> q.low >> q.last >> q.settle >> q.volume >> q.funds)) return false;
    d.quotes.push_back(q);
    return true;
  }
  // The name holds two numbers, the listing and then the offer: "offer.12.3" is offer 3 on listing
  // 12. Offers are grouped by listing so that OnDicker can find them with one lookup.
  if (kind == "offer") {
    const auto second = name.find('.');
    int64_t listing = 0;
    ListingOrder o;
    if (second == std::string::npos || !Number(name.substr(0, second), listing) ||
        !Number(name.substr(second + 1), o.number))
      return false;
    if (!(in >> o.code >> o.price >> o.amount >> o.status)) return false;
    o.listingType = '4';
    o.opponent = listing;
    d.offers[listing].push_back(o);
    return true;
  }
  // The kinds below are keyed by a number. Goods, quotes and offers must be dealt with above this
  // line, as their names would not all pass.
  if (!Number(name, id)) return false;
  if (kind == "group") {
    ListingGroup g{id, "", ""};
    if (!(in >> g.code)) return false;
    g.name = Rest(in);
    d.groups.push_back(g);
    return true;
  }
  if (kind == "attribute") {
    ListingAttribute a;
    a.id = id;
    if (!(in >> a.type >> a.name)) return false;
    a.range = Rest(in);
    d.attributes.push_back(a);
    return true;
  }
  if (kind == "address") {
    ListingAddress a;
    a.id = id;
    if (!(in >> a.contact >> a.tel >> a.zip)) return false;
    a.address = Rest(in);
    d.addresses.push_back(a);
    return true;
  }
  if (kind == "buy" || kind == "sell") {
    ListingOrder o;
    o.number = id;
    // The first letter of the kind doubles as the direction code, 'b' or 's'.
    o.direction = kind[0];
    if (!(in >> o.code >> o.price >> o.amount >> o.remain >> o.status)) return false;
    (kind == "buy" ? d.buyListings : d.sellListings).push_back(o);
    return true;
  }
  if (kind == "order" || kind == "counter" || kind == "trade" || kind == "holder") {
    ListingOrder o;
    o.number = id;
    if (!ParseOrder(in, o)) return false;
    // All four kinds share one layout and differ only in the list they go to.
    auto& list = kind == "order" ? d.orders : kind == "counter" ? d.counterOffers : kind == "trade" ? d.trades : d.holders;
    list.push_back(o);
    return true;
  }
  if (kind == "delivery") {
    ListingDelivery v;
    v.number = id;
    if (!(in >> v.code >> v.status >> v.buyer >> v.seller >> v.price >> v.amount)) return false;
    // Both bails are optional, and the seller's is looked for only after the buyer's was read.
    if (in >> v.buyBail) in >> v.sellBail;
    d.deliveries.push_back(v);
    return true;
  }
  if (kind == "flow") {
    ListingFlow f;
    f.serial = id;
    if (!(in >> f.type >> f.amount >> f.balance)) return false;
    d.flows.push_back(f);
    return true;
  }
  if (kind == "bank") {
    ListingBank b;
    b.serial = id;
    if (!(in >> b.type >> b.status >> b.amount)) return false;
    b.url = Rest(in);
    d.banks.push_back(b);
    return true;
  }
  return false;
}


// Hundredths of an amount at a price of the goods.
int64_t ValueOf(const ListingGoods* goods, int64_t price, double amount) {
  // A price is a whole number with the goods' decimals, so it is scaled by 10^(2 - decimals):
  // price 52 with 1 decimal and amount 100 gives 52 * 10 * 100 = 52000, that is 520.00. Unknown
  // goods count as having 2 decimals, which leaves the price unscaled.
  return std::llround(static_cast<double>(price) * std::pow(10.0, 2 - (goods != nullptr ? goods->decimals : 2)) * amount);
}

// One record serves as order, trade and held contract, so its number goes into all three number
// fields and its price into both price fields. goods may be null; the name is then left unset.
void FillOrder(proto::LTOutOrder& out, int64_t uid, const ListingOrder& o, const ListingGoods* goods) {
  out.set_iuid(uid);
  out.set_szgoodscode(o.code);
  if (goods != nullptr) out.set_szgoodsname(base::Utf8ToGbk(goods->name));
  out.set_iordersn(o.number);
  out.set_edirection(static_cast<proto::E_OrderDirection>(o.direction));
  out.set_elistingtype(static_cast<proto::E_Listing_Type>(o.listingType));
  out.set_eorderstatus(static_cast<proto::E_OrderStatus>(o.status));
  out.set_imindecimal(goods != nullptr ? goods->decimals : 2);
  out.set_iorderprice(o.price);
  out.set_itradeprice(o.price);
  out.set_dborderamount(o.amount);
  // Only a record with status '2' reports a traded amount; any other reports 0.
  out.set_dbtradeamount(o.status == '2' ? o.amount : 0);
  out.set_itradefunds(ValueOf(goods, o.price, o.amount));
  out.set_itradesn(o.number);
  out.set_iholdersn(o.number);
  out.set_iopponentordersn(o.opponent);
  out.set_szordertime("2026-12-17 09:30:00");
  out.set_sztradetime("2026-12-17 09:31:00");
}

void FillBank(proto::OutInOutFund& out, int64_t uid, const ListingBank& b) {
  out.set_iuid(uid);
  out.set_ssuseraccount("");
  out.set_einouttype(static_cast<proto::E_InOut_Funds_Type>(b.type));
  out.set_echannelid(static_cast<proto::E_Channel>(0));
  out.set_eexchstatus(static_cast<proto::E_InOutFundsExchStatus>(b.status));
  out.set_iamount(b.amount);
  out.set_iexchsn(b.serial);
  out.set_ssapplytime("2026-12-17 10:00:00");
  if (!b.url.empty()) out.set_ssurlcontent(b.url);
}
}  // namespace

std::optional<ListingData> ParseListingData(std::string_view text, std::string* error) {
  ListingData data;
  // If the section fails, the partly filled data is dropped and nullopt returned.
  if (!ParseSection(text, "[listing]", [&](const std::string& key, const std::string& value) {
        return ParseLine(data, key, value);
      }, error))
    return std::nullopt;
  return data;
}

std::optional<ListingData> LoadListingDataFile(const std::string& path, std::string* error) {
  const std::optional<std::string> text = ReadTextFile(path, error);
  if (!text) return std::nullopt;
  return ParseListingData(*text, error);
}

// Runs a typed command that pushes a change to clients. "ltorder 12 3" sets order 12 to status '3'
// and pushes it, and "ltorder 12" pushes it as it stands. "ltbank" needs both its number and
// status. False means that the line is no complete command of this class; reply may be null.
bool SimListingMarket::RunCommand(const std::string& line, std::string* reply) {
  std::istringstream in(line);
  std::string verb;
  int64_t number = 0;
  char status = 0;
  in >> verb;
  if (verb == "ltorder" && in >> number) {
    const int reached = in >> status ? PushOrderChanged(number, status) : PushOrderChanged(number);
    if (reply) *reply = "pushed 100045 to " + std::to_string(reached);
    return true;
  }
  if (verb == "ltbank" && in >> number >> status) {
    const int reached = PushBankResult(number, status);
    if (reply) *reply = "pushed 100054 to " + std::to_string(reached);
    return true;
  }
  return false;
}

SimListingMarket::SimListingMarket(ExchangeSim& sim, ListingData data, ListingHistory history)
    : m_sim(sim), m_data(std::move(data)) {
  // The market text's funds are the account's at the day's start; its open
  // listings and contracts hold their margins out of them.
  m_data.openBalance = m_data.balance;
  // openBalance was copied before this loop, so it keeps the full sum. With a balance of 1000000,
  // 20% margin and one waiting order worth 520000, the balance becomes 896000 while openBalance
  // stays at 1000000.
  for (const std::vector<ListingOrder>* list : {&m_data.orders, &m_data.counterOffers})
    for (const ListingOrder& o : *list)
      if (Waiting(o)) m_data.balance -= BailOf(o);
  // Contracts hold margin on their whole amount, by the same formula as in FillFunds.
  for (const ListingOrder& h : m_data.holders)
    m_data.balance -= ValueOf(Goods(h.code), h.price, h.amount) * m_data.marginPercent / 100;
  // Names the owner that the destructor later passes to RemoveHandlers, so it has to stand before
  // the first handler is set.
  HandlerOwnerScope owner(this);
  auto on = [this](int32_t id, auto fn) { m_sim.SetTradeHandler(id, [this, fn](const TradeFrame& r) { return fn(r); }); };
  on(100019, [this](const TradeFrame& r) {
    proto::LTOutGoodGroupRes a;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Remembers who asked, because the pushes have no request to take a user id from and send this
    // one.
    m_uid = r.userId;
    for (const auto& g : m_data.groups) {
      auto* o = a.add_ltoutgoodgroups();
      o->set_igroupid(g.id);
      o->set_szgroupcode(g.code);
      o->set_szgroupname(base::Utf8ToGbk(g.name));
      o->set_szmeaunit(base::Utf8ToGbk("吨"));
    }
    return Reply(r, 100020, AnswerBody(a));
  });
  on(100021, [this](const TradeFrame& r) {
    proto::LTGoodsAttributeRes a;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& x : m_data.attributes) {
      auto* o = a.add_ltattribute();
      o->set_iid(x.id);
      o->set_szname(base::Utf8ToGbk(x.name));
      o->set_etype(static_cast<proto::E_Attribute_Type>(x.type));
      o->set_szvaluerange(base::Utf8ToGbk(x.range));
    }
    return Reply(r, 100022, AnswerBody(a));
  });
  on(100017, [this](const TradeFrame& r) {
    proto::LTOutGetGoodsRes a;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& g : m_data.goods) {
      auto* o = a.add_outgoods();
      o->set_igoodsid(g.id);
      o->set_ssgoodscode(g.code);
      o->set_ssgoodsname(base::Utf8ToGbk(g.name));
      o->set_imindecimal(g.decimals);
      o->set_dbagreeunit(1);
      o->set_igroupid(g.group);
      o->set_dbminperamount(100);
      o->set_dbmaxperamount(1000000);
      o->set_dbstepamount(100);
      o->set_ivalidateday(30);
      o->set_szstarttime("2026-01-05");
      o->set_szidattribute(base::Utf8ToGbk(g.attributes));
    }
    return Reply(r, 100018, AnswerBody(a));
  });
  // The four address requests share one method, which tells them apart by the answer id: 100024
  // lists, 100026 adds, 100028 replaces and 100030 deletes.
  on(100023, [this](const TradeFrame& r) { return OnAddress(r, 100024); });
  on(100025, [this](const TradeFrame& r) { return OnAddress(r, 100026); });
  on(100027, [this](const TradeFrame& r) { return OnAddress(r, 100028); });
  on(100029, [this](const TradeFrame& r) { return OnAddress(r, 100030); });
  on(100031, [this](const TradeFrame& r) {
    proto::OutGetUserFundFlowRes a;
    a.set_iuid(r.userId);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& f : m_data.flows) {
      auto* o = a.add_outuserfundflows();
      o->set_iuid(r.userId);
      o->set_ichangesn(f.serial);
      o->set_efundflowtype(static_cast<proto::E_FundsFlowType>(f.type));
      o->set_ichangefund(f.amount);
      o->set_ibalance(f.balance);
      o->set_szchangetime("2026-12-17 08:00:00");
    }
    return Reply(r, 100032, AnswerBody(a));
  });
  on(100033, [this](const TradeFrame& r) { return OnListings(r); });
  on(100035, [this](const TradeFrame& r) { return OnQuotes(r); });
  on(100039, [this](const TradeFrame& r) {
    proto::OutGetUserFundRes a;
    std::lock_guard<std::mutex> lock(m_mutex);
    FillFunds(*a.mutable_outuserfund(), r.userId);
    return Reply(r, 100040, AnswerBody(a));
  });
  // Builds a handler for one list of orders. The list is given as a member pointer and read at
  // each request, so the answer includes orders added since. kind picks the message: 1 for trades,
  // 2 for holder details, otherwise orders.
  auto orderList = [this](int32_t reply, std::vector<ListingOrder> ListingData::* list, int kind) {
    return [this, reply, list, kind](const TradeFrame& r) {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (kind == 1) {
        proto::LTOutLtTradeOrderQueryRes a;
        for (const auto& o : m_data.*list) FillOrder(*a.add_ltouttrades(), r.userId, o, Goods(o.code));
        return Reply(r, reply, AnswerBody(a));
      }
      if (kind == 2) {
        proto::LTOutHolderDetails a;
        for (const auto& o : m_data.*list) FillOrder(*a.add_ltholderdetails(), r.userId, o, Goods(o.code));
        return Reply(r, reply, AnswerBody(a));
      }
      proto::LTOutLtOrderQueryRes a;
      for (const auto& o : m_data.*list) FillOrder(*a.add_ltoutorders(), r.userId, o, Goods(o.code));
      return Reply(r, reply, AnswerBody(a));
    };
  };
  on(100011, orderList(100012, &ListingData::orders, 0));
  on(100058, orderList(100059, &ListingData::counterOffers, 0));
  on(100013, orderList(100014, &ListingData::trades, 1));
  on(100015, orderList(100016, &ListingData::holders, 2));
  on(100050, [this](const TradeFrame& r) {
    proto::LTOutDeliveryOrders a;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& v : m_data.deliveries) FillDelivery(*a.add_ltdeliveryorders(), v);
    return Reply(r, 100051, AnswerBody(a));
  });
  on(100007, [this](const TradeFrame& r) { return OnDicker(r); });
  // These requests share OnNewOrder, again told apart by the answer id: 100002 places, 100006
  // cancels, 100010 takes up a listing and 100047 accepts a counter-offer.
  on(100001, [this](const TradeFrame& r) { return OnNewOrder(r, 100002); });
  on(100005, [this](const TradeFrame& r) { return OnNewOrder(r, 100006); });
  on(100009, [this](const TradeFrame& r) { return OnNewOrder(r, 100010); });
  on(100046, [this](const TradeFrame& r) { return OnNewOrder(r, 100047); });
  on(100048, [this](const TradeFrame& r) { return OnDeliveryStep(r); });
  on(100041, [this](const TradeFrame& r) {
    proto::LTOutNewGoodsApplyReq q;
    proto::LTOutNewGoodsApplyRes a;
    // A body that does not parse is still answered, with an empty message instead of a refusal.
    // The name goes back in the bytes it came in, so it needs no conversion.
    if (q.ParsePartialFromString(r.body)) {
      a.set_szgoodsname(q.szgoodsname());
      a.set_szgroupcode(q.szgroupcode());
    }
    return Reply(r, 100042, AnswerBody(a));
  });
  on(100052, [this](const TradeFrame& r) { return OnBankApply(r); });
  // Queries whose answers the client reads nothing of are still answered, as
  // the exchange does, with their answer id and no body.
  for (int32_t id : {100043, 600001, 600003, 600005, 600007, 600009, 600011})
    on(id, [this, id](const TradeFrame& r) { return Reply(r, id + 1, ""); });
  on(100055, [this](const TradeFrame& r) {
    proto::OutAllowFundsRes a;
    std::lock_guard<std::mutex> lock(m_mutex);
    a.set_iallowoutfunds(m_data.allowOut);
    a.set_ibalance(m_data.balance);
    return Reply(r, 100056, AnswerBody(a));
  });
  // Has to run before owner leaves scope, so that its handlers are set under the same owner.
  if (history == ListingHistory::Answered) InstallHistoryAnswers();
}

// The handlers hold this, so they have to go before the members do.
SimListingMarket::~SimListingMarket() { m_sim.RemoveHandlers(this); }

// A code of 0 marks success, and the request's serial is passed back so that the answer can be
// matched to it.
SimListingMarket::Answer SimListingMarket::Reply(const TradeFrame& request, int32_t id, const std::string& body) {
  return {MakeTradeFrame(id, request.userId, 0, body, request.serial)};
}

// Status '1' is an untouched order and '7' a partly traded one. These are the orders whose margin
// is held and that can still be cancelled.
bool SimListingMarket::Waiting(const ListingOrder& o) { return o.status == '1' || o.status == '7'; }

// Margin on the open part of an order, or on the full amount when remain is not above 0. Price
// 5000 with 2 decimals, 10 open and 20% gives 50000 * 20 / 100 = 10000, that is 100.00. It is
// worked out afresh on release, so a price or remain changed in between would give back another
// sum.
int64_t SimListingMarket::BailOf(const ListingOrder& o) const {
  const double open = o.remain > 0 ? o.remain : o.amount;
  return ValueOf(Goods(o.code), o.price, open) * m_data.marginPercent / 100;
}

// Frozen and used margins are summed from the lists each time and are not stored. Net worth adds
// them back to the balance, so placing an order leaves it unchanged: 896000 + 104000 is still
// 1000000. The caller holds m_mutex.
void SimListingMarket::FillFunds(proto::OutUserFund& fund, int64_t uid) const {
  int64_t frozen = 0, used = 0;
  for (const std::vector<ListingOrder>* list : {&m_data.orders, &m_data.counterOffers})
    for (const ListingOrder& o : *list)
      if (Waiting(o)) frozen += BailOf(o);
  for (const ListingOrder& h : m_data.holders) used += ValueOf(Goods(h.code), h.price, h.amount) * m_data.marginPercent / 100;
  fund.set_iuid(uid);
  fund.set_ibalance(m_data.balance);
  fund.set_ifreeze(frozen);
  fund.set_iused(used);
  fund.set_inetworth(m_data.balance + frozen + used);
  fund.set_iopenbalance(m_data.openBalance);
}

// Sends the error code with an empty body, still carrying the request's serial.
SimListingMarket::Answer SimListingMarket::Refuse(const TradeFrame& request, int32_t id, int32_t code) {
  return {MakeTradeFrame(id, request.userId, code, {}, request.serial)};
}

// Returns a pointer into m_data.goods, or null for an unknown code, which callers must check. It
// stays valid only while that vector is not changed.
const ListingGoods* SimListingMarket::Goods(const std::string& code) const {
  for (const auto& g : m_data.goods)
    if (g.code == code) return &g;
  return nullptr;
}

SimListingMarket::Answer SimListingMarket::OnListings(const TradeFrame& request) {
  proto::LTOutGetAlListingOrderReq q;
  if (!q.ParsePartialFromString(request.body)) return Refuse(request, 100034, kMalformed);
  proto::LTOutGetAlListingOrderRes a;
  a.set_eorderdirection(q.eorderdirection());
  a.set_istartid(q.istartid());
  std::lock_guard<std::mutex> lock(m_mutex);
  // Anything but a sell direction, an unset one included, lists the buy side.
  const auto& list = q.eorderdirection() == proto::E_Order_Sell ? m_data.sellListings : m_data.buyListings;
  int64_t count = 0;
  for (const auto& l : list) {
    const ListingGoods* g = Goods(l.code);
    // An empty code or a group of 0 leaves that filter off. With a group given, a listing of
    // unknown goods is left out, since its group cannot be told.
    if (!q.szgoodscode().empty() && q.szgoodscode() != l.code) continue;
    if (q.igroupid() != 0 && (g == nullptr || g->group != q.igroupid())) continue;
    // Counts only listings that passed the filters, so a limit of 5 gives up to 5 matches. Without
    // a limit the counter is not touched.
    if (q.has_icount() && count++ >= q.icount()) break;
    auto* o = a.add_ltoutlistorders();
    o->set_iordersn(l.number);
    o->set_szgoodscode(l.code);
    o->set_iorderprice(l.price);
    o->set_dborderamount(l.amount);
    o->set_dbremainamount(l.remain);
    o->set_dbmintradeamount(100);
    o->set_eorderstatus(static_cast<proto::E_OrderStatus>(l.status));
    o->set_edirection(static_cast<proto::E_OrderDirection>(l.direction));
    o->set_szordertime("2026-12-17 09:00:00");
    // Listings belong to the market's own trader and not to the user who asks.
    o->set_iuid(kMarketTrader);
    o->set_szenddate("2026-12-31");
    if (g != nullptr) {
      o->set_szgoodsname(base::Utf8ToGbk(g->name));
      o->set_igroupid(g->group);
      o->set_imindecimal(g->decimals);
      o->set_szidattribute(base::Utf8ToGbk(g->attributes));
    }
  }
  return Reply(request, 100034, AnswerBody(a));
}

SimListingMarket::Answer SimListingMarket::OnQuotes(const TradeFrame& request) {
  proto::LTOutGetGoodsQuoteReq q;
  if (!q.ParsePartialFromString(request.body)) return Refuse(request, 100036, kMalformed);
  proto::LTOutGetGoodsQuoteRes a;
  a.set_istartid(q.istartid());
  std::lock_guard<std::mutex> lock(m_mutex);
  for (const auto& x : m_data.quotes) {
    const ListingGoods* g = Goods(x.code);
    if (!q.szgoodscode().empty() && q.szgoodscode() != x.code) continue;
    // Filters as OnListings does. Without a group filter, a quote of unknown goods is still sent,
    // with id 0 and no name.
    if (q.igroupid() != 0 && (g == nullptr || g->group != q.igroupid())) continue;
    auto* o = a.add_outgoodsquote();
    o->set_igoodsid(g != nullptr ? g->id : 0);
    o->set_ssgoodscode(x.code);
    o->set_ihigh(x.high);
    o->set_ilow(x.low);
    o->set_inew(x.last);
    o->set_ilastreckonprice(x.settle);
    o->set_dbamount(x.volume);
    o->set_ifunds(x.funds);
    if (g != nullptr) {
      o->set_ssgoodsname(base::Utf8ToGbk(g->name));
      o->set_igroupid(g->group);
      o->set_imindecimal(g->decimals);
    }
  }
  return Reply(request, 100036, AnswerBody(a));
}

SimListingMarket::Answer SimListingMarket::OnDicker(const TradeFrame& request) {
  proto::LTOutGetDickerReq q;
  if (!q.ParsePartialFromString(request.body)) return Refuse(request, 100008, kMalformed);
  proto::LTOutGetDickerRes a;
  a.mutable_ltouttrade()->set_iuid(request.userId);
  a.mutable_ltouttrade()->set_iordersn(q.iordersn());
  std::lock_guard<std::mutex> lock(m_mutex);
  // A listing without offers is no error: the answer then carries only the user and the order
  // number.
  auto it = m_data.offers.find(q.iordersn());
  if (it != m_data.offers.end())
    for (const auto& o : it->second) FillOrder(*a.add_ltouttrades(), request.userId, o, Goods(o.code));
  return Reply(request, 100008, AnswerBody(a));
}

// Called by OnNewOrder with m_mutex held, which keeps the listing pointer valid until the end.
// Every check comes before the balance and the listing are changed, so a refusal leaves both as
// they were.
SimListingMarket::Answer SimListingMarket::TakeUpListing(const TradeFrame& request, const proto::LTOutNewOrderReq& q) {
  // The listing taken up trades at its price for the amount asked, within what remains of it.
  ListingOrder* listing = nullptr;
  for (std::vector<ListingOrder>* list : {&m_data.buyListings, &m_data.sellListings})
    for (ListingOrder& l : *list)
      if (l.number == q.iopponentordersn()) listing = &l;
  const double amount = q.dborderamount();
  if (listing == nullptr || (listing->status != '1' && listing->status != '7')) return Refuse(request, 100010, kNoListing);
  // Amounts are doubles, so a tiny excess over what remains is let through; without it, taking
  // exactly the rest could fail on rounding.
  if (amount <= 0 || amount > listing->remain + 1e-9) return Refuse(request, 100010, kBadPrice);
  ListingOrder trade;
  // The number is used up even if the margin check below refuses the order, so numbers may have
  // gaps.
  trade.number = m_nextOrder++;
  trade.code = listing->code;
  // The user stands on the other side of the listing: taking up a buy listing is a sale.
  trade.direction = listing->direction == 'b' ? 's' : 'b';
  trade.listingType = '2';
  trade.status = '2';
  trade.price = listing->price;
  trade.amount = amount;
  trade.opponent = listing->number;
  // The contract holds its margin from now on.
  const int64_t margin = BailOf(trade);
  if (margin > m_data.balance) return Refuse(request, 100010, kNoMargin);
  m_data.balance -= margin;
  listing->remain -= amount;
  // Of 100 remaining, taking 60 leaves 40 and status '7'; taking the other 40 leaves nothing and
  // gives '2'. The tolerance treats a rounding residue as nothing left.
  listing->status = listing->remain > 1e-9 ? '7' : '2';
  m_data.trades.push_back(trade);
  // The same record is kept twice, as the trade that happened and as the contract now held, and
  // FillFunds counts the latter as used margin.
  m_data.holders.push_back(trade);
  return Reply(request, 100010, OrderAnswerBody(request.userId, {trade}, {}, {trade}));
}

// Builds the body shared by order answers, delivery answers and order pushes. It reads the funds
// as they are now, so changes must be made before the call, under m_mutex. A contract is listed
// both as a trade and as a holder detail.
std::string SimListingMarket::OrderAnswerBody(int64_t uid, const std::vector<ListingOrder>& orders,
                                              const std::vector<ListingDelivery>& deliveries,
                                              const std::vector<ListingOrder>& contracts) {
  proto::LTOutNewOrderRes a;
  a.set_iuid(uid);
  FillFunds(*a.mutable_outuserfund(), uid);
  for (const auto& o : orders) FillOrder(*a.add_ltoutorders(), uid, o, Goods(o.code));
  for (const auto& c : contracts) {
    FillOrder(*a.add_ltouttrades(), uid, c, Goods(c.code));
    FillOrder(*a.add_ltholderdetails(), uid, c, Goods(c.code));
  }
  for (const auto& v : deliveries) FillDelivery(*a.add_ltoutdeliverys(), v);
  return AnswerBody(a);
}

SimListingMarket::Answer SimListingMarket::OnNewOrder(const TradeFrame& request, int32_t replyId) {
  proto::LTOutNewOrderReq q;
  if (!q.ParsePartialFromString(request.body)) return Refuse(request, replyId, kMalformed);
  std::lock_guard<std::mutex> lock(m_mutex);
  ListingOrder changed;
  if (replyId == 100006) {  // cancel: the listing or counter-offer of that number, cancelled
    for (std::vector<ListingOrder>* list : {&m_data.orders, &m_data.counterOffers})
      for (auto& o : *list)
        if (o.number == q.iordersn() && Waiting(o)) {
          m_data.balance += BailOf(o);
          o.status = '3';
          changed = o;
        }
    if (changed.number == 0) return Refuse(request, replyId, kNoListing);
  } else if (replyId == 100047) {  // an accepted counter-offer trades
    // Runs with m_mutex held. The answer names the order by number, status and type only; the
    // other fields of changed keep their defaults.
    TradeCounterOffer(q.iordersn(), q.iopponentordersn());
    changed.number = q.iordersn();
    changed.status = '2';
    changed.listingType = '5';
  } else if (replyId == 100010) {
    return TakeUpListing(request, q);
  } else {
    changed.number = m_nextOrder++;
    changed.code = q.szgoodscode();
    // A request without a direction counts as a buy.
    changed.direction = q.has_edirection() ? static_cast<char>(q.edirection()) : 'b';
    changed.listingType = '1';
    changed.status = '1';
    changed.price = q.iorderprice();
    changed.amount = q.dborderamount();
    if (changed.price <= 0 || changed.amount <= 0) return Refuse(request, replyId, kBadPrice);
    // A listing holds its margin until it trades or is withdrawn.
    if (BailOf(changed) > m_data.balance) return Refuse(request, replyId, kNoMargin);
    // The balance goes down just as the order joins the list, so the funds in the answer show the
    // margin moved from balance to frozen.
    m_data.balance -= BailOf(changed);
    m_data.orders.push_back(changed);
  }
  return Reply(request, replyId, OrderAnswerBody(request.userId, {changed}, {}));
}

SimListingMarket::Answer SimListingMarket::OnDeliveryStep(const TradeFrame& request) {
  proto::LTOutDeliveryReq q;
  if (!q.ParsePartialFromString(request.body)) return Refuse(request, 100049, kMalformed);
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<ListingDelivery> changed;
  for (auto& v : m_data.deliveries)
    if (v.number == q.ideliverysn()) {
      // Each request moves a delivery on by one status, '1' to '2' up to '4' to '5'. Any other
      // status, '5' included, becomes '0'.
      v.status = v.status >= '1' && v.status < '5' ? static_cast<char>(v.status + 1) : '0';
      changed.push_back(v);
    }
  return Reply(request, 100049, OrderAnswerBody(request.userId, {}, changed));
}

SimListingMarket::Answer SimListingMarket::OnAddress(const TradeFrame& request, int32_t replyId) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto fill = [](proto::LTAddress& out, const ListingAddress& a) {
    out.set_iid(a.id);
    out.set_szcontactperson(base::Utf8ToGbk(a.contact));
    out.set_sztel(a.tel);
    out.set_szzipcode(a.zip);
    out.set_szaddress(base::Utf8ToGbk(a.address));
  };
  if (replyId == 100024) {
    proto::LTOutQueryAddressRes a;
    for (const auto& x : m_data.addresses) fill(*a.add_ltaddress(), x);
    return Reply(request, replyId, AnswerBody(a));
  }
  proto::LTOutNewAddressReq q;
  if (!q.ParsePartialFromString(request.body)) return Refuse(request, replyId, kMalformed);
  // The contact and address arrive as GBK and are stored as UTF-8, the reverse of what fill does.
  ListingAddress x{q.ltaddress().iid(), base::GbkToUtf8(q.ltaddress().szcontactperson()), q.ltaddress().sztel(),
                   q.ltaddress().szzipcode(), base::GbkToUtf8(q.ltaddress().szaddress())};
  // A new address gets its id here, whatever id the client sent.
  if (replyId == 100026) x.id = m_nextAddress++;
  // Erasing comes first for all three changes: a delete stops there, while a replacement is added
  // again at the end of the list. Replacing an unknown id therefore adds it.
  std::erase_if(m_data.addresses, [&](const ListingAddress& a) { return a.id == x.id; });
  if (replyId != 100030) m_data.addresses.push_back(x);
  proto::LTOutNewAddressRes a;
  fill(*a.mutable_ltaddress(), x);
  return Reply(request, replyId, AnswerBody(a));
}

SimListingMarket::Answer SimListingMarket::OnBankApply(const TradeFrame& request) {
  proto::OutInOutFundsApplyReq q;
  if (!q.ParsePartialFromString(request.body)) return Refuse(request, 100053, kMalformed);
  proto::OutInOutFundsApplyRes a;
  a.set_iuid(request.userId);
  std::lock_guard<std::mutex> lock(m_mutex);
  ListingBank b;
  b.serial = m_nextSerial++;
  b.type = static_cast<char>(q.einoutfundstype());
  // The application stays at '0' until PushBankResult is given its serial. The balance is not
  // changed here, so the funds sent along are the current ones.
  b.status = '0';
  b.amount = q.iamount();
  m_data.banks.push_back(b);
  FillBank(*a.mutable_outinoutfunds(), request.userId, b);
  FillFunds(*a.mutable_outuserfund(), request.userId);
  return Reply(request, 100053, AnswerBody(a));
}

// Pushes the order with the user's funds and returns the count that Push gives. An unknown number
// still sends a frame, with funds but no order.
int SimListingMarket::PushOrderChanged(int64_t number, std::optional<char> status) {
  std::string frame;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<ListingOrder> changed;
    for (auto& o : m_data.orders)
      if (o.number == number) {
        if (status) o.status = *status;
        changed.push_back(o);
      }
    frame = MakeTradeFrame(100045, m_uid, 0, OrderAnswerBody(m_uid, changed, {}));
  }
  // The lock is released before this call, so sending does not hold up handlers that wait for
  // m_mutex.
  return m_sim.Push(Role::Trade, frame);
}

int SimListingMarket::PushBankResult(int64_t serial, char status) {
  std::string frame;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Stands in if no application has this serial: the push then carries the serial and status
    // asked for, with amount 0.
    ListingBank pushed{serial, '3', status, 0, ""};
    for (auto& b : m_data.banks)
      if (b.serial == serial) {
        b.status = status;
        pushed = b;
      }
    // Clears the address in the copy only, so FillBank leaves that field out of the push while the
    // stored record keeps it.
    pushed.url.clear();
    proto::OutInOutFundsApplyRes a;
    a.set_iuid(m_uid);
    FillBank(*a.mutable_outinoutfunds(), m_uid, pushed);
    FillFunds(*a.mutable_outuserfund(), m_uid);
    frame = MakeTradeFrame(100054, m_uid, 0, AnswerBody(a));
  }
  return m_sim.Push(Role::Trade, frame);
}

}  // namespace exsim
