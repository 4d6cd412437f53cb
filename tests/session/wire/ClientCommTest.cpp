// The hub over a fake link facade: which addresses each road opens, the
// hand-off of events to the threads of their links, and the management link's
// server lists deciding the next link.
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "DispatcherFixture.h"
#include "PollUntil.h"
#include "../QuoteFixtures.h"
#include "base/Trace.h"
#include "session/QuoteEvent.h"
#include "session/ServerList.h"

namespace {
// Builds a list packet: a four-byte length, the type '2', then 21 bytes for each server.
// ListAnswer(2, 1) has 3 * 21 = 63 body bytes and 68 in all.
std::vector<uint8_t> ListAnswer(int trade, int quote) {
  std::vector<uint8_t> packet = {0, 0, 0, 0, '2'};
  auto add = [&](uint8_t kind, int port) {
    // Zeroed first, so the nine address characters are followed by zeros up to the port at byte
    // 17.
    uint8_t entry[21] = {};
    entry[0] = kind;
    std::memcpy(entry + 1, "127.0.0.1", 9);
    std::memcpy(entry + 17, &port, 4);
    packet.insert(packet.end(), entry, entry + 21);
  };
  for (int i = 0; i < trade; ++i) add(0, 7000 + i);
  for (int i = 0; i < quote; ++i) add(1, 8000 + i);
  // The length leaves out the five head bytes. Just its lowest byte is written, so the helper
  // holds for at most 12 entries (252 bytes).
  packet[0] = static_cast<uint8_t>(packet.size() - 5);
  return packet;
}
}  // namespace

