// The time-share, multi-day, right panel and quote list: what they compute
// and what they draw, with pictures of each view.
#include <cmath>

#include "session/quote/QuoteReaders.h"
#include "ChartFixture.h"

namespace {

// A 218-byte snapshot as the quote link carries it.
std::vector<uint8_t> Snapshot(const char* code, uint32_t prevClose, uint32_t last, double volume) {
  // Zero-filled, so fields not written below read as zero and the code copied without its
  // terminator still ends in one. The code must stay shorter than nine bytes, because the next
  // price starts at offset 20.
  std::vector<uint8_t> raw(kQuoteDataSize, 0);
  auto u32 = [&](size_t at, uint32_t v) {
    // Writes the low byte first whatever the host's byte order; 1000 becomes E8 03 00 00.
    for (int i = 0; i < 4; ++i) raw[at + size_t(i)] = uint8_t(v >> (8 * i));
  };
  // Copied bytewise, since offsets such as 57 are not aligned for a double.
  auto f64 = [&](size_t at, double v) { std::memcpy(&raw[at], &v, 8); };
  int32_t t = int32_t(LocalSeconds(2026, 12, 11, 10, 30));
  std::memcpy(&raw[0], &t, 4);
  std::memcpy(&raw[11], code, std::strlen(code));
  // Prices are whole hundredths: 1020 is shown as 10.20.
  u32(20, prevClose);
  u32(28, prevClose);
  u32(32, last + 50);
  u32(36, prevClose - 80);
  u32(40, last);
  f64(44, 12);
  raw[52] = 'b';
  u32(53, 135);
  f64(57, volume);
  int64_t amount = int64_t(volume * last);
  std::memcpy(&raw[65], &amount, 8);
  // Five levels of 24 bytes from offset 90, ending at 210 within the 218. For a last price of 1020
  // the first level is 1019 with volume 10 and 1021 with volume 5; the fifth is 1015 with 50 and
  // 1025 with 25.
  for (int i = 0; i < 5; ++i) {
    size_t at = 90 + size_t(i) * 24;
    u32(at, last - 1 - uint32_t(i));
    f64(at + 4, 10.0 * (i + 1));
    u32(at + 12, last + 1 + uint32_t(i));
    f64(at + 16, 5.0 * (i + 1));
  }
  return raw;
}

stuQuoteRow Row(const char* code, const std::string& name, int number, uint32_t prevClose, uint32_t last, double volume) {
  stuQuoteRow row;
  auto raw = Snapshot(code, prevClose, last, volume);
  // The row goes through the real reader instead of being filled by hand, so its offsets are
  // tested as well. EXPECT is used because ASSERT cannot return from a function with a result;
  // after a failure the row keeps its default quote.
  const std::optional<stuQuoteData> quote = ReadQuoteSnapshot(raw);
  EXPECT_TRUE(quote);
  if (quote) row.quote = *quote;
  row.code = code;
  row.name = name;
  row.rowNumber = number;
  row.stock = 100000;
  return row;
}

// The recorded texts in drawing order, which lets a test look for labels without comparing pixels.
std::vector<std::string> Texts(const gfx::RecordingCanvas& rec) {
  std::vector<std::string> t;
  for (auto& op : rec.Ops())
    if (op.kind == "text") t.push_back(op.text);
  return t;
}

}  // namespace

using PriceViews = ChartFixture;

