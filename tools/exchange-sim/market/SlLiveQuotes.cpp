/*
 * Makes moving quotes for the listed goods. The constructor gives each a starting snapshot with
 * the volume it would have traded by now, Step then moves price, volume and depth of them all, and
 * Snapshot hands out a copy. The random draws share one state, so their order decides the quotes.
 * Nothing here locks, so calls of Step and Snapshot must not overlap.
 */
#include "exchange_sim/SlLiveQuotes.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace exsim {
namespace {

constexpr char kListed = '5';
// Steps a minute: the exchange moves its quotes every half second.
constexpr double kStepsPerMinute = 120;

int64_t LocalMidnight(int64_t t) {
  const std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
  // Leaves it to mktime to find out whether summer time applies at midnight, which may differ from
  // the time given.
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm));
}

// Hundredths of the value of a volume at a price of the goods.
int64_t Turnover(const SlGoods& g, double volume, uint32_t price) {
  // The power brings a price with the goods' own decimals to hundredths: 1250 with 2 decimals
  // stays 1250, and 12 with none becomes 1200.
  return std::llround(static_cast<double>(price) * std::pow(10.0, 2 - g.decimals) * volume *
                      g.agreeUnit);
}

}  // namespace

// The pace of today against the average, in hundredths: 3000 in 60 minutes is 50 a minute, which
// against an average of 40 gives 125. Without minutes or an average it is 0.
uint32_t SlLiveQuotes::VolumeRatio(double volume, double minutes, double averageMinuteVolume) {
  if (minutes <= 0 || averageMinuteVolume <= 0) return 0;
  return static_cast<uint32_t>(std::llround(volume / minutes / averageMinuteVolume * 100.0));
}

// Sums the part of each session already past, in minutes since midnight. For a session from 540 to
// 690 it gives 60 at minute 600 and 150 from 690 on. The result is at least 1, so it can be
// divided by before the opening.
double SlLiveQuotes::MinutesTraded(const SlGoods& g, int64_t now) {
  const double minute = static_cast<double>(now - LocalMidnight(now)) / 60.0;
  double traded = 0;
  for (const auto& [begin, end] : g.sessions)
    traded +=
        std::clamp(minute - static_cast<double>(begin), 0.0, static_cast<double>(end - begin));
  return std::max(1.0, traded);
}

double SlLiveQuotes::AverageMinuteVolume(const SlQuoteMarket& market, const SlGoods& g) {
  double volume = 0, minutes = 0;
  // Day 0 is left out of the average. Without any volume the result is 10, which keeps it positive
  // for the divisions later.
  for (int day = 1; day < market.trendDays; ++day)
    for (const SlBar& point : market.Trend(g, day)) {
      volume += point.volume;
      minutes += 1;
    }
  return minutes > 0 && volume > 0 ? volume / minutes : 10.0;
}

SlLiveQuotes::SlLiveQuotes(const SlQuoteMarket& market, int64_t now) : m_market(market) {
  for (const SlGoods& g : m_market.goods) {
    if (g.issueStatus != kListed) continue;
    Live live;
    live.snap = m_market.Snapshot(g);
    live.snap.time = static_cast<int32_t>(now);
    live.averageMinuteVolume = AverageMinuteVolume(m_market, g);
    // Each goods keeps a pace of its own: some trade briskly today, some slowly.
    uint64_t h = 1469598103934665603ULL;
    // A hash of the code alone, so the goods keep the same pace on each run, between 0.6 and 1.6.
    for (unsigned char c : g.code) h = (h ^ c) * 1099511628211ULL;
    live.pace = 0.6 + static_cast<double>(h % 101) / 100.0;
    // A thousandth of the previous close, but at least 1: 12500 gives 12, and 500 gives 1.
    live.step = std::max<uint32_t>(1, live.snap.preClose / 1000);
    live.snap.volume = std::round(live.averageMinuteVolume * live.pace * MinutesTraded(g, now));
    live.snap.amount = Turnover(g, live.snap.volume, live.snap.last);
    live.snap.volRatio =
        VolumeRatio(live.snap.volume, MinutesTraded(g, now), live.averageMinuteVolume);
    // Needs last price, step, pace and average, so it comes after they are set.
    Depth(live);
    m_live[g.code] = live;
  }
}

// An xorshift generator. A state of zero would stay zero for good, so m_state must start with
// another value.
uint64_t SlLiveQuotes::Next() {
  m_state ^= m_state << 13;
  m_state ^= m_state >> 7;
  m_state ^= m_state << 17;
  return m_state;
}

void SlLiveQuotes::Depth(Live& live) {
  SlSnapshot& s = live.snap;
  // Each level holds a few minutes' worth of the goods' volume, more further from the price.
  auto volume = [&](int k) {
    return std::max(1.0, std::round(live.averageMinuteVolume * live.pace * (k + 1) *
                                    (0.4 + static_cast<double>(Next() % 121) / 100.0)));
  };
  for (int k = 0; k < 5; ++k) {
    const uint32_t gap = live.step * static_cast<uint32_t>(k + 1);
    // Even places hold the levels below the price and odd ones those above. A level that would
    // fall to zero or less is put at 1, since the prices are unsigned.
    s.depth[2 * k] = {s.last > gap ? s.last - gap : 1, volume(k)};
    s.depth[2 * k + 1] = {s.last + gap, volume(k)};
  }
  s.levels = 5;
}

void SlLiveQuotes::Step(int64_t now) {
  for (const SlGoods& g : m_market.goods) {
    auto it = m_live.find(g.code);
    if (it == m_live.end()) continue;
    Live& live = it->second;
    SlSnapshot& s = live.snap;
    // A walk of up to two steps that leans back once it strays 3 % from the previous close.
    int64_t move = static_cast<int64_t>(Next() % 5) - 2;
    const int64_t off = static_cast<int64_t>(s.last) - s.preClose;
    // With a previous close of 10000 and a last price of 10301, the 301 is over the limit of 300,
    // so a move of +2 becomes -2. Moves that already lead back are left alone.
    if ((off > s.preClose * 3 / 100 && move > 0) ||
        (off < -int64_t{s.preClose} * 3 / 100 && move < 0))
      move = -move;
    s.last = static_cast<uint32_t>(std::max<int64_t>(1, s.last + move * live.step));
    s.high = std::max(s.high, s.last);
    // A low of 0 means none yet, which a plain minimum would keep for ever.
    s.low = s.low == 0 ? s.last : std::min(s.low, s.last);
    const double share = 0.5 + static_cast<double>(Next() % 101) / 100.0;
    s.curVolume =
        std::max(1.0, std::round(live.averageMinuteVolume * live.pace / kStepsPerMinute * share));
    s.volume += s.curVolume;
    s.amount += Turnover(g, s.curVolume, s.last);
    s.tickKind = move < 0 ? 1 : 0;
    s.time = static_cast<int32_t>(now);
    // Uses the volume just raised, so it follows the additions above.
    s.volRatio = VolumeRatio(s.volume, MinutesTraded(g, now), live.averageMinuteVolume);
    Depth(live);
  }
}

// Goods that weren't listed at construction have no live quote and give an empty result.
std::optional<SlSnapshot> SlLiveQuotes::Snapshot(const std::string& code) const {
  auto it = m_live.find(code);
  if (it == m_live.end()) return std::nullopt;
  return it->second.snap;
}

}  // namespace exsim
