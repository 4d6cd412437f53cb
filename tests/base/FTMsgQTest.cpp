/*
 * Drives the message queue by hand on the test's own thread, so a pass can be checked as soon as
 * it returns. A test calls Enter before its first ProcessMessages, posts messages or sets timers,
 * runs passes and reads the record that TestQueue keeps of handled messages. That record grows
 * from pass to pass until Clear. Timer and purge tests install a FakeTick before the queue exists,
 * and payload tests count destructor calls.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FakeTick.h"
#include "TestQueue.h"

namespace {

constexpr int kMsg = 200;

std::map<int, int> CountByA(const std::vector<HandledMsg>& handled) {
  std::map<int, int> counts;
  for (const HandledMsg& m : handled) ++counts[m.a];
  return counts;
}

}  // namespace

TEST(FTMsgQ, MessagesOfOneChannelArriveInOrderInOnePass) {
  TestQueue q;
  q.Enter();
  q.PostMsg(kMsg, "k", 1, 1, 2, 3, 4);
  q.PostMsg(kMsg, "k", 1, 5, 6, 7, 8);
  EXPECT_EQ(q.ProcessMessages(0), 0);
  auto handled = q.Handled();
  ASSERT_EQ(handled.size(), 2u);
  EXPECT_EQ(handled[0].a, 1);
  EXPECT_EQ(handled[0].d, 4);
  EXPECT_EQ(handled[0].id, 0);
  EXPECT_EQ(handled[0].value, 0);
  EXPECT_EQ(handled[1].a, 5);
  // With nothing left to take, the pass returns 1 instead of 0.
  EXPECT_EQ(q.ProcessMessages(0), 1);
}

struct QuotaCase {
  const char* name;
  struct Channel {
    std::string name;
    int weight;
    int count;
    int wantFirstPass;
  };
  std::vector<Channel> channels;
};

void PrintTo(const QuotaCase& c, std::ostream* os) { *os << c.name; }

class FTMsgQQuota : public testing::TestWithParam<QuotaCase> {};

TEST_P(FTMsgQQuota, FirstPassTakesEachChannelsShare) {
  const QuotaCase& c = GetParam();
  TestQueue q;
  q.Enter();
  // The channel's index travels in field a, so the handled messages can be counted per channel
  // afterwards.
  for (size_t i = 0; i < c.channels.size(); ++i)
    for (int n = 0; n < c.channels[i].count; ++n)
      q.PostMsg(kMsg, c.channels[i].name, c.channels[i].weight, static_cast<int>(i));
  q.ProcessMessages(0);
  auto counts = CountByA(q.Handled());
  for (size_t i = 0; i < c.channels.size(); ++i)
    EXPECT_EQ(counts[static_cast<int>(i)], c.channels[i].wantFirstPass) << c.channels[i].name;
}

// In "weighted" one unit of weight is worth 2 x 10000 / 2 = 10000 messages: weight 1 takes 10000
// of its 30000, weight 3 takes all 30000. In "single" the weight of 5 doesn't raise the share
// above 10000.
INSTANTIATE_TEST_SUITE_P(
    Cases, FTMsgQQuota,
    testing::Values(
        // (2 x 10000 / 2) x weight once the backlog reaches the budget.
        QuotaCase{"weighted", {{"a", 1, 30000, 10000}, {"b", 3, 30000, 30000}}},
        QuotaCase{"single", {{"a", 5, 30000, 10000}}},
        // Below the budget every channel is emptied.
        QuotaCase{"small_backlog", {{"a", 1, 3000, 3000}, {"b", 1, 3000, 3000}}},
        // A short channel behind a long one is still served in the same pass.
        QuotaCase{"no_starving", {{"a", 1, 50000, 10000}, {"b", 1, 5, 5}}}),
    [](const testing::TestParamInfo<QuotaCase>& info) { return info.param.name; });

TEST(FTMsgQ, ChannelsAreServedInNameOrder) {
  TestQueue q;
  q.Enter();
  // Posted in reverse of the expected order. Names compare by byte, so "B" (0x42) comes before "a"
  // (0x61) and "b" (0x62).
  q.PostMsg(kMsg, "b", 1, 2);
  q.PostMsg(kMsg, "a", 1, 1);
  q.PostMsg(kMsg, "B", 1, 0);
  q.ProcessMessages(0);
  auto handled = q.Handled();
  ASSERT_EQ(handled.size(), 3u);
  EXPECT_EQ(handled[0].a, 0);
  EXPECT_EQ(handled[1].a, 1);
  EXPECT_EQ(handled[2].a, 2);
}

TEST(FTMsgQ, QuotaIsAtLeastTwoHundred) {
  TestQueue q;
  q.Enter();
  // 101 channels: (2 x 10000 / 101) = 198, raised to 200.
  for (int ch = 0; ch < 101; ++ch)
    for (int n = 0; n < 300; ++n) q.PostMsg(kMsg, std::to_string(1000 + ch), 1, ch);
  // 101 x 300 = 30300 messages are waiting, well past the 10000 budget; a backlog below it would
  // be emptied and show 300 instead of the quota.
  q.ProcessMessages(0);
  EXPECT_EQ(CountByA(q.Handled())[0], 200);
}

TEST(FTMsgQ, QuitEndsTakingFromItsChannelOnly) {
  TestQueue q;
  q.Enter();
  q.PostMsg(kMsg, "x", 1, 1);
  q.PostMsg(kMsg, "x", 1, 2);
  q.PostMsg(QUEUEMSG_QUIT, "x", 1);
  q.PostMsg(kMsg, "x", 1, 3);
  q.PostMsg(kMsg, "y", 1, 4);
  q.ProcessMessages(0);
  // The message with 3 sits behind the quit in "x" and is not handled, while "y" still gets its
  // turn in this pass. The next pass takes nothing more.
  auto handled = q.Handled();
  ASSERT_EQ(handled.size(), 3u);
  EXPECT_EQ(handled[0].a, 1);
  EXPECT_EQ(handled[1].a, 2);
  EXPECT_EQ(handled[2].a, 4);
  EXPECT_EQ(q.IsRunning(), 0);
  EXPECT_EQ(q.ProcessMessages(0), 0);
  EXPECT_EQ(q.Handled().size(), 3u);
}

TEST(FTMsgQ, WeightIsClampedAndReplacedByEveryPost) {
  TestQueue q;
  struct {
    int posted;
    int want;
  } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {9, 9}, {10, 10}, {15, 10}};
  for (const auto& c : cases) {
    q.PostMsg(kMsg, "w", c.posted);
    EXPECT_EQ(q.ChannelWeight("w"), c.want) << c.posted;
  }
  // An unknown name gives 0, which can't be mistaken for a real weight since those are held to 1
  // through 10.
  EXPECT_EQ(q.ChannelWeight("none"), 0);
}

TEST(FTMsgQ, OneShotTimerFiresOnceAfterItsInterval) {
  FakeTick tick(5000);
  TestQueue q;
  q.Enter();
  q.SetTimer(77, 2000, 1, 2, 3, 4);
  uint32_t firedAt = 0;
  int fired = 0;
  for (uint32_t t = 0; t <= 5000; t += 10) {
    tick.Set(5000 + t);
    q.ProcessMessages(0);
    for (const HandledMsg& m : q.Handled()) {
      ASSERT_EQ(m.kind, QUEUEMSG_TIMER);
      EXPECT_EQ(m.id, 77);
      EXPECT_EQ(m.value, 2000);
      EXPECT_EQ(m.a, 1);
      EXPECT_EQ(m.d, 4);
      ++fired;
      firedAt = t;
    }
    // Without this the recorded firing would be counted again on each later step.
    q.Clear();
  }
  EXPECT_EQ(fired, 1);
  EXPECT_GE(firedAt, 2000u);
  EXPECT_LT(firedAt, 2020u);
  EXPECT_EQ(q.TimerCount(), 0);
}

TEST(FTMsgQ, TimerScanIsThrottled) {
  FakeTick tick(1000);
  TestQueue q;
  q.Enter();
  // An interval of 0 is due at once, so only the spacing of the scans holds it back: 1009 - 1000 =
  // 9 ticks is too soon, 10 is enough.
  q.SetTimer(1, 0);
  tick.Set(1009);
  q.ProcessMessages(0);
  EXPECT_TRUE(q.Handled().empty());
  tick.Set(1010);
  q.ProcessMessages(0);
  EXPECT_EQ(q.Handled().size(), 1u);
}

TEST(FTMsgQ, EmptyNamedChannelsArePurgedOncePerInterval) {
  FakeTick tick(1000);
  TestQueue q;
  q.Enter();
  q.PostMsg(kMsg, "gone", 1);
  // The unnamed channel is emptied too but outlives the purge, which is why the count ends at 1
  // and not 0.
  q.PostMsg(kMsg, "", 1);
  q.ProcessMessages(0);
  EXPECT_EQ(q.ChannelCount(), 2);
  tick.Set(1000 + 59999);
  q.ProcessMessages(0);
  EXPECT_EQ(q.ChannelCount(), 2);
  tick.Set(1000 + 60000);
  q.ProcessMessages(0);
  EXPECT_EQ(q.ChannelCount(), 1);
  EXPECT_EQ(q.ChannelWeight("gone"), 0);
  EXPECT_EQ(q.PendingCount(), 0);
}

namespace {

struct Record {
  explicit Record(int* deletions) : deletions(deletions) {}
  ~Record() { ++*deletions; }
  int* deletions;
};

class TakingQueue : public TestQueue {
 public:
  std::vector<std::unique_ptr<Record>> kept;

 protected:
  void OnMsg(stuQueueMsg* msg) override {
    // Asking for the wrong type gives null and must leave the payload in the message; the first
    // message's Record in pb is still deleted with it.
    EXPECT_EQ(msg->pb.Take<int>(), nullptr);
    if (msg->a == 1) kept.push_back(msg->pa.Take<Record>());
    TestQueue::OnMsg(msg);
  }
};

}  // namespace

TEST(FTMsgQ, PayloadsNotTakenAreDeletedWithTheMessage) {
  int deletions = 0;
  TakingQueue q;
  q.Enter();
  q.PostMsg(kMsg, "", 1, 1, 0, 0, 0, CQueuePayload::Own(std::make_unique<Record>(&deletions)),
            CQueuePayload::Own(std::make_unique<Record>(&deletions)));
  q.PostMsg(kMsg, "", 1, 0, 0, 0, 0, CQueuePayload::Own(std::make_unique<Record>(&deletions)));
  q.ProcessMessages(0);
  // The kept record survives; the other two went with their messages.
  EXPECT_EQ(deletions, 2);
  ASSERT_EQ(q.kept.size(), 1u);
  q.kept.clear();
  EXPECT_EQ(deletions, 3);
}

TEST(FTMsgQ, DroppingAQueueDeletesQueuedPayloads) {
  int deletions = 0;
  {
    TestQueue q;
    // Neither Enter nor ProcessMessages is called, so destroying the queue has to free all five
    // payloads.
    for (int i = 0; i < 5; ++i)
      q.PostMsg(kMsg, "k", 1, i, 0, 0, 0, CQueuePayload::Own(std::make_unique<Record>(&deletions)));
  }
  EXPECT_EQ(deletions, 5);
}
