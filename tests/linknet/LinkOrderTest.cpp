// The order of a link's events as its sink sees them, over a real socket:
// packets reach the sink from the receive thread or through the link thread,
// whichever keeps them behind the connect, and the close comes last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LinkTestSupport.h"
#include "RawPeer.h"
#include "link/LinkNet.h"

// A server that writes a burst the moment it accepts and hangs up at once,
// connection after connection: the first packets are read while the link
// thread may not yet have raised the connect.
TEST(LinkOrder, EachConnectionGivesConnectThenItsPacketsInOrderThenClose) {
  constexpr int kRounds = 6;
  constexpr int kPackets = 300;
  std::vector<std::string> packets;
  std::string burst;
  for (int i = 0; i < kPackets; ++i) {
    packets.push_back(MakePkg('2', std::to_string(i) + std::string(size_t(i % 150), 'q')));
    burst += packets.back();
  }
  CRawPeer peer;
  EventSink sink;
  CLinkNet net(FastClientTimes());
  char ip[] = "127.0.0.1";
  ASSERT_EQ(net.InitNet(E_LinkId_Quote, 0, &sink), 1);
  ASSERT_EQ(net.AddNetAddr(E_LinkId_Quote, ip, peer.Port()), 1);
  ASSERT_EQ(net.LinkNet(E_LinkId_Quote), 1);
  for (int round = 0; round < kRounds; ++round) {
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(peer.Send(burst));
    peer.CloseConn();
    ASSERT_TRUE(sink.WaitFor(E_LinkId_Quote, EClose, size_t(round) + 1));
  }
  EXPECT_EQ(net.UnLinkAll(), 1);

  const std::vector<RecordedEvent> events = sink.Events();
  ASSERT_EQ(events.size(), size_t(kRounds) * (kPackets + 2));
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    const size_t first = size_t(round) * (kPackets + 2);
    EXPECT_EQ(events[first].kind, EConnect);
    for (int i = 0; i < kPackets; ++i) {
      const RecordedEvent& e = events[first + 1 + size_t(i)];
      ASSERT_EQ(e.kind, EReadMessage) << "packet " << i;
      ASSERT_EQ(e.data, packets[size_t(i)]) << "packet " << i;
    }
    EXPECT_EQ(events[first + kPackets + 1].kind, EClose);
  }
}
