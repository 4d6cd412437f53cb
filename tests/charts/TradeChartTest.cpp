// The "tradechart" control in a layout: attributes, views, feeding, drawing
// and what reaches the owner.
#include <cmath>
#include <functional>

#include "ChartFixture.h"

namespace {

// These accept a range instead of one exact colour, so the pixel checks do not hang on the precise
// shade.
bool IsBlack(gfx::Color c) { return c.r < 30 && c.g < 30 && c.b < 30; }
bool IsRed(gfx::Color c) { return c.r > 200 && c.g < 60 && c.b < 60; }
bool IsCyan(gfx::Color c) { return c.r < 30 && c.g > 230 && c.b > 230; }

// "AG01" on five-minute bars: 40 of them from t0, each opening at the price
// the function gives for its number.
void FeedFiveMinuteBars(CDuiTradeChart* c, int32_t t0, const std::function<double(int)>& price) {
  stuChartGoods g = Goods("AG01", "白银");
  stuTradeHours h = stuTradeHours::TimeShareDefault();
  c->SelectGoods(&g, 5, &h);
  // Sent ahead of the bars, this record sets nothing but the period, five minutes.
  stuChartQuote header;
  header.period = 5;
  c->AddQuoteRecord(&header, 0, 0);
  for (int i = 0; i < 40; ++i) {
    const double p = price(i);
    // Bars start 300 seconds apart, so the last one, number 39, covers t0 + 11700 up to t0 +
    // 12000. Tests choose their ticks by that: 39 * 300 + 10 falls into it, 40 * 300 + 10 opens a
    // new bar. Each bar closes 0.1 above its open.
    stuChartQuote q = Quote(t0 + i * 300, p, p + 0.2, p - 0.2, p + 0.1, 50);
    c->AddQuoteRecord(&q, 0, 0);
  }
  c->RefreshFromTime(0);
}

}  // namespace

using TradeChart = ChartFixture;

TEST_F(TradeChart, AttributesOfTheSkinAndUnknownKeys) {
  auto* c = Open("dlg_slchart", "SLChart");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetChartType(), 4);
  struct {
    const char* key;
    const char* value;
    long result;
  } cases[] = {{"RightWith", "250", kChartAttrKnown}, {"bneedvol", "1", kChartAttrFail}, {"NoSuchKey", "1", kChartAttrFail},
               {"pos", "0,0,-0,-0", kChartAttrKnown}, {"font", "Tu1", kChartAttrKnown}, {"TT_Type", "x", kChartAttrKnown}};
  // bneedvol is answered like an unknown key. TT_Type is accepted even though its value "x" is no
  // number, and it moves the chart type from 4 to 0.
  for (auto& k : cases) EXPECT_EQ(c->SetChartAttribute(k.key, k.value), k.result) << k.key;
  EXPECT_EQ(c->GetChartType(), 0);  // text that is no number gives 0
}

TEST_F(TradeChart, ViewsCycleAndTellTheOwner) {
  auto* c = Open("dlg_spotchart", "tradechart_1");
  ASSERT_NE(c, nullptr);
  struct {
    int from, arg, to;
  } steps[] = {{4, 0, 1}, {1, 0, 2}, {3, 0, 4}, {5, 0, 1}, {6, 0, 1}, {1, 6, 6}};
  // Argument 0 means the next view: 4 leads to 1, 1 to 2, 3 to 4, and both 5 and 6 to 1. A number
  // from 1 to 6 picks that view directly, as the from values do and as 6 does in the last step.
  for (auto& s : steps) {
    c->SetChartType(s.from);
    c->SetChartType(s.arg);
    EXPECT_EQ(c->GetChartType(), s.to) << s.from;
  }
  // One per change of view; drawing the list may add one when its rows in view change.
  EXPECT_GE(owner.Calls("OnChartReady").size(), 12u);
  // The 12 come from six steps with two SetChartType calls each.
  EXPECT_LE(owner.Calls("OnChartReady").size(), 14u);
}

