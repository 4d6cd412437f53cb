// The hand-off thread: callbacks by message, in posting order; events
// released whether or not they could be posted; a bounded backlog that drops
// a flooding link's events; a stop that drops what is queued.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "session/NetDate.h"

namespace {

const uint8_t kPacket[5] = {0, 0, 0, 0, '1'};

// Holds the thread inside its first callback until released, so that a test
// can fill the backlog behind it.
struct Gate {
  std::mutex mutex;
  std::condition_variable cv;
  bool entered = false, open = false;
  void Enter() {
    std::unique_lock<std::mutex> lock(mutex);
    entered = true;
    cv.notify_all();
    cv.wait(lock, [&] { return open; });
  }
  void WaitEntered() {
    std::unique_lock<std::mutex> lock(mutex);
    cv.wait(lock, [&] { return entered; });
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex);
    open = true;
    cv.notify_all();
  }
};

}  // namespace

TEST(NetDate, RunsTheCallbackOfTheMessageInOrder) {
  CNetDate thread("test");
  std::mutex mutex;
  std::condition_variable cv;
  std::string seen;
  ASSERT_TRUE(thread.Start());
  auto add = [&](char c, const stuLinkEvent& ev) {
    std::lock_guard<std::mutex> lock(mutex);
    seen += c + std::to_string(ev.kind);
    cv.notify_all();
  };
  thread.SetCallbacks([&](const stuLinkEvent& ev) { add('M', ev); },
                      [&](const stuLinkEvent& ev) { add('T', ev); },
                      [&](const stuLinkEvent& ev) { add('Q', ev); });
  EXPECT_EQ(thread.PostThreadMessage(E_LinkId_Trade, MakeLinkEvent(EConnect)), E_NetPost::Queued);
  EXPECT_EQ(thread.PostThreadMessage(E_LinkId_Quote, MakeLinkEvent(EReadMessage, kPacket, 5)),
            E_NetPost::Queued);
  EXPECT_EQ(thread.PostThreadMessage(E_LinkId_Manage, MakeLinkEvent(EClose)), E_NetPost::Queued);
  EXPECT_EQ(thread.PostThreadMessage(1234, MakeLinkEvent(EClose)), E_NetPost::Released);
  {
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(20), [&] { return seen.size() >= 6; }));
    EXPECT_EQ(seen, "T3Q5M4");
  }
  thread.Stop();
  // After the stop an event is released at once (the leak check shows it).
  EXPECT_EQ(thread.PostThreadMessage(E_LinkId_Trade, MakeLinkEvent(EReadMessage, kPacket, 5)),
            E_NetPost::Released);
}

TEST(NetDate, AThreadNeverStartedReleasesWhatIsPosted) {
  CNetDate thread("idle");
  EXPECT_EQ(thread.PostThreadMessage(E_LinkId_Quote, MakeLinkEvent(EReadMessage, kPacket, 5)),
            E_NetPost::Released);
}

TEST(NetDate, StopDropsTheBacklogAndNoCallbackRunsAfterIt) {
  CNetDate thread("stop");
  Gate gate;
  std::atomic<int> calls{0};
  std::atomic<bool> stopped{false};
  std::atomic<int> late{0};
  thread.SetCallbacks(nullptr, nullptr, [&](const stuLinkEvent&) {
    if (stopped) ++late;
    if (++calls == 1) gate.Enter();
  });
  ASSERT_TRUE(thread.Start());
  for (int i = 0; i < 1000; ++i)
    ASSERT_EQ(thread.PostThreadMessage(E_LinkId_Quote, MakeLinkEvent(EReadMessage, kPacket, 5)),
              E_NetPost::Queued);
  gate.WaitEntered();
  std::thread opener([&] {
    // Let the stop begin while the first callback is still under way.
    while (thread.Backlog().first != 0) std::this_thread::yield();
    gate.Open();
  });
  thread.Stop();
  stopped = true;
  opener.join();
  EXPECT_EQ(calls.load(), 1);
  EXPECT_EQ(late.load(), 0);
}

// By count and by bytes: the event that would pass the bound drops its link's
// backlog; the other link's events stay; the link's packets are released until
// its close arrives, and then it is served again.
TEST(NetDate, AFloodingLinkLosesItsBacklogUntilItsNextClose) {
  struct Case {
    const char* name;
    stuBacklogBound bound;
    uint32_t packetBytes;
  };
  const std::size_t eventBytes = sizeof(stuLinkEvent) + 100 + 32;
  const Case cases[] = {{"count", {std::size_t(1) << 30, 10}, 100},
                        {"bytes", {10 * eventBytes, 1000000}, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CNetDate thread("bound", c.bound);
    Gate gate;
    std::mutex mutex;
    std::string seen;
    auto add = [&](char link, const stuLinkEvent& ev) {
      std::lock_guard<std::mutex> lock(mutex);
      seen += link + std::to_string(ev.kind);
    };
    thread.SetCallbacks(
        nullptr, [&](const stuLinkEvent& ev) { add('T', ev); },
        [&](const stuLinkEvent& ev) {
          if (ev.kind == EConnect) gate.Enter();
          add('Q', ev);
        });
    ASSERT_TRUE(thread.Start());
    const std::vector<uint8_t> packet(c.packetBytes, 0);
    auto post = [&](uint32_t link, int kind) {
      return thread.PostThreadMessage(link, kind == EReadMessage
                                                ? MakeLinkEvent(kind, packet.data(), c.packetBytes)
                                                : MakeLinkEvent(kind));
    };
    ASSERT_EQ(post(E_LinkId_Quote, EConnect), E_NetPost::Queued);
    gate.WaitEntered();
    EXPECT_EQ(post(E_LinkId_Trade, EReadMessage), E_NetPost::Queued);
    for (int i = 0; i < 9; ++i) ASSERT_EQ(post(E_LinkId_Quote, EReadMessage), E_NetPost::Queued);
    EXPECT_EQ(post(E_LinkId_Quote, EReadMessage), E_NetPost::Flooded);
    EXPECT_EQ(thread.Backlog().first, 1u);
    EXPECT_EQ(post(E_LinkId_Quote, EReadMessage), E_NetPost::Released);
    EXPECT_EQ(post(E_LinkId_Quote, EClose), E_NetPost::Queued);
    EXPECT_EQ(post(E_LinkId_Quote, EReadMessage), E_NetPost::Queued);
    gate.Open();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (thread.Backlog().first != 0 && std::chrono::steady_clock::now() < end) std::this_thread::yield();
    thread.Stop();
    EXPECT_EQ(seen, "Q3T5Q4Q5");
  }
}
