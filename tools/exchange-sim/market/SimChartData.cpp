/*
 * Answers chart requests with generated price series. Answer reads a request's type and body,
 * looks the goods up, and wraps a series from ChartBars (candles) or ChartTrend (one point a
 * minute) in a packet; other types go on to m_next. Bars and the current day's trend are walked
 * backwards from the latest price, so their newest value matches it within the limits set there.
 * The walk is seeded from the goods code and nothing is stored between requests, so a repeated
 * request gets the same prices.
 */
#include "exchange_sim/SimChartData.h"

#include <google/protobuf/message.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "exchange_sim/SimPackets.h"
#include "exchange_sim/SlQuoteBodies.h"
#include "qx_quote.pb.h"

namespace exsim {
namespace qproto = QX::TRADE::QUOTE_PROTO;
namespace {

constexpr int64_t kDay = 86400;
const std::vector<std::pair<int64_t, int64_t>> kDefaultSessions = {{540, 690}, {810, 900}};

// A small deterministic generator: the same goods and period give the same series.
class Walk {
 public:
  // Hashes the seed into the state byte by byte, starting from a value that depends on the salt,
  // so one code has a separate series for each salt. A zero state has to be replaced, because the
  // shifts and xors in Next would keep it at zero for ever.
  explicit Walk(const std::string& seed, uint32_t salt) : m_state(0xcbf29ce484222325ULL ^ salt) {
    for (unsigned char c : seed) m_state = (m_state ^ c) * 0x100000001b3ULL;
    if (m_state == 0) m_state = 1;
  }
  uint32_t Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 7;
    m_state ^= m_state << 17;
    return static_cast<uint32_t>(m_state >> 32);
  }
  // An integer in [lo, hi].
  int64_t In(int64_t lo, int64_t hi) { return lo + static_cast<int64_t>(Next() % static_cast<uint64_t>(hi - lo + 1)); }

 private:
  uint64_t m_state;
};

// Reads two bytes, low byte first; the caller must have checked that body reaches past at + 1.
// Without the uint8_t casts a byte of 0x80 or above would be sign-extended and spoil the high
// half.
uint16_t U16At(const std::string& body, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(body[at]) | static_cast<uint8_t>(body[at + 1]) << 8);
}

std::tm Local(int64_t t) {
  const std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  return tm;
}
int64_t LocalMidnight(int64_t t) {
  std::tm tm = Local(t);
  tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
  // Lets mktime work out daylight saving for midnight itself; the flag copied from t can differ on
  // a day when the clocks change.
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm));
}
bool Weekend(int64_t t) {
  const int wday = Local(t).tm_wday;
  return wday == 0 || wday == 6;
}

// The open times of `count` bars, oldest first, the last at or before `end`.
std::vector<int64_t> BarTimes(uint16_t period, int count, int64_t end, int64_t firstMinute) {
  std::vector<int64_t> times;
  // Periods from 100 up follow the calendar: 101 is a week, 102 a month, the others a day, and
  // only 100 leaves out weekends.
  if (period >= 100) {
    int64_t day = LocalMidnight(end);
    while (static_cast<int>(times.size()) < count) {
      std::tm tm = Local(day);
      // A Wednesday (3) goes back (3 + 6) % 7 = 2 days and a Sunday (0) goes back 6. The day of
      // the month may fall below 1; mktime carries it into the month before.
      if (period == 101) {
        // Mondays.
        tm.tm_mday -= (tm.tm_wday + 6) % 7;
      } else if (period == 102) {
        tm.tm_mday = 1;
      }
      tm.tm_hour = static_cast<int>(firstMinute / 60);
      tm.tm_min = static_cast<int>(firstMinute % 60);
      tm.tm_sec = 0;
      tm.tm_isdst = -1;
      const int64_t open = static_cast<int64_t>(std::mktime(&tm));
      // A bar opening after end is skipped without being counted, so at 08:00 with a 09:00 first
      // session the newest daily bar is from an earlier day. The step back aims at noon, which
      // finds the previous day even if a day has 23 or 25 hours.
      if ((period != 100 || !Weekend(open)) && open <= end) times.push_back(open);
      // Step to the day before this bar's start.
      day = LocalMidnight(LocalMidnight(open) - kDay / 2);
    }
  } else {
    // Starts are multiples of the span since the epoch, not session times: period 5 with end 1000
    // gives 900, 600, 300. Period 0 counts as one minute.
    const int64_t span = int64_t{std::max<uint16_t>(period, 1)} * 60;
    for (int64_t t = end - end % span; static_cast<int>(times.size()) < count; t -= span) times.push_back(t);
  }
  std::reverse(times.begin(), times.end());
  return times;
}

