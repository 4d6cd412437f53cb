// The management and quote links against the simulated exchange.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "LinkTestSupport.h"
#include "SimFixture.h"
#include "link/ClientCommThread.h"
#include "link/LinkNet.h"

using namespace exsim;

namespace {

::testing::AssertionResult AddPorts(CLinkNet& net, unsigned id, const std::vector<uint16_t>& ports) {
  // Stops at the first port the link refuses and names it in the failure text. An empty port list
  // counts as success and leaves the link with no address.
  char ip[] = "127.0.0.1";
  for (uint16_t port : ports)
    if (net.AddNetAddr(id, ip, port) != 1) return ::testing::AssertionFailure() << "port " << port << " refused";
  return ::testing::AssertionSuccess();
}

// Starts link `id` over the simulator's listeners of `role`; true once it is up.
::testing::AssertionResult OpenLink(CLinkNet& net, EventSink& sink, unsigned id, ExchangeSim& sim, Role role,
                                    int useSsl = 0) {
  // The order matters: InitNet fills the slot that AddNetAddr writes to, and the addresses have to
  // be there before LinkNet starts the link.
  if (net.InitNet(id, useSsl, &sink) != 1) return ::testing::AssertionFailure() << "InitNet refused";
  if (auto added = AddPorts(net, id, sim.Ports(role)); !added) return added;
  if (net.LinkNet(id) != 1) return ::testing::AssertionFailure() << "LinkNet refused";
  // The sink counts events from its creation, so an EConnect left by an earlier link with the same
  // id would satisfy this wait at once. Callers pass a sink that has not yet seen this id.
  if (!sink.WaitFor(id, EConnect, 1)) return ::testing::AssertionFailure() << "no EConnect";
  return ::testing::AssertionSuccess();
}

// GetNet returns a pointer to the slot, or null for an id outside the three links, and the cast is
// unchecked. Call this only for a known id after InitNet has filled its slot.
CClientCommThread* LinkOf(CLinkNet& net, unsigned id) {
  return static_cast<CClientCommThread*>(*net.GetNet(id));
}

// The body of a login answer: the seconds as eight bytes, lowest first. 1700000000 is 0x6553F100,
// so the bytes are 00 f1 53 65 00 00 00 00.
std::string LoginTime(int64_t seconds) {
  std::string t;
  PutLe64(t, static_cast<uint64_t>(seconds));
  return t;
}

}  // namespace

TEST(LinkNetPlain, FirstAddressRefusedSecondGood) {
  // Listener 0 refuses connections, so the link has to move on to listener 1 by itself.
  auto sim = StartSim("[quote]\nlisteners = 2\nfault.0 = refuse\n");
  ASSERT_TRUE(sim);
  EventSink sink;
  CLinkNet net;
  ASSERT_TRUE(OpenLink(net, sink, E_LinkId_Quote, *sim, Role::Quote));
  auto events = sink.Events();
  ASSERT_GE(events.size(), 2u);
  // A failed connect attempt is reported as EClose too, which is why a close comes here before any
  // connect.
  EXPECT_EQ(events[0].kind, EClose);
  EXPECT_EQ(events[1].kind, EConnect);
  for (const auto& e : events) EXPECT_TRUE(e.data.empty());
  // The client is connected once the kernel completes the handshake; the
  // simulator records the connection when its accept thread takes it.
  EXPECT_TRUE(sim->WaitUntil([&] { return sim->AcceptedOn(Role::Quote, 1) == 1; }, kWait));
  EXPECT_EQ(net.IsOnLine(E_LinkId_Quote), 1);
  EXPECT_EQ(net.UnLinkAll(), 1);
}