class ClientCommTest : public DispatcherTest {
 protected:
  ClientCommTest() {
    // B alone has ones in its last two fields; the tests of the two roads rely on that difference
    // from A and C.
    comm.m_vecServers = {{"A", "10.0.0.1", 1, 0, 0}, {"B", "10.0.0.2", 2, 1, 1}, {"C", "10.0.0.3", 3, 0, 0}};
    shell.strings["1002"] = "没有获取到服务器列表";
  }
  // Hands an event to the hub the way a link would. Once the hub's threads run, the handling
  // happens on one of them, so tests poll for the effect instead of checking right after the call.
  void Post(uint32_t link, int kind, const std::vector<uint8_t>& packet = {}) {
    comm.OnNetEvent(MakeLinkEvent(kind, packet.data(), packet.size()), link);
  }
  bool HasCall(const std::string& call) {
    // Copied once, so that begin and end belong to the same list even while a link thread adds
    // calls.
    const auto calls = port->Calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  // The link threads write these session fields, so the value is read under the data lock and
  // returned as a copy.
  int Locked(int& field) {
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    return field;
  }
};

TEST_F(ClientCommTest, ConnectServerOpensTheChosenServerFirstThenGroupZero) {
  comm.ConnectServer("B");
  // The whole list can be compared without waiting, because no event has been posted yet. B comes
  // first and is not repeated among the others.
  EXPECT_EQ(port->Calls(), (std::vector<std::string>{"InitNet 1579 0", "AddNetAddr 1579 10.0.0.2:2",
                                                     "AddNetAddr 1579 10.0.0.1:1", "AddNetAddr 1579 10.0.0.3:3",
                                                     "LinkNet 1579"}));
  EXPECT_EQ(session.m_iManagePhase, 1);
  EXPECT_EQ(comm.m_bAutoLogin, 1);
}

TEST_F(ClientCommTest, TheListsOpenTheTradeLinkAndItsConnectLogsIn) {
  comm.ConnectServer("A");
  Post(E_LinkId_Manage, EConnect);
  // An ASSERT, since the next line takes element 0 and would read past an empty list.
  ASSERT_TRUE(PollUntil([&] { return !port->Sent(E_LinkId_Manage).empty(); }));
  EXPECT_EQ(port->Sent(E_LinkId_Manage)[0], BuildServerListRequest());

  Post(E_LinkId_Manage, EReadMessage, ListAnswer(2, 1));
  // LinkNet is the one call waited for. The checks after it do not wait, so they hold only if the
  // hub has already dropped link 1579, added both trade addresses and set the login stage by then.
  ASSERT_TRUE(PollUntil([&] { return HasCall("LinkNet 1580"); }));
  EXPECT_TRUE(HasCall("UnLink 1579"));
  EXPECT_TRUE(HasCall("InitNet 1580 1"));
  EXPECT_TRUE(HasCall("AddNetAddr 1580 127.0.0.1:7000"));
  EXPECT_TRUE(HasCall("AddNetAddr 1580 127.0.0.1:7001"));
  EXPECT_EQ(Locked(session.m_iLoginStage), LOGIN_STAGE_LISTS);
  // The quote server is kept for later; the calls checked here open the trade link alone.
  EXPECT_EQ(comm.ReceivedServers().vecQuote.size(), 1u);

  // ConnectServer switched automatic login on, so the connect by itself sends request 60001.
  Post(E_LinkId_Trade, EConnect);
  ASSERT_TRUE(PollUntil([&] { return !port->TradeIds().empty(); }));
  EXPECT_EQ(port->TradeIds(), (std::vector<int32_t>{60001}));
}

TEST_F(ClientCommTest, AnEmptyListShowsTheBoxAndEndsTheListPhase) {
  comm.ConnectServer("A");
  Post(E_LinkId_Manage, EReadMessage, ListAnswer(0, 0));  // no body: ignored
  // The head states three body bytes while an entry needs 21, so no server can be read. This
  // packet, not the one before it, ends the phase.
  std::vector<uint8_t> partial = {3, 0, 0, 0, '2', 0, 0, 0};  // less than one entry
  Post(E_LinkId_Manage, EReadMessage, partial);
  ASSERT_TRUE(PollUntil([&] { return Locked(session.m_iManagePhase) == 0; }));
  // The box gets a wait of its own because it may appear after the phase has changed, and its list
  // is read under the shell's mutex.
  ASSERT_TRUE(PollUntil([&] {
    std::lock_guard<std::mutex> lock(shell.mutex);
    return !shell.boxes.empty();
  }));
  EXPECT_EQ(shell.boxes[0], "没有获取到服务器列表");
  EXPECT_FALSE(HasCall("InitNet 1580 1"));
}

TEST_F(ClientCommTest, OnlyTradeServersIsNotEnough) {
  comm.ConnectServer("A");
  // One trade server without a quote server ends the list phase just as an empty list does, and
  // link 1580 is not set up.
  Post(E_LinkId_Manage, EReadMessage, ListAnswer(1, 0));
  ASSERT_TRUE(PollUntil([&] { return Locked(session.m_iManagePhase) == 0; }));
  EXPECT_FALSE(HasCall("InitNet 1580 1"));
}

TEST_F(ClientCommTest, AFailedTlsSetUpIsReported) {
  port->initResult = 0;
  // Data and size come from two separate but equal packets; both temporaries live until the end of
  // the statement, so the pointer stays valid while it is parsed.
  comm.SetReceivedServers(ParseServerList(ListAnswer(1, 1).data(), ListAnswer(1, 1).size()));
  // Called on the test's own thread, so the result and the box can be checked at once.
  EXPECT_EQ(comm.ConnectDataLinks(), 0);
  EXPECT_EQ(shell.boxes, (std::vector<std::string>{"交易链接失败."}));
  EXPECT_FALSE(HasCall("LinkNet 1580"));
}

TEST_F(ClientCommTest, OnTheRegistrationRoadTheManagementThreadRunsTradeEventsWithoutLogin) {
  comm.ConnectForRegistration("", 0);
  EXPECT_EQ(port->Calls(),
            (std::vector<std::string>{"InitNet 1579 0", "AddNetAddr 1579 10.0.0.2:2", "LinkNet 1579"}));
  {
    // Cleared first, so that the 1 awaited below can come only from the close event. The lock is
    // needed because the hub may already have a thread running.
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    session.m_iTradeLinkDown = 0;
  }
  Post(E_LinkId_Trade, EConnect);
  Post(E_LinkId_Trade, EClose);
  ASSERT_TRUE(PollUntil([&] { return Locked(session.m_iTradeLinkDown) == 1; }));
  // The connect was posted before the close, so once the close has shown its effect the connect
  // has been handled too, and the empty list means that it sent no login.
  EXPECT_TRUE(port->TradeIds().empty());
}

TEST_F(ClientCommTest, EventsOfOneLinkAreHandledInOrder) {
  comm.ConnectServer("A");
  // The ids run from 70000 to 70199, so a swapped, lost or doubled reply breaks the count or the
  // sequence checked below.
  for (int i = 0; i < 200; ++i) Post(E_LinkId_Trade, EReadMessage, Frame(70000 + i));
  ASSERT_TRUE(PollUntil([&] {
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    return session.m_lstReply.size() == 200;
  }));
  int expected = 70000;
  for (const auto& reply : session.m_lstReply) EXPECT_EQ(reply.iMsgId, expected++);
}

TEST_F(ClientCommTest, EventsWithoutThreadsAreReleased) {
  // No connect call came first, so no link thread exists to take these events. They have to be
  // dropped inside Post, which is why nothing is polled here.
  Post(E_LinkId_Trade, EReadMessage, Frame(80014));
  Post(E_LinkId_Quote, EConnect);
  EXPECT_TRUE(session.m_lstReply.empty());
}

TEST_F(ClientCommTest, HeartbeatsAndRealTimeQuotesAreNotTraced) {
  std::mutex traceMutex;
  std::vector<std::string> lines;
  // The sink runs on the hub's threads, hence the mutex. It keeps only lines with the quote
  // message text, so other traces do not disturb the count.
  base::SetTraceSink([&](std::string_view text) {
    std::lock_guard<std::mutex> lock(traceMutex);
    if (text.find("行情消息") != std::string_view::npos) lines.emplace_back(text);
  });
  comm.ConnectServer("A");
  Post(E_LinkId_Quote, EReadMessage, {0, 0, 0, 0, '1'});
  Post(E_LinkId_Quote, EReadMessage, {0, 0, 0, 0, '2'});
  // Sent last on purpose: events of a link are handled in order, so once its line is there the two
  // packets before it have passed without one.
  Post(E_LinkId_Quote, EReadMessage, {0, 0, 0, 0, 'a'});
  ASSERT_TRUE(PollUntil([&] {
    std::lock_guard<std::mutex> lock(traceMutex);
    return !lines.empty();
  }));
  // Taken out before the lines are read without the lock, and before the locals it refers to go
  // away.
  base::SetTraceSink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("STKDATA"), std::string::npos);
}

