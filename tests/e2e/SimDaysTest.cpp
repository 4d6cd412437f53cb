// The days of the simulated exchange's history and report queries: the range
// a request's begin and end texts hold, as typed by a person.
#include <gtest/gtest.h>

#include <ctime>

#include "exchange_sim/SimDays.h"

namespace {

TEST(SimDays, ARangeHoldsTheDaysBetweenItsBoundsWhateverTheirForm) {
  const struct {
    const char* time;
    const char* begin;
    const char* end;
    bool within;
  } cases[] = {
      {"2026-12-16 14:20:00", "2026-12-16", "2026-12-16", true},
      {"2026-12-16 14:20:00", "2026/12/01", "2026/12/31", true},  // slashes as typed
      {"2026-12-16 14:20:00", "20261217", "", false},
      {"2026-12-16 14:20:00", "", "", true},  // open at both ends
      {"2026-12-16 14:20:00", "", "2026-12-15", false},
      {"2026-12-16 14:20:00", "yesterday", "", false},  // a bound that is no day holds nothing
      {"", "2026-12-01", "2026-12-31", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.time) + " " + c.begin + " " + c.end);
    EXPECT_EQ(exsim::WithinDays(c.time, c.begin, c.end), c.within);
  }
}

TEST(SimDays, TradingDaysBeforeSkipTheWeekend) {
  std::tm monday{};
  monday.tm_year = 2026 - 1900;
  monday.tm_mon = 11;
  monday.tm_mday = 14;  // Monday 14 December 2026
  monday.tm_hour = 10;
  monday.tm_isdst = -1;
  const int64_t t = static_cast<int64_t>(std::mktime(&monday));
  EXPECT_EQ(exsim::TradingDayBefore(t, 0), "2026-12-14");
  EXPECT_EQ(exsim::TradingDayBefore(t, 1), "2026-12-11");
  EXPECT_EQ(exsim::TradingDayBefore(t, 2), "2026-12-10");
  EXPECT_EQ(exsim::DayOfTime(t), "20261214");
  EXPECT_EQ(exsim::TimeText(t), "2026-12-14 10:00:00");
}

}  // namespace