TEST(LinkNetPlain, QuoteLoginIsAnsweredAndPacketsArriveWhole) {
  auto sim = StartSim("[quote]\nserver_time = 1700000000\n");
  ASSERT_TRUE(sim);
  EventSink sink;
  CLinkNet net;
  ASSERT_TRUE(OpenLink(net, sink, E_LinkId_Quote, *sim, Role::Quote, 1));  // asks for TLS: the quote link has none
  const std::string login = MakeQuoteLogin('7', "alice", "123456");
  // The 0 only says that the packet was queued. Its arrival is checked further down, in the
  // simulator's recorded frames.
  ASSERT_EQ(net.SendData(E_LinkId_Quote, login.data(), login.size()), 0);
  ASSERT_TRUE(sink.WaitFor(E_LinkId_Quote, EReadMessage, 1));
  auto reads = sink.Events(E_LinkId_Quote, EReadMessage);
  EXPECT_EQ(reads[0].data, MakePacket('8', LoginTime(1700000000)));
  // 13 bytes are the 5-byte head and the 8-byte time: the sink gets the packet with its head still
  // on.
  EXPECT_EQ(reads[0].data.size(), 13u);
  ASSERT_TRUE(sim->WaitForFrames(Role::Quote, '7', 1, kWait));
  EXPECT_EQ(sim->Frames(Role::Quote)[0].bytes, login);

  // A heartbeat answer raises nothing: the next event is the packet after it.
  const std::string quotes = MakePacket('2', std::string(22 * 3, 'q'));
  // Both packets leave in one push: 5 bytes of heartbeat answer, then 5 + 66 = 71 bytes of quotes.
  // The link has to cut them apart by the length in each head.
  ASSERT_EQ(sim->Push(Role::Quote, MakePacket('1', {}) + quotes), 1);
  ASSERT_TRUE(sink.WaitFor(E_LinkId_Quote, EReadMessage, 2));
  auto events = sink.Events();
  EXPECT_EQ(events.back().data, quotes);
  // The three events are the connect, the login answer and the quotes. A heartbeat answer passed
  // up would make a fourth.
  EXPECT_EQ(events.size(), 3u);
  EXPECT_EQ(net.UnLinkAll(), 1);
}

TEST(LinkNetPlain, ManagementLinkGetsTheServerList) {
  // Two trade listeners make the expected list show several rows of one kind, trade rows (0)
  // before the quote row (1).
  auto sim = StartSim("[trade]\nlisteners = 2\n");
  ASSERT_TRUE(sim);
  EventSink sink;
  CLinkNet net;
  ASSERT_TRUE(OpenLink(net, sink, E_LinkId_Manage, *sim, Role::Manage));
  const std::string request = MakeServerListRequest();
  ASSERT_EQ(net.SendData(E_LinkId_Manage, request.data(), request.size()), 0);
  ASSERT_TRUE(sink.WaitFor(E_LinkId_Manage, EReadMessage, 1));
  EXPECT_EQ(sink.Events(E_LinkId_Manage, EReadMessage)[0].data,
            MakeServerList({{0, "127.0.0.1", sim->Port(Role::Trade, 0)},
                            {0, "127.0.0.1", sim->Port(Role::Trade, 1)},
                            {1, "127.0.0.1", sim->Port(Role::Quote, 0)}}));
}

TEST(LinkNetPlain, IdleLineSendsHeartbeatsAndTheirAnswersRaiseNothing) {
  auto sim = StartSim("");
  ASSERT_TRUE(sim);
  EventSink sink;
  CLinkNet net;
  ASSERT_EQ(net.InitNet(E_LinkId_Quote, 0, &sink), 1);
  ASSERT_TRUE(AddPorts(net, E_LinkId_Quote, sim->Ports(Role::Quote)));
  // The idle time is set between InitNet, which creates the link, and LinkNet, which starts it.
  // OpenLink does both in one go, so this test spells the steps out.
  LinkOf(net, E_LinkId_Quote)->HeartbeatIdleS.Set(1);
  ASSERT_EQ(net.LinkNet(E_LinkId_Quote), 1);
  ASSERT_TRUE(sink.WaitFor(E_LinkId_Quote, EConnect, 1));
  // Waiting for a second frame shows that the heartbeat repeats on a line that stays idle, not
  // just once after the connect.
  ASSERT_TRUE(sim->WaitForFrames(Role::Quote, '1', 2, std::chrono::seconds(30)));
  EXPECT_EQ(sim->Frames(Role::Quote)[0].bytes, MakePacket('1', {}));
  // The single event is the EConnect.
  EXPECT_EQ(sink.Events().size(), 1u);
}