TEST_F(PriceViews, AFlatDayAtTenSpansElevenToNineWithTheLineOnTheMiddleRow) {
  auto* c = Open("dlg_slchart", "SLChart");
  ASSERT_NE(c, nullptr);
  stuChartGoods g = Goods("FS01", "普洱");
  stuTradeHours h = stuTradeHours::TimeShareDefault();
  c->SelectGoods(&g, 998, &h);
  // 1000 with two decimals is a previous close of 10.00, the middle of the scale expected below.
  c->SetBasePrice(1000, 2);
  uint64_t dayStart = 20261211090000ULL;
  // Offsets count trading minutes: 0 to 149 run from 9:00, and 150 onwards from 13:30, so 147 is
  // 11:27 and 267 is 15:27. Only 90 quotes are sent; the 269 points expected below show that the
  // minutes between them are filled in.
  for (int m = 0; m < 270; m += 3) {
    int minutes = m < 150 ? 9 * 60 + m : 13 * 60 + 30 + (m - 150);
    stuChartQuote q = Quote(LocalSeconds(2026, 12, 11, minutes / 60, minutes % 60), 10, 10, 10, 10, 5);
    q.dayStart = dayStart;
    c->AddQuoteRecord(&q, 0, 0);
  }
  c->RefreshFromTime(int64_t(dayStart));
  c->SetChartType(2);
  Settle(c);
  {
    // Chart data is read under the chart's lock because frames are drawn while the test runs. The
    // lock ends with the block, before the picture is saved and the input and waits that follow.
    std::lock_guard lk(c->ChartLock());
    CTimeTrendData* d = c->TimeShare().Data();
    // A flat day has no height of its own, so the range opens by a tenth of the base on both
    // sides: 10 gives 9 to 11.
    d->ComputeRange();
    EXPECT_FLOAT_EQ(d->maxPrice, 11.0f);
    EXPECT_FLOAT_EQ(d->minPrice, 9.0f);
    EXPECT_FLOAT_EQ(d->PriceToY(10), float(d->area.top + d->area.bottom) / 2);
    // The lunch break takes no room: 13:30 stands where 11:30 does and the close at the right edge.
    float step = float(d->area.Width()) / 270;
    EXPECT_FLOAT_EQ(c->TimeShare().SlotX(20261211113000ULL, step), c->TimeShare().SlotX(20261211133000ULL, step));
    // 15:00 is trading minute 150 + 90 = 240, thirty short of the 270 that reach the right edge.
    EXPECT_NEAR(c->TimeShare().SlotX(20261211150000ULL, step), float(d->area.right) - 30 * step, 0.01);
    // Every minute of the sessions up to the last point, 15:27: offsets 0 to 267, with 11:30 and 13:30 both kept.
    EXPECT_EQ(d->points.size(), 269u);
  }
  ASSERT_TRUE(driver.SaveWindowPng(dlg, PngPath("chart_timeshare_flat")));
  // The cross with its information box, and Page Down asking for the next goods.
  ASSERT_TRUE(Mouse(c, DuiInput::Kind::LButtonDblClk, 500, 200));
  ASSERT_TRUE(Mouse(c, DuiInput::Kind::MouseMove, 500, 200));
  ASSERT_TRUE(Key(c, ChartKeys::kPageDown));
  // The owner is told some time after the key, so the call is waited for before its arguments are
  // read.
  ASSERT_TRUE(driver.WaitFor([&] { return !owner.Calls("ShowAdjacentGoods").empty(); }));
  auto next = owner.Calls("ShowAdjacentGoods")[0];
  EXPECT_EQ(next.text, "FS01");
  EXPECT_EQ(next.args, (std::vector<int64_t>{1, 1}));
  // The owner must be called with the chart's lock released, so that it can call back into the
  // chart.
  EXPECT_FALSE(owner.CalledUnderChartLock());
  Settle(c);
  ASSERT_TRUE(driver.SaveWindowPng(dlg, PngPath("chart_timeshare_cursor")));
}