TEST_F(ClientCommTest, TheBoardAnswerIsKeptAndMarked) {
  comm.ConnectServer("A");
  // 30 body bytes behind the five of the head make 35 in all; the goods code starts at byte 5.
  std::vector<uint8_t> board = {30, 0, 0, 0, 'b'};
  board.resize(35, 0);
  std::memcpy(&board[5], "AG", 2);
  Post(E_LinkId_Quote, EReadMessage, board);
  ASSERT_TRUE(PollUntil([&] { return Locked(session.m_iBoardRecv) == 1; }));
}

namespace {
// Counts the quote events it is shown and lets them through.
class CountingSink : public CPassingEventHandler {
 public:
  std::atomic<int> seen{0};
  // The comma counts first and then returns 0, which lets the event go on.
  int PreQuoteEvent(const stuLinkEvent&) override { return ++seen, 0; }
};
}  // namespace

namespace {
// Keeps what the hub hands over of real-time quotes, and counts the other quote calls.
class QuoteEventSink : public CPassingEventHandler {
 public:
  // Both link calls add to this one counter, so an event that is let through would count twice and
  // a real-time packet must leave it at 0.
  int linkCalls = 0;
  std::vector<stuQuoteEvent> events;
  int PreQuoteEvent(const stuLinkEvent&) override { return ++linkCalls, 0; }
  int OnQuoteEvent(const stuLinkEvent&) override { return ++linkCalls, 0; }
  // Stores a copy, so the ticks and rows can be checked after the hub's call has returned.
  void OnRealQuotes(const stuQuoteEvent& quotes) override { events.push_back(quotes); }
};

stuLinkEvent QuoteLinkEvent(std::vector<uint8_t> packet) {
  stuLinkEvent ev;
  ev.kind = EReadMessage;
  ev.packet = std::move(packet);
  return ev;
}
}  // namespace

