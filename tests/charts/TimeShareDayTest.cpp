// The time-share shows one trading day: a tick of another day does not fill
// that day's minutes with the last close.
#include "ChartFixture.h"
#include "charts/ChartTime.h"

namespace {

struct DayCase {
  const char* name;
  stuTradeHours hours;
  int tickYear, tickMonth, tickDay, tickHour, tickMinute;
  bool taken;
};
// Without this, googletest prints a failing case's parameter as raw bytes.
void PrintTo(const DayCase& c, std::ostream* os) { *os << c.name; }

stuTradeHours NightHours() {
  stuTradeHours h;
  h.count = 1;
  // The end, 26:30, is 02:30 of the next day; counting past 24 keeps it above the begin.
  h.session[0] = {210000, 263000};
  return h;
}

// The first half hour of 2025-12-17's trading.
void LoadHistory(CTimeTrendGraph& graph, const stuTradeHours& hours) {
  // Turns the HHMMSS begin into minutes of the day: 210000 gives 21 * 60 + 0 = 1260, so the night
  // history runs from 21:00 to 21:29.
  const int first = hours.session[0].begin / 10000 * 60 + hours.session[0].begin % 10000 / 100;
  for (int m = first; m < first + 30; ++m)
    graph.PushRecord(Quote(LocalSeconds(2025, 12, 17, m / 60, m % 60), 125, 125, 125, 125, 5), 0);
}

class TimeShareDay : public ::testing::TestWithParam<DayCase> {};

TEST_P(TimeShareDay, TakesOnlyTicksOfTheDayItShows) {
  const DayCase& c = GetParam();
  CTimeTrendData data;
  CTimeTrendGraph graph;
  graph.SetData(&data);
  data.hours = c.hours;
  LoadHistory(graph, c.hours);
  const size_t before = data.points.size();
  const uint64_t lastBefore = std::prev(data.points.end())->first;

  graph.PushRecord(Quote(LocalSeconds(c.tickYear, c.tickMonth, c.tickDay, c.tickHour, c.tickMinute), 124, 124, 124, 124, 1), 1);

  if (!c.taken) {
    // A refused tick must neither add a minute nor change the last one. The history closes at 125
    // and the tick at 124, so the close tells which of them wrote it.
    EXPECT_EQ(data.points.size(), before);
    EXPECT_EQ(std::prev(data.points.end())->first, lastBefore);
    EXPECT_EQ(std::prev(data.points.end())->second.close, 125.0f);
    return;
  }
  const uint64_t tick = ChartDateTimeOf(LocalSeconds(c.tickYear, c.tickMonth, c.tickDay, c.tickHour, c.tickMinute), false);
  EXPECT_EQ(std::prev(data.points.end())->first, tick);
  EXPECT_EQ(std::prev(data.points.end())->second.close, 124.0f);
}

// A night session belongs to the day it began: 01:00 on the 18th lies inside the one opened at
// 21:00 on the 17th, while 21:30 on the 18th already starts the next trading day.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeShareDay,
    ::testing::Values(
        // The simulated exchange's demo: its history a year old, its ticks stamped by today's clock.
        DayCase{"ClockAYearLater", stuTradeHours::TimeShareDefault(), 2026, 12, 18, 7, 16, false},
        DayCase{"NextDaysSession", stuTradeHours::TimeShareDefault(), 2025, 12, 18, 10, 0, false},
        DayCase{"LaterThatDay", stuTradeHours::TimeShareDefault(), 2025, 12, 17, 14, 0, true},
        DayCase{"NightSessionAfterMidnight", NightHours(), 2025, 12, 18, 1, 0, true},
        DayCase{"TheNightAfter", NightHours(), 2025, 12, 18, 21, 30, false}),
    [](const ::testing::TestParamInfo<DayCase>& info) { return std::string(info.param.name); });

}  // namespace
