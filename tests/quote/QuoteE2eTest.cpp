// The quote-only log-in in compressed mode against the simulated exchange
// over the real link: the list page, the subscription, every push and every
// fault form, read by the codec as the main window's quote reader reads them.
#include <mutex>
#include <string>
#include <vector>

#include "SessionE2e.h"
#include "exchange_sim/SlQuoteEngine.h"
#include "session/SlDataStore.h"
#include "session/quote/QuoteReaders.h"
#include "session/quote/QuoteRequests.h"

namespace {

// The issue-market side of the stores: the board request asks for the first
// 400 rows of the list.
class ListStores : public E2eStores {
 public:
  explicit ListStores(CSlDataStore& store) : m_store(store) {}
  void RequestBoard() override {
    ++boardRequests;
    // Asks for 400 rows from row 1 on, though the market holds 420, so the answer is a true page
    // and not the whole list.
    const auto body = QuoteListRequestBody(1, 400);
    m_store.SendQuoteRequest(static_cast<int>(body.size()), 'i', body.data());
  }

 private:
  CSlDataStore& m_store;
};

// What the quote reader made of each packet after the log-in answer.
struct Seen {
  char type = 0;
  EQuoteError error = EQuoteError::None;
  size_t records = 0;      // rows, ticks, bars, points or depth records
  size_t unzipped = 0;     // the decompressed body length of a compressed list page
};

// Sits in the session's event path and notes down what the codec makes of each packet. The tests
// never see the packets themselves; they wait until enough notes are there and compare them in the
// order of arrival.
class ReadingSink : public E2eSink {
 public:
  ReadingSink(CDataProcess& session, CSlDataStore& store) : E2eSink(session), m_store(store) {}
  int PreQuoteEvent(const stuLinkEvent& ev) override {
    if (ev.kind != EReadMessage || ev.packet.empty()) return 0;
    const QuoteBytes packet(ev.packet.data(), ev.packet.size());
    // The type is the fifth byte, so a shorter packet has none. Types '1', '7' and '8' are left
    // out, which makes the first list page entry 0 of the notes.
    if (packet.size() < 5 || packet[4] == '1' || packet[4] == '7' || packet[4] == '8') return 0;
    // The store hears of the answer before it is read, hence also of one that turns out to be
    // faulty.
    m_store.NoteQuoteAnswer(static_cast<char>(packet[4]));
    Seen seen{static_cast<char>(packet[4])};
    auto read = ReadQuotePacket(packet);
    seen.error = read.error;
    // The visit picks the Records overload for the content at hand. A packet that failed to read
    // has no content and keeps the count of 0.
    if (read) seen.records = std::visit([](const auto& c) { return Records(c); }, read.value.content);
    // The reader hands over rows, not the body, so the body is split off and unzipped once more
    // just to learn its length.
    if (read && seen.type == 'I') seen.unzipped = UnzipQuoteBody(SplitQuotePacket(packet).value.body).value.size();
    // The lock covers only the append; the reading above works on local data.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_seen.push_back(seen);
    return 0;
  }
  // Returns a copy, so a test can look through the notes while more packets come in.
  std::vector<Seen> SeenSoFar() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_seen;
  }

 private:
  static size_t Records(const SQuoteListPage& p) { return p.rows.size(); }
  // Serves each content that is a plain vector; the structs need overloads of their own, as
  // std::visit must be able to handle every alternative.
  template <class T>
  static size_t Records(const std::vector<T>& v) { return v.size(); }
  static size_t Records(const SMarketSetup& s) { return static_cast<size_t>(s.goods.outslgoods_size()); }
  static size_t Records(const SDealDetails& d) { return static_cast<size_t>(d.details.slquotedetail_size()); }
  static size_t Records(const STickSeries& t) { return t.ticks.size(); }
  static size_t Records(const SKLineSeries& k) { return k.bars.size(); }
  static size_t Records(const SKDataSeries& k) { return k.bars.size(); }
  static size_t Records(const STrendSeries& t) { return static_cast<size_t>(t.points.sltdate_size()); }
  // Counts the points of all days together, not the days.
  static size_t Records(const SMultiDayTrend& m) {
    size_t n = 0;
    for (const auto& day : m.days.slmulttdate()) n += static_cast<size_t>(day.sltdate_size());
    return n;
  }
  static size_t Records(int64_t) { return 1; }
  static size_t Records(const SSubscribeAnswer&) { return 0; }

