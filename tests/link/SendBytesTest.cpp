// Sending through a link the caller holds: bytes written from the caller's
// memory when nothing waits, copied into the link's few spare buffers when
// they must wait, in order, and a held link that went down refuses without
// touching its closed socket.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RawPeer.h"
#include "TestSockIf.h"
#include "link/FTMtSockImpl.h"
#include "link/FTMtSockOneLinkThrd.h"
#include "link/FTMtSockSendThrd.h"
#include "link/SockMsg.h"

namespace {

// A started interface with one live connection to a raw peer whose small
// receive window keeps bytes waiting on the sender's side.
struct HeldLink {
  HeldLink() : peer(4096) {
    sock.Run();
    key = sock.Connect(peer.Port());
    if (peer.Accept() && sock.WaitCount(SOCKMSG_LINK_UP, key, 1)) link = sock.Engine()->LinkOf(key);
  }
  int Send(const std::string& bytes, int force = 1) {
    return sock.SendBytes(*link, bytes.data(), int(bytes.size()), force, 3, GetTickTime());
  }
  CTestSockIf sock;
  CRawPeer peer;
  std::string key;
  LinkThreadPtr link;
};

TEST(SendBytes, WaitingBytesAreCopiesAndLeaveInOrder) {
  HeldLink h;
  ASSERT_TRUE(h.link);
  // More than the socket buffers hold, so what follows must wait in the queue.
  std::string expect = MakePkg('2', 4000000, 'f');
  ASSERT_EQ(h.Send(expect), 0);
  // One buffer of the caller's, written over after each send.
  std::string reused;
  for (int i = 0; i < 200; ++i) {
    reused = MakePkg('2', size_t(10 + i * 37), char('a' + i % 26));
    expect += reused;
    ASSERT_EQ(h.Send(reused), 0);
    reused.assign(reused.size(), 'x');
  }
  std::string got;
  ASSERT_TRUE(h.peer.Recv(expect.size(), &got));
  EXPECT_EQ(got, expect);
  EXPECT_TRUE(h.sock.WaitFor([&](const auto&) { return h.sock.Engine()->PendingSend.Get() == 0; }));
  // The burst leaves no more spare buffers behind than the link keeps.
  EXPECT_LE(h.link->SendThread()->SpareCount(), CFTMtSockSendThrd::kSpareCount);
  EXPECT_GT(h.link->SendThread()->SpareCount(), 0);
}

TEST(SendBytes, RefusalsMatchSendPkg) {
  HeldLink h;
  ASSERT_TRUE(h.link);
  const std::string pkg = MakePkg('2', "data");
  EXPECT_EQ(h.sock.SendBytes(*h.link, nullptr, 5, 1, 3, GetTickTime()), -1);
  EXPECT_EQ(h.sock.SendBytes(*h.link, pkg.data(), 0, 1, 3, GetTickTime()), -1);
  h.sock.Engine()->SendLimit.Set(0);
  EXPECT_EQ(h.Send(pkg, 0), 1);  // over the engine's send limit, unforced
  EXPECT_EQ(h.Send(pkg, 1), 0);
  std::string got;
  ASSERT_TRUE(h.peer.Recv(pkg.size(), &got));
  EXPECT_EQ(got, pkg);
}

TEST(SendBytes, AHeldLinkRefusesOnceDownAndOutlivesItsReaping) {
  HeldLink h;
  ASSERT_TRUE(h.link);
  const int linkSock = h.link->Sock();
  h.peer.CloseConn();
  ASSERT_TRUE(h.sock.WaitCount(SOCKMSG_LINK_DOWN, h.key, 1));
  ASSERT_TRUE(h.sock.WaitFor([&](const auto&) { return h.sock.Engine()->LinkCount() == 0; }));
  // Reaped: the engine joined it and closed its socket; the holder alone keeps it.
  auto closed = [&] {
    int sock = 0;
    h.link->SendThread()->WithQueueLocked([&] { sock = h.link->Sock(); });
    return sock < 0;
  };
  ASSERT_TRUE(h.sock.WaitFor([&](const auto&) { return closed(); }));
  EXPECT_GE(linkSock, 0);
  EXPECT_EQ(h.Send(MakePkg('2', "late")), -1);
  h.sock.Shutdown();
  EXPECT_EQ(h.Send(MakePkg('2', "later")), -10);
}

}  // namespace
