// The plain links of the simulator against a bare socket client.
#include <gtest/gtest.h>

#include "RawClient.h"
#include "SimFixture.h"

using namespace exsim;

// Ports are known only once the simulator runs, so the expected list is built from Port(). Entries
// marked 0 are the trade listeners and those marked 1 the quote listeners, in listener order with
// trade first.
TEST(SimServe, ManagementAnswerPointsAtItsOwnTradeAndQuotePorts) {
  auto sim = StartSim("[trade]\nlisteners = 2\n[quote]\nlisteners = 1\n");
  ASSERT_TRUE(sim);
  RawClient c;
  ASSERT_TRUE(c.Connect(sim->Port(Role::Manage)));
  ASSERT_TRUE(c.Send(MakeServerListRequest()));
  auto answer = c.ReadPacket();
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, MakeServerList({{0, "127.0.0.1", sim->Port(Role::Trade, 0)},
                                     {0, "127.0.0.1", sim->Port(Role::Trade, 1)},
                                     {1, "127.0.0.1", sim->Port(Role::Quote, 0)}}));
  // The recorded frame holds the request byte for byte, head included.
  auto frames = sim->Frames(Role::Manage);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].bytes, MakeServerListRequest());
}

TEST(SimServe, HeartbeatIsAnsweredUnlessTheScenarioSaysNo) {
  auto sim = StartSim("[manage]\nheartbeat = 0\n");
  ASSERT_TRUE(sim);
  RawClient quote, manage;
  ASSERT_TRUE(quote.Connect(sim->Port(Role::Quote)));
  ASSERT_TRUE(manage.Connect(sim->Port(Role::Manage)));
  ASSERT_TRUE(quote.Send(MakePacket('1', {})));
  ASSERT_TRUE(manage.Send(MakePacket('1', {})));
  EXPECT_EQ(quote.ReadPacket(), MakePacket('1', {}));
  // Waiting until the request is recorded shows that it arrived. The 300 ms of silence that follow
  // then mean a withheld answer, not a heartbeat still on its way.
  ASSERT_TRUE(sim->WaitForFrames(Role::Manage, '1', 1, kWait));
  EXPECT_FALSE(manage.ReadPacket(300));
}

// The login type picks the reply: '6' gets an empty '7', while '7' gets an '8' carrying the server
// time as eight little-endian bytes. Both logins run on one connection and both are counted as
// accepted.
TEST(SimServe, QuoteLoginIsAnsweredByItsKind) {
  auto sim = StartSim("[quote]\nuser.alice = 123456\nserver_time = 1700000000\n");
  ASSERT_TRUE(sim);
  RawClient c;
  ASSERT_TRUE(c.Connect(sim->Port(Role::Quote)));
  ASSERT_TRUE(c.Send(MakeQuoteLogin('6', "alice", "123456")));
  EXPECT_EQ(c.ReadPacket(), MakePacket('7', {}));
  ASSERT_TRUE(c.Send(MakeQuoteLogin('7', "alice", "123456")));
  std::string time;
  PutLe64(time, 1700000000);
  EXPECT_EQ(c.ReadPacket(), MakePacket('8', time));
  EXPECT_EQ(sim->Counters(Role::Quote).loginsAccepted, 2);

  RawClient intruder;
  ASSERT_TRUE(intruder.Connect(sim->Port(Role::Quote)));
  ASSERT_TRUE(intruder.Send(MakeQuoteLogin('6', "alice", "wrong")));
  bool closed = false;
  // A refused login gets no reply bytes; the closed connection is the only sign the client sees.
  EXPECT_EQ(intruder.ReadUntilClosed(5000, &closed), "");
  EXPECT_TRUE(closed);
  EXPECT_EQ(sim->Counters(Role::Quote).loginsRefused, 1);
}