TEST_F(TradeChart, SelectGoodsSwitchesOnlyOnAChange) {
  auto* c = Open("dlg_spotchart", "tradechart_1");
  ASSERT_NE(c, nullptr);
  // SelectGoods finds the previous close in this row of the owner: 10050 with 2 decimals becomes
  // the 100.5 expected below.
  owner.goodsRow.code = "AG01";
  owner.goodsRow.decimals = 2;
  owner.goodsRow.quote.uiPreClose = 10050;
  stuChartGoods g = Goods("AG01", "白银");
  stuTradeHours h = stuTradeHours::TimeShareDefault();
  EXPECT_EQ(c->SelectGoods(&g, 100, &h), 1);
  EXPECT_DOUBLE_EQ(g.prevClose, 100.5);  // the caller's record takes the found previous close
  // Codes compare without regard to case, so "ag01" is the goods already shown and the result is
  // 0, even when the period changes. The newer spelling is still the one GetCurrentGoods returns.
  stuChartGoods same = Goods("ag01", "白银");
  EXPECT_EQ(c->SelectGoods(&same, 100, &h), 0);
  EXPECT_EQ(c->SelectGoods(&same, 5, &h), 0);
  EXPECT_EQ(c->GetLastPeriod(), 5);
  // 998 becomes the current period but not the last one: GetLastPeriod stays at 5 while
  // GetCurrentGoods reports 998.
  EXPECT_EQ(c->SelectGoods(&same, 998, &h), 0);
  EXPECT_EQ(c->GetLastPeriod(), 5);
  // No goods at all is refused with 0 and leaves the selection as it was, which the checks below
  // confirm.
  EXPECT_EQ(c->SelectGoods(nullptr, 100, &h), 0);
  std::string code;
  int period = 0;
  stuTradeHours out;
  ASSERT_TRUE(c->GetCurrentGoods(code, period, out));
  EXPECT_EQ(code, "ag01");
  EXPECT_EQ(period, 998);
  EXPECT_EQ(out.TotalMinutes(), 270);
  // A call to the owner made under the chart's lock could deadlock with a thread that holds a lock
  // of the owner's and waits for the chart.
  EXPECT_FALSE(owner.CalledUnderChartLock());
}

TEST_F(TradeChart, DayBarsDrawRisingHollowRedAndFallingFilledCyan) {
  auto* c = Open("dlg_spotchart", "tradechart_1");
  ASSERT_NE(c, nullptr);
  stuChartGoods g = Goods("AG01", "白银");
  stuTradeHours h = stuTradeHours::TimeShareDefault();
  c->SelectGoods(&g, 100, &h);
  FeedDays(c);
  Settle(c);
  auto frame = c->LatestFrame();
  ASSERT_NE(frame, nullptr);
  int rising = 0, falling = 0;
  {
    std::lock_guard lk(c->ChartLock());
    CKLineData* d = c->KLine().Data();
    ASSERT_EQ(d->visibleKeys.size(), 30u);
    const ChartRect& main = c->KLine().MainPane();
    for (size_t i = 0; i < d->visibleKeys.size(); ++i) {
      const stuKLineBar& b = d->bars[d->visibleKeys[i]];
      // Bar i starts i pitches right of the area's left edge, and its body covers bodyWidth pixels
      // from there. ValueToY places the open and close on the pane's current scale, so these
      // positions match the frame only while no new data has arrived.
      int x = d->area.left + int(i) * d->barPitch;
      int yo = CKLineData::ValueToY(main.top, main.bottom, b.open, d->maxValue, d->minValue);
      int yc = CKLineData::ValueToY(main.top, main.bottom, b.close, d->maxValue, d->minValue);
      // Indicator lines cross the bodies: most of a body's inside decides.
      int inside = 0, black = 0, cyan = 0;
      // The margins of one or two pixels keep the body's outline out of the counts.
      for (int px = x + 2; px < x + d->bodyWidth - 2; ++px)
        for (int py = std::min(yo, yc) + 2; py < std::max(yo, yc) - 1; ++py, ++inside) {
          black += IsBlack(frame->PixelAt(px, py));
          cyan += IsCyan(frame->PixelAt(px, py));
        }
      int midY = (yo + yc) / 2;
      // A body too thin to have an inside would prove nothing about its filling, so the fed days
      // must have bodies several pixels high.
      ASSERT_GT(inside, 0) << i;
      if (b.close > b.open) {
        ++rising;
        EXPECT_GT(black * 2, inside) << "hollow body " << i;
        // An indicator line may cross the edge at midY, so the pixel below it counts as well.
        EXPECT_TRUE(IsRed(frame->PixelAt(x, midY)) || IsRed(frame->PixelAt(x, midY + 1))) << "red edge " << i;
      } else {
        ++falling;
        EXPECT_GT(cyan * 2, inside) << "filled body " << i;
      }
    }
  }
  // The equal split of the 30 days shows that both branches above really ran.
  EXPECT_EQ(rising, 15);
  EXPECT_EQ(falling, 15);
  // The window's picture is the chart's frame.
  ASSERT_TRUE(driver.SaveWindowPng(dlg, PngPath("chart_kline_days")));
  auto img = gfx::Image::Load(PngPath("chart_kline_days"));
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->Width(), 1200);
}