TEST(LinkNetPlain, MuteServerIsLeftForTheNextAddress) {
  auto sim = StartSim("[quote]\nlisteners = 2\nfault.0 = mute\n");
  ASSERT_TRUE(sim);
  EventSink sink;
  // Shortened client times keep the wait for the missing answer within the limits given to WaitFor
  // below.
  CLinkNet net(FastClientTimes());
  // A mute listener still accepts, so the link comes up normally. Only a request that gets no
  // answer reveals the fault.
  ASSERT_TRUE(OpenLink(net, sink, E_LinkId_Quote, *sim, Role::Quote));
  EXPECT_TRUE(sim->WaitUntil([&] { return sim->AcceptedOn(Role::Quote, 0) == 1; }, kWait));
  const std::string login = MakeQuoteLogin('6', "alice", "123456");
  ASSERT_EQ(net.SendData(E_LinkId_Quote, login.data(), login.size()), 0);
  ASSERT_TRUE(sink.WaitFor(E_LinkId_Quote, EClose, 1, std::chrono::seconds(40)));
  // Counts are cumulative: the first EConnect came from the mute listener, the second can only
  // come after the link has moved on.
  ASSERT_TRUE(sink.WaitFor(E_LinkId_Quote, EConnect, 2, std::chrono::seconds(40)));
  EXPECT_TRUE(sim->WaitUntil([&] { return sim->AcceptedOn(Role::Quote, 1) == 1; }, kWait));
  auto events = sink.Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].kind, EClose);
}

TEST(LinkNetPlain, AnsweredRequestsLeaveNoWaitingStamp) {
  // The simulator is told to answer each 'b' request with a 'b' packet, so request i is matched by
  // read event i.
  auto sim = StartSim("[quote]\nanswer.b = b 00\n");
  ASSERT_TRUE(sim);
  EventSink sink;
  CLinkNet net;
  ASSERT_TRUE(OpenLink(net, sink, E_LinkId_Quote, *sim, Role::Quote));
  const std::string request = MakePacket('b', std::string(2, '\0'));
  // An answer may be handled before SendData returns; the stamp must still
  // end cleared, or the link would be dropped 8 s later as unanswered.
  for (size_t i = 1; i <= 100; ++i) {
    ASSERT_EQ(net.SendData(E_LinkId_Quote, request.data(), request.size()), 0);
    ASSERT_TRUE(sink.WaitFor(E_LinkId_Quote, EReadMessage, i));
    // LastSendTime is 0 while no request waits for an answer. A hundred rounds give the answer
    // many chances to overtake the end of SendData.
    ASSERT_EQ(LinkOf(net, E_LinkId_Quote)->LastSendTime(), 0) << i;
  }
}

TEST(LinkNetPlain, SendDataReportsWhetherItQueued) {
  auto sim = StartSim("");
  ASSERT_TRUE(sim);
  EventSink sink;
  CLinkNet net;
  ASSERT_EQ(net.InitNet(E_LinkId_Quote, 0, &sink), 1);
  ASSERT_TRUE(AddPorts(net, E_LinkId_Quote, sim->Ports(Role::Quote)));
  EXPECT_EQ(net.SendData(E_LinkId_Quote, "x", 1), -1);  // not started
  ASSERT_EQ(net.LinkNet(E_LinkId_Quote), 1);
  ASSERT_TRUE(sink.WaitFor(E_LinkId_Quote, EConnect, 1));
  const std::string p = MakePacket('z', "abc");
  EXPECT_EQ(net.SendData(E_LinkId_Quote, p.data(), p.size()), 0);
  EXPECT_EQ(net.SendData(E_LinkId_Quote, nullptr, 0), -1);  // an empty packet is not queued
  // The trade slot was never filled by InitNet, so there is no link to queue on.
  EXPECT_EQ(net.SendData(E_LinkId_Trade, p.data(), p.size()), -1);
  ASSERT_TRUE(sim->WaitForFrames(Role::Quote, 'z', 1, kWait));
}