TEST_F(PriceViews, WithoutAPreviousCloseTheMinutesBeforeTheFirstTradeRepeatIt) {
  auto* c = Open("dlg_spotchart", "tradechart_1");
  ASSERT_NE(c, nullptr);
  stuChartGoods g = Goods("AG01", "白银");
  stuTradeHours h = stuTradeHours::TimeShareDefault();
  // No SetBasePrice follows here, so the day has no previous close to start from.
  c->SelectGoods(&g, 1, &h);
  c->SetChartType(2);
  // Drawn empty first: the neutral scale's base must not stay as the day's base.
  Settle(c);
  const uint64_t dayStart = 20261211093000ULL;
  // The first trade is at 9:40 and 4800, ten minutes into the day. The minute argument climbs to
  // 69, so LocalSeconds has to carry it into the next hour.
  for (int m = 10; m < 40; ++m) {
    const double p = 4800 + (m % 5) * 10;
    stuChartQuote q = Quote(LocalSeconds(2026, 12, 11, 9, 30 + m), p, p + 5, p - 5, p, 20);
    q.dayStart = dayStart;
    c->AddQuoteRecord(&q, 0, 0);
  }
  c->RefreshFromTime(int64_t(dayStart));
  Settle(c);
  std::lock_guard lk(c->ChartLock());
  CTimeTrendData* d = c->TimeShare().Data();
  ASSERT_NE(d, nullptr);
  // The points begin at the day's start although nothing traded then; the ten minutes up to 9:39
  // carry the first close.
  ASSERT_EQ(d->points.begin()->first, dayStart);
  for (auto it = d->points.begin(); it->first < 20261211094000ULL; ++it)
    EXPECT_FLOAT_EQ(it->second.close, 4800.0f) << it->first;
  // A filler of zero, or a base left from the empty drawing, would pull the minimum far below the
  // prices, which lie between 4795 and 4845.
  EXPECT_GT(d->minPrice, 4000.0f);
  EXPECT_GT(d->basePrice, d->minPrice);
  EXPECT_LT(d->basePrice, d->maxPrice);
}

TEST_F(PriceViews, TimeShareCursorStepsByTheFloatMinuteWidth) {
  CTimeTrendData data;
  CTimeTrendGraph graph;
  graph.SetData(&data);
  data.hours = stuTradeHours::TimeShareDefault();
  graph.SetRect(0, 0, 85 + 1000 + 60, 400);  // an area 1000 pixels wide: 3.7 pixels a minute
  int x = 0;
  // 200 minutes of 3.7037 pixels are 740.74, so the cursor stands 741 pixels in. Moving by a whole
  // number of pixels each time would drift to 600 or 800, hence the position is worked out from
  // the minute.
  for (int i = 0; i < 200; ++i) x = graph.CursorStep(1);
  EXPECT_EQ(x, data.area.left + int(200 * 1000.0f / 270 + 0.5f));
  x = graph.CursorStep(-1);
  EXPECT_EQ(x, data.area.left + int(199 * 1000.0f / 270 + 0.5f));
  // From minute 199, seventy steps reach the last minute, 269, and the next one wraps to 0.
  for (int i = 0; i < 71; ++i) x = graph.CursorStep(1);
  EXPECT_EQ(x, data.area.left);  // past the last minute it wraps to the first
}