// Turnover in hundredths, with any fraction cut off: price 1250 with 2 decimals is 12.50, and a
// volume of 10 gives 12500.
int64_t Amount(uint32_t price, double volume, int decimals) {
  return static_cast<int64_t>(static_cast<double>(price) / std::pow(10.0, decimals) * volume * 100.0);
}

}  // namespace

// The walk starts at the newest bar, so a larger count only adds older bars and leaves the newer
// prices as they were.
std::vector<SlBar> ChartBars(const ChartGoods& g, uint16_t period, int count, int64_t end) {
  count = std::clamp(count, 0, kChartBarsMax);
  const auto& sessions = g.sessions.empty() ? kDefaultSessions : g.sessions;
  const std::vector<int64_t> times = BarTimes(period, count, end, sessions.front().first);
  std::vector<SlBar> bars(times.size());
  Walk walk(g.code, period);
  const int64_t last = std::max<int64_t>(g.last, 100);
  // A last price of 6000 gives a step of 100 for daily and longer bars, 24 for minute bars, and a
  // floor of 1500.
  const int64_t step = std::max<int64_t>(1, last / (period >= 100 ? 60 : 250));
  const int64_t floor = std::max<int64_t>(1, last / 4);
  int64_t close = last;
  for (size_t k = bars.size(); k-- > 0;) {
    // From the newest bar back: each bar's open is where the one before closed, near enough.
    int64_t open = close - walk.In(-4, 4) * step;
    if (open < floor) open = floor + walk.In(0, 2) * step;
    // High and low start from the outer of open and close and only move outwards, so low <= open
    // and close <= high hold in each bar.
    const int64_t high = std::max(open, close) + walk.In(0, 3) * step / 2 + walk.In(0, 1);
    const int64_t low = std::max<int64_t>(1, std::min(open, close) - walk.In(0, 3) * step / 2 - walk.In(0, 1));
    SlBar& b = bars[k];
    b.time = times[k];
    b.open = static_cast<uint32_t>(open);
    b.close = static_cast<uint32_t>(close);
    b.high = static_cast<uint32_t>(high);
    b.low = static_cast<uint32_t>(low);
    b.volume = static_cast<double>(walk.In(80, 900));
    b.amount = Amount(b.close, b.volume, g.decimals);
    // Becomes the close of the next older bar, about a third of a step from this open at most
    // unless the floor lifts it.
    close = std::max<int64_t>(floor, open + walk.In(-1, 1) * step / 3);
  }
  return bars;
}

// Makes one point per session minute, the end minute left out: the default sessions give 150 + 90
// = 240 points. day counts back from the issue day and picks the salt and the final price, while
// the times come from dayStart.
std::vector<SlBar> ChartTrend(const ChartGoods& g, int64_t dayStart, uint32_t base, int day) {
  const auto& sessions = g.sessions.empty() ? kDefaultSessions : g.sessions;
  std::vector<int64_t> minutes;
  for (const auto& [begin, end] : sessions)
    for (int64_t m = begin; m < end; ++m) minutes.push_back(m);
  Walk walk(g.code, 1000u + static_cast<uint32_t>(day));
  const int64_t step = std::max<int64_t>(1, int64_t{base} / 800);
  // Keeps prices within 8% of base: 5000 gives 4600 to 5400. base must be at least 1, as TrendBase
  // ensures, or lo would exceed hi, which std::clamp does not allow.
  const int64_t lo = std::max<int64_t>(1, int64_t{base} * 92 / 100), hi = int64_t{base} * 108 / 100;
  std::vector<SlBar> points(minutes.size());
  int64_t price = day == 0 ? std::max<uint32_t>(g.last, 1) : base + walk.In(-8, 8) * step;
  for (size_t k = points.size(); k-- > 0;) {
    SlBar& p = points[k];
    p.time = dayStart + minutes[k] * 60;
    p.open = p.close = p.high = p.low = static_cast<uint32_t>(std::clamp(price, lo, hi));
    p.volume = static_cast<double>(walk.In(5, 120));
    p.amount = Amount(p.close, p.volume, g.decimals);
    price = std::clamp(price + walk.In(-2, 2) * step, lo, hi);
  }
  return points;
}