TEST_F(TradeChart, RealtimeQuotesRaiseTheLastBarAndOpenTheNextPeriod) {
  auto* c = Open("dlg_spotchart", "tradechart_1");
  ASSERT_NE(c, nullptr);
  stuChartGoods g = Goods("AG01", "白银");
  stuTradeHours h = stuTradeHours::TimeShareDefault();
  c->SelectGoods(&g, 5, &h);
  // This runs once, for m = 0, and leaves a single bar at 10:00.
  for (int m = 0; m < 5; m += 5) {
    stuChartQuote q = Quote(LocalSeconds(2026, 12, 11, 10, m), 10, 10.5, 9.8, 10.2, 100);
    q.period = 5;
    c->AddQuoteRecord(&q, 0, 0);
  }
  // 10:03:10 lies inside the 10:00 bar, so this price must lift that bar's high from 10.5 to 11
  // instead of adding another bar.
  stuChartQuote up = Quote(LocalSeconds(2026, 12, 11, 10, 3, 10), 11, 11, 11, 11, 2);
  up.code = "AG01";
  c->PushRealtimeQuote(&up);
  {
    std::lock_guard lk(c->ChartLock());
    ASSERT_EQ(c->KLine().Data()->bars.size(), 1u);
    EXPECT_FLOAT_EQ(c->KLine().Data()->bars.begin()->second.high, 11);
  }
  // 10:05:00 is the first second of the next period: a five-minute bar includes its start but not
  // its end.
  stuChartQuote next = Quote(LocalSeconds(2026, 12, 11, 10, 5, 0), 10.9, 10.9, 10.9, 10.9, 1);
  next.code = "AG01";
  c->PushRealtimeQuote(&next);
  // A quote without a time and a null pointer must both be ignored, so the count below stays at
  // two bars.
  stuChartQuote none = next;
  none.time = 0;
  c->PushRealtimeQuote(&none);
  c->PushRealtimeQuote(nullptr);
  std::lock_guard lk(c->ChartLock());
  ASSERT_EQ(c->KLine().Data()->bars.size(), 2u);
  EXPECT_EQ(c->KLine().Data()->bars.rbegin()->first, 20261211100500ULL);
}

