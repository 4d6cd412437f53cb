// The chart series of the simulated exchange: K-line bars, the day's
// time-share and several days of it, shaped like a traded market (a
// deterministic random walk per goods that ends at the goods' last price),
// so that the client's charts can be looked at and measured. It answers the
// chart requests of both markets ('g' and 'a' of the spot chart; 'l'/'L',
// 't'/'T', 'v' and 'h'/'H' of the issue market) and hands every other request
// to the handler it was given.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "exchange_sim/ExchangeSim.h"
#include "exchange_sim/SimMarket.h"
#include "exchange_sim/SlQuoteMarket.h"

namespace exsim {

// The most bars one answer carries.
inline constexpr int kChartBarsMax = 320;

// A goods as the chart series see it.
struct ChartGoods {
  std::string code;
  int decimals = 2;
  uint32_t last = 0;  // ticks
  std::vector<std::pair<int64_t, int64_t>> sessions;  // minutes of the day; empty: 9:00-11:30, 13:30-15:00
};

// `count` bars (at most kChartBarsMax) of a period (minutes, 100 day, 101
// week, 102 month), oldest first; the last one opens at or before `end`
// (seconds since 1970) and closes at the goods' last price. Day, week and
// month bars skip Saturdays and Sundays.
std::vector<SlBar> ChartBars(const ChartGoods& g, uint16_t period, int count, int64_t end);
// One point per trading minute of the day that starts at `dayStart` (local
// midnight, seconds since 1970), walking around the previous close `base`;
// `day` 0 is the day whose last point closes at the goods' last price.
std::vector<SlBar> ChartTrend(const ChartGoods& g, int64_t dayStart, uint32_t base, int day);

class SimChartData {
 public:
  using Next = std::function<std::optional<std::vector<std::string>>(const std::string& request)>;
  // Installs itself as the simulator's quote handler in front of `next`.
  // Spot bars end at the clock's time (now when unset), issue bars at the
  // market's day.
  SimChartData(ExchangeSim& sim, SlQuoteMarket issue, std::vector<MarketGoods> spot, Next next = {},
               std::function<int64_t()> clock = {});

  std::optional<std::vector<std::string>> Answer(const std::string& request);

  // Whole packets.
  std::string KData(const std::string& code, uint16_t period, int count) const;                 // 'g'
  std::string KLines(const std::string& code, uint16_t period, int count, bool compressed) const;  // 'l' / 'L'
  std::string Trend(const std::string& code, bool compressed) const;                              // 't' / 'T'
  std::string MultiDayTrend(const std::string& code, int days) const;                              // 'v'
  // The time-share of the day that holds `time` (seconds since 1970; 0 the market's day).   // 'u'
  std::string PastDayTrend(const std::string& code, int64_t time) const;
  // The day's last deals, newest first, one per time-share minute.
  std::string DayTicks(const std::string& code, bool compressed) const;                            // 'h' / 'H'

  // The series the answers carry, for tests that compare.
  std::optional<ChartGoods> Goods(const std::string& code) const;
  int64_t SpotEnd() const;
  // Local midnight of the issue market's day, and the day's previous close.
  int64_t IssueDay() const;
  uint32_t TrendBase(const ChartGoods& g) const;

 private:
  SlQuoteMarket m_issue;
  std::vector<MarketGoods> m_spot;
  Next m_next;
  std::function<int64_t()> m_clock;
};

}  // namespace exsim