TEST_F(PriceViews, TheRightPanelShowsFiveLevelsFromADepthSnapshot) {
  auto* c = Open("dlg_slchart", "SLChart");
  ASSERT_NE(c, nullptr);
  stuQuoteRow row = Row("FS01", "普洱", 1, 1000, 1020, 500);
  c->UpdateQuoteRow(row);
  stuChartGoods g = Goods("FS01", "普洱");
  stuTradeHours h = stuTradeHours::TimeShareDefault();
  c->SelectGoods(&g, 998, &h);
  // The row is first stored in the quote list and, once its goods are selected, sent again as a
  // real-time quote before the panel is drawn.
  c->OnRealtimeQuote(row);
  c->SetChartType(2);
  Settle(c);
  gfx::RecordingCanvas rec;
  {
    std::lock_guard lk(c->ChartLock());
    c->RightPanel().Draw(rec);
  }
  auto texts = Texts(rec);
  auto has = [&](const std::string& s) { return std::find(texts.begin(), texts.end(), s) != texts.end(); };
  for (const char* label : {"买一", "买五", "卖一", "卖五"}) EXPECT_TRUE(has(label)) << label;
  // The first and fifth prices of both sides: 1020 less 1 and 5 hundredths, and 1020 plus 1 and 5.
  for (const char* price : {"10.19", "10.15", "10.21", "10.25"}) EXPECT_TRUE(has(price)) << price;
  for (const char* volume : {"10.00", "50.00", "5.00", "25.00"}) EXPECT_TRUE(has(volume)) << volume;
  EXPECT_TRUE(has("FS01"));
  EXPECT_TRUE(has("普洱"));
  // A click on the third row of the band is 卖一; the arrows step through the goods.
  int kind = 0;
  int64_t value = 0;
  {
    std::lock_guard lk(c->ChartLock());
    const CRightPanelData& d = *c->RightPanel().Data();
    int rh = c->RightPanel().RowHeight();
    // Two row heights and one pixel down lies just inside the third row. The returned value counts
    // rows from 1, and kind tells a price row (2) from an arrow (1).
    ASSERT_EQ(c->RightPanel().OnLButtonDown(0, d.levelsHitArea.left + 10, d.levelsHitArea.top + 2 * rh + 1, kind, value), 1);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(value, 3);
    ASSERT_EQ(c->RightPanel().OnLButtonDown(0, d.rightArrowBox.left + 5, d.rightArrowBox.top + 5, kind, value), 1);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(value, 3);
  }
  ASSERT_TRUE(driver.SaveWindowPng(dlg, PngPath("chart_timeshare_panel")));
}

TEST_F(PriceViews, SortingByChangeOrdersNumbersWithPlaceholdersAsZero) {
  auto* c = Open("dlg_slchart", "SLChart");
  ASSERT_NE(c, nullptr);
  c->UpdateQuoteRow(Row("A", "甲", 1, 1000, 800, 10));   // -2.00
  c->UpdateQuoteRow(Row("B", "乙", 2, 1000, 0, 10));     // no last price: "---"
  c->UpdateQuoteRow(Row("C", "丙", 3, 1000, 1150, 10));  // 1.50
  std::vector<std::string> codes;
  std::vector<int> numbers;
  {
    std::lock_guard lk(c->ChartLock());
    // Sorts by the change column, largest first.
    c->QuoteList().Data()->sortColumn = 7;
    c->QuoteList().Data()->ascending = 0;
    // Sorting also renumbers the rows: C came in as number 3 and leaves as number 1. OrderedRows
    // then gives the keys of the rows in display order.
    c->QuoteList().SortRows();
    for (int n : c->QuoteList().OrderedRows()) {
      codes.push_back(c->QuoteList().Data()->rows.at(n).code);
      numbers.push_back(c->QuoteList().Data()->rows.at(n).rowNumber);
    }
  }
  EXPECT_EQ(codes, (std::vector<std::string>{"C", "B", "A"}));  // 15.00, "---" as 0, -20.00
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
  // The prices stay between 940 and 1059, so these changes lie between C's 15 percent and A's
  // minus 20. With them the list has 40 rows.
  for (int i = 4; i <= 40; ++i)
    c->UpdateQuoteRow(Row(("G" + std::to_string(i)).c_str(), std::string("商品") + std::to_string(i), i, 1000,
                          uint32_t(1000 + (i * 37) % 120 - 60), 100 + i));
  Settle(c);
  ASSERT_TRUE(driver.SaveWindowPng(dlg, PngPath("chart_quote_list")));
  // The first drawing of the list changed its rows in view: the owner renews its subscription.
  EXPECT_FALSE(owner.Calls("OnChartReady").empty());
  EXPECT_FALSE(owner.CalledUnderChartLock());
  // The list now runs C, B, then the G rows by their change, A last; neighbours wrap.
  std::string first, last;
  {
    std::lock_guard lk(c->ChartLock());
    // The codes are copied out under the lock, and the neighbour calls below run after it is
    // released.
    first = c->QuoteList().Data()->rows.begin()->second.code;
    last = c->QuoteList().Data()->rows.rbegin()->second.code;
  }
  EXPECT_EQ(c->GetNextCode(last), first);
  EXPECT_EQ(c->GetPrevCode(first), last);
  // The two misses differ: an unknown code falls back to the first row, while an empty code gives
  // an empty answer.
  EXPECT_EQ(c->GetNextCode("nope"), first);
  EXPECT_EQ(c->GetNextCode(""), "");
}

