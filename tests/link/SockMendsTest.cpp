// Faults the engine must not have: leaked or twice-released packets, a stop
// that deadlocks against a sender, threads or descriptors left behind.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "PollUntil.h"
#include "RawPeer.h"
#include "TestSockIf.h"
#include "link/FTMtSockImpl.h"
#include "link/PkgHead.h"
#include "link/SockMsg.h"
#include "link/ThreadCount.h"

namespace {

std::atomic<int> g_released{0};

void CountingRelease(CFTByteBuf* buf) {
  ++g_released;
  FreeByteBuf(buf);
}

CFTByteBuf* NewBuf(const std::string& bytes) {
  auto* buf = new CFTByteBuf(int(bytes.size()) + 1);
  if (!bytes.empty()) buf->Append(bytes.data(), int(bytes.size()));
  return buf;
}

TEST(SendPkg, EveryRefusedBufferIsReleasedExactlyOnce) {
  CTestSockIf sock;
  CRawPeer peer;
  ASSERT_TRUE(sock.Run());
  const std::string key = sock.Connect(peer.Port());
  ASSERT_TRUE(peer.Accept());
  ASSERT_TRUE(sock.WaitCount(SOCKMSG_LINK_UP, key, 1));
  const std::string pkg = MakePkg('2', "data");

  struct Case {
    const char* name;
    std::string key;
    std::string bytes;
    int force;
    int result;
  };
  const Case cases[] = {
      {"empty buffer", key, "", 1, -1},
      {"unknown key", "7F000000", pkg, 1, -1},
      {"over the engine's send limit", key, pkg, 0, 1},
  };
  sock.Engine()->SendLimit.Set(0);
  for (const Case& c : cases) {
    g_released = 0;
    EXPECT_EQ(sock.SendPkg(c.key, NewBuf(c.bytes), CountingRelease, c.force, 1, 3), c.result) << c.name;
    EXPECT_EQ(g_released.load(), 1) << c.name;
  }
  EXPECT_EQ(sock.SendPkg(key, nullptr, CountingRelease, 1, 1, 3), -1);

  // A buffer the caller keeps (owns 0) is not released when refused.
  g_released = 0;
  CFTByteBuf* kept = NewBuf(pkg);
  EXPECT_EQ(sock.SendPkg("7F000000", kept, CountingRelease, 1, 0, 3), -1);
  EXPECT_EQ(g_released.load(), 0);
  FreeByteBuf(kept);

  // A queued buffer is released once, after it was written.
  g_released = 0;
  ASSERT_EQ(sock.SendPkg(key, NewBuf(pkg), CountingRelease, 1, 1, 3), 0);
  std::string got;
  ASSERT_TRUE(peer.Recv(pkg.size(), &got));
  ASSERT_TRUE(sock.WaitFor([](const auto&) { return g_released.load() == 1; }));

  // A link that ended refuses.
  peer.CloseConn();
  ASSERT_TRUE(sock.WaitCount(SOCKMSG_LINK_DOWN, key, 1));
  g_released = 0;
  EXPECT_EQ(sock.SendPkg(key, NewBuf(pkg), CountingRelease, 1, 1, 3), -1);
  EXPECT_EQ(g_released.load(), 1);

  // After the thread's exit.
  sock.Shutdown();
  g_released = 0;
  EXPECT_EQ(sock.SendPkg(key, NewBuf(pkg), CountingRelease, 1, 1, 3), -10);
  EXPECT_EQ(g_released.load(), 1);
}

// Builds its heartbeat only once the engine, stopping, has joined its
// connect, accept and wait threads: the moment it takes the connection map
// to stop and join the links.
class CLateHeartbeatIf : public CTestSockIf {
 public:
  std::atomic<int> releaseAtThreads{-1};
  std::atomic<bool> entered{false};

  // The thread calls into this class, so it ends before this class does.
  ~CLateHeartbeatIf() override { Shutdown(); }

