/*
 * Checks the two ways a poll thread ends: RequestClose leads to one call of the close callback,
 * while Stop or the destructor ends it without one.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "PollUntil.h"
#include "account/FundsPollThread.h"

TEST(FundsPollThread, CloseRunsOnceAfterTheLastPassAndTheThreadEnds) {
  std::atomic<int> passes{0}, closes{0};
  CFundsPollThread poll;
  poll.Start([&] { ++passes; }, [&] { ++closes; }, 1);
  ASSERT_TRUE(PollUntil([&] { return passes >= 3; }));
  poll.RequestClose();
  // Waited for before Stop, which by itself would end the thread without the callback.
  ASSERT_TRUE(PollUntil([&] { return closes == 1; }));
  poll.Stop();
  const int seen = passes;
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(passes, seen);
}

TEST(FundsPollThread, StopJoinsWithoutClosing) {
  std::atomic<int> passes{0}, closes{0};
  {
    CFundsPollThread poll;
    // A long wait between passes: stopping must not sit it out.
    poll.Start([&] { ++passes; }, [&] { ++closes; }, 1000);
    ASSERT_TRUE(PollUntil([&] { return passes == 1; }));
  }  // the destructor stops and joins
  // Still the first pass: stopping did not trigger another.
  EXPECT_EQ(passes, 1);
  EXPECT_EQ(closes, 0);
}
