/*
 * Covers both reset modes on one thread and a wake-up across threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/Event.h"

TEST(Event, AutoResetReleasesOneWaitAndClears) {
  base::Event e;
  EXPECT_FALSE(e.Wait(0));
  e.Set();
  EXPECT_TRUE(e.Wait(0));
  EXPECT_FALSE(e.Wait(0));
}

TEST(Event, ManualResetStaysSetUntilReset) {
  base::Event e(base::Event::Mode::ManualReset);
  e.Set();
  EXPECT_TRUE(e.Wait(0));
  EXPECT_TRUE(e.Wait(0));
  e.Reset();
  EXPECT_FALSE(e.Wait(1));
}

TEST(Event, WakesAWaiterOnAnotherThread) {
  base::Event e;
  std::atomic<bool> woke{false};
  std::thread waiter([&] { woke = e.Wait(-1); });
  // This may run before the waiter reaches Wait; the event stays set until a wait takes it, so
  // either order ends.
  e.Set();
  waiter.join();
  EXPECT_TRUE(woke.load());
}
