// The socket engine against a raw loopback peer: connecting, framing,
// sending, closing, heartbeats and the end of a link's threads.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "RawPeer.h"
#include "TestSockIf.h"
#include "link/FTMtSockImpl.h"
#include "link/FTMtSockListen.h"
#include "link/PkgHead.h"
#include "link/SockFuncs.h"
#include "link/SockMsg.h"
#include "link/ThreadCount.h"

namespace {

// A started interface with one live connection to a raw peer.
struct LinkedPair {
  // The peer listens from its constructor on, so the connect has a target before Accept is called.
  // Failures are kept in the two flags for the test to assert, since a constructor cannot return
  // them.
  explicit LinkedPair(const stuSockTimes& times = FastTimes(), int rcvBuf = 0) : sock(times), peer(rcvBuf) {
    sock.Run();
    key = sock.Connect(peer.Port());
    accepted = peer.Accept();
    // The peer's accept alone does not prove that the engine has finished its side, so the link-up
    // event is awaited as well.
    up = sock.WaitCount(SOCKMSG_LINK_UP, key, 1);
  }
  CTestSockIf sock;
  CRawPeer peer;
  std::string key;
  bool accepted = false;
  bool up = false;
};

// The reason from the first link-down event of this key, or -1 when none was recorded.
int DownReason(CTestSockIf& sock, const std::string& key) {
  for (const auto& e : sock.Events())
    if (e.kind == SOCKMSG_LINK_DOWN && e.key == key) return e.reason;
  return -1;
}

// A key is the hex text of a counter's four bytes, lowest byte first, so 1 reads "01000000" and
// not "00000001".
TEST(SockIf, KeysCountUpInMemoryOrder) {
  CTestSockIf sock;
  EXPECT_EQ(sock.NewLinkKey(), "01000000");
  EXPECT_EQ(sock.NewLinkKey(), "02000000");
  EXPECT_EQ(sock.NewLinkKey(), "03000000");
  // Uses up 4 to 255, so the next key is 256 = 0x100, whose bytes are 00 01 00 00: the carry into
  // the second byte.
  for (int i = 4; i < 256; ++i) sock.NewLinkKey();
  EXPECT_EQ(sock.NewLinkKey(), "00010000");
}

TEST(SockIf, NoConnectBeforeTheThreadRuns) {
  CTestSockIf sock;
  // An empty key is the refusal; no connect was started.
  EXPECT_EQ(sock.Connect(UnusedPort()), "");
}

TEST(SockEngine, ConnectsAndReportsTheLinkUp) {
  LinkedPair p;
  ASSERT_TRUE(p.accepted);
  ASSERT_TRUE(p.up);
  // The first key of a fresh interface, which makes "02000000" below a key nobody was given.
  EXPECT_EQ(p.key, "01000000");
  EXPECT_EQ(p.sock.IsLinkUp(p.key), 1);
  EXPECT_EQ(p.sock.IsLinkUp("02000000"), 0);
}

TEST(SockEngine, DeliversWholePacketsInOrder) {
  LinkedPair p;
  ASSERT_TRUE(p.up);
  const std::string a = MakePkg('2', "alpha"), b = MakePkg('2', "beta"), c = MakePkg('2', 3000, 'c'),
                    d = MakePkg('Q', "byte by byte");
  // Two whole packets and the head of a third in one write.
  ASSERT_TRUE(p.peer.Send(a + b + c.substr(0, 9)));
  // The two whole packets must arrive while the third has 9 of its 3005 bytes, proving that an
  // incomplete packet does not hold back those before it.
  ASSERT_TRUE(p.sock.WaitCount(SOCKMSG_PACKET, p.key, 2));
  ASSERT_TRUE(p.peer.Send(c.substr(9)));
  ASSERT_TRUE(p.peer.SendByteByByte(d));
  ASSERT_TRUE(p.sock.WaitCount(SOCKMSG_PACKET, p.key, 4));
  // Equality of the whole list checks content, order and the absence of extra packets.
  EXPECT_EQ(p.sock.Packets(p.key), (std::vector<std::string>{a, b, c, d}));
  // Every byte read was handed over.
  EXPECT_TRUE(p.sock.WaitFor([&](const auto&) { return p.sock.Engine()->PendingRecv.Get() == 0; }));
}

TEST(SockEngine, LargestPacketPassesAndOneByteMoreEndsTheLinkWithReason5) {
  LinkedPair p;
  ASSERT_TRUE(p.up);
  // kMaxPkgLen - 1 bytes with the head, the longest packet let through; its wait is longer because
  // of its size.
  const std::string largest = MakePkg('2', size_t(kMaxPkgLen - 1 - kPkgHeadSize), 'L');
  ASSERT_TRUE(p.peer.Send(largest));
  ASSERT_TRUE(p.sock.WaitCount(SOCKMSG_PACKET, p.key, 1, 30000));
  EXPECT_EQ(p.sock.Packets(p.key)[0].size(), size_t(kMaxPkgLen - 1));
  // The head alone is sent: the announced length is enough to end the link, so no body is needed.
  ASSERT_TRUE(p.peer.Send(MakePkg('2', size_t(kMaxPkgLen - kPkgHeadSize), 'T').substr(0, kPkgHeadSize)));
  ASSERT_TRUE(p.sock.WaitCount(SOCKMSG_LINK_DOWN, p.key, 1));
  EXPECT_EQ(DownReason(p.sock, p.key), LINKDOWN_FRAMING);
  EXPECT_EQ(p.sock.IsLinkUp(p.key), 0);
  // The engine must also close its socket, which the peer sees as the end of the stream.
  EXPECT_TRUE(p.peer.WaitClosed());
}

TEST(SockEngine, PeerCloseEndsTheLinkWithReason2) {
  LinkedPair p;
  ASSERT_TRUE(p.up);
  p.peer.CloseConn();
  ASSERT_TRUE(p.sock.WaitCount(SOCKMSG_LINK_DOWN, p.key, 1));
  // A close by the peer surfaces as a failed read on the link.
  EXPECT_EQ(DownReason(p.sock, p.key), LINKDOWN_READ);
  // The wait above is met by the first report; the count checks for a second one.
  EXPECT_EQ(p.sock.Count(SOCKMSG_LINK_DOWN, p.key), 1);
}

TEST(SockEngine, CloseOnRequestEndsTheLinkWithReason6) {
  LinkedPair p;
  ASSERT_TRUE(p.up);
  // Flag 0 closes without the draining that flag 1 asks for in the graceful test.
  p.sock.CloseLink(p.key, 0);
  ASSERT_TRUE(p.sock.WaitCount(SOCKMSG_LINK_DOWN, p.key, 1));
  EXPECT_EQ(DownReason(p.sock, p.key), LINKDOWN_CLOSED);
  EXPECT_TRUE(p.peer.WaitClosed());
}

TEST(SockEngine, GracefulCloseWritesEverythingQueuedThenEndsWithReason6) {
  // A small receive window keeps the packets queued until the peer reads.
  LinkedPair p(FastTimes(), 4096);
  ASSERT_TRUE(p.up);
  std::string all;
  for (int i = 0; i < 3; ++i) {
    const std::string pkg = MakePkg('2', 200000, char('a' + i));
    all += pkg;
    // Three packets of 200005 bytes are far more than the peer's small receive buffer. Send
    // returning 0 means accepted, not yet received.
    ASSERT_EQ(p.sock.Send(p.key, pkg), 0);
  }
  // Asked for before the peer reads anything, so what is still queued has to be written by a link
  // that is already closing.
  p.sock.CloseLink(p.key, 1);
  std::string got;
  ASSERT_TRUE(p.peer.Recv(all.size(), &got));
  EXPECT_EQ(got, all);
  ASSERT_TRUE(p.sock.WaitCount(SOCKMSG_LINK_DOWN, p.key, 1));
  EXPECT_EQ(DownReason(p.sock, p.key), LINKDOWN_CLOSED);
  EXPECT_TRUE(p.peer.WaitClosed());
  // Bytes waiting to be sent are counted engine-wide; zero shows that the closed link left none in
  // the sum.
  EXPECT_EQ(p.sock.Engine()->PendingSend.Get(), 0);
}

TEST(SockEngine, WaitingPacketsAreWrittenInPriorityOrder) {
  LinkedPair p(FastTimes(), 4096);
  ASSERT_TRUE(p.up);
  // Two large packets fill more than the kernel's send buffer can hold (at
  // most 4 MiB here) and the peer's small receive buffer together, so some of
  // them is still waiting when the others come and they wait behind it
  // together; the peer's first bytes prove the writing has begun. One packet
  // alone may fit in the buffers and leave the queue empty, and a packet that
  // finds its queue empty goes out at once.
  const std::string filler = MakePkg('2', 4000000, 'f') + MakePkg('2', 4000000, 'g');
  // Both at the first priority, so they leave in order whichever of them waits.
  ASSERT_EQ(p.sock.Send(p.key, filler.substr(0, filler.size() / 2), 1), 0);
  // Both packets have the same length, so half of the 8000010 bytes is exactly the border between
  // them.
  ASSERT_EQ(p.sock.Send(p.key, filler.substr(filler.size() / 2), 1), 0);
  std::string got;
  // This byte is taken off the stream here, which is why the expected rest starts at
  // filler.substr(1).
  ASSERT_TRUE(p.peer.Recv(1, &got));
  const std::string p3 = MakePkg('3', "three"), p1 = MakePkg('1', "one"), p5 = MakePkg('5', "five"),
                    p1b = MakePkg('1', "one again");
  // Sent in the order 3, 1, 5, 1, so plain first-in-first-out delivery would fail the comparison.
  ASSERT_EQ(p.sock.Send(p.key, p3, 3), 0);
  ASSERT_EQ(p.sock.Send(p.key, p1, 1), 0);
  ASSERT_EQ(p.sock.Send(p.key, p5, 5), 0);
  ASSERT_EQ(p.sock.Send(p.key, p1b, 1), 0);
  std::string rest;
  // The lower number leaves first, and equal priorities keep their sending order: "one" before
  // "one again".
  const std::string expect = filler.substr(1) + p1 + p1b + p3 + p5;
  ASSERT_TRUE(p.peer.Recv(expect.size(), &rest));
  EXPECT_EQ(rest, expect);
}

TEST(SockEngine, HeartbeatAfterTheIdleInterval) {
  // Built on the link's send thread (flag 0) or on the interface's (flag 1).
  for (int heartbeatFlag : {0, 1}) {
    CTestSockIf sock(FastTimes(), 1, heartbeatFlag);
    CRawPeer peer;
    ASSERT_TRUE(sock.Run());
    const std::string key = sock.Connect(peer.Port());
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(sock.WaitCount(SOCKMSG_LINK_UP, key, 1));
    // Set after the link is up, so the idle interval of one second takes effect on a running link;
    // the 5000 ms wait below leaves a margin.
    sock.HeartbeatIdleS.Set(1);
    std::string got;
    ASSERT_TRUE(peer.Recv(kPkgHeadSize, &got, 5000)) << heartbeatFlag;
    // A heartbeat is a bare head: body length 0 and type '1'. The size 5 is needed because the
    // string begins with zero bytes.
    EXPECT_EQ(got, std::string("\0\0\0\0" "1", 5)) << heartbeatFlag;
  }
}

TEST(SockEngine, RefusedConnectIsReportedExactlyOnce) {
  CTestSockIf sock;
  // Shortened so that the second wait, 1500 ms, outlasts the time-out and would catch a time-out
  // report following the refusal.
  sock.ConnectTimeoutS.Set(1);
  sock.Run();
  const std::string key = sock.Connect(UnusedPort());
  ASSERT_TRUE(sock.WaitCount(SOCKMSG_CONNECT_FAILED, key, 1));
  // Past the connect time-out nothing more arrives for it.
  EXPECT_FALSE(sock.WaitCount(SOCKMSG_CONNECT_FAILED, key, 2, 1500));
  // A link that never came up must not be reported down either.
  EXPECT_EQ(sock.Count(SOCKMSG_LINK_UP, key), 0);
  EXPECT_EQ(sock.Count(SOCKMSG_LINK_DOWN, key), 0);
}

TEST(SockEngine, ScheduledConnectWaitsItsDelayAndCanBeCancelled) {
  CTestSockIf sock;
  CRawPeer peer;
  sock.Run();
  // Two connects with the same delay; one is closed while still waiting, to show that cancelling
  // it leaves the other alone.
  const std::string cancelled = sock.Connect(peer.Port(), 1);
  const std::string later = sock.Connect(peer.Port(), 1);
  sock.CloseLink(cancelled, 0);
  // Cancelling is reported as a failed connect, so a caller gets an answer for its key in this
  // case too.
  ASSERT_TRUE(sock.WaitCount(SOCKMSG_CONNECT_FAILED, cancelled, 1));
  // Checked right after the cancel, while the delay should still be running.
  EXPECT_EQ(sock.Count(SOCKMSG_LINK_UP, later), 0);
  ASSERT_TRUE(peer.Accept());
  ASSERT_TRUE(sock.WaitCount(SOCKMSG_LINK_UP, later, 1));
  // Compared after the other link is up, when the cancelled one would have had its turn as well.
  EXPECT_EQ(sock.Count(SOCKMSG_LINK_UP, cancelled), 0);
}

TEST(SockEngine, StoppingTheEngineReportsALiveLinkDownWithReason7) {
  LinkedPair p;
  ASSERT_TRUE(p.up);
  p.sock.Engine()->Stop();
  // Join returns after the engine's thread has ended, so the link's end comes from the stop and
  // not from a later step.
  p.sock.Engine()->Join();
  ASSERT_TRUE(p.sock.WaitCount(SOCKMSG_LINK_DOWN, p.key, 1));
  EXPECT_EQ(DownReason(p.sock, p.key), LINKDOWN_STOPPED);
  EXPECT_TRUE(p.peer.WaitClosed());
}

TEST(SockEngine, EndedLinkIsReapedWithItsThreadsAndDescriptor) {
  LinkedPair p;
  ASSERT_TRUE(p.up);
  int linkSock = -1;
  for (const auto& e : p.sock.Events())
    if (e.kind == SOCKMSG_LINK_UP) linkSock = e.sock;
  ASSERT_GE(linkSock, 0);
  // Taken while the link is live, before the close: the count must then fall by the two threads
  // that belong to the link.
  const int threads = ThreadCount();
  p.peer.CloseConn();
  ASSERT_TRUE(p.sock.WaitCount(SOCKMSG_LINK_DOWN, p.key, 1));
  // The link-down event comes before the clean-up is complete, hence the polling for the threads
  // and the map entry.
  ASSERT_TRUE(p.sock.WaitFor([&](const auto&) { return ThreadCount() == threads - 2; }));
  ASSERT_TRUE(p.sock.WaitFor([&](const auto&) { return p.sock.Engine()->LinkCount() == 0; }));
  // fcntl fails on a closed descriptor, which shows that the number was given back and not leaked.
  EXPECT_EQ(fcntl(linkSock, F_GETFD), -1);
}

TEST(SockEngine, AcceptedConnectionBecomesALink) {
  CTestSockIf sock;
  sock.Run();
  // The test builds the listening socket itself and hands it to the engine's listen thread by
  // message.
  const int lsock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_in addr;
  MakeSockAddr(&addr, 0, "127.0.0.1");
  ASSERT_EQ(bind(lsock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(lsock, 8), 0);
  stuLinkSetup listener;
  listener.link.key = sock.NewLinkKey();
  listener.link.sock = lsock;
  // Port 0 was bound, so the real port is read back for the client to use.
  GetSocketNames(lsock, &listener.link.localIp, &listener.link.localPort, nullptr, nullptr);
  sock.Engine()->ListenThread()->PostMsg(SOCKMSG_ADD_LISTENER, "", 1, 0, 0, 0, 0, MakePayload(listener));
  int client = -1;
  // A non-blocking connect may still be in progress here, so anything but a failure is accepted
  // and WaitWritable below waits for its completion.
  ASSERT_NE(OpenTcpConnection(&client, listener.link.localPort, "127.0.0.1", nullptr, 0), E_OpenResult::Failed);
  ASSERT_TRUE(sock.WaitFor([](const auto& evs) { return !evs.empty(); }));
  // The accepted link's key is made by the engine and not known beforehand; it is taken from the
  // first event.
  const stuTestEvent up = sock.Events()[0];
  EXPECT_EQ(up.kind, SOCKMSG_LINK_UP);
  EXPECT_EQ(up.direction, 2);
  // The event names the listener it came from, which lets a receiver tell several listeners apart.
  EXPECT_EQ(up.data, listener.link.key);
  const std::string pkg = MakePkg('2', "hello");
  ASSERT_TRUE(WaitWritable(client, 5000));
  ASSERT_EQ(send(client, pkg.data(), pkg.size(), MSG_NOSIGNAL), ssize_t(pkg.size()));
  ASSERT_TRUE(sock.WaitCount(SOCKMSG_PACKET, up.key, 1));
  close(client);
}

}  // namespace

namespace {

// A listener whose backlog is taken by one connection it never accepts, so
// further connects to it stay pending.
struct FullListener {
  // The filler must be connected before a test starts its own connect, otherwise the test's
  // connect could take the single place and succeed.
  FullListener() {
    lsock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr;
    MakeSockAddr(&addr, 0, "127.0.0.1");
    bind(lsock, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // With a backlog of 0 Linux still queues one finished connection; once it is there, further
    // connects get no answer.
    listen(lsock, 0);
    GetSocketNames(lsock, nullptr, &port, nullptr, nullptr);
    OpenTcpConnection(&filler, port, "127.0.0.1", nullptr, 0);
    WaitWritable(filler, 5000);
  }
  ~FullListener() {
    close(filler);
    close(lsock);
  }
  int lsock = -1;
  int filler = -1;
  uint16_t port = 0;
};

TEST(SockEngine, ConnectThatNeverCompletesFailsOnceAfterTheTimeOut) {
  FullListener full;
  CTestSockIf sock;
  sock.ConnectTimeoutS.Set(1);
  ASSERT_TRUE(sock.Run());
  // Neither accepted nor refused, so the time-out of one second is what ends this connect.
  const std::string key = sock.Connect(full.port);
  ASSERT_TRUE(sock.WaitCount(SOCKMSG_CONNECT_FAILED, key, 1, 10000));
  // Half a second more, to catch a second report of the same failure.
  EXPECT_FALSE(sock.WaitCount(SOCKMSG_CONNECT_FAILED, key, 2, 500));
  EXPECT_EQ(sock.Count(SOCKMSG_LINK_UP, key), 0);
}

TEST(SockEngine, CloseDuringTheConnectOrStopWithOnePendingFailsItOnce) {
  FullListener full;
  CTestSockIf sock;
  ASSERT_TRUE(sock.Run());
  const std::string closed = sock.Connect(full.port);
  // Left pending on purpose: the first connect is ended by CloseLink and this one by stopping the
  // engine.
  const std::string stopped = sock.Connect(full.port);
  sock.CloseLink(closed, 0);
  ASSERT_TRUE(sock.WaitCount(SOCKMSG_CONNECT_FAILED, closed, 1));
  sock.Engine()->Stop();
  sock.Engine()->Join();
  ASSERT_TRUE(sock.WaitCount(SOCKMSG_CONNECT_FAILED, stopped, 1));
  // Stopping must not report the already closed connect again.
  EXPECT_EQ(sock.Count(SOCKMSG_CONNECT_FAILED, closed), 1);
  EXPECT_EQ(sock.Count(SOCKMSG_LINK_UP, closed) + sock.Count(SOCKMSG_LINK_UP, stopped), 0);
}

TEST(SockEngine, CloseForAKeyNoThreadHoldsDoesNothing) {
  LinkedPair p;
  ASSERT_TRUE(p.up);
  // This key was never handed out, so the request has to pass without touching the live link; the
  // packet below shows that it still delivers.
  p.sock.CloseLink("7F000000", 0);
  const std::string pkg = MakePkg('2', "still here");
  ASSERT_TRUE(p.peer.Send(pkg));
  ASSERT_TRUE(p.sock.WaitCount(SOCKMSG_PACKET, p.key, 1));
  EXPECT_EQ(p.sock.IsLinkUp(p.key), 1);
  EXPECT_EQ(p.sock.Count(SOCKMSG_LINK_DOWN, p.key), 0);
}

TEST(SockEngine, EndedLinkRefusesAtOnceButStaysMappedUntilTheHandOver) {
  stuSockTimes times = FastTimes();
  // A minute is far longer than the test, so the ended link is still in the map when LinkCount is
  // checked. With a short hand-over the count could already be 0.
  times.handOverMs = 60000;
  LinkedPair p(times);
  ASSERT_TRUE(p.up);
  p.peer.CloseConn();
  ASSERT_TRUE(p.sock.WaitCount(SOCKMSG_LINK_DOWN, p.key, 1));
  // Being mapped and being usable are separate: the link refuses at once, though the engine still
  // counts it.
  EXPECT_EQ(p.sock.IsLinkUp(p.key), 0);
  EXPECT_EQ(p.sock.Send(p.key, MakePkg('2', "late")), -1);
  EXPECT_EQ(p.sock.Engine()->LinkCount(), 1);
}

TEST(SockEngine, DirectDeliveryCallsTheInterfaceFromTheLinkThreads) {
  // The second argument 0 selects direct delivery. The same up, packet and down events are
  // expected as with the default.
  CTestSockIf sock(FastTimes(), 0);
  CRawPeer peer;
  ASSERT_TRUE(sock.Run());
  const std::string key = sock.Connect(peer.Port());
  ASSERT_TRUE(peer.Accept());
  ASSERT_TRUE(sock.WaitCount(SOCKMSG_LINK_UP, key, 1));
  const std::string pkg = MakePkg('2', "direct");
  ASSERT_TRUE(peer.Send(pkg));
  ASSERT_TRUE(sock.WaitCount(SOCKMSG_PACKET, key, 1));
  EXPECT_EQ(sock.Packets(key)[0], pkg);
  peer.CloseConn();
  ASSERT_TRUE(sock.WaitCount(SOCKMSG_LINK_DOWN, key, 1));
  // The reason must match the one in the peer-close test, whichever way events are delivered.
  EXPECT_EQ(DownReason(sock, key), LINKDOWN_READ);
}

}  // namespace