TEST_F(TradeChart, AnEmptyChartDrawsNoBrokenNumbers) {
  auto* c = Open("dlg_spotchart", "tradechart_1");
  ASSERT_NE(c, nullptr);
  // The charts draw their static layer and then the cursor's overlay.
  auto withOverlay = [](auto& graph) {
    // The captured reference leads to the chart's own graph rather than to the parameter, so it
    // stays valid after withOverlay returns.
    return [&graph](gfx::Canvas& g) {
      graph.Draw(g);
      graph.DrawOverlay(g);
    };
  };
  struct {
    int view;
    std::function<void(gfx::Canvas&)> draw;
  } views[] = {{1, withOverlay(c->Tick())},
               {2, withOverlay(c->TimeShare())},
               {3, withOverlay(c->KLine())},
               {5, [c](gfx::Canvas& g) { c->DealList().Draw(g); }},
               {6, [c](gfx::Canvas& g) { c->MultiDay().Draw(g); }}};
  for (const auto& v : views) {
    c->SetChartType(v.view);
    Settle(c);
    // This canvas records each operation instead of painting pixels, which lets the texts be
    // searched.
    gfx::RecordingCanvas rec;
    {
      std::lock_guard lk(c->ChartLock());
      v.draw(rec);
    }
    // Every view draws its frame and its texts even without data.
    int texts = 0;
    for (auto& op : rec.Ops())
      if (op.kind == "text") {
        ++texts;
        // Without data a scale has no range to divide by, and the result of such a division would
        // reach the labels as "nan" or "inf".
        EXPECT_EQ(op.text.find("nan"), std::string::npos) << v.view << " " << op.text;
        EXPECT_EQ(op.text.find("inf"), std::string::npos) << v.view << " " << op.text;
      }
    EXPECT_GT(rec.Ops().size(), 0u) << "view " << v.view << " draws nothing";
    EXPECT_GT(texts, 0) << "view " << v.view << " draws no text";
  }
  ASSERT_TRUE(driver.SaveWindowPng(dlg, PngPath("chart_empty")));
}

TEST_F(TradeChart, WheelEscapeDoubleClickAndKeysReachTheOwner) {
  auto* c = Open("dlg_slchart", "SLChart");
  ASSERT_NE(c, nullptr);
  stuQuoteRow row;
  row.code = "FS01";
  row.name = "普洱";
  row.rowNumber = 1;
  row.quote.uiPreClose = 10000;
  c->UpdateQuoteRow(row);
  stuChartGoods g = Goods("FS01", "普洱");
  stuTradeHours h = stuTradeHours::TimeShareDefault();
  c->SelectGoods(&g, 100, &h);
  FeedDays(c);
  c->SetChartType(3);
  Settle(c);
  int x = 0, y = 0;
  uint64_t lastDay = 0;
  {
    // The point on the newest bar and its key are copied out, and the lock is released before any
    // input is sent; the chart needs that lock to handle the input the test then waits for.
    std::lock_guard lk(c->ChartLock());
    CKLineData* d = c->KLine().Data();
    x = d->area.left + (int(d->visibleKeys.size()) - 1) * d->barPitch + 2;
    y = (c->KLine().MainPane().top + c->KLine().MainPane().bottom) / 2;
    lastDay = d->visibleKeys.back();
  }
  ASSERT_TRUE(Mouse(c, DuiInput::Kind::Wheel, x, y, 1));
  ASSERT_TRUE(driver.WaitFor([&] { return !owner.Calls("ShowAdjacentGoods").empty(); }));
  auto adj = owner.Calls("ShowAdjacentGoods")[0];
  EXPECT_EQ(adj.text, "FS01");
  EXPECT_EQ(adj.args, (std::vector<int64_t>{1, 0}));

  ASSERT_TRUE(Mouse(c, DuiInput::Kind::LButtonDblClk, x, y));
  ASSERT_TRUE(driver.WaitFor([&] { return !owner.Calls("OnChartMouse").empty(); }));
  auto dbl = owner.Calls("OnChartMouse")[0];
  // The last argument is the key of the bar under the pointer, here the newest day.
  EXPECT_EQ(dbl.args, (std::vector<int64_t>{3, 515, 0, int64_t(lastDay)}));

  ASSERT_TRUE(Key(c, ChartKeys::kEscape));
  ASSERT_TRUE(driver.WaitFor([&] { return !owner.Calls("OnChartData").empty(); }));
  auto esc = owner.Calls("OnChartData")[0];
  // The 8 is the length of the bytes below, whose numbers have the low byte first: E8 03 is
  // 0x03E8, or 1000.
  EXPECT_EQ(esc.args, (std::vector<int64_t>{105, 8}));
  EXPECT_EQ(esc.bytes, (std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0xE8, 0x03}));  // first row 1, 1000 rows

  ASSERT_TRUE(Key(c, ChartKeys::kEnter));
  ASSERT_TRUE(driver.WaitFor([&] { return !owner.Calls("OnChartGoods").empty(); }));
  auto enter = owner.Calls("OnChartGoods")[0];
  EXPECT_EQ(enter.args, (std::vector<int64_t>{100, 1, 800, 0, 0}));
  EXPECT_EQ(enter.text, "");
  // The change of view is waited for on its own, because it need not be finished when the owner's
  // call is seen.
  ASSERT_TRUE(driver.WaitFor([&] { return c->GetChartType() == 2; }));

  ASSERT_TRUE(Key(c, 'A'));
  ASSERT_TRUE(driver.WaitFor([&] { return !owner.Calls("OnChartChar").empty(); }));
  EXPECT_EQ(owner.Calls("OnChartChar")[0].args[0], 'A');
  EXPECT_FALSE(owner.CalledUnderChartLock());
}

