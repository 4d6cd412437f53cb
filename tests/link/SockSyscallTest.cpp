// What the engine asks of the system for one link, seen by wrapping send(),
// recv() and close() in this test program: writes of at most 10,240 bytes,
// and one close of the link's socket, after both of its threads have ended.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "RawPeer.h"
#include "TestSockIf.h"
#include "link/FTMtSockImpl.h"
#include "link/SockMsg.h"

namespace {

std::atomic<int> g_watchFd{-1};
std::mutex g_mutex;
std::vector<size_t> g_offered;
size_t g_written = 0;
std::atomic<int> g_closes{0};

// Every link thread that reads or writes the watched socket while marking is
// on carries a mark, dropped by its thread-local destructor as the thread
// ends: the count of live marks at the close says whether a link thread still
// ran. The test's own thread, which writes a packet that finds the send queue
// empty, is no link thread.
std::atomic<bool> g_marking{false};
const std::thread::id g_testThread = std::this_thread::get_id();
std::atomic<int> g_markedThreads{0};
std::atomic<int> g_liveMarks{0};
std::atomic<int> g_liveMarksAtClose{-1};

struct stuThreadMark {
  bool marked = false;
  ~stuThreadMark() {
    if (marked) --g_liveMarks;
  }
};
thread_local stuThreadMark t_mark;

void MarkThisThread() {
  if (!g_marking.load() || t_mark.marked || std::this_thread::get_id() == g_testThread) return;
  t_mark.marked = true;
  ++g_liveMarks;
  ++g_markedThreads;
}

}  // namespace

extern "C" ssize_t send(int fd, const void* buf, size_t n, int flags) {
  using Fn = ssize_t (*)(int, const void*, size_t, int);
  static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "send"));
  if (fd == g_watchFd.load()) MarkThisThread();
  const ssize_t r = real(fd, buf, n, flags);
  if (fd == g_watchFd.load()) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_offered.push_back(n);
    if (r > 0) g_written += size_t(r);
  }
  return r;
}

extern "C" ssize_t recv(int fd, void* buf, size_t n, int flags) {
  using Fn = ssize_t (*)(int, void*, size_t, int);
  static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "recv"));
  if (fd == g_watchFd.load()) MarkThisThread();
  return real(fd, buf, n, flags);
}

extern "C" int close(int fd) {
  using Fn = int (*)(int);
  static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "close"));
  if (fd >= 0 && fd == g_watchFd.load()) {
    // Recorded before the close is counted: the test reads it once it sees the count.
    g_liveMarksAtClose = g_liveMarks.load();
    ++g_closes;
  }
  return real(fd);
}

namespace {

TEST(SockSyscalls, LargePacketIsWrittenIn10240BytePieces) {
  CTestSockIf sock;
  CRawPeer peer;
  ASSERT_TRUE(sock.Run());
  const std::string key = sock.Connect(peer.Port());
  ASSERT_TRUE(peer.Accept());
  ASSERT_TRUE(sock.WaitCount(SOCKMSG_LINK_UP, key, 1));
  g_watchFd = sock.Events()[0].sock;
  const std::string pkg = MakePkg('2', 1 << 20, 'p');
  ASSERT_EQ(sock.Send(key, pkg), 0);
  std::string got;
  ASSERT_TRUE(peer.Recv(pkg.size(), &got));
  EXPECT_EQ(got, pkg);
  // The peer can hold the last bytes before the wrapper has counted them.
  const auto written = [] {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_written;
  };
  EXPECT_TRUE(sock.WaitFor([&](const auto&) { return written() >= pkg.size(); }));
  std::lock_guard<std::mutex> lock(g_mutex);
  EXPECT_EQ(g_written, pkg.size());
  ASSERT_FALSE(g_offered.empty());
  EXPECT_EQ(g_offered.front(), 10240u);
  for (size_t n : g_offered) EXPECT_LE(n, 10240u);
  g_watchFd = -1;
}

TEST(SockSyscalls, SocketIsClosedOnceAfterBothLinkThreadsEnded) {
  CTestSockIf sock;
  CRawPeer peer;
  ASSERT_TRUE(sock.Run());
  const std::string key = sock.Connect(peer.Port());
  ASSERT_TRUE(peer.Accept());
  ASSERT_TRUE(sock.WaitCount(SOCKMSG_LINK_UP, key, 1));
  g_closes = 0;
  g_watchFd = sock.Events()[0].sock;
  g_marking = true;
  // The receive thread reads the packet, the send thread writes the big one:
  // both carry a mark before the link is ended.
  ASSERT_TRUE(peer.Send(MakePkg('2', "x")));
  ASSERT_TRUE(sock.WaitCount(SOCKMSG_PACKET, key, 1));
  // Ended while its send thread is busy writing.
  ASSERT_EQ(sock.Send(key, MakePkg('2', 4 << 20, 'w')), 0);
  ASSERT_TRUE(sock.WaitFor([](const auto&) { return g_markedThreads.load() == 2; }));
  g_marking = false;
  sock.CloseLink(key, 0);
  ASSERT_TRUE(sock.WaitCount(SOCKMSG_LINK_DOWN, key, 1));
  ASSERT_TRUE(sock.WaitFor([](const auto&) { return g_closes.load() > 0; }));
  ASSERT_TRUE(sock.WaitFor([&](const auto&) { return sock.Engine()->LinkCount() == 0; }));
  EXPECT_EQ(g_liveMarksAtClose.load(), 0);
  sock.Shutdown();
  EXPECT_EQ(g_closes.load(), 1);
  EXPECT_EQ(g_markedThreads.load(), 2);
  g_watchFd = -1;
}

}  // namespace
