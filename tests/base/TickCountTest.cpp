#include <gtest/gtest.h>

#include "FakeTick.h"
#include "base/TickCount.h"

TEST(TickCount, InjectedSourceDrivesTheCounter) {
  {
    FakeTick tick(0xFFFFFFFEu);
    EXPECT_EQ(base::GetTickCount(), 0xFFFFFFFEu);
    tick.Advance(5);
    EXPECT_EQ(base::GetTickCount(), 3u);
    EXPECT_EQ(base::TickDiff(base::GetTickCount(), 0xFFFFFFFEu), 5u);
  }
  // The real clock is back: two readings never run backwards by much.
  uint32_t a = base::GetTickCount();
  uint32_t b = base::GetTickCount();
  EXPECT_LT(base::TickDiff(b, a), 60000u);
}