TEST_F(TradeChart, OlderBarsAreAskedForAfterTheLockIsReleased) {
  auto* c = Open("dlg_spotchart", "tradechart_1");
  ASSERT_NE(c, nullptr);
  stuChartGoods g = Goods("AG01", "白银");
  stuTradeHours h = stuTradeHours::TimeShareDefault();
  c->SelectGoods(&g, 100, &h);
  FeedDays(c, 10);
  Settle(c);
  // With just 10 days loaded, moving left runs out of bars and the chart asks for older ones; the
  // 10 in the arguments matches the bars it holds.
  ASSERT_TRUE(Key(c, ChartKeys::kLeft));
  ASSERT_TRUE(driver.WaitFor([&] { return !owner.Calls("RequestChart").empty(); }));
  EXPECT_EQ(owner.Calls("RequestChart")[0].args, (std::vector<int64_t>{100, 100, 10}));
  EXPECT_FALSE(owner.CalledUnderChartLock());
}

TEST_F(TradeChart, MovingTheMouseOnlyComposesTheOverlay) {
  auto* c = Open("dlg_spotchart", "tradechart_1");
  ASSERT_NE(c, nullptr);
  stuChartGoods g = Goods("AG01", "白银");
  stuTradeHours h = stuTradeHours::TimeShareDefault();
  c->SelectGoods(&g, 100, &h);
  FeedDays(c);
  Settle(c);
  // Both counters are read after Settle; a render still pending from the fed bars would otherwise
  // count as caused by the mouse.
  uint64_t statics = c->StaticRenderCount(), frames = c->FrameCount();
  int y = 0, x = 0;
  {
    std::lock_guard lk(c->ChartLock());
    y = (c->KLine().MainPane().top + c->KLine().MainPane().bottom) / 2;
    // Three pixels into the sixth bar, at half the main pane's height.
    x = c->KLine().Data()->area.left + 5 * c->KLine().Data()->barPitch + 3;
  }
  ASSERT_TRUE(Mouse(c, DuiInput::Kind::MouseMove, x, y));
  ASSERT_TRUE(WaitFrame(c, frames));
  // A new frame has appeared while the static count stands still: the bars were reused and only
  // the cursor was drawn over them.
  EXPECT_EQ(c->StaticRenderCount(), statics);
  ASSERT_TRUE(Mouse(c, DuiInput::Kind::LButtonDblClk, x, y));  // the cross and information box
  // The mouse move already made one frame, so the double click has to bring at least one more.
  ASSERT_TRUE(driver.WaitFor([&] { return c->FrameCount() > frames + 1; }));
  Settle(c);
  ASSERT_TRUE(driver.SaveWindowPng(dlg, PngPath("chart_kline_cursor")));
}

