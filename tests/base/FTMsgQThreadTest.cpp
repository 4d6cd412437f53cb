/*
 * Runs the queue on its own thread and checks order, shutdown and timers from outside. The tests
 * wait with PollUntil or Join rather than fixed sleeps, and end the queue with a quit message or
 * Stop. Join comes before the final checks, so the queue's thread has ended when they read the
 * results.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PollUntil.h"
#include "TestQueue.h"

namespace {

constexpr int kMsg = 200;

// The counter is atomic because payloads can be deleted on the queue's thread while the count is
// read on the test's.
struct Record {
  explicit Record(std::atomic<int>* deletions) : deletions(deletions) {}
  ~Record() { ++*deletions; }
  std::atomic<int>* deletions;
};

}  // namespace

TEST(FTMsgQThread, SendersOnManyThreadsKeepPerChannelOrder) {
  TestQueue q;
  ASSERT_EQ(q.Start(0), 0);
  constexpr int kSenders = 4, kEach = 5000;
  std::vector<std::thread> senders;
  for (int s = 0; s < kSenders; ++s)
    senders.emplace_back([&q, s] {
      for (int i = 0; i < kEach; ++i) q.PostMsg(kMsg, std::string("sender").append(std::to_string(s)), s + 1, s, i);
    });
  for (auto& t : senders) t.join();
  EXPECT_TRUE(PollUntil([&] { return q.Handled().size() == size_t(kSenders * kEach); }));
  // Posted only after waiting for all 20000 messages: the quit goes into another channel, so it
  // would not queue up behind the senders' messages.
  q.PostMsg(QUEUEMSG_QUIT, "", 1);
  q.Join();

  std::vector<int> next(kSenders, 0);
  for (const HandledMsg& m : q.Handled()) {
    ASSERT_EQ(m.b, next[m.a]) << "sender " << m.a;
    ++next[m.a];
  }
  for (int s = 0; s < kSenders; ++s) EXPECT_EQ(next[s], kEach);
}

TEST(FTMsgQThread, QuitBehindMessagesEndsThreadAndFreesTheRest) {
  std::atomic<int> deletions{0};
  auto q = std::make_unique<TestQueue>();
  // Queued before the thread starts, so the first pass sees them all.
  q->PostMsg(kMsg, "x", 1, 1);
  q->PostMsg(kMsg, "x", 1, 2);
  q->PostMsg(QUEUEMSG_QUIT, "x", 1);
  for (int i = 0; i < 3; ++i)
    q->PostMsg(kMsg, "x", 1, 3, 0, 0, 0, CQueuePayload::Own(std::make_unique<Record>(&deletions)));
  // Due in a minute, so it is still pending when the quit takes effect and has to be dropped as
  // the thread ends.
  q->SetTimer(9, 60000);
  ASSERT_EQ(q->Start(0), 0);
  q->Join();
  auto handled = q->Handled();
  ASSERT_EQ(handled.size(), 2u);
  EXPECT_EQ(handled[0].a, 1);
  EXPECT_EQ(handled[1].a, 2);
  // Freed when the thread ended, not only when the object goes.
  EXPECT_EQ(deletions.load(), 3);
  EXPECT_EQ(q->PendingCount(), 0);
  EXPECT_EQ(q->TimerCount(), 0);
}

TEST(FTMsgQThread, StopEndsAnIdleQueue) {
  TestQueue q;
  q.SetIdleWait(5);
  ASSERT_EQ(q.Start(0), 0);
  EXPECT_TRUE(PollUntil([&] { return q.IsRunning() == 1; }));
  q.Stop();
  q.Join();
  EXPECT_EQ(q.IsRunning(), 0);
}

TEST(FTMsgQThread, HandlerRearmsItsTimer) {
  class Periodic : public CFTMsgQ {
   public:
    std::atomic<int> fired{0};

   protected:
    void OnMsg(stuQueueMsg* msg) override {
      if (msg->kind != QUEUEMSG_TIMER) return;
      // A timer fires once, so repeating means setting it again from the handler. The third firing
      // doesn't, which leaves the count at 3.
      if (++fired < 3) SetTimer(msg->id, msg->value);
    }
  } q;
  q.SetIdleWait(5);
  q.SetTimer(1, 1);
  ASSERT_EQ(q.Start(0), 0);
  EXPECT_TRUE(PollUntil([&] { return q.fired.load() == 3; }));
  q.PostMsg(QUEUEMSG_QUIT, "", 1);
  q.Join();
  EXPECT_EQ(q.fired.load(), 3);
}
