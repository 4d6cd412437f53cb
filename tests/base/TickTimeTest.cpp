#include <gtest/gtest.h>

#include "FakeTick.h"
#include "base/TickCount.h"
#include "link/TickTime.h"

TEST(TickTime, RawReadingSplitsSecondsAndMilliseconds) {
  FakeTick tick(123456789);
  stuTickTime t = ReadTickRaw();
  EXPECT_EQ(t.secondsLow, 123456u);
  EXPECT_EQ(t.secondsHigh, 0);
  EXPECT_EQ(t.milliseconds, 789);
}

TEST(TickTime, StaysMonotonicAcrossCounterWrap) {
  FakeTick tick(0xFFFFFFF0u);
  stuTickTime before = GetTickTime();
  tick.Set(0x10);
  stuTickTime after = GetTickTime();
  EXPECT_TRUE(TickLess(before, after));
  // The wrap adds 2^32 - 1 ms, so the 32 ms that passed read as 31.
  EXPECT_EQ(TickDiffMs(after, before), 31);
  tick.Set(0x20);
  stuTickTime later = GetTickTime();
  EXPECT_TRUE(TickLess(after, later));
  EXPECT_EQ(TickDiffMs(later, after), 16);
  EXPECT_EQ(base::TickDiff(0x10, 0xFFFFFFF0u), 32u);
}

TEST(TickTime, ComparesSecondsHighFirst) {
  stuTickTime a{5, 0, 999};
  stuTickTime b{1, 1, 0};
  EXPECT_TRUE(TickLess(a, b));
  EXPECT_FALSE(TickLess(b, a));
  EXPECT_FALSE(TickLess(a, a));
  EXPECT_TRUE(a == a);
  EXPECT_FALSE(a == b);
}

TEST(TickTime, SplitsLocalTimeWithMondayAsOne) {
  // 2024-01-01 12:00 UTC was a Monday; noon keeps the date in every time zone but the extremes.
  int year = 0, month = 0, weekday = 0;
  SplitLocalTime(1704110400, &year, &month, nullptr, nullptr, nullptr, nullptr, &weekday);
  EXPECT_EQ(year, 2024);
  EXPECT_EQ(month, 1);
  EXPECT_EQ(weekday, 1);
}