  CSlDataStore& m_store;
  std::mutex m_mutex;
  std::vector<Seen> m_seen;
};

const char* const kQuoteMarket =
    "[issue]\n"
    "day = 1700000000\n"
    "generate = 420 SL\n";

// Brings up the exchange, the quote engine and the client in compressed mode, and logs in for
// quotes only. Each test starts with the first list page already noted, so its own packets begin
// at entry 1.
class QuoteLinkE2e : public SessionE2e {
 protected:
  void SetUp() override {
    StartExchange("", std::string(kE2eMarket) + kQuoteMarket);
    std::string error;
    // The engine is built from the same issue section that the exchange was started with, so both
    // know the same 420 goods.
    auto market = exsim::ParseSlQuoteMarket(kQuoteMarket, &error);
    ASSERT_TRUE(market) << error;
    engine = std::make_unique<exsim::SlQuoteEngine>(*sim, std::move(*market));
    StartClient();
    // Everything from here to the log-in has to be in place before ConnectServer, because the
    // log-in answer already leads to the board request and its page.
    store.m_pComm = comm.get();
    store.m_bCompressed = true;
    session.m_pStores = &listStores;
    session.m_eventHandler.Set(&reader);
    listStores.quoteMode = true;
    session.SetLoginCredentials("", "", "", "");
    comm->ConnectServer("模拟交易所");
    ASSERT_EQ(WaitForLogin().iAction, LOGIN_ACTION_SUCCESS);
    // Waits for the list page as well, so that it cannot slip in among the packets a test counts.
    ASSERT_TRUE(WaitForSeen(1));
  }
  // The link is stopped first, while the reader and the stores are still alive; they are destroyed
  // only after this, and the link's events lead to them.
  void TearDown() override { comm.reset(); }

  bool WaitForSeen(size_t n) {
    return WaitForSession([&] { return reader.SeenSoFar().size() >= n; });
  }

  CSlDataStore store;
  // The stores and the reader hold references to the store, so it is declared before them and
  // outlives them.
  ListStores listStores{store};
  ReadingSink reader{session, store};
  std::unique_ptr<exsim::SlQuoteEngine> engine;
};

TEST_F(QuoteLinkE2e, CompressedLoginGetsTheFirstListPageWhole) {
  EXPECT_EQ(QuoteTypes(), "7I");
  const Seen page = reader.SeenSoFar().at(0);
  EXPECT_EQ(page.type, 'I');
  EXPECT_EQ(page.error, EQuoteError::None);
  // The 400 rows asked for, out of 420.
  EXPECT_EQ(page.records, 400u);
  EXPECT_EQ(page.unzipped, 87208u);
  EXPECT_FALSE(store.m_bQuotePending);
}

TEST_F(QuoteLinkE2e, SubscriptionIsRecordedAnsweredAndPushedFor) {
  std::vector<std::string> codes;
  // Pads the number to four digits: 7 gives SL0007, 42 gives SL0042 and 150 gives SL0150.
  for (int i = 1; i <= 150; ++i) codes.push_back("SL" + std::string(i < 10 ? "000" : i < 100 ? "00" : "0") + std::to_string(i));
  const auto body = SubscriptionBody(codes);
  store.SendQuoteRequest(static_cast<int>(body.size()), 'y', body.data());
  ASSERT_TRUE(WaitForSeen(2));
  EXPECT_EQ(reader.SeenSoFar().at(1).type, 'y');
  const auto frames = sim->Frames(exsim::Role::Quote);
  EXPECT_EQ(frames.back().bytes.size(), 1005u);
  // The request was handed over as 'y' but reaches the exchange with the head type 'S'; the answer
  // noted above has type 'y'.
  EXPECT_EQ(exsim::HeadType(frames.back().bytes), 'S');
  const auto subscribed = engine->Subscribed();
  // Of the 150 codes the first 100 are subscribed, and the rest are dropped.
  ASSERT_EQ(subscribed.size(), 100u);
  EXPECT_EQ(subscribed.back(), "SL0100");

  EXPECT_EQ(engine->PushRealQuotes(), 1);
  ASSERT_TRUE(WaitForSeen(3));
  EXPECT_EQ(reader.SeenSoFar().at(2).type, 'm');
  // A single packet carries the quotes of all 100 subscribed goods.
  EXPECT_EQ(reader.SeenSoFar().at(2).records, 100u);
}

