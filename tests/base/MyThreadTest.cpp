#include <gtest/gtest.h>

#include <atomic>

#include "link/MyThread.h"
#include "link/ThreadCount.h"

namespace {

class Counting : public CMyThread {
 public:
  int enterResult = 0;
  std::atomic<int> passes{0};
  std::atomic<bool> exited{false};

 protected:
  int OnEnterThread() override {
    if (enterResult < 0) return enterResult;
    return CMyThread::OnEnterThread();
  }
  int RunOnce() override {
    if (++passes >= 3) Stop();
    return 0;
  }
  void OnExitThread() override {
    exited = true;
    CMyThread::OnExitThread();
  }
};

// Reads the count as its first act, before its starter can run again.
class SelfCounting : public CMyThread {
 public:
  std::atomic<int> seen{-1};

 protected:
  int OnEnterThread() override {
    seen = ThreadCount();
    CMyThread::OnEnterThread();
    Stop();
    return 0;
  }
};

}  // namespace

TEST(MyThread, LoopsUntilStoppedThenExits) {
  Counting t;
  int before = ThreadCount();
  ASSERT_EQ(t.Start(0), 0);
  EXPECT_EQ(t.Start(0), -1);
  t.Join();
  EXPECT_EQ(t.passes.load(), 3);
  EXPECT_TRUE(t.exited.load());
  EXPECT_EQ(t.IsRunning(), 0);
  EXPECT_EQ(ThreadCount(), before);
  t.Join();
  EXPECT_EQ(ThreadCount(), before);
}

TEST(MyThread, FailedEnterSkipsLoopAndExitHook) {
  Counting t;
  t.enterResult = -1;
  ASSERT_EQ(t.Start(0), 0);
  t.Join();
  EXPECT_EQ(t.passes.load(), 0);
  EXPECT_FALSE(t.exited.load());
}

TEST(MyThread, CountsStartedThreadsUntilJoined) {
  int before = ThreadCount();
  Counting a, b;
  ASSERT_EQ(a.Start(0), 0);
  ASSERT_EQ(b.Start(0), 0);
  EXPECT_EQ(ThreadCount(), before + 2);
  a.Join();
  b.Join();
  EXPECT_EQ(ThreadCount(), before);
}

TEST(MyThread, RunningThreadIsAlreadyCounted) {
  // A thread may start others and announce itself before Start returns in
  // its starter; whoever reads the count then must find it there. The race
  // is narrow, so it is run many times.
  const int before = ThreadCount();
  for (int i = 0; i < 5000; ++i) {
    SelfCounting t;
    ASSERT_EQ(t.Start(0), 0);
    t.Join();
    ASSERT_EQ(t.seen.load(), before + 1) << "start " << i;
  }
}