TEST_F(TradeChart, TickVolumeFromTotalsNeverGoesNegative) {
  auto* c = Open("dlg_slchart", "SLChart");
  ASSERT_NE(c, nullptr);
  stuQuoteRow row;
  row.code = "FS01";
  row.name = "普洱";
  row.rowNumber = 1;
  row.quote.uiPreClose = 10000;
  row.quote.uiLast = 10100;
  row.quote.dbVolume = 500;
  row.quote.iAmount = 5000000;
  row.quote.iTime = LocalSeconds(2026, 12, 11, 10, 0);
  c->UpdateQuoteRow(row);
  stuChartGoods g = Goods("FS01", "普洱");
  stuTradeHours h = stuTradeHours::TimeShareDefault();
  c->SelectGoods(&g, 998, &h);
  stuQuoteRow lower = row;
  // Volumes of single deals are differences of the running totals. 100 after 500 would give -400,
  // which must not reach the deal list or the time-share.
  lower.quote.dbVolume = 100;  // totals went backwards
  lower.quote.iAmount = 1000000;
  lower.quote.iTime = LocalSeconds(2026, 12, 11, 10, 1);
  c->OnRealtimeQuote(lower);
  std::lock_guard lk(c->ChartLock());
  const CDealListData& deals = *c->DealList().Data();
  for (const auto& d : deals.deals) EXPECT_GE(d.volume, 0.0f);
  const CTimeTrendData& trend = *c->TimeShare().Data();
  for (const auto& [k, p] : trend.points) EXPECT_GE(p.volume, 0.0);
  stuQuoteRow copy;
  ASSERT_TRUE(c->GetGoodsRecord("fs01", copy));
  // The stored record itself does take the lower total, and it is found in spite of the lower-case
  // code.
  EXPECT_EQ(copy.quote.dbVolume, 100);
}

TEST_F(TradeChart, ABarOpenedByTicksGetsItsIndicatorsSoonAfter) {
  auto* c = Open("dlg_spotchart", "tradechart_1");
  ASSERT_NE(c, nullptr);
  const int32_t t0 = LocalSeconds(2026, 12, 11, 9, 0);
  FeedFiveMinuteBars(c, t0, [](int i) { return 30 + std::sin(i / 5.0); });
  // Ten seconds past the end of the 40th bar, so this tick opens the 41st.
  stuChartQuote tick = Quote(t0 + 40 * 300 + 10, 31, 31, 31, 31, 2);
  tick.code = "AG01";
  c->PushRealtimeQuote(&tick);
  {
    std::lock_guard lk(c->ChartLock());
    // The new bar starts without indicators, since pushing a tick does not calculate them at once.
    // Reading right after the push is what makes this visible.
    EXPECT_EQ(c->KLine().Data()->bars.rbegin()->second.index[0][0], kNoValue);
  }
  // A burst of ticks: the calculation follows within about a second of the first.
  for (int i = 0; i < 50; ++i) c->PushRealtimeQuote(&tick);
  // The lock is taken anew for each look and freed in between, so that the calculation can get it.
  ASSERT_TRUE(driver.WaitFor([&] {
    std::lock_guard lk(c->ChartLock());
    return c->KLine().Data()->bars.rbegin()->second.index[0][0] != kNoValue;
  }));
}