// The hub reads a real-time packet once, applies it, and the window gets one
// event: every entry as sent, and a copy of each changed goods row as the
// whole packet left it; the link calls never see the packet.
TEST_F(DispatcherTest, ARealTimeQuoteReachesTheWindowAsOneEventOfCopiedRows) {
  for (const char* code : {"AG", "CU"}) {
    auto goods = std::make_unique<stuCodeInfo>();
    goods->strCode = code;
    goods->iMinDecimal = 2;
    session.AddCodeInfo(std::move(goods));
  }
  QuoteEventSink sink;
  session.m_eventHandler.Set(&sink);
  // Four entries give four ticks but one row. AG goes from 100 to 120 and is copied once, at 120,
  // or "1.20" with two decimals. XX is not a known goods, and the zero price leaves CU unchanged.
  comm.OnQuoteEvent(QuoteLinkEvent(RealPacket({{"AG", 2, 100, 1700000000}, {"XX", 2, 5, 1700000000},
                                               {"CU", 2, 0, 1700000000}, {"AG", 2, 120, 1700000001}})));
  EXPECT_EQ(sink.linkCalls, 0);
  ASSERT_EQ(sink.events.size(), 1u);
  const stuQuoteEvent& event = sink.events[0];
  ASSERT_EQ(event.vecTicks.size(), 4u);
  EXPECT_EQ(event.vecTicks[1].strCode, "XX");
  EXPECT_EQ(event.vecTicks[2].uPrice, 0u);
  EXPECT_EQ(event.vecTicks[3].iTime, 1700000001);
  ASSERT_EQ(event.vecRows.size(), 1u);
  EXPECT_EQ(event.vecRows[0].strCode, "AG");
  EXPECT_EQ(event.vecRows[0].uLastRaw, 120u);
  EXPECT_EQ(event.vecRows[0].strSell, "1.20");
  EXPECT_EQ(session.GoodsCopy("AG")->uLastRaw, 120u);

  // A packet whose head states a negative length is no packet.
  auto broken = RealPacket({{"CU", 2, 300, 1700000000}});
  // Byte 3 is the highest of the little-endian length, so 0x80 sets its sign bit.
  broken[3] = 0x80;
  comm.OnQuoteEvent(QuoteLinkEvent(broken));
  EXPECT_EQ(sink.events.size(), 1u);
  EXPECT_EQ(session.GoodsCopy("CU")->uLastRaw, 0u);
  // The sink is a local of this test while the session belongs to the fixture, so it is taken out
  // before it is destroyed.
  session.m_eventHandler.Set(nullptr);
}

// The main window installs and removes its sink while the quote link's thread
// delivers events (TSan shows an unlocked read of the sink pointer).
TEST_F(DispatcherTest, TheEventSinkMayChangeWhileEventsArrive) {
  CountingSink a, b;
  std::thread window([&] {
    // Goes round no sink, a and b, so that the delivering thread meets both a change of sink and
    // its absence.
    for (int i = 0; i < 500; ++i) session.m_eventHandler.Set(i % 3 == 0 ? nullptr : (i % 3 == 1 ? &a : &b));
  });
  stuLinkEvent ev;
  ev.kind = EClose;
  for (int i = 0; i < 500; ++i) comm.OnQuoteEvent(ev);
  // Joined before a is installed, so no later Set can replace it and the last event must raise its
  // count by exactly one.
  window.join();
  session.m_eventHandler.Set(&a);
  const int before = a.seen;
  comm.OnQuoteEvent(ev);
  EXPECT_EQ(a.seen, before + 1);
}
