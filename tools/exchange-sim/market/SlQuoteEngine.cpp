/*
 * Plays the quote server of the simulated issue market. Answer decodes a request by its type
 * character and hands it to a builder, which looks the goods up in the market and returns a framed
 * packet, compressed for some types. Prices come from the fixed market until Tick first runs, then
 * from a live copy that each Tick advances and pushes. The subscriptions and the live copy are
 * shared under m_mutex, which SnapshotOf takes itself, so no caller may hold it while building
 * quote records.
 */
#include "exchange_sim/SlQuoteEngine.h"

#include <google/protobuf/message.h>

#include <cstring>

#include "base/Gbk.h"
#include "exchange_sim/AnswerBody.h"
#include "exchange_sim/SimPackets.h"
#include "exchange_sim/SlQuoteBodies.h"
#include "qx_quote.pb.h"
#include "qx_tradeserver_out_struct_sl.pb.h"

namespace exsim {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;
namespace qproto = QX::TRADE::QUOTE_PROTO;
namespace {

constexpr size_t kSnapshotSize = 218;
// Size of a plain tick record and, below, of one inside a compressed packet. Ticks writes 21 bytes
// of data and zero-fills the rest.
constexpr size_t kTickItemSize = 157;
constexpr size_t kZipTickSize = 37;

// Writes ten slots however many levels are in use, which keeps the enclosing records at a fixed
// size.
void PutDepth(std::string& out, const SlLevel* depth) {
  for (int i = 0; i < 10; ++i) {
    PutLe32(out, depth[i].price);
    PutF64(out, depth[i].volume);
  }
}
std::string Packet(char type, const std::string& body, bool compressed) {
  return MakePacket(type, compressed ? CompressQuoteBody(body) : body);
}

}  // namespace

// Fills one goods entry for both the market setup and later updates. Texts are converted from
// UTF-8 to GBK for the wire.
void FillSlGoods(proto::OutSLGoods& out, const SlGoods& g) {
  out.set_ssgoodscode(g.code);
  out.set_ssgoodsname(base::Utf8ToGbk(g.name));
  out.set_imindecimal(g.decimals);
  out.set_ishoworder(g.showOrder);
  out.set_cissuestatus(g.issueStatus);
  out.set_chgoodtype(g.goodType);
  out.set_ibalanceamount(g.balance);
  out.set_dbagreeunit(g.agreeUnit);
  out.set_iclearprice(g.last);
  // Trade charges as a rate of the amount, none charged: the buy pages'
  // maximum is the funds over the price.
  out.set_chtradechargetype('1');
  // Without a positive conversion the delivery fields stay unset rather than being sent as zero.
  if (g.deliveryConversion > 0) {
    out.set_dbdelitradeconversion(g.deliveryConversion);
    out.set_ssdeliveryunit(base::Utf8ToGbk(g.deliveryUnit));
  }
  for (const auto& [begin, end] : g.sessions) {
    auto* node = out.add_outtradenodes();
    node->set_istarttime(begin);
    node->set_iendtime(end);
  }
}

SlQuoteEngine::SlQuoteEngine(ExchangeSim& sim, SlQuoteMarket market, std::vector<MarketGoods> spot)
    : m_sim(sim), m_market(std::move(market)), m_spot(std::move(spot)) {
  // The scope must be alive while the handler is set: it marks this engine as the owner, which
  // lets the destructor remove the handler by the same pointer.
  HandlerOwnerScope owner(this);
  m_sim.SetQuoteHandler([this](const std::string& request) { return Answer(request); });
}

// The handler captures this, so it has to go before the members do.
SlQuoteEngine::~SlQuoteEngine() { m_sim.RemoveHandlers(this); }

// One quote record of 218 bytes: 90 up to and including the level count, 120 of depth, 8 of
// padding. Fields are found by position alone, so the zero gaps must keep their widths.
std::string SlQuoteEngine::Body(const SlSnapshot& s) const {
  std::string out;
  PutLe32(out, static_cast<uint32_t>(s.time));
  PutLe32(out, 0);
  out.append(3, '\0');
  PutCode(out, s.code);
  PutLe32(out, s.preClose);
  PutLe32(out, 0);
  PutLe32(out, s.open);
  PutLe32(out, s.high);
  PutLe32(out, s.low);
  PutLe32(out, s.last);
  PutF64(out, s.curVolume);
  out.push_back(static_cast<char>(s.tickKind));
  PutLe32(out, s.volRatio);
  PutF64(out, s.volume);
  PutLe64(out, static_cast<uint64_t>(s.amount));
  out.append(16, '\0');
  out.push_back(static_cast<char>(s.levels));
  PutDepth(out, s.depth);
  out.append(8, '\0');
  return out;
}

std::string SlQuoteEngine::MarketSetup(bool compressed) const {
  proto::SLOutHisQuoteGoods msg;
  for (const SlLabel& l : m_market.labels) {
    auto* label = msg.add_outquotelabel();
    label->set_ilabelid(l.id);
    label->set_sslabelname(base::Utf8ToGbk(l.name));
    label->set_bvisiable(1);
    label->set_ishoworder(l.showOrder);
    for (const std::string& code : l.codes) label->add_ssrelationgoods(code);
  }
  for (const SlGoods& g : m_market.goods) FillSlGoods(*msg.add_outslgoods(), g);
  return Packet(compressed ? 'z' : 'p', AnswerBody(msg), compressed);
}

// Codes the market does not know are skipped, so the packet may hold fewer goods than were asked
// for.
std::string SlQuoteEngine::GoodsUpdate(const std::vector<std::string>& codes) const {
  proto::SLOutHisQuoteGoods msg;
  for (const std::string& code : codes)
    if (const SlGoods* g = m_market.Find(code)) FillSlGoods(*msg.add_outslgoods(), *g);
  return MakePacket('q', AnswerBody(msg));
}

// Rows count from 1. With 5 goods, first 3 and count 4 send rows 3 to 5; first 0 sends none. The
// head repeats the requested count, not the number of rows sent.
std::string SlQuoteEngine::ListPage(uint16_t first, uint16_t count, bool compressed) const {
  std::string body;
  PutLe32(body, 0);
  PutLe16(body, first);
  PutLe16(body, count);
  const auto ordered = m_market.InShowOrder();
  for (size_t row = first; row < size_t{first} + count && row >= 1 && row <= ordered.size(); ++row)
    body += Body(SnapshotOf(*ordered[row - 1]));
  return Packet(compressed ? 'I' : 'i', body, compressed);
}

// Records follow the order of the codes, and a repeated code is sent twice.
std::string SlQuoteEngine::QuoteRecords(char type, const std::vector<std::string>& codes) const {
  std::string body;
  for (const std::string& code : codes)
    if (const SlGoods* g = m_market.Find(code)) body += Body(SnapshotOf(*g));
  return MakePacket(type, body);
}

// Unlike ListPage, the records start right away with no page head.
std::string SlQuoteEngine::FullList(char type) const {
  std::string body;
  for (const SlGoods* g : m_market.InShowOrder()) body += Body(SnapshotOf(*g));
  return MakePacket(type, body);
}

// Each entry has 17 bytes of code and time fields, then the level count and the ten slots. Fault
// relies on that offset of 17.
std::string SlQuoteEngine::Depth(const std::vector<std::string>& codes) const {
  std::string body;
  for (const std::string& code : codes) {
    const SlGoods* g = m_market.Find(code);
    if (g == nullptr) continue;
    const SlSnapshot s = SnapshotOf(*g);
    PutCode(body, s.code);
    PutLe32(body, static_cast<uint32_t>(s.time));
    PutLe32(body, 0);
    body.push_back(static_cast<char>(s.levels));
    PutDepth(body, s.depth);
  }
  return MakePacket('x', body);
}

namespace {
// A 12-byte head shared by deals and ticks: decimals, two zero bytes, then the code at offset 3,
// where Answer also reads it in requests.
std::string TickHead(const SlGoods& g) {
  std::string head(1, static_cast<char>(g.decimals));
  head.append(2, '\0');
  PutCode(head, g.code);
  return head;
}
}  // namespace

// An empty string for unknown goods means no packet; Answer turns it into an empty answer list.
// The other single-goods builders do the same.
std::string SlQuoteEngine::Deals(const std::string& code, bool compressed) const {
  const SlGoods* g = m_market.Find(code);
  if (g == nullptr) return {};
  qproto::SL_QuoteDetailRes res;
  for (const SlTick& t : m_market.Deals(*g)) {
    auto* d = res.add_slquotedetail();
    d->set_itime(t.time);
    d->set_iprice(static_cast<int32_t>(t.price));
    d->set_iqty(t.volume);
    d->set_sdirct(t.kind ? "S" : "B");
  }
  return Packet(compressed ? 'S' : 's', TickHead(*g) + AnswerBody(res), compressed);
}

std::string SlQuoteEngine::Ticks(const std::string& code, bool compressed) const {
  const SlGoods* g = m_market.Find(code);
  if (g == nullptr) return {};
  std::string body = TickHead(*g);
  for (const SlTick& t : m_market.Deals(*g)) {
    const size_t start = body.size();
    PutLe64(body, static_cast<uint64_t>(t.time));
    body.push_back(static_cast<char>(t.kind));
    PutLe32(body, t.price);
    PutF64(body, t.volume);
    // Pads relative to the record's start, so each record has the full width whatever was written
    // before it.
    body.resize(start + (compressed ? kZipTickSize : kTickItemSize), '\0');
  }
  return Packet(compressed ? 'H' : 'h', body, compressed);
}

// A 12-byte head, then 40 bytes per bar in the order time, open, close, high, low, amount, volume.
std::string SlQuoteEngine::KLines(const std::string& code, uint16_t period, bool compressed) const {
  const SlGoods* g = m_market.Find(code);
  if (g == nullptr) return {};
  std::string body;
  PutCode(body, g->code);
  body.push_back(static_cast<char>(g->decimals));
  PutLe16(body, period);
  for (const SlBar& b : m_market.Bars(*g, period)) {
    PutLe64(body, static_cast<uint64_t>(b.time));
    PutLe32(body, b.open);
    PutLe32(body, b.close);
    PutLe32(body, b.high);
    PutLe32(body, b.low);
    PutLe64(body, static_cast<uint64_t>(b.amount));
    PutF64(body, b.volume);
  }
  return Packet(compressed ? 'L' : 'l', body, compressed);
}

namespace {
// A spot goods as an issue-market one, so both markets' charts share the series.
SlGoods FromSpot(const MarketGoods& m) {
  // Only these four fields are taken over; the rest keep the SlGoods defaults.
  SlGoods g;
  g.code = m.code;
  g.name = m.name;
  g.decimals = m.decimals;
  g.last = m.last;
  return g;
}
}  // namespace

std::string SlQuoteEngine::KData(const std::string& code, uint16_t period) const {
  const SlGoods* found = m_market.Find(code);
  // Declared outside the loop because found may point to it until the packet is built. Spot goods
  // are tried only when the issue market lacks the code.
  SlGoods spot;
  if (found == nullptr) {
    for (const MarketGoods& m : m_spot)
      if (m.code == code) found = &(spot = FromSpot(m));
    if (found == nullptr) return {};
  }
  return MakePacket(
      'g', SlKDataBody(found->code, found->decimals, period, m_market.Bars(*found, period)));
}

// Sends 12 bytes per deal, and the packet does not name the goods.
std::string SlQuoteEngine::StkData(const std::string& code) const {
  const SlGoods* found = m_market.Find(code);
  SlGoods spot;
  if (found == nullptr) {
    for (const MarketGoods& m : m_spot)
      if (m.code == code) found = &(spot = FromSpot(m));
    if (found == nullptr) return {};
  }
  std::string body;
  for (const SlTick& t : m_market.Deals(*found)) {
    PutLe32(body, t.price);
    PutLe32(body, static_cast<uint32_t>(t.time));
    PutLe32(body, 0);
  }
  return MakePacket('a', body);
}

// The base price is the fixed market's previous close, not one from the live copy. Type 'T' is
// compressed, other types go out plain.
std::string SlQuoteEngine::Trend(char type, const std::string& code) const {
  const SlGoods* g = m_market.Find(code);
  if (g == nullptr) return {};
  const std::string body = SlTrendBody(g->code, m_market.dayStart, m_market.Snapshot(*g).preClose,
                                       m_market.Trend(*g, 0));
  return type == 'T' ? Packet('T', body, true) : MakePacket(type, body);
}

std::string SlQuoteEngine::MultiDayTrend(const std::string& code) const {
  const SlGoods* g = m_market.Find(code);
  if (g == nullptr) return {};
  std::vector<SlTrendDay> trend;
  // Counts down so that the oldest day comes first: with 3 trend days the starts are two days
  // back, one day back and today.
  for (int day = m_market.trendDays - 1; day >= 0; --day)
    trend.push_back({m_market.dayStart - int64_t{day} * 86400, m_market.Trend(*g, day)});
  return MakePacket('v', SlMultiDayTrendBody(g->code, trend));
}

std::string SlQuoteEngine::ServerTime(int64_t time) const {
  std::string body;
  PutLe64(body, static_cast<uint64_t>(time));
  return MakePacket('w', body);
}

// Builds deliberately malformed packets for testing how a client copes with them. Faults that need
// a goods entry return an empty string when the market has none.
std::string SlQuoteEngine::Fault(SlQuoteFault fault) const {
  auto raw = [](char type, size_t n) { return MakePacket(type, std::string(n, '\x01')); };
  // The uncompressed body of a two-row page, and its zlib stream.
  const std::string page = ListPage(1, 2, false).substr(kHeadSize);
  // Drops the 4-byte length that precedes the stream, so that stating can put a different one
  // there.
  const std::string zipped = CompressQuoteBody(page).substr(4);
  auto stating = [&](uint32_t stated, const std::string& stream) {
    std::string body;
    PutLe32(body, stated);
    return MakePacket('I', body + stream);
  };
  switch (fault) {
    case SlQuoteFault::ShortList: return raw('i', 5);
    case SlQuoteFault::ShortTicks: return raw('h', 11);
    case SlQuoteFault::ShortDeals: return raw('s', 11);
    case SlQuoteFault::ShortKLines: return raw('l', 11);
    case SlQuoteFault::ShortKData: return raw('g', 11);
    case SlQuoteFault::ShortTrend: return raw('t', 20);
    case SlQuoteFault::ShortMultiDay: return raw('v', 16);
    case SlQuoteFault::ShortServerTime: return raw('w', 7);
    case SlQuoteFault::ZipLength1: return raw('I', 1);
    case SlQuoteFault::ZipLength2: return raw('I', 2);
    case SlQuoteFault::ZipLength3: return raw('I', 3);
    case SlQuoteFault::ZipStatedZero: return stating(0, zipped);
    // One byte above 16 MiB, that is 16777217, in front of a stream that is itself intact.
    case SlQuoteFault::ZipAboveCeiling: return stating((16u << 20) + 1, zipped);
    case SlQuoteFault::ZipStatedLess: return stating(static_cast<uint32_t>(page.size() - 1), zipped);
    case SlQuoteFault::ZipStatedMore: return stating(static_cast<uint32_t>(page.size() + 1000), zipped);
    case SlQuoteFault::ZipCorrupt: {
      // Past the 2-byte zlib header, a block of the reserved type 3.
      std::string stream = zipped;
      // The low three bits of 0xff are the final-block flag and block type 3, which inflate must
      // reject.
      stream[2] = '\xff';
      return stating(static_cast<uint32_t>(page.size()), stream);
    }
    case SlQuoteFault::PartialRecords: {
      std::string body = ListPage(1, 3, false).substr(kHeadSize);
      // 100 bytes are less than one 218-byte record, so the body ends in the middle of a record.
      return MakePacket('i', body + std::string(100, '\x7f'));
    }
    case SlQuoteFault::DepthAboveFive: {
      if (m_market.goods.empty()) return {};
      std::string packet = Depth({m_market.goods.front().code});
      // Overwrites the level count alone; the ten slots behind it stay unchanged.
      packet[kHeadSize + 17] = 9;
      return packet;
    }
    case SlQuoteFault::TooManyPeriods: {
      if (m_market.goods.empty()) return {};
      SlGoods g = m_market.goods.front();
      g.sessions.clear();
      // Gives twelve periods, latest first: 661 to 690 down to 1 to 30.
      for (int i = 11; i >= 0; --i) g.sessions.emplace_back(60 * i + 1, 60 * i + 30);
      proto::SLOutHisQuoteGoods msg;
      FillSlGoods(*msg.add_outslgoods(), g);
      return MakePacket('q', AnswerBody(msg));
    }
  }
  return {};
}

// Returns a copy, so the lock is free again by the time the records are built.
std::vector<std::string> SlQuoteEngine::Subscribed() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_subscribed;
}