TEST(SimServe, CannedQuoteAnswerCanBeCompressed) {
  auto sim = StartSim("[quote]\nanswer.I = I 000102030405060708090a0b0c0d0e0f z\nanswer.b = b 0102\n");
  ASSERT_TRUE(sim);
  RawClient c;
  ASSERT_TRUE(c.Connect(sim->Port(Role::Quote)));
  // The answer is chosen by packet type alone, so the request bodies here are just zero filler.
  ASSERT_TRUE(c.Send(MakePacket('b', std::string(2, '\0'))));
  EXPECT_EQ(c.ReadPacket(), MakePacket('b', "\x01\x02"));
  ASSERT_TRUE(c.Send(MakePacket('I', std::string(8, '\0'))));
  auto p = c.ReadPacket();
  ASSERT_TRUE(p);
  EXPECT_EQ(HeadType(*p), 'I');
  // The head is a 4-byte length and a 1-byte type, so offset 5 is where the body begins. A
  // compressed body opens with its unpacked size, here the 16 bytes 00 to 0f from the scenario.
  EXPECT_EQ(GetLe32(p->data() + 5), 16u);
}

TEST(SimServe, RefusingListenerLeavesTheNextOneServing) {
  auto sim = StartSim("[quote]\nlisteners = 2\nfault.0 = refuse\n");
  ASSERT_TRUE(sim);
  RawClient c;
  // A refusing listener still has a port number to hand out, but connecting to it fails and its
  // accept count stays at zero.
  EXPECT_FALSE(c.Connect(sim->Port(Role::Quote, 0)));
  ASSERT_TRUE(c.Connect(sim->Port(Role::Quote, 1)));
  // The client's connect can return before the server has counted the connection, so the count is
  // polled.
  ASSERT_TRUE(sim->WaitUntil([&] { return sim->AcceptedOn(Role::Quote, 1) == 1; }, kWait));
  EXPECT_EQ(sim->AcceptedOn(Role::Quote, 0), 0);
}

TEST(SimServe, MuteListenerRecordsButNeverAnswers) {
  auto sim = StartSim("[quote]\nfault.0 = mute\n");
  ASSERT_TRUE(sim);
  RawClient c;
  ASSERT_TRUE(c.Connect(sim->Port(Role::Quote)));
  // Both packets go out in one send, so the server also has to split them. The heartbeat comes
  // last on the same connection: once it is recorded, the login before it must be recorded too.
  ASSERT_TRUE(c.Send(MakeQuoteLogin('6', "a", "b") + MakePacket('1', {})));
  ASSERT_TRUE(sim->WaitForFrames(Role::Quote, '1', 1, kWait));
  EXPECT_EQ(sim->Frames(Role::Quote).size(), 2u);
  EXPECT_FALSE(c.ReadPacket(300));
}