TEST_F(PriceViews, MultiDayDrawsEachDaysCloseAndAverage) {
  auto* c = Open("dlg_slchart", "SLChart");
  ASSERT_NE(c, nullptr);
  stuChartGoods g = Goods("FS01", "普洱");
  stuTradeHours h = stuTradeHours::TimeShareDefault();
  c->SelectGoods(&g, 998, &h);
  for (int day = 9; day <= 11; ++day)
    for (int m = 0; m < 120; m += 2) {
      double p = 10 + 0.3 * std::sin((m + day * 50) / 20.0);
      // Sixty quotes a day, from 9:30 to 11:28. Whole half hours are added as seconds so that the
      // minute stays below 60: m = 44 is 9:44 plus 1800 seconds, 10:14.
      stuChartQuote q = Quote(LocalSeconds(2026, 12, day, 9, 30 + m % 30, 0) + (m / 30) * 1800, p, p, p, p, 5 + m % 7);
      // Builds a key such as 20261209090000 for 9:00 on the 9th. The arithmetic has to be 64-bit,
      // as the year term alone is far beyond 32 bits.
      q.dayStart = uint64_t(2026) * 10000000000ULL + 12 * 100000000ULL + uint64_t(day) * 1000000 + 90000;
      c->AddQuoteRecord(&q, 0, 1);
    }
  c->RefreshFromTime(0);
  c->SetChartType(6);
  Settle(c);
  ASSERT_TRUE(driver.SaveWindowPng(dlg, PngPath("chart_multiday")));
  auto frame = c->LatestFrame();
  ASSERT_NE(frame, nullptr);
  // White close lines and yellow average lines in each of the three day columns.
  int columns[3] = {0, 0, 0};
  // 835 pixels remain for the days, about 278 for each. The 85 and 60 are the left and right
  // margins also used in the cursor test.
  int width = 1280 - 300 - 85 - 60;
  for (int d = 0; d < 3; ++d) {
    int white = 0, yellow = 0;
    // Five pixels are left out at both sides of a column, so lines on the border between days are
    // not counted, and every third x is enough for a sample. The blue limits keep a pixel from
    // counting as both white and yellow.
    for (int x = 85 + d * width / 3 + 5; x < 85 + (d + 1) * width / 3 - 5; x += 3)
      for (int y = 26; y < 735; ++y) {
        gfx::Color px = frame->PixelAt(x, y);
        if (px.r > 200 && px.g > 200 && px.b > 200) ++white;
        if (px.r > 200 && px.g > 200 && px.b < 90) ++yellow;
      }
    columns[d] = white > 20 && yellow > 20;
  }
  EXPECT_TRUE(columns[0] && columns[1] && columns[2]);
}