int SlQuoteEngine::PushRealQuotes() { return Push(QuoteRecords('m', Subscribed())); }

// Prefers the live quote and falls back to the fixed market before the first Tick or when the live
// copy lacks the code.
SlSnapshot SlQuoteEngine::SnapshotOf(const SlGoods& g) const {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_live)
      if (std::optional<SlSnapshot> live = m_live->Snapshot(g.code)) return *live;
  }
  return m_market.Snapshot(g);
}

// The first call creates the live copy at now and then steps it as well. All goods in issue status
// '5' are pushed, whoever subscribed. The lock ends before QuoteRecords, since SnapshotOf would
// otherwise lock the same mutex again and deadlock.
int SlQuoteEngine::Tick(int64_t now) {
  std::vector<std::string> listed;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_live) m_live.emplace(m_market, now);
    m_live->Step(now);
  }
  for (const SlGoods* g : m_market.InShowOrder())
    if (g->issueStatus == '5') listed.push_back(g->code);
  return Push(QuoteRecords('m', listed));
}

// No value means the type is not handled here; an empty list means the request was recognised but
// has nothing to send.
std::optional<std::vector<std::string>> SlQuoteEngine::Answer(const std::string& request) {
  const char type = HeadType(request);
  const std::string body = request.size() > kHeadSize ? request.substr(kHeadSize) : std::string();
  auto one = [](std::string packet) {
    return packet.empty() ? std::vector<std::string>{} : std::vector<std::string>{std::move(packet)};
  };
  // Going through uint8_t stops bytes of 0x80 and above from being sign-extended. It checks no
  // bounds, so callers test the body's length first.
  auto u16 = [&](size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(body[at]) | static_cast<uint8_t>(body[at + 1]) << 8);
  };
  switch (type) {
    case 'p': case 'z':
      return one(MarketSetup(type == 'z'));
    case 'i': case 'I':
      // The row numbers occupy bytes 4 to 7, hence the minimum of 8.
      if (body.size() < 8) return std::vector<std::string>{};
      return one(ListPage(u16(4), u16(6), type == 'I'));
    case 's':
      return one(Deals(CodeAt(body, 3), false));
    case 'g':
      if (body.size() < 15) return std::vector<std::string>{};
      // {code[9], period, flag, count}
      return one(KData(CodeAt(body, 0), u16(9)));
    case 'a':
      return one(StkData(CodeAt(body, 0)));
    case 'y': case 'S':
      // Under 'S' the request's length tells deal details, ticks of the
      // spot chart and a subscription apart.
      if (type == 'S' && body.size() == 12) return one(Deals(CodeAt(body, 3), true));
      if (type == 'S' && body.size() == 15) return one(StkData(CodeAt(body, 0)));
      // Lengths 12 and 15 are not multiples of 10, so they cannot be mistaken for subscriptions.
      // An empty body is ignored and leaves the current list alone.
      if (body.empty() || body.size() % 10 != 0) return std::vector<std::string>{};
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A new subscription replaces the old one instead of adding to it.
        m_subscribed.clear();
        // Entries are 10 bytes wide: the code takes 9 and the last byte is not read.
        for (size_t at = 0; at < body.size(); at += 10) m_subscribed.push_back(CodeAt(body, at));
      }
      return one(MakePacket('y', {}));
    default:
      return std::nullopt;
  }
}

}  // namespace exsim