TEST_F(QuoteLinkE2e, EveryPushReadsAndEveryFaultIsDroppedWithoutHarmToTheNext) {
  // Sent again after each fault, so that a fault which upset the reading of the stream would show
  // up in the very next packet.
  const std::string good = engine->QuoteRecords('m', {"SL0001", "SL0002"});
  struct Push {
    std::string packet;
    char type;
    EQuoteError error;
    size_t records;
  };
  std::vector<Push> pushes = {
      {engine->Depth({"SL0001", "SL0002", "SL0003"}), 'x', EQuoteError::None, 3},
      {engine->GoodsUpdate({"SL0004"}), 'q', EQuoteError::None, 1},
      {engine->FullList('o'), 'o', EQuoteError::None, 420},
      {engine->FullList('r'), 'r', EQuoteError::None, 420},
      {engine->QuoteRecords('n', {"SL0005"}), 'n', EQuoteError::None, 1},
      {engine->ServerTime(1700000123), 'w', EQuoteError::None, 1},
      {engine->Ticks("SL0001", false), 'h', EQuoteError::None, 5},
      {engine->Ticks("SL0001", true), 'H', EQuoteError::None, 5},
      {engine->KLines("SL0001", 5, false), 'l', EQuoteError::None, 10},
      {engine->KLines("SL0001", 100, true), 'L', EQuoteError::None, 10},
      {engine->Trend('t', "SL0001"), 't', EQuoteError::None, 240},
      {engine->Trend('T', "SL0001"), 'T', EQuoteError::None, 240},
      {engine->Trend('u', "SL0001"), 'u', EQuoteError::None, 240},
      {engine->MultiDayTrend("SL0001"), 'v', EQuoteError::None, 720},
  };
  for (int f = 0; f < exsim::kSlQuoteFaultCount; ++f) {
    const std::string packet = engine->Fault(static_cast<exsim::SlQuoteFault>(f));
    // The expected error comes from running the codec here on the same bytes. The test thus checks
    // that the packet comes through the link with the same result, and the list needs no error
    // written out for each form. A record count of 0 means that the count is not compared.
    auto expected = ReadQuotePacket({reinterpret_cast<const uint8_t*>(packet.data()), packet.size()});
    pushes.push_back({packet, exsim::HeadType(packet), expected.error, 0});
    // A fault is followed by a good packet, which must still read.
    pushes.push_back({good, 'm', EQuoteError::None, 2});
  }
  for (const Push& p : pushes) ASSERT_EQ(engine->Push(p.packet), 1);
  // One more than was pushed, for the list page of the log-in.
  ASSERT_TRUE(WaitForSeen(1 + pushes.size()));
  const auto seen = reader.SeenSoFar();
  ASSERT_EQ(seen.size(), 1 + pushes.size());
  for (size_t i = 0; i < pushes.size(); ++i) {
    // Packets are matched by position, so a lost, doubled or reordered one fails here too.
    EXPECT_EQ(seen[1 + i].type, pushes[i].type) << i;
    EXPECT_EQ(seen[1 + i].error, pushes[i].error) << i << " " << pushes[i].type;
    if (pushes[i].error == EQuoteError::None && pushes[i].records != 0) {
      EXPECT_EQ(seen[1 + i].records, pushes[i].records) << i << " " << pushes[i].type;
    }
  }
  // Every fault form but the bounded ones is dropped.
  int dropped = 0;
  for (const Seen& s : seen) dropped += s.error != EQuoteError::None;
  // Fixes how many fault forms end in an error; the list page and the good packets add none. The
  // number has to follow when the set of fault forms changes.
  EXPECT_EQ(dropped, 15);
}

}  // namespace
