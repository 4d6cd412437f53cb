// The facade and the client link without a server: ids, slots, addresses,
// the packet length rule and the heartbeat.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <string>

#include "LinkTestSupport.h"
#include "base/Trace.h"
#include "exchange_sim/SimPackets.h"
#include "link/ClientCommThread.h"
#include "link/FTByteBuf.h"
#include "link/LinkNet.h"

// An event owns a copy of its packet, and a packet too short for its head
// has no type for a reader to take.
TEST(LinkNetFacade, EventOwnsACopyOfItsPacket) {
  struct Case {
    int kind;
    std::string bytes;
    bool hasPacket;
    char type;
  };
  const Case cases[] = {
      {EReadMessage,
       std::string("\x03\x00\x00\x00"
                   "2abc",
                   8),
       true, '2'},
      {EReadMessage, std::string("\x00\x00\x00\x00", 4), false, '\0'},
      {EConnect, "", false, '\0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    std::string source = c.bytes;
    LinkEventPtr ev =
        MakeLinkEvent(c.kind, source.empty() ? nullptr : source.data(), source.size());
    source.assign(source.size(), 'x');
    EXPECT_EQ(ev->kind, c.kind);
    EXPECT_EQ(std::string(ev->packet.begin(), ev->packet.end()), c.bytes);
    EXPECT_EQ(ev->HasPacket(), c.hasPacket);
    EXPECT_EQ(ev->Type(), c.type);
  }
}

TEST(LinkNetFacade, OtherIdsSelectNoLink) {
  CLinkNet net;
  EXPECT_EQ(net.InitNet(1234, 1, nullptr), 0);
  EXPECT_EQ(net.ResetLink(1234), 0);
  EXPECT_EQ(net.GetNet(1234), nullptr);
  for (unsigned id : {1579u, 1580u, 1581u}) EXPECT_EQ(net.IsValideNet(net.GetNet(id)), 0);
  char ip[] = "127.0.0.1";
  EXPECT_EQ(net.AddNetAddr(1234, ip, 80), 0);
  EXPECT_EQ(net.LinkNet(1234), 0);
  EXPECT_EQ(net.IsOnLine(1234), 0);
  EXPECT_EQ(net.SendData(1234, "x", 1), -1);
  EXPECT_EQ(net.UnLink(1234), 0);
  net.ReleaseLink(1234);
}

TEST(LinkNetFacade, EmptySlots) {
  CLinkNet net;
  char ip[] = "127.0.0.1";
  EXPECT_EQ(net.AddNetAddr(1581, ip, 80), 0);
  EXPECT_EQ(net.UnLink(1581), 0);
  EXPECT_EQ(net.UnLinkAll(), 1);
  EXPECT_EQ(net.SendData(1579, "x", 1), -1);
  net.DelBuff(nullptr);
  net.DelBuff(new char[4]);
}

TEST(LinkNetFacade, AddressesOutsideTheRulesAreRefused) {
  CLinkNet net;
  ASSERT_EQ(net.InitNet(1581, 0, nullptr), 1);
  struct Case {
    const char* ip;
    int port;
    int added;
  };
  const Case cases[] = {
      {"127.0.0.1", 1, 1},       {"10.1.2.3", 65535, 1},  {"127.0.0.1", 0, 0},
      {"127.0.0.1", -5, 0},      {"127.0.0.1", 65536, 0}, {"localhost", 80, 0},
      {"1.2.3", 80, 0},          {"256.1.1.1", 80, 0},    {"", 80, 0},
      {"1.2.3.4 ; rm -rf", 80, 0},
  };
  for (const Case& c : cases) {
    std::string ip = c.ip;
    EXPECT_EQ(net.AddNetAddr(1581, ip.data(), c.port), c.added) << c.ip << ":" << c.port;
  }
  EXPECT_EQ(net.AddNetAddr(1581, nullptr, 80), 0);
  auto* link = static_cast<CClientCommThread*>(*net.GetNet(1581));
  EXPECT_EQ(link->AddressCount(), 2);
}

TEST(LinkNetFacade, PacketLengthFromTheHead) {
  CClientCommThread link;
  struct Case {
    std::string bytes;
    int expected;
  };
  const Case cases[] = {
      {std::string("\x0a\x00\x00", 3), 0},
      {std::string("\x0a\x00\x00\x00", 4), 0},
      {std::string("\x0a\x00\x00\x00" "2", 5), 15},
      {std::string("\x00\x00\x00\x00" "1", 5), 5},
      {std::string("\xfa\xff\x4f\x00" "2", 5), 0x4FFFFF},
  };
  for (const Case& c : cases)
    EXPECT_EQ(link.VGetOnePkgLen(c.bytes.data(), static_cast<int>(c.bytes.size()), nullptr),
              c.expected);
  // Body lengths that reach the limit are never reported as small lengths.
  for (const char* head : {"\xfb\xff\x4f\x00" "2", "\xff\xff\xff\xff" "2", "\xfc\xff\xff\x7f" "2"})
    EXPECT_GE(link.VGetOnePkgLen(head, 5, nullptr), 0x500000) << std::hex << int(head[3]);
}

TEST(LinkNetFacade, HeartbeatIsAHeadAlone) {
  CClientCommThread link;
  PFN_ReleaseBuf release = nullptr;
  CFTByteBuf* hb = link.MakeHeartbeat(nullptr, &release);
  ASSERT_TRUE(hb);
  EXPECT_EQ(std::string(hb->Data(), hb->Size()), std::string("\x00\x00\x00\x00" "1", 5));
  EXPECT_EQ(release, &FreeByteBuf);
  release(hb);
}

TEST(LinkNetFacade, LinkWithoutAddressesEndsAtOnce) {
  CLinkNet net;
  ASSERT_EQ(net.InitNet(1581, 0, nullptr), 1);
  ASSERT_EQ(net.LinkNet(1581), 1);
  auto* link = static_cast<CClientCommThread*>(*net.GetNet(1581));
  EXPECT_TRUE(WaitUntil([&] { return link->IsRunning() == 0; }));
  EXPECT_EQ(net.IsOnLine(1581), 0);
  EXPECT_EQ(net.SendData(1581, "x", 1), -1);
  EXPECT_EQ(net.UnLink(1581), 1);
  EXPECT_EQ(net.IsValideNet(net.GetNet(1581)), 0);
}

namespace {

// Reaches the link's event handlers without a running engine.
class ProbeLink : public CClientCommThread {
 public:
  using CClientCommThread::OnConnected;
  using CClientCommThread::OnConnectFail;
  using CClientCommThread::OnLinkDown;
  using CClientCommThread::OnRecvPkg;
  using CClientCommThread::TakeRecvPkg;
};

}  // namespace

TEST(LinkNetFacade, EventsAndTracesOfEachLinkKind) {
  struct Case {
    unsigned id;
    std::string traces;
  };
  const Case cases[] = {
      {E_LinkId_Manage, "==>>连接失败\r\n"},
      {E_LinkId_Quote, "==>>行情连接成功\r\n==>>行情连接失败\r\n==>>行情断开:2-0\r\n==>>行情断开:7-0\r\n"},
      {E_LinkId_Trade, "==>>交易连接成功\r\n==>>交易连接失败\r\n==>>交易断开:2-0\r\n==>>交易断开:7-0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    std::string traces;
    base::SetTraceSink([&](std::string_view text) { traces += text; });
    EventSink sink;
    ProbeLink link;
    link.SetSink(&sink);
    link.SetLinkId(c.id);
    errno = 0;
    link.OnConnected(nullptr);
    link.OnConnectFail(nullptr);
    errno = 0;
    link.OnLinkDown(nullptr, 2);
    errno = 0;
    link.OnLinkDown(nullptr, 7);  // the engine itself is stopping: nothing to report
    base::SetTraceSink(nullptr);
    EXPECT_EQ(traces, c.traces);
    auto events = sink.Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, EConnect);
    EXPECT_EQ(events[1].kind, EClose);
    EXPECT_EQ(events[2].kind, EClose);
    for (const auto& e : events) EXPECT_EQ(e.linkId, c.id);
  }
}

TEST(LinkNetFacade, HeartbeatAnswerIsDroppedOtherPacketsGoUpWhole) {
  EventSink sink;
  ProbeLink link;
  link.SetSink(&sink);
  link.SetLinkId(E_LinkId_Quote);
  auto deliver = [&](const std::string& bytes) {
    CFTByteBuf buf;
    buf.Append(bytes.data(), static_cast<int>(bytes.size()));
    int keep = 1;
    link.OnRecvPkg(nullptr, &buf, &keep);
    EXPECT_EQ(keep, 0);
  };
  deliver(std::string("\x00\x00\x00\x00" "1", 5));
  EXPECT_TRUE(sink.Events().empty());
  const std::string packet = std::string("\x03\x00\x00\x00" "2", 5) + "abc";
  deliver(packet);
  auto events = sink.Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, EReadMessage);
  EXPECT_EQ(events[0].data, packet);
  EXPECT_EQ(events[0].data.size(), 8u);
}