TEST_F(PriceViews, AClickOnAnIndicatorNameSetsThatPanesIndicator) {
  auto* c = Open("dlg_spotchart", "tradechart_1");
  ASSERT_NE(c, nullptr);
  stuChartGoods g = Goods("AG01", "白银");
  stuTradeHours h = stuTradeHours::TimeShareDefault();
  c->SelectGoods(&g, 100, &h);
  // A record with nothing but the period set goes in ahead of the bars, matching the period the
  // goods were selected with.
  stuChartQuote header;
  header.period = 100;
  c->AddQuoteRecord(&header, 0, 0);
  for (int i = 0; i < 80; ++i) {
    double p = 20 + 3 * std::sin(i / 6.0);
    stuChartQuote q = Quote(LocalSeconds(2026, 8, 1) + i * 86400, p - 0.2, p + 0.5, p - 0.6, p + 0.1, 300 + i * 7);
    c->AddQuoteRecord(&q, 0, 0);
  }
  c->RefreshFromTime(0);
  Settle(c);
  int x = 0, y = 0;
  {
    std::lock_guard lk(c->ChartLock());
    stuIndexDesc* kdj = c->KLine().Data()->FindIndicatorByName("KDJ");
    ASSERT_NE(kdj, nullptr);
    // The name's box is read after Settle has drawn a frame; with an empty box the click would
    // have no target.
    ASSERT_FALSE(kdj->area.Empty());
    x = (kdj->area.left + kdj->area.right) / 2;
    y = (kdj->area.top + kdj->area.bottom) / 2;
  }
  ASSERT_TRUE(Mouse(c, DuiInput::Kind::LButtonDown, x, y));
  // Waits for two things, the pane's new indicator and a calculated value in the newest bar, since
  // a redraw is worth saving only with both. The lock is taken anew at each poll, so the chart can
  // work in between, and the indicator is looked up again because its id changes with the click.
  ASSERT_TRUE(driver.WaitFor([&] {
    std::lock_guard lk(c->ChartLock());
    stuIndexDesc* sub = c->KLine().Data()->FindIndicatorById(c->KLine().Data()->subId);
    return sub && sub->name == "KDJ" && c->KLine().Data()->bars.rbegin()->second.index[sub->pane][0] != kNoValue;
  }));
  Settle(c);
  ASSERT_TRUE(driver.SaveWindowPng(dlg, PngPath("chart_kline_kdj")));
}

TEST_F(PriceViews, QuoteListPagingKeysAndClicks) {
  auto* c = Open("dlg_slchart", "SLChart");
  ASSERT_NE(c, nullptr);
  for (int i = 1; i <= 9; ++i)
    c->UpdateQuoteRow(Row(("Q" + std::to_string(i)).c_str(), std::string("品") + std::to_string(i), i, 1000, 1000 + i, 10));
  CQuoteLstGraph& list = c->QuoteList();
  {
    std::lock_guard lk(c->ChartLock());
    // With four rows in view a page goes from row 1 to 5 and 9; a further page would start at 13,
    // beyond the nine rows, so the list stays at 9.
    list.Data()->inView = 4;
    std::vector<int> firsts;
    for (int i = 0; i < 3; ++i) {
      list.OnScroll(0, 1, 0, 0);
      firsts.push_back(list.Data()->firstRow);
    }
    EXPECT_EQ(firsts, (std::vector<int>{5, 9, 9}));
    // Back to the first row, or the click below would not meet Q2 in the second.
    list.Data()->firstRow = 1;
  }
  Settle(c);
  int y = 0, x = 0;
  {
    std::lock_guard lk(c->ChartLock());
    list.Data()->selected = 1;
    // Up from the first row in view selects the last one in view.
    ASSERT_EQ(list.OnKeyDown(38, 1, 0), 1);
    // The drawing in between may have fitted more rows than the four set above, so the expectation
    // uses the current count, limited to the nine rows there are.
    EXPECT_EQ(list.Data()->selected, std::min(9, list.Data()->inView));
    x = list.DrawRect().left + 80;
    // 20 pixels of header, one row of 25 and half of the next put the click in the middle of the
    // second row.
    y = list.DrawRect().top + 20 + 25 + 12;  // the second row
  }
  ASSERT_TRUE(Mouse(c, DuiInput::Kind::LButtonDown, x, y));
  ASSERT_TRUE(driver.WaitFor([&] { return !owner.Calls("OnChartMouse").empty(); }));
  EXPECT_EQ(owner.Calls("OnChartMouse")[0].args, (std::vector<int64_t>{4, 513, 0}));
  EXPECT_EQ(c->GetSelectedCode(), "Q2");
  ASSERT_TRUE(Mouse(c, DuiInput::Kind::LButtonDblClk, x, y));
  ASSERT_TRUE(driver.WaitFor([&] { return !owner.Calls("OnChartGoods").empty(); }));
  auto open = owner.Calls("OnChartGoods")[0];
  EXPECT_EQ(open.text, "Q2");
  EXPECT_EQ(open.args, (std::vector<int64_t>{100, 1, 800, 0, 0}));
  // Besides telling the owner, the double click turns the chart itself to the time-share.
  ASSERT_TRUE(driver.WaitFor([&] { return c->GetChartType() == 2; }));
}