SimChartData::SimChartData(ExchangeSim& sim, SlQuoteMarket issue, std::vector<MarketGoods> spot, Next next,
                           std::function<int64_t()> clock)
    : m_issue(std::move(issue)), m_spot(std::move(spot)), m_next(std::move(next)), m_clock(std::move(clock)) {
  // The handler holds this, so the object must outlive its use by sim.
  sim.SetQuoteHandler([this](const std::string& request) { return Answer(request); });
}

std::optional<ChartGoods> SimChartData::Goods(const std::string& code) const {
  // The issue market wins if both have the code. Spot goods get an empty session list, which makes
  // the series fall back on kDefaultSessions.
  if (const SlGoods* s = m_issue.Find(code)) return ChartGoods{s->code, s->decimals, s->last, s->sessions};
  for (const MarketGoods& m : m_spot)
    if (m.code == code) return ChartGoods{m.code, m.decimals, m.last, {}};
  return std::nullopt;
}

int64_t SimChartData::SpotEnd() const { return m_clock ? m_clock() : static_cast<int64_t>(std::time(nullptr)); }

int64_t SimChartData::IssueDay() const { return LocalMidnight(m_issue.dayStart); }

uint32_t SimChartData::TrendBase(const ChartGoods& g) const {
  // The snapshot's previous close.
  const uint32_t step = std::max<uint32_t>(1, g.last / 100);
  // A last price of 5000 gives 4950, and the smallest result is 1.
  return g.last > step ? g.last - step : 1;
}

std::string SimChartData::KData(const std::string& code, uint16_t period, int count) const {
  const auto g = Goods(code);
  // An empty packet stands for an unknown code; Answer turns it into an empty list.
  if (!g) return {};
  return MakePacket(
      'g', SlKDataBody(g->code, g->decimals, period, ChartBars(*g, period, count, SpotEnd())));
}

std::string SimChartData::KLines(const std::string& code, uint16_t period, int count, bool compressed) const {
  const auto g = Goods(code);
  if (!g) return {};
  const auto& sessions = g->sessions.empty() ? kDefaultSessions : g->sessions;
  std::string body;
  PutCode(body, g->code);
  body.push_back(static_cast<char>(g->decimals));
  PutLe16(body, period);
  // Sessions ending at 900 put the newest possible bar at 14:59 of the issue day, whereas KData
  // ends at the clock.
  for (const SlBar& b : ChartBars(*g, period, count, IssueDay() + sessions.back().second * 60 - 60)) {
    PutLe64(body, static_cast<uint64_t>(b.time));
    PutLe32(body, b.open);
    PutLe32(body, b.close);
    PutLe32(body, b.high);
    PutLe32(body, b.low);
    PutLe64(body, static_cast<uint64_t>(b.amount));
    PutF64(body, b.volume);
  }
  return compressed ? MakePacket('L', CompressQuoteBody(body)) : MakePacket('l', body);
}

std::string SimChartData::Trend(const std::string& code, bool compressed) const {
  const auto g = Goods(code);
  if (!g) return {};
  const uint32_t base = TrendBase(*g);
  const std::string body =
      SlTrendBody(g->code, IssueDay(), base, ChartTrend(*g, IssueDay(), base, 0));
  return compressed ? MakePacket('T', CompressQuoteBody(body)) : MakePacket('t', body);
}

std::string SimChartData::PastDayTrend(const std::string& code, int64_t time) const {
  const auto g = Goods(code);
  if (!g) return {};
  const int64_t day = time > 0 ? LocalMidnight(time) : IssueDay();
  // Counts days back as MultiDayTrend does, so a past day has the same prices in both answers. A
  // day after the issue day counts as 0.
  const int back = static_cast<int>(std::max<int64_t>(0, (IssueDay() - day) / kDay));
  const uint32_t base = TrendBase(*g);
  return MakePacket('u', SlTrendBody(g->code, day, base, ChartTrend(*g, day, base, back)));
}