// A packet goes to the sink from its receive thread only once the sink has
// had the connection's EConnect and no earlier packet of it waits in the
// link thread's queue; otherwise it takes the queue. Either way the sink sees
// the connect, the packets in order, then the close.
TEST(LinkNetFacade, PacketsTakeTheShortRoadOnlyWhereTheyCannotOvertake) {
  EventSink sink;
  ProbeLink link;
  link.SetSink(&sink);
  link.SetLinkId(E_LinkId_Quote);
  stuLinkInfo info;
  info.key = "01000000";
  const std::string p1 = exsim::MakePacket('2', "one"), p2 = exsim::MakePacket('2', "two"),
                    p3 = exsim::MakePacket('2', "three");
  // The link thread raises a packet that was posted to it.
  auto posted = [&](const std::string& bytes) {
    CFTByteBuf buf;
    buf.Append(bytes.data(), int(bytes.size()));
    int keep = 0;
    link.OnRecvPkg(&info, &buf, &keep);
  };
  auto take = [&](const std::string& bytes) {
    return link.TakeRecvPkg(&info, bytes.data(), int(bytes.size()));
  };

  EXPECT_FALSE(take(p1));  // before the connect is raised
  link.OnConnected(&info);
  EXPECT_FALSE(take(p2));  // p1 still waits in the queue
  posted(p1);
  EXPECT_FALSE(take(p3));  // p2 still waits
  posted(p2);
  posted(p3);
  const std::string p4 = exsim::MakePacket('2', "four");
  EXPECT_TRUE(take(p4));                          // nothing waits: straight to the sink
  EXPECT_TRUE(take(exsim::MakePacket('1', "")));  // a heartbeat answer is dropped on the spot
  link.OnLinkDown(&info, 2);
  EXPECT_FALSE(take(exsim::MakePacket('2', "late")));  // the connection is down: no short road

  const auto events = sink.Events();
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].kind, EConnect);
  const std::string order[] = {p1, p2, p3, p4};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(events[size_t(i) + 1].kind, EReadMessage);
    EXPECT_EQ(events[size_t(i) + 1].data, order[i]);
  }
  EXPECT_EQ(events[5].kind, EClose);
}
