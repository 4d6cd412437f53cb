/*
 * Feeds CSpotEventSink link events built by hand and checks what it passes on to the window and
 * the chart. Packets are put together byte by byte with the helpers below, and FakeHost and
 * FakeChart record the calls that result. The chart's code, period and view decide which answers
 * it takes, so the tests set these before sending. The Pre functions see an event before the On
 * functions do, and the board snapshot test relies on that order. Requests for chart data are
 * remembered by the sink, and later answers are matched to them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "TradeFrame.h"
#include "base/LittleEndian.h"
#include "base/TickCount.h"
#include "link/LinkEvent.h"
#include "session/DataProcess.h"
#include "shell/spot/SpotEventSink.h"

namespace {

// A chart that keeps what it is given. Its code is in lower case while the session knows AG01, so
// the tests that leave it alone also show that codes match in either case.
struct FakeChart : CSpotChartPort {
  std::string code = "ag01";
  int period = 5;
  int view = 3;
  // Opening and closing times written as HHMMSS numbers: 09:00:00 to 15:00:00.
  SpotHours hours{{90000, 150000}};
  std::vector<stuSpotChartQuote> records, realtime;
  std::vector<int> tickFlags;
  std::vector<int64_t> refreshes;
  std::vector<std::pair<std::string, int>> selected;
  std::string GetCurrentCode() override { return code; }
  bool GetCurrentGoods(std::string& c, int& p, SpotHours& h) override {
    c = code, p = period, h = hours;
    return true;
  }
  int GetChartType() override { return view; }
  void SetChartType(int v) override { view = v; }
  int SelectGoods(const std::string& c, const std::string&, int, int p, const SpotHours&) override {
    selected.emplace_back(c, p);
    return 1;
  }
  void AddQuoteRecord(const stuSpotChartQuote& q, int tick) override {
    records.push_back(q);
    tickFlags.push_back(tick);
  }
  void PushRealtimeQuote(const stuSpotChartQuote& q) override { realtime.push_back(q); }
  void RefreshFromTime(int64_t dayStart) override { refreshes.push_back(dayStart); }
};

// Counts or stores the sink's calls. ApplyQuotedRows raises pending once a call, however many rows
// come with it, so pending tells how many batches arrived.
struct FakeHost : CSpotSinkHost {
  bool closing = false;
  FakeChart chart;
  bool hasChart = true;
  int refreshAll = 0, refreshQuotes = 0, pending = 0, loginInfo = 0;
  std::vector<stuCodeInfo> applied;
  std::vector<int> actions;
  std::vector<std::vector<uint8_t>> sent;
  bool IsClosing() const override { return closing; }
  CSpotChartPort* SpotChart() override { return hasChart ? &chart : nullptr; }
  void RefreshQuotes() override { ++refreshQuotes; }
  void RefreshAll() override { ++refreshAll; }
  void RefreshPositionSummary() override {}
  void ApplyQuotedRows(const std::vector<stuCodeInfo>& rows) override {
    ++pending;
    applied.insert(applied.end(), rows.begin(), rows.end());
  }
  void ShowLoginInfo() override { ++loginInfo; }
  void PostAction(int action) override { actions.push_back(action); }
  void SendQuotePacket(const std::vector<uint8_t>& packet) override { sent.push_back(packet); }
  void SendChartData(int, const uint8_t*, int) override {}
};

// A link event of the kind over the packet.
struct Event {
  explicit Event(int kind, std::vector<uint8_t> bytes = {}) {
    ev.kind = kind;
    ev.packet = std::move(bytes);
  }
  stuLinkEvent ev;
};

// Frames a body: four bytes of length, low byte first, then one type byte. The length counts the
// body alone, so an empty body gives 0 in a packet of five bytes.
std::vector<uint8_t> QuotePacket(char type, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> p(5);
  base::le::Store32(p.data(), uint32_t(body.size()));
  p[4] = uint8_t(type);
  p.insert(p.end(), body.begin(), body.end());
  return p;
}

// A code fills a fixed field of 9 bytes, padded with zeros. A longer one is cut, and one of 9
// characters has no zero after it.
void PutCode(std::vector<uint8_t>& b, const std::string& code) {
  std::vector<uint8_t> field(9, 0);
  std::memcpy(field.data(), code.data(), std::min<size_t>(9, code.size()));
  b.insert(b.end(), field.begin(), field.end());
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  uint8_t x[4];
  base::le::Store32(x, v);
  b.insert(b.end(), x, x + 4);
}

// A K-line answer 'g': one bar per time.
std::vector<uint8_t> KBars(const std::string& code, uint16_t period, const std::vector<int32_t>& times) {
  std::vector<uint8_t> b;
  PutCode(b, code);
  b.push_back(2);
  // The period takes two bytes, low byte first, and each bar after it takes 20: four prices and
  // its time.
  b.push_back(uint8_t(period));
  b.push_back(uint8_t(period >> 8));
  for (int32_t t : times) {
    for (uint32_t v : {10000u, 10100u, 9900u, 10050u}) Put32(b, v);
    Put32(b, uint32_t(t));
  }
  return QuotePacket('g', b);
}

class SpotEventSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto info = std::make_unique<stuCodeInfo>();
    info->strCode = "AG01";
    info->strName = "白银";
    info->iMinDecimal = 2;
    // Session times of a goods are minutes since midnight, 540 being 9 × 60, unlike the HHMMSS
    // numbers of the chart's hours.
    info->iStartTime = 540;  // 09:00
    info->iEndTime = 900;    // 15:00
    session.AddCodeInfo(std::move(info));
    session.m_iDispChart = 1;
  }
  CDataProcess session;
  FakeHost host;
  CSpotEventSink sink{session, host};
};

}  // namespace

TEST_F(SpotEventSinkTest, LinkEventsStampTheLinkDownTickAndAClosingWindowTakesThemAll) {
  Event close(EClose), connect(EConnect);
  EXPECT_EQ(sink.PreTradeEvent(close.ev), 0);
  // A closed link leaves a tick here and a connect sets it back to 0, so 0 means that no link is
  // down.
  EXPECT_NE(session.m_dwLinkTick, 0u);
  EXPECT_EQ(sink.PreQuoteEvent(connect.ev), 0);
  EXPECT_EQ(session.m_dwLinkTick, 0u);
  host.closing = true;
  // 1 tells the caller that the event is used up, 0 that it goes on. While the window is closing
  // even a closed link leaves no stamp, as the last check shows.
  EXPECT_EQ(sink.PreTradeEvent(close.ev), 1);
  EXPECT_EQ(sink.PreQuoteEvent(close.ev), 1);
  EXPECT_EQ(sink.OnQuoteEvent(close.ev), 1);
  EXPECT_EQ(sink.OnTradeEvent(close.ev), 1);
  EXPECT_EQ(session.m_dwLinkTick, 0u);
}

TEST_F(SpotEventSinkTest, RealTimeQuotesGoIntoTheGoodsAndTheChartTakesTheFirstOfItsGoods) {
  std::vector<uint8_t> body;
  // Three quotes in one packet: CU is not in the session, and AG01 comes twice. The goods end up
  // with the last price, 10170, while the chart gets one quote, the first, at 10150.
  for (auto [code, price] : {std::pair<const char*, uint32_t>{"CU", 5000}, {"AG01", 10150}, {"AG01", 10170}}) {
    PutCode(body, code);
    body.push_back(2);
    Put32(body, price);
    Put32(body, 1765962000);
    Put32(body, 0);
  }
  const std::vector<uint8_t> packet = QuotePacket('2', body);
  const auto quote = [&] { sink.OnRealQuotes(session.ApplyRealQuote(packet.data(), int(packet.size()))); };
  quote();
  EXPECT_EQ(session.FindCodeInfo("AG01")->uLastRaw, 10170u);
  EXPECT_EQ(host.pending, 1);
  ASSERT_EQ(host.chart.realtime.size(), 1u);
  EXPECT_EQ(host.chart.realtime[0].close, 10150u);
  EXPECT_EQ(host.chart.realtime[0].decimals, 2);
  EXPECT_EQ(host.chart.realtime[0].time, 1765962000);

  // Switching the chart off stops only the chart's share; the rows still reach the window.
  session.m_iDispChart = 0;
  quote();
  EXPECT_EQ(host.chart.realtime.size(), 1u);
  EXPECT_EQ(host.pending, 2);
}

TEST_F(SpotEventSinkTest, BarsOfTheChartsGoodsAndPeriodOnly) {
  const auto bars = KBars;
  std::tm day{};
  // tm counts years from 1900 and months from 0, so this is 17 December 2026, 10:30 local time.
  // With tm_isdst at -1, mktime works out daylight saving itself.
  day.tm_year = 126, day.tm_mon = 11, day.tm_mday = 17, day.tm_hour = 10, day.tm_min = 30, day.tm_isdst = -1;
  const int32_t t = int32_t(std::mktime(&day));

  // One packet differs from the chart in its goods, the other only in its period; either is enough
  // to keep the bars out.
  Event other(EReadMessage, bars("CU", 5, {t})), period(EReadMessage, bars("AG01", 15, {t}));
  sink.PreQuoteEvent(other.ev);
  sink.PreQuoteEvent(period.ev);
  EXPECT_TRUE(host.chart.records.empty());

  Event good(EReadMessage, bars("ag01", 5, {t - 300, t}));
  sink.SetTimeShareFlag(true);
  EXPECT_EQ(sink.PreQuoteEvent(good.ev), 0);
  ASSERT_EQ(host.chart.records.size(), 2u);
  EXPECT_EQ(host.chart.records[1].time, t);
  EXPECT_EQ(host.chart.records[1].high, 10100u);
  // The day start is the bar's date followed by the opening time: 20261217 and 090000.
  EXPECT_EQ(host.chart.records[0].dayStart, 20261217090000);
  // Two bars, yet a single refresh: it comes once a packet.
  EXPECT_EQ(host.chart.refreshes, std::vector<int64_t>{20261217090000});
  // The time-share flag turns the view to 2 and is used up by the answer, so later bars do not
  // switch the chart again.
  EXPECT_EQ(host.chart.view, 2);
  EXPECT_FALSE(sink.TimeShareFlag());
}

// Answers come in the order of their requests, and each shows the view its
// request was made for: a board refresh's answer leaves the view on screen,
// so neither one asked for before the person's time-share nor one asked for
// after it turns the chart back, and a quote list clearing the time-share
// flag in between does not undo the person's ask.
TEST_F(SpotEventSinkTest, EachChartAnswerShowsTheViewItsRequestAskedFor) {
  host.chart.code = "AG01";
  host.chart.period = 1;
  host.chart.view = 3;
  const int32_t t = int32_t(std::time(nullptr));
  Event board(EReadMessage, QuotePacket('b', {}));
  auto answer = [&] {
    Event bars(EReadMessage, KBars("AG01", 1, {t}));
    sink.PreQuoteEvent(bars.ev);
    return host.chart.view;
  };
  sink.PreQuoteEvent(board.ev);    // the K-line's refresh
  sink.RequestView(1, 1440, 0, 2);  // the person's time-share
  sink.SetTimeShareFlag(false);     // an issue quote list clears the flag meanwhile
  sink.PreQuoteEvent(board.ev);    // asked while the K-line is still on screen
  // Three requests are waiting: the board's refresh, the time-share and a second refresh. The
  // first answer leaves 3, the second turns to 2, and the third leaves 2.
  EXPECT_EQ(answer(), 3);
  EXPECT_EQ(answer(), 2);
  EXPECT_EQ(answer(), 2);
  sink.RequestView(1, 1440, 0, 3);  // back to the K-line
  EXPECT_EQ(answer(), 3);
  // Each of the four answers carries one bar, and none of them was dropped.
  EXPECT_EQ(host.chart.records.size(), 4u);
}

// A request its link never answered does not hold the view of a later one.
TEST_F(SpotEventSinkTest, ARequestNeverAnsweredDoesNotTakeALaterAnswer) {
  // Static so that the lambda below can read it without a capture.
  static std::atomic<uint32_t> tick{1000};
  base::SetTickSource([] { return tick.load(); });
  host.chart.code = "AG01";
  host.chart.period = 1;
  host.chart.view = 3;
  sink.RequestView(1, 1440, 0, 3);  // lost with its link
  // After 60000 ticks the first request no longer counts, so the single answer belongs to the
  // second and shows view 2 instead of 3.
  tick += 60000;
  sink.RequestView(1, 1440, 0, 2);
  const int32_t t = int32_t(std::time(nullptr));
  Event answer(EReadMessage, KBars("AG01", 1, {t}));
  sink.PreQuoteEvent(answer.ev);
  // The tick source is set for the whole process, not for this fixture, so it is put back before
  // the test ends.
  base::SetTickSource(nullptr);
  EXPECT_EQ(host.chart.view, 2);
}

TEST_F(SpotEventSinkTest, ANightSessionCountsTheSmallHoursToTheDayBefore) {
  std::tm day{};
  day.tm_year = 126, day.tm_mon = 11, day.tm_mday = 18, day.tm_hour = 1, day.tm_min = 30, day.tm_isdst = -1;
  const int32_t t = int32_t(std::mktime(&day));
  // An end past 240000 runs into the next day: 263000 is 02:30. At 01:30 on the 18th the session
  // that opened at 21:00 on the 17th is still running. Hours within one day keep the bar's own
  // date, even before the opening.
  EXPECT_EQ(CSpotEventSink::KLineDayStart(t, {{210000, 263000}}), 20261217210000);
  EXPECT_EQ(CSpotEventSink::KLineDayStart(t, {{90000, 150000}}), 20261218090000);
}

TEST_F(SpotEventSinkTest, TicksTakeTheDecimalsOfTheChartsGoods) {
  std::vector<uint8_t> b;
  // A tick is 12 bytes and the packet names no goods, so the decimals have to come from the goods
  // the chart is showing.
  for (uint32_t p : {10150u, 10160u}) {
    Put32(b, p);
    Put32(b, 1765962000 + p);
    Put32(b, 0);
  }
  b.push_back(0xEE);  // part of no whole tick
  host.chart.code = "AG01";
  Event ev(EReadMessage, QuotePacket('a', b));
  sink.PreQuoteEvent(ev.ev);
  // 25 bytes hold two whole ticks; the odd byte at the end is left unread.
  ASSERT_EQ(host.chart.records.size(), 2u);
  EXPECT_EQ(host.chart.records[1].close, 10160u);
  EXPECT_EQ(host.chart.records[1].decimals, 2);
  EXPECT_EQ(host.chart.tickFlags, (std::vector<int>{1, 1}));
  // Ticks refresh the chart once, with 0 in place of a day start.
  EXPECT_EQ(host.chart.refreshes, std::vector<int64_t>{0});
}

TEST_F(SpotEventSinkTest, ABoardSnapshotAsksForTheChartsViewAndRefreshesAfterwards) {
  host.chart.code = "AG01";
  host.chart.period = 1;
  host.chart.view = 2;
  Event board(EReadMessage, QuotePacket('b', {}));
  EXPECT_EQ(sink.PreQuoteEvent(board.ev), 0);
  // The snapshot itself triggers two requests, the bars first and the ticks second. The 20 bytes
  // of the first include the five of its header.
  ASSERT_EQ(host.sent.size(), 2u);
  EXPECT_EQ(host.sent[0].size(), 20u);
  EXPECT_EQ(host.sent[0][4], 'g');
  EXPECT_EQ(host.sent[1][4], 'a');
  ASSERT_EQ(host.chart.selected.size(), 1u);
  EXPECT_EQ(host.chart.selected[0], (std::pair<std::string, int>{"AG01", 1}));
  // The window refreshes only in this second step, after PreQuoteEvent has dealt with the chart.
  EXPECT_EQ(sink.OnQuoteEvent(board.ev), 0);
  EXPECT_EQ(host.refreshQuotes, 1);
  EXPECT_EQ(host.refreshAll, 1);
  // Its answer fills the time-share on screen rather than turning it into a K-line.
  Event answer(EReadMessage, KBars("AG01", 1, {int32_t(std::time(nullptr))}));
  sink.PreQuoteEvent(answer.ev);
  EXPECT_EQ(host.chart.view, 2);
  EXPECT_EQ(host.chart.records.size(), 1u);

  // A goods the session does not know asks for nothing.
  host.chart.code = "XX";
  host.chart.view = 1;
  sink.PreQuoteEvent(board.ev);
  // Still the two packets from before: the unknown code added none.
  EXPECT_EQ(host.sent.size(), 2u);
}

TEST_F(SpotEventSinkTest, OrderAnswersRefreshTheWindowOnlyWithoutAnErrorCode) {
  // 80006 appears with and without an error code to show that the code alone stops the refresh.
  // 80016 does not refresh the window even when it succeeds.
  struct Case {
    int id, error, refreshes;
  } cases[] = {{80006, 0, 1}, {80034, 0, 1}, {80041, 0, 1}, {80006, 1003, 0}, {80016, 0, 0}};
  for (const Case& c : cases) {
    // The host is shared by all cases, so the count starts again for each.
    host.refreshAll = 0;
    Event ev(EReadMessage, BuildTradeFrame(c.id, 7, nullptr, 0, c.error));
    EXPECT_EQ(sink.OnTradeEvent(ev.ev), 0);
    EXPECT_EQ(host.refreshAll, c.refreshes) << c.id << " " << c.error;
  }
}

TEST_F(SpotEventSinkTest, APacketWithANegativeLengthIsIgnored) {
  std::vector<uint8_t> p = QuotePacket('b', {});
  // As a signed number this length is -2147483648. The type stays 'b', which with a proper length
  // would send requests and refresh the quotes.
  base::le::Store32(p.data(), 0x80000000u);
  Event ev(EReadMessage, p);
  host.chart.view = 2;
  EXPECT_EQ(sink.PreQuoteEvent(ev.ev), 0);
  EXPECT_EQ(sink.OnQuoteEvent(ev.ev), 0);
  EXPECT_TRUE(host.sent.empty());
  EXPECT_EQ(host.refreshQuotes, 0);
}