std::string SimChartData::MultiDayTrend(const std::string& code, int days) const {
  const auto g = Goods(code);
  if (!g) return {};
  days = std::clamp(days, 1, 10);
  const uint32_t base = TrendBase(*g);
  std::vector<SlTrendDay> trend;
  for (int day = days - 1; day >= 0; --day) {
    // Aiming at noon before taking midnight keeps the date right across a clock change.
    const int64_t start = LocalMidnight(IssueDay() - int64_t{day} * kDay + kDay / 2);
    trend.push_back({start, ChartTrend(*g, start, base, day)});
  }
  return MakePacket('v', SlMultiDayTrendBody(g->code, trend));
}

std::string SimChartData::DayTicks(const std::string& code, bool compressed) const {
  const auto g = Goods(code);
  if (!g) return {};
  constexpr size_t kTickSize = 157, kZipTickSize = 37;
  constexpr size_t kDeals = 40;
  std::string body(1, static_cast<char>(g->decimals));
  body.append(2, '\0');
  PutCode(body, g->code);
  const auto points = ChartTrend(*g, IssueDay(), TrendBase(*g), 0);
  // The first deal is compared with the previous close, later ones with the deal before; an
  // unchanged price also gives 'b'.
  uint32_t previous = TrendBase(*g);
  const size_t first = points.size() > kDeals ? points.size() - kDeals : 0;
  std::vector<std::string> deals;
  for (size_t i = first; i < points.size(); ++i) {
    std::string item;
    PutLe64(item, static_cast<uint64_t>(points[i].time));
    // Buyer-initiated when the price rose.
    item.push_back(points[i].close >= previous ? 'b' : 's');
    PutLe32(item, points[i].close);
    PutF64(item, points[i].volume);
    // The fields take 8 + 1 + 4 + 8 = 21 bytes, and zeros fill the rest of the fixed-size record.
    item.resize(compressed ? kZipTickSize : kTickSize, '\0');
    deals.push_back(std::move(item));
    previous = points[i].close;
  }
  for (auto it = deals.rbegin(); it != deals.rend(); ++it) body += *it;
  return compressed ? MakePacket('H', CompressQuoteBody(body)) : MakePacket('h', body);
}

// An empty list means the type is handled here but there is nothing to send, because the body is
// short or the code unknown. Only types not listed reach m_next, and without one the result is
// nullopt.
std::optional<std::vector<std::string>> SimChartData::Answer(const std::string& request) {
  const char type = HeadType(request);
  const std::string body = request.size() > kHeadSize ? request.substr(kHeadSize) : std::string();
  auto one = [](std::string packet) {
    return packet.empty() ? std::vector<std::string>{} : std::vector<std::string>{std::move(packet)};
  };
  // {code[9], period, flag or bars held, count}
  const bool bars = body.size() >= 15;
  switch (type) {
    case 'g':
      if (!bars) return std::vector<std::string>{};
      return one(KData(CodeAt(body, 0), static_cast<uint16_t>(static_cast<int16_t>(U16At(body, 9))), U16At(body, 13)));
    case 'l': case 'L':
      if (!bars) return std::vector<std::string>{};
      return one(KLines(CodeAt(body, 0), U16At(body, 9), U16At(body, 13), type == 'L'));
    case 't': case 'T':
      if (body.size() < 9) return std::vector<std::string>{};
      return one(Trend(CodeAt(body, 0), type == 'T'));
    case 'h': case 'H':
      // The code sits at offset 3 in tick requests, hence 3 + 9 = 12 bytes.
      if (body.size() < 12) return std::vector<std::string>{};
      return one(DayTicks(CodeAt(body, 3), type == 'H'));
    case 'u':
      if (body.size() < 17) return std::vector<std::string>{};
      return one(PastDayTrend(CodeAt(body, 0), static_cast<int64_t>(GetLe64(body.data() + 9))));
    case 'v':
      if (body.size() < 13) return std::vector<std::string>{};
      return one(MultiDayTrend(CodeAt(body, 0), static_cast<int>(GetLe32(body.data() + 9))));
    default:
      break;
  }
  if (m_next) return m_next(request);
  return std::nullopt;
}

}  // namespace exsim