  CFTByteBuf* MakeHeartbeat(const stuLinkInfo* link, PFN_ReleaseBuf* release) override {
    const int target = releaseAtThreads.load();
    if (target >= 0) {
      entered = true;
      PollUntil([&] { return ThreadCount() <= target; }, std::chrono::seconds(10));
    }
    return CTestSockIf::MakeHeartbeat(link, release);
  }
};

TEST(SockEngine, StopDoesNotDeadlockAgainstASendingLink) {
  // The link's send thread queues its heartbeat through SendPkg, which takes
  // the connection map, while the engine stops under a running interface;
  // the engine must not hold that lock while it joins the link.
  CLateHeartbeatIf sock;
  CRawPeer peer;
  ASSERT_TRUE(sock.Run());
  const std::string key = sock.Connect(peer.Port());
  ASSERT_TRUE(peer.Accept());
  ASSERT_TRUE(sock.WaitCount(SOCKMSG_LINK_UP, key, 1));
  sock.releaseAtThreads = ThreadCount() - 3;
  sock.HeartbeatIdleS.Set(0);
  ASSERT_TRUE(sock.WaitFor([&](const auto&) { return sock.entered.load(); }));
  auto stopped = std::async(std::launch::async, [&] {
    sock.Engine()->Stop();
    sock.Engine()->Join();
  });
  ASSERT_EQ(stopped.wait_for(std::chrono::seconds(30)), std::future_status::ready);
}

TEST(SockEngine, ConnectCloseCyclesLeaveNoThreadOrDescriptorBehind) {
  CTestSockIf sock;
  CRawPeer peer;
  ASSERT_TRUE(sock.Run());
  const int threads = ThreadCount();
  const std::vector<std::string> sockets = OpenSockets();
  for (int i = 0; i < 500; ++i) {
    const std::string key = sock.Connect(peer.Port());
    ASSERT_TRUE(peer.Accept()) << i;
    ASSERT_TRUE(sock.WaitCount(SOCKMSG_LINK_UP, key, 1)) << i;
    sock.CloseLink(key, 0);
    ASSERT_TRUE(sock.WaitCount(SOCKMSG_LINK_DOWN, key, 1)) << i;
  }
  peer.CloseConn();
  EXPECT_TRUE(sock.WaitFor([&](const auto&) { return ThreadCount() == threads; }, 30000))
      << ThreadCount() << " threads, " << threads << " before";
  EXPECT_TRUE(sock.WaitFor([&](const auto&) { return OpenSockets() == sockets; }, 30000))
      << testing::PrintToString(OpenSockets()) << " open, " << testing::PrintToString(sockets) << " before";
  EXPECT_EQ(sock.Engine()->LinkCount(), 0);
}

}  // namespace

TEST(SockEngine, StopWakesALiveLinkFromItsReceiveWait) {
  // Waits far longer than the test's time-out: only a wake-up ends them in time.
  stuSockTimes times = FastTimes();
  times.recvWaitMs = 120000;
  times.watchdogMs = 120000;
  CTestSockIf sock(times);
  CRawPeer peer;
  ASSERT_TRUE(sock.Run());
  const std::string key = sock.Connect(peer.Port());
  ASSERT_TRUE(peer.Accept());
  ASSERT_TRUE(sock.WaitCount(SOCKMSG_LINK_UP, key, 1));
  auto stopped = std::async(std::launch::async, [&] {
    sock.Engine()->Stop();
    sock.Engine()->Join();
  });
  ASSERT_EQ(stopped.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  ASSERT_TRUE(sock.WaitCount(SOCKMSG_LINK_DOWN, key, 1));
  // Woken by the shutdown, the link still reports the stop, not a failed read.
  for (const auto& e : sock.Events())
    if (e.kind == SOCKMSG_LINK_DOWN) { EXPECT_EQ(e.reason, LINKDOWN_STOPPED); }
}