TEST(SimServe, BrokenAnswerFaults) {
  struct Case {
    const char* fault;
    std::string expected;
    bool closes;
  };
  std::string oversizeHead;
  // The head announces a packet of kTooBigPacket bytes in total, since the length field leaves out
  // the head itself. Only 64 body bytes follow before the connection closes.
  PutLe32(oversizeHead, static_cast<uint32_t>(kTooBigPacket - kHeadSize));
  oversizeHead += '2';
  // For close-mid, the whole packet would be 45 bytes, 5 of head and 40 of body, and the client
  // gets the first 22. The malformed packet has a true head but a body of three 0xff bytes, and
  // its connection stays open.
  const Case cases[] = {
      {"close-mid", MakePacket('2', std::string(40, 'x')).substr(0, 22), true},
      {"oversize", oversizeHead + std::string(64, 'x'), true},
      {"malformed", MakePacket('2', std::string(3, '\xff')), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    auto sim = StartSim(std::string("[manage]\nfault.0 = ") + c.fault + "\n");
    ASSERT_TRUE(sim);
    RawClient client;
    ASSERT_TRUE(client.Connect(sim->Port(Role::Manage)));
    ASSERT_TRUE(client.Send(MakeServerListRequest()));
    bool closed = false;
    // A closing fault gets a generous limit, because the read ends as soon as the peer closes. For
    // a connection that stays open the whole wait is spent, so that limit is short.
    EXPECT_EQ(client.ReadUntilClosed(c.closes ? 5000 : 500, &closed), c.expected);
    EXPECT_EQ(closed, c.closes);
  }
}

TEST(SimServe, PushReachesEveryOpenConnectionOfTheRole) {
  auto sim = StartSim("");
  ASSERT_TRUE(sim);
  RawClient a, b;
  ASSERT_TRUE(a.Connect(sim->Port(Role::Quote)));
  ASSERT_TRUE(b.Connect(sim->Port(Role::Quote)));
  ASSERT_TRUE(sim->WaitUntil([&] { return sim->OpenConnections(Role::Quote) == 2; }, kWait));
  // A connection is ready for pushes once its thread has started; wait for that.
  std::string packet = MakePacket('m', std::string(218, 'q'));
  // Push returns how many connections it reached, and each poll pushes again. A try that reached
  // just one client leaves that client an extra copy; this does no harm, since the copies are
  // identical and only the first packet is compared.
  ASSERT_TRUE(sim->WaitUntil([&] { return sim->Push(Role::Quote, packet) == 2; }, kWait));
  EXPECT_EQ(a.ReadPacket(), packet);
  EXPECT_EQ(b.ReadPacket(), packet);
}

TEST(SimServe, StopEndsOpenConnections) {
  auto sim = StartSim("");
  ASSERT_TRUE(sim);
  RawClient c;
  ASSERT_TRUE(c.Connect(sim->Port(Role::Quote)));
  ASSERT_TRUE(sim->WaitUntil([&] { return sim->OpenConnections(Role::Quote) == 1; }, kWait));
  sim->Stop();
  bool closed = false;
  c.ReadUntilClosed(5000, &closed);
  EXPECT_TRUE(closed);
  // Read without polling: Stop has to have ended its connections by the time it returns.
  EXPECT_EQ(sim->OpenConnections(Role::Quote), 0);
}

// The hostile faults start once the first request is answered: a flood keeps
// sending whole packets of the role's kind, and still answers requests in
// between; a garbage burst is a run of frames with true heads.
TEST(SimServe, FloodAndGarbageFollowTheFirstAnswer) {
  struct Case {
    const char* scenario;
    Role role;
    std::string request;
    // Empty means that the answer's content is not compared; the server list depends on ports
    // chosen at run time.
    std::string answer;
    char floodType;  // 0: garbage
  };
  const Case cases[] = {
      {"[quote]\nfault.0 = flood\n", Role::Quote, MakeQuoteLogin('6', "a", "b"), MakePacket('7', {}), '2'},
      {"[manage]\nfault.0 = flood\n", Role::Manage, MakeServerListRequest(), "", '9'},
      {"[quote]\nfault.0 = garbage\n", Role::Quote, MakeQuoteLogin('6', "a", "b"), MakePacket('7', {}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    auto sim = StartSim(c.scenario);
    ASSERT_TRUE(sim);
    RawClient client;
    ASSERT_TRUE(client.Connect(sim->Port(c.role)));
    ASSERT_TRUE(client.Send(c.request));
    auto first = client.ReadPacket();
    ASSERT_TRUE(first);
    if (!c.answer.empty()) {
      EXPECT_EQ(*first, c.answer);
    }
    size_t packets = 0;
    bool sameType = true;
    // Reading 2000 whole packets shows that the stream keeps going and that each head gives the
    // right length, since one wrong length would throw off the packets after it.
    while (packets < 2000) {
      auto p = client.ReadPacket();
      ASSERT_TRUE(p) << packets;
      ++packets;
      sameType = sameType && HeadType(*p) == c.floodType;
    }
    // A flood must keep to its one type. For garbage, floodType is 0, so this asks for at least
    // one frame whose type is not zero.
    EXPECT_EQ(sameType, c.floodType != 0);
    if (c.floodType == '2') {
      // A heartbeat is still answered in the middle of the flood.
      ASSERT_TRUE(client.Send(MakePacket('1', {})));
      bool answered = false;
      // Flood packets already queued come ahead of the heartbeat's reply, so many may have to be
      // read first. The bound ends the test if the reply does not come.
      for (int i = 0; i < 100000 && !answered; ++i) {
        auto p = client.ReadPacket();
        ASSERT_TRUE(p);
        answered = *p == MakePacket('1', {});
      }
      EXPECT_TRUE(answered);
    }
  }
}