TEST_F(PriceViews, TheTickTrendJumpsForwardByAThirdOfItsWidth) {
  CTimeTrendData data;
  CTimeImmedGraph graph;
  graph.SetData(&data);
  graph.SetRect(0, 0, 85 + 300 + 60, 300);  // 300 pixels: 60 ticks of 5
  int32_t t0 = LocalSeconds(2026, 12, 11, 10, 0);
  for (int i = 0; i < 60; ++i) graph.PushRecord(Quote(t0 + i, 10, 10, 10, 10 + 0.01 * (i % 7), 1), 1);
  EXPECT_EQ(data.startKey, 20261211100000ULL);
  // The 61st tick overflows the 60 that fit, and the start moves on by 60 / 3 = 20 ticks at once
  // instead of by one. That leaves room for the next ticks without shifting the picture each time.
  graph.PushRecord(Quote(t0 + 60, 10, 10, 10, 10, 1), 1);
  EXPECT_EQ(data.startKey, 20261211100020ULL);  // 61 ticks no longer fit: 20 ticks on
  graph.PushRecord(Quote(t0 + 60, 10, 10, 10, 11, 1), 1);  // the same second replaces its tick
  // Still 61: the jump moves only the start of the view and drops no tick, and the repeated second
  // added none.
  EXPECT_EQ(data.points.size(), 61u);
  EXPECT_FLOAT_EQ(data.points.rbegin()->second.close, 11);
}

TEST_F(PriceViews, TickViewPicture) {
  auto* c = Open("dlg_spotchart", "tradechart_1");
  ASSERT_NE(c, nullptr);
  stuChartGoods g = Goods("AG01", "白银");
  stuTradeHours h = stuTradeHours::TimeShareDefault();
  c->SelectGoods(&g, 100, &h);
  int32_t t0 = LocalSeconds(2026, 12, 11, 10, 0);
  // 150 real-time quotes seven seconds apart, about 17 minutes, on a wave with a slight rise.
  for (int i = 0; i < 150; ++i) {
    double p = 5.2 + 0.04 * std::sin(i / 9.0) + 0.0005 * i;
    stuChartQuote q = Quote(t0 + i * 7, p, p, p, p, 1 + i % 4);
    q.code = "AG01";
    c->AddQuoteRecord(&q, 1, 0);
  }
  c->RefreshFromTime(0);
  c->SetChartType(1);
  Settle(c);
  ASSERT_TRUE(Mouse(c, DuiInput::Kind::LButtonDblClk, 400, 300));
  ASSERT_TRUE(Mouse(c, DuiInput::Kind::MouseMove, 400, 300));
  // Lets the drawing caused by the mouse finish, then Settle asks for one more frame, so the saved
  // picture includes the cross.
  ASSERT_TRUE(driver.WaitFor([&] { return c->RenderIdle(); }));
  Settle(c);
  ASSERT_TRUE(driver.SaveWindowPng(dlg, PngPath("chart_ticks")));
  std::lock_guard lk(c->ChartLock());
  // The quotes were real-time ones with no history before them, and such quotes open no K-line
  // bar.
  EXPECT_EQ(c->KLine().Data()->bars.size(), 0u);  // ticks are no bars
}