TEST_F(TradeChart, ADoubleClickOnThePanelsDealsAsksForTheDealList) {
  auto* c = Open("dlg_slchart", "SLChart");
  ASSERT_NE(c, nullptr);
  stuQuoteRow row;
  row.code = "FS01";
  row.name = "普洱";
  row.decimals = 3;
  row.rowNumber = 1;
  row.quote.uiPreClose = 10000;  // 10.000
  c->UpdateQuoteRow(row);
  stuChartGoods g = Goods("FS01", "普洱", 3);
  stuTradeHours h = stuTradeHours::TimeShareDefault();
  c->SelectGoods(&g, 998, &h);
  c->SetChartType(2);
  Settle(c);
  int x = 0, y = 0;
  {
    std::lock_guard lk(c->ChartLock());
    const ChartRect& t = c->RightPanel().Data()->ticks.area;
    // An empty area would put the click at a meaningless point, so the test stops here instead of
    // waiting in vain.
    ASSERT_FALSE(t.Empty());
    x = (t.left + t.right) / 2;
    y = (t.top + t.bottom) / 2;
  }
  ASSERT_TRUE(Mouse(c, DuiInput::Kind::LButtonDblClk, x, y));
  ASSERT_TRUE(driver.WaitFor([&] { return !owner.Calls("OnChartData").empty(); }));
  auto req = owner.Calls("OnChartData")[0];
  EXPECT_EQ(req.args, (std::vector<int64_t>{115, 12}));
  // Three leading bytes and a nine-byte code padded with zeros make the 12 announced in the
  // arguments.
  EXPECT_EQ(req.bytes, (std::vector<uint8_t>{3, 0, 0, 'F', 'S', '0', '1', 0, 0, 0, 0, 0}));
  ASSERT_TRUE(driver.WaitFor([&] { return c->GetChartType() == 5; }));
  // The answer as the store hands it on: the day's deals.
  std::vector<stuPricePoint> deals;
  // Prices run from 9.95 to 10.05, on both sides of the previous close of 10. Every third deal is
  // an 's', and every ninth has a volume of 800.
  for (int i = 0; i < 90; ++i)
    deals.push_back({LocalSeconds(2026, 12, 11, 9, 30) + i * 37, uint8_t(i % 3 == 0 ? 's' : 'b'),
                     float(10 + 0.01 * ((i * 7) % 11) - 0.05), float(i % 9 == 0 ? 800 : 10 + i)});
  c->ClearDealDetails();
  c->AddDealDetails(deals);
  Settle(c);
  ASSERT_TRUE(driver.SaveWindowPng(dlg, PngPath("chart_deals")));
  std::lock_guard lk(c->ChartLock());
  EXPECT_FLOAT_EQ(c->DealList().Data()->basePrice, 10.0f);  // a new list keeps the previous close
}

// A chart out of view (its area hidden) draws no frames for the quotes that
// keep coming; made visible again it has drawn the current data before the
// window paints, not the frame from before it went.
TEST_F(TradeChart, OutOfViewItDrawsNothingAndComesBackWithTheCurrentData) {
  auto* c = Open("dlg_spotchart", "tradechart_1");
  ASSERT_NE(c, nullptr);
  const int32_t t0 = LocalSeconds(2026, 12, 11, 9, 0);
  FeedFiveMinuteBars(c, t0, [](int) { return 30.0; });
  Settle(c);
  auto before = c->LatestFrame();
  // The parent is hidden, not the chart, so the chart has to notice that it is out of view through
  // its area.
  CControlBase* area = c->GetParentControl();
  ASSERT_NE(area, nullptr);

  area->SetVisible(FALSE);
  uint64_t frames = c->FrameCount();
  // This tick falls into the last bar and takes it from about 30 to 36, which stretches the scale;
  // the picture after the return must therefore differ from the one before.
  stuChartQuote tick = Quote(t0 + 39 * 300 + 10, 36, 36, 36, 36, 2);
  tick.code = "AG01";
  c->PushRealtimeQuote(&tick);
  c->Invalidate();
  // Waiting until the renderer is idle makes sure that a frame set off by the quote or by
  // Invalidate would already be counted.
  ASSERT_TRUE(driver.WaitFor([&] { return c->RenderIdle(); }));
  EXPECT_EQ(c->FrameCount(), frames);

  area->SetVisible(TRUE);
  // Deliberately without a wait: the new frame must exist by the time SetVisible returns.
  EXPECT_GT(c->FrameCount(), frames);
  auto back = c->LatestFrame();
  // A forced full render of the same data serves as the measure for the frame shown on return.
  c->RenderFrame(true);
  auto fresh = c->LatestFrame();
  ASSERT_TRUE(before && back && fresh);
  // differ counts pixels that deviate from the full render and must be 0. stale counts pixels that
  // changed against the frame from before hiding, so here a number above 0 is the wanted result.
  int stale = 0, differ = 0;
  for (int y = 0; y < back->Height(); ++y)
    for (int x = 0; x < back->Width(); ++x) {
      gfx::Color b = back->PixelAt(x, y), f = fresh->PixelAt(x, y), o = before->PixelAt(x, y);
      differ += b.r != f.r || b.g != f.g || b.b != f.b;
      stale += b.r != o.r || b.g != o.g || b.b != o.b;
    }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(stale, 0);
}
