// The simulated exchange's issue-market quote engine: it answers the quote
// requests of the issue market ('p'/'z' set-up, 'i'/'I' list pages, 'y' and
// 'S' subscriptions, 's'/'S' deal details) and the spot chart's 'g' and 'a'
// from an SlQuoteMarket, and builds every packet it can push on command,
// fault forms included. Packets are built with the simulator's own code.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "exchange_sim/ExchangeSim.h"
#include "exchange_sim/SimMarket.h"
#include "exchange_sim/SlLiveQuotes.h"
#include "exchange_sim/SlQuoteMarket.h"

namespace QX::TRADE::OUTSTRUCT_PROTO {
class OutSLGoods;
}

namespace exsim {

// A goods of the market as the schema carries it (code, GBK name, decimals,
// show order, status, type, stock, unit, settlement price, trading periods).
void FillSlGoods(QX::TRADE::OUTSTRUCT_PROTO::OutSLGoods& out, const SlGoods& g);

// Malformed or unusual packets a test may push.
enum class SlQuoteFault {
  ShortList,          // 'i' whose body is shorter than its 8-byte head
  ShortTicks,         // 'h' shorter than its tick head
  ShortDeals,         // 's' shorter than its tick head
  ShortKLines,        // 'l' shorter than its 12-byte head
  ShortKData,         // 'g' shorter than its 12-byte head
  ShortTrend,         // 't' shorter than its 21-byte head
  ShortMultiDay,      // 'v' shorter than its 17-byte head
  ShortServerTime,    // 'w' with 7 bytes
  ZipLength1,         // 'I' with a body of 1, 2 or 3 bytes
  ZipLength2,
  ZipLength3,
  ZipStatedZero,      // 'I' stating 0 bytes
  ZipAboveCeiling,    // 'I' stating 16 MiB + 1
  ZipStatedLess,      // 'I' stating fewer bytes than its stream holds
  ZipStatedMore,      // 'I' stating more bytes than its stream holds (the real bytes count)
  ZipCorrupt,         // 'I' whose zlib stream is damaged
  PartialRecords,     // 'i' with three rows and 100 trailing bytes
  DepthAboveFive,     // 'x' stating 9 depth levels
  TooManyPeriods,     // 'q' with a goods of twelve trading periods
};
inline constexpr int kSlQuoteFaultCount = static_cast<int>(SlQuoteFault::TooManyPeriods) + 1;

class SlQuoteEngine {
 public:
  // Installs the engine as the simulator's quote handler. Spot goods serve
  // the 'g' and 'a' requests of codes that are not issue-market goods.
  SlQuoteEngine(ExchangeSim& sim, SlQuoteMarket market, std::vector<MarketGoods> spot = {});
  // Takes its handlers out of the simulator, which may serve on.
  ~SlQuoteEngine();

  const SlQuoteMarket& Market() const { return m_market; }

  // The answer to one request packet; no value when the engine does not serve its type.
  std::optional<std::vector<std::string>> Answer(const std::string& request);

  // Whole packets of the engine.
  std::string MarketSetup(bool compressed) const;                     // 'p' / 'z'
  std::string GoodsUpdate(const std::vector<std::string>& codes) const;  // 'q'
  std::string ListPage(uint16_t first, uint16_t count, bool compressed) const;  // 'i' / 'I'
  std::string QuoteRecords(char type, const std::vector<std::string>& codes) const;  // 'm', 'n', 'o', 'r'
  std::string FullList(char type) const;  // 'o' / 'r' with every goods in show order
  std::string Depth(const std::vector<std::string>& codes) const;  // 'x'
  std::string Deals(const std::string& code, bool compressed) const;  // 's' / 'S'
  std::string Ticks(const std::string& code, bool compressed) const;  // 'h' / 'H'
  std::string KLines(const std::string& code, uint16_t period, bool compressed) const;  // 'l' / 'L'
  std::string KData(const std::string& code, uint16_t period) const;  // 'g'
  std::string StkData(const std::string& code) const;                 // 'a'
  std::string Trend(char type, const std::string& code) const;  // 't', 'u' / 'T'
  std::string MultiDayTrend(const std::string& code) const;     // 'v'
  std::string ServerTime(int64_t time) const;                   // 'w'
  std::string Fault(SlQuoteFault fault) const;

  // The codes of the last subscription, in the order received.
  std::vector<std::string> Subscribed() const;

  // Pushes to every quote connection; the count of connections reached.
  int Push(const std::string& packet) { return m_sim.Push(Role::Quote, packet); }
  // 'm' with the subscribed codes.
  int PushRealQuotes();
  // Every listed goods trades a deal at `now` (the day's quotes start to
  // move with the first), then 'm' carries all their quotes to every quote
  // connection; the count of connections reached.
  int Tick(int64_t now);
  // The goods' quote as the engine answers it now.
  SlSnapshot SnapshotOf(const SlGoods& g) const;

 private:
  std::string Body(const SlSnapshot& s) const;

  ExchangeSim& m_sim;
  SlQuoteMarket m_market;
  std::vector<MarketGoods> m_spot;
  mutable std::mutex m_mutex;  // guards the two below
  std::vector<std::string> m_subscribed;
  std::optional<SlLiveQuotes> m_live;
};

}  // namespace exsim
