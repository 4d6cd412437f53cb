/*
 * Drives a session with packets built byte by byte and checks what reaches the goods records. Two
 * paths are covered: board snapshots through OnLastData, which can wait until goods exist, and
 * real-time quotes through ApplyRealQuote, which also set the tick direction, the raw last price
 * and the list of changed goods. Both find the record by code, so goods are added before quotes
 * are applied. One test runs both paths and a reader on several threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <set>
#include <thread>

#include "QuoteFixtures.h"
#include "session/DataProcess.h"

namespace {

// The points are offsets in ticks: they are added to the raw last price before it is scaled to a
// price.
std::unique_ptr<stuCodeInfo> Goods(const std::string& code, int buyPt = 0, int sellPt = 0) {
  auto g = std::make_unique<stuCodeInfo>();
  g->strCode = code;
  g->iMinDecimal = 2;
  g->iBuyPt = buyPt;
  g->iSellPt = sellPt;
  return g;
}

TEST(BoardData, EntryGivesPricesAndTexts) {
  CDataProcess session;
  session.AddCodeInfo(Goods("AG", 5, 0));
  std::vector<uint8_t> board;
  // The last price is 12345 ticks, so buy is 12345 + 5 = 12350, or 123.50, and sell with 0 points
  // equals the last price. The low is sent as 0 and must show as "-".
  PutBoardItem(board, "AG", 2, 12000, 12500, 0, 12345);
  session.OnLastData(int(board.size()), board.data());

  const stuCodeInfo* g = session.FindCodeInfo("AG");
  EXPECT_DOUBLE_EQ(g->dbLast, 123.45);
  EXPECT_DOUBLE_EQ(g->dbBuy, 123.50);
  EXPECT_DOUBLE_EQ(g->dbSell, 123.45);
  EXPECT_DOUBLE_EQ(g->dbOpen, 120.00);
  EXPECT_DOUBLE_EQ(g->dbHigh, 125.00);
  EXPECT_EQ(g->strHigh, "125.00");
  EXPECT_EQ(g->strLow, "-");
  EXPECT_EQ(g->strBuy, "123.50");
  EXPECT_EQ(g->strSell, "123.45");
  EXPECT_EQ(g->strQuoteTime, "--:--:--");
  // A board entry leaves the raw last price at 0, so the next real-time quote has no earlier one
  // to compare with. Nor does it list the goods as changed.
  EXPECT_EQ(g->uLastRaw, 0u);
  EXPECT_EQ(session.m_iBoardApplied, 1);
  EXPECT_TRUE(session.TakeQuotedGoods().empty());
}

TEST(BoardData, PartialEntriesAndUnknownOrUnpricedGoodsAreIgnored) {
  CDataProcess session;
  session.AddCodeInfo(Goods("AG"));
  session.AddCodeInfo(Goods("CU"));
  std::vector<uint8_t> board;
  PutBoardItem(board, "CU", 2, 1, 1, 1, 0);  // no last price
  PutBoardItem(board, "AG", 2, 1, 2, 3, 400);
  // The cut leaves AG one byte short of its 30, so AG must stay untouched although its last price
  // was already in the buffer. CU is whole but has a zero last price and is skipped before even
  // its time text is set. The snapshot still counts as applied.
  board.resize(59);  // one whole entry and 29 bytes of the next
  session.OnLastData(int(board.size()), board.data());
  EXPECT_EQ(session.FindCodeInfo("CU")->dbLast, 0);
  EXPECT_EQ(session.FindCodeInfo("CU")->strQuoteTime, "");
  EXPECT_EQ(session.FindCodeInfo("AG")->dbLast, 0);
  EXPECT_EQ(session.m_iBoardApplied, 1);
}

TEST(BoardData, SnapshotWaitsForTheGoods) {
  CDataProcess session;
  std::vector<uint8_t> board;
  PutBoardItem(board, "AG", 2, 100, 110, 90, 105);
  session.OnLastData(int(board.size()), board.data());
  // With no goods loaded the snapshot is kept and not counted. Adding the goods does not apply it;
  // the explicit ApplyBoardData call does.
  EXPECT_EQ(session.m_iBoardApplied, 0);

  session.AddCodeInfo(Goods("AG"));
  session.ApplyBoardData();
  EXPECT_DOUBLE_EQ(session.FindCodeInfo("AG")->dbLast, 1.05);
  EXPECT_EQ(session.FindCodeInfo("AG")->strLow, "0.90");
  EXPECT_EQ(session.m_iBoardApplied, 1);

  // Applied once: a second call finds nothing pending.
  session.FindCodeInfo("AG")->dbLast = 0;
  session.ApplyBoardData();
  EXPECT_EQ(session.FindCodeInfo("AG")->dbLast, 0);
}

TEST(BoardData, EmptyAnswerAppliesNothing) {
  CDataProcess session;
  session.AddCodeInfo(Goods("AG"));
  session.OnLastData(0, nullptr);
  EXPECT_EQ(session.m_iBoardApplied, 0);
}

// Direction is 0 for a rise, 1 for a fall and 2 for no change, judged against the previous raw
// price. The first quote has none to compare with and leaves the direction at 0. It also sets both
// high and low, as a stored low of 0 counts as not seen yet.
TEST(RealQuote, RiseThenFallSetsDirectionHighAndLow) {
  CDataProcess session;
  session.AddCodeInfo(Goods("AG", 1, 2));
  session.m_strOrderCode = "AG";
  const auto first = RealPacket({{"AG", 2, 100, 0}});
  session.ApplyRealQuote(first.data(), int(first.size()));
  const stuCodeInfo* g = session.FindCodeInfo("AG");
  EXPECT_DOUBLE_EQ(g->dbHigh, 1.00);
  EXPECT_EQ(g->strHigh, "1.00");
  EXPECT_DOUBLE_EQ(g->dbLow, 1.00);
  EXPECT_EQ(g->strLow, "1.00");
  EXPECT_EQ(g->strBuy, "1.01");
  EXPECT_EQ(g->strSell, "1.02");
  EXPECT_EQ(g->iTickDir, 0);
  EXPECT_EQ(session.m_iOrderCodeQuoted, 1);

  const auto second = RealPacket({{"AG", 2, 90, 0}});
  session.ApplyRealQuote(second.data(), int(second.size()));
  EXPECT_EQ(g->iTickDir, 1);
  EXPECT_DOUBLE_EQ(g->dbHigh, 1.00);
  EXPECT_DOUBLE_EQ(g->dbLow, 0.90);
  EXPECT_EQ(g->strLow, "0.90");
  EXPECT_EQ(g->uLastRaw, 90u);

  session.ApplyRealQuote(second.data(), int(second.size()));
  EXPECT_EQ(g->iTickDir, 2);
  // Three quotes for one goods leave a single entry in the list.
  EXPECT_EQ(session.TakeQuotedGoods(), std::vector<std::string>{"AG"});
}

TEST(RealQuote, QuoteTimeIsLocalTime) {
  CDataProcess session;
  session.AddCodeInfo(Goods("AG"));
  std::tm tm{};
  tm.tm_year = 124;
  tm.tm_mon = 5;
  tm.tm_mday = 3;
  tm.tm_hour = 9;
  tm.tm_min = 5;
  tm.tm_sec = 7;
  tm.tm_isdst = -1;
  // mktime reads the fields as local time, so the expected text holds in whatever zone the test
  // runs.
  const auto packet = RealPacket({{"AG", 2, 100, int64_t(std::mktime(&tm))}});
  session.ApplyRealQuote(packet.data(), int(packet.size()));
  EXPECT_EQ(session.FindCodeInfo("AG")->strQuoteTime, "09:05:07");
}

TEST(RealQuote, UnknownCodesZeroPricesAndTrailingBytesChangeNothing) {
  CDataProcess session;
  session.AddCodeInfo(Goods("AG"));
  auto packet = RealPacket({{"XX", 2, 100, 0}, {"AG", 2, 0, 0}});
  // An entry takes 22 bytes, so 21 more are one short of a third and must be ignored.
  packet.insert(packet.end(), 21, 0x41);  // a partial third entry
  session.ApplyRealQuote(packet.data(), int(packet.size()));
  EXPECT_EQ(session.FindCodeInfo("AG")->uLastRaw, 0u);
  EXPECT_TRUE(session.TakeQuotedGoods().empty());
  // Four bytes are less than the 5-byte head, and the next call pairs a null pointer with a
  // positive length. Both must return without reading.
  session.ApplyRealQuote(packet.data(), 4);
  session.ApplyRealQuote(nullptr, 100);
}

TEST(RealQuote, CodeFieldIsReadToItsNulAndNeverPastNineBytes) {
  CDataProcess session;
  session.AddCodeInfo(Goods("ABCDEFGHI"));
  session.AddCodeInfo(Goods("AB"));
  // The first code fills all nine bytes and has no NUL, so a reader looking for one would run on
  // into the decimals byte.
  std::vector<uint8_t> packet = RealPacket({{"ABCDEFGHI", 2, 100, 0}, {"AB", 2, 200, 0}});
  // Skips the 5-byte head and the first 22-byte entry to reach the fourth byte of the second code,
  // which then reads A, B, NUL, Z and must still match "AB".
  packet[5 + 22 + 3] = 'Z';  // bytes after the first NUL do not count
  session.ApplyRealQuote(packet.data(), int(packet.size()));
  EXPECT_EQ(session.FindCodeInfo("ABCDEFGHI")->uLastRaw, 100u);
  EXPECT_EQ(session.FindCodeInfo("AB")->uLastRaw, 200u);
}

TEST(RealQuote, GbkCodesFindTheirUtf8Records) {
  CDataProcess session;
  session.AddCodeInfo(Goods("银A"));
  // The bytes D2 F8 are the GBK form of the character in the record's UTF-8 code. The literal is
  // split because the A would otherwise be read as another hex digit of the escape.
  const auto packet = RealPacket({{"\xD2\xF8" "A", 2, 100, 0}});
  session.ApplyRealQuote(packet.data(), int(packet.size()));
  EXPECT_EQ(session.FindCodeInfo("银A")->uLastRaw, 100u);
  EXPECT_EQ(session.TakeQuotedGoods(), std::vector<std::string>{"银A"});
}

TEST(RealQuote, ChangedGoodsListsEachCodeOnceInArrivalOrder) {
  CDataProcess session;
  for (const char* code : {"A", "B", "C"}) session.AddCodeInfo(Goods(code));
  const auto packet = RealPacket({{"B", 2, 1, 0}, {"A", 2, 1, 0}, {"B", 2, 2, 0}});
  session.ApplyRealQuote(packet.data(), int(packet.size()));
  session.ApplyRealQuote(packet.data(), int(packet.size()));
  EXPECT_EQ(session.TakeQuotedGoods(), (std::vector<std::string>{"B", "A"}));
  // Taking the list empties it, so the same goods must be listed afresh by the next packet, again
  // in arrival order.
  session.ApplyRealQuote(packet.data(), int(packet.size()));
  EXPECT_EQ(session.TakeQuotedGoods(), (std::vector<std::string>{"B", "A"}));
}

TEST(RealQuote, LowNotSeenYetIsTakenFromTheFirstQuote) {
  CDataProcess session;
  auto g = Goods("AG");
  // The marker must be replaced by the first price, not compared with it as if it were a low.
  g->dbLow = kNoValue;
  session.AddCodeInfo(std::move(g));
  const auto packet = RealPacket({{"AG", 2, 250, 0}});
  session.ApplyRealQuote(packet.data(), int(packet.size()));
  EXPECT_DOUBLE_EQ(session.FindCodeInfo("AG")->dbLow, 2.50);
  EXPECT_EQ(session.FindCodeInfo("AG")->strLow, "2.50");
}

// Quote threads apply while board snapshots arrive and a reader copies records
// under the data lock and takes the changed-goods list; tsan checks the locking.
TEST(RealQuote, ConcurrentApplyAndRead) {
  CDataProcess session;
  const std::vector<std::string> codes{"A1", "A2", "A3", "A4"};
  for (const auto& c : codes) session.AddCodeInfo(Goods(c));
  std::vector<RealItem> items;
  // Codes repeat every four entries, so A1 gets the multiples of 4 and its last entry is 200.
  // Whichever writer finishes last, its final write to A1 is 200, which makes the closing check
  // independent of thread timing.
  for (uint32_t i = 1; i <= 200; ++i) items.push_back({codes[i % codes.size()], 2, i, 1700000000 + i});
  const auto packet = RealPacket(items);
  std::vector<uint8_t> board;
  for (const auto& c : codes) PutBoardItem(board, c, 2, 1, 2, 1, 1);

  std::atomic<bool> stop{false};
  std::thread writers[2];
  for (auto& w : writers)
    w = std::thread([&] {
      for (int i = 0; i < 200; ++i) session.ApplyRealQuote(packet.data(), int(packet.size()));
    });
  std::thread boardThread([&] {
    for (int i = 0; i < 50; ++i) session.OnLastData(int(board.size()), board.data());
  });
  std::set<std::string> taken;
  std::thread reader([&] {
    while (!stop.load()) {
      {
        // FindCodeInfo returns a pointer into the session, so the lock has to be held until the
        // copy is complete. The scope ends before TakeQuotedGoods is called.
        std::lock_guard<CDataProcess::CriticalSection> lock(session.m_csData);
        stuCodeInfo copy = *session.FindCodeInfo("A1");
        EXPECT_LE(copy.uLastRaw, 200u);
      }
      for (std::string& code : session.TakeQuotedGoods()) taken.insert(std::move(code));
    }
  });
  // The reader is stopped only after the writers and the board thread have ended, so it overlaps
  // their whole run.
  for (auto& w : writers) w.join();
  boardThread.join();
  stop = true;
  reader.join();
  // Collects codes listed after the reader's last take; without it the set could lack some.
  for (std::string& code : session.TakeQuotedGoods()) taken.insert(std::move(code));
  EXPECT_EQ(taken, std::set<std::string>(codes.begin(), codes.end()));
  EXPECT_EQ(session.FindCodeInfo("A1")->uLastRaw, 200u);
}

}  // namespace

// Decimals outside what a price text can show would make prices of any size
// (-128 gives a high of 4e137 that then stays): such a record is no price.
TEST(QuoteDecimals, RecordsOutsideZeroToSixAreIgnored) {
  struct Case {
    int8_t decimals;
    bool applied;
  };
  // Both edges of the allowed range, 0 and 6, are paired with the nearest refused values, and the
  // ends of int8_t are added.
  const Case cases[] = {{-128, false}, {-1, false}, {0, true}, {6, true}, {7, false}, {127, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.decimals));
    CDataProcess session;
    session.AddCodeInfo(Goods("AG"));
    session.AddCodeInfo(Goods("CU"));
    std::vector<uint8_t> board;
    PutBoardItem(board, "AG", c.decimals, 100, 110, 90, 105);
    session.OnLastData(int(board.size()), board.data());
    EXPECT_EQ(session.FindCodeInfo("AG")->dbLast != 0, c.applied);
    // The real-time quote goes to CU and the board entry to AG, so each path is judged on a record
    // the other has not touched.
    const std::vector<uint8_t> real = RealPacket({{"CU", c.decimals, 7, 0}});
    session.ApplyRealQuote(real.data(), int(real.size()));
    const stuCodeInfo* cu = session.FindCodeInfo("CU");
    EXPECT_EQ(cu->uLastRaw != 0, c.applied);
    // The largest accepted price is 7 ticks at 0 decimals, which is 7.0; a refused record must not
    // raise the high at all.
    EXPECT_LE(cu->dbHigh, 7.0);
    EXPECT_EQ(session.TakeQuotedGoods().size(), c.applied ? 1u : 0u);
  }
}