TEST(LinkNetPlain, NewInitNetStopsTheRunningLinkFirst) {
  auto sim = StartSim("");
  ASSERT_TRUE(sim);
  EventSink sink;
  CLinkNet net;
  ASSERT_TRUE(OpenLink(net, sink, E_LinkId_Quote, *sim, Role::Quote));
  // The slot is occupied by a live link here. InitNet has to stop that one completely before it
  // returns.
  ASSERT_EQ(net.InitNet(E_LinkId_Quote, 0, &sink), 1);
  // The count is taken right after InitNet and compared once the simulator has seen the old
  // connection go, so a late event from the old link would show up as a difference.
  const size_t after = sink.Events().size();
  EXPECT_TRUE(sim->WaitUntil([&] { return sim->OpenConnections(Role::Quote) == 0; }, kWait));
  EXPECT_EQ(sink.Events().size(), after);  // the old link raised nothing more
  // The new link has been created but not started, so the slot is filled and yet offline.
  EXPECT_EQ(net.IsOnLine(E_LinkId_Quote), 0);
}

TEST(LinkNetPlain, UnLinkAllOfThreeLiveLinksReturnsWithinThreeSeconds) {
  const SimPki* pki = SharedPki();
  ASSERT_TRUE(pki);
  // The trade link needs its certificate files when InitNet runs, so the home is set up before the
  // links are created.
  TlsHome home(*pki, pki->clientPem, pki->caCert);
  auto sim = StartSim("");
  ASSERT_TRUE(sim);
  EventSink sink;
  CLinkNet net;
  const std::pair<unsigned, Role> links[] = {
      {E_LinkId_Manage, Role::Manage}, {E_LinkId_Trade, Role::Trade}, {E_LinkId_Quote, Role::Quote}};
  for (auto [id, role] : links) {
    ASSERT_EQ(net.InitNet(id, 1, &sink), 1);
    ASSERT_TRUE(AddPorts(net, id, sim->Ports(role)));
    ASSERT_EQ(net.LinkNet(id), 1);
  }
  // All three links must be up before the clock starts; otherwise the time measured would not be
  // that of stopping live connections.
  for (auto [id, role] : links) ASSERT_TRUE(sink.WaitFor(id, EConnect, 1));
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(net.UnLinkAll(), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  for (auto [id, role] : links) EXPECT_EQ(net.IsValideNet(net.GetNet(id)), 0);
}

TEST(LinkNetPlain, UnLinkFromSeveralThreadsWhileSending) {
  auto sim = StartSim("");
  ASSERT_TRUE(sim);
  EventSink sink;
  CLinkNet net;
  // The casts give both list elements one type, which the braced list needs for its element type
  // to be deduced.
  for (unsigned id : {unsigned(E_LinkId_Manage), unsigned(E_LinkId_Quote)}) {
    ASSERT_EQ(net.InitNet(id, 0, &sink), 1);
    ASSERT_TRUE(AddPorts(net, id, sim->Ports(id == E_LinkId_Manage ? Role::Manage : Role::Quote)));
    ASSERT_EQ(net.LinkNet(id), 1);
    ASSERT_TRUE(sink.WaitFor(id, EConnect, 1));
  }
  std::atomic<bool> stop{false};
  const std::string p = MakePacket('z', "abc");
  std::vector<std::thread> senders;
  for (int i = 0; i < 3; ++i)
    senders.emplace_back([&] {
      while (!stop.load()) {
        // Results are ignored on purpose: a call may land before, during or after the unlinking,
        // so both queued and refused are right answers.
        net.SendData(E_LinkId_Quote, p.data(), p.size());
        net.SendData(E_LinkId_Manage, p.data(), p.size());
        net.IsOnLine(E_LinkId_Quote);
      }
    });
  // UnLinkAll competes with an UnLink for each of the two slots. Which thread empties a slot is
  // open, so only the final state is checked, not the return values.
  std::thread a([&] { net.UnLinkAll(); });
  std::thread b([&] { net.UnLink(E_LinkId_Quote); });
  std::thread c([&] { net.UnLink(E_LinkId_Manage); });
  a.join();
  b.join();
  c.join();
  // The senders are stopped only after the three unlinking threads have ended, so sending goes on
  // throughout the removal and beyond it.
  stop.store(true);
  for (auto& t : senders) t.join();
  EXPECT_EQ(net.IsValideNet(net.GetNet(E_LinkId_Quote)), 0);
  EXPECT_EQ(net.IsValideNet(net.GetNet(E_LinkId_Manage)), 0);
}
