// The chart's mouse and keys as a person gives them, view by view: what each
// key and button does to the graphs and what reaches the owner.
#include "ChartFixture.h"
#include "dui/DuiBackend.h"

namespace {

using Call = RecordingOwner::Call;

class ChartInput : public ChartFixture {
 protected:
  // The issue-market chart with one goods in its list, showing that goods'
  // day bars in the view asked for.
  CDuiTradeChart* OpenIssueChart(int view) {
    auto* c = Open("dlg_slchart", "SLChart");
    if (c == nullptr) return nullptr;
    for (int i = 1; i <= 3; ++i) {
      stuQuoteRow row;
      row.code = "FS0" + std::to_string(i);
      row.name = "普洱" + std::to_string(i);
      row.rowNumber = i;
      row.quote.uiPreClose = 10000;
      row.quote.iDepthLevels = 5;
      for (int level = 0; level < 5; ++level) {
        row.quote.depth[size_t(2 * level)] = {uint32_t(9990 - 10 * level), 10};
        row.quote.depth[size_t(2 * level + 1)] = {uint32_t(10010 + 10 * level), 10};
      }
      c->UpdateQuoteRow(row);
    }
    stuChartGoods g = Goods("FS01", "普洱1");
    stuTradeHours h = stuTradeHours::TimeShareDefault();
    c->SelectGoods(&g, 100, &h);
    FeedDays(c);
    c->ShowGoods("FS01");  // the right panel shows it
    c->SetChartType(view);
    Settle(c);
    return c;
  }
  // Waits for the owner's calls to reach that count; the calls then.
  std::vector<Call> CallsAfter(size_t count) {
    driver.WaitFor([&] { return owner.Calls().size() >= count; });
    return owner.Calls();
  }
  // The calls made since the mark, once a later OnChartChar for F12 arrives:
  // the chart handles its input in order, so what an earlier input would
  // have sent is in by then.
  std::vector<Call> CallsUpToMarker(CDuiTradeChart* c, size_t mark) {
    constexpr UINT kF12 = 123;
    EXPECT_TRUE(Key(c, kF12));
    EXPECT_TRUE(driver.WaitFor([&] {
      auto all = owner.Calls();
      return all.size() > mark && all.back().op == "OnChartChar" && all.back().args[0] == kF12;
    }));
    auto all = owner.Calls();
    if (all.size() < mark + 1) {
      std::string ops;
      for (auto& c : all) ops += c.op + " ";
      ADD_FAILURE() << "no marker after " << mark << " calls: " << ops;
      return {};
    }
    return std::vector<Call>(all.begin() + long(mark), all.end() - 1);
  }
  CPoint Pointer() {
    auto backend = std::dynamic_pointer_cast<CHeadlessBackend>(DuiSystem::GetBackend());
    return backend ? backend->GetPointer() : CPoint{-1, -1};
  }
  CPoint OnScreen(CDuiTradeChart* c, int x, int y) {
    CRect win = dlg->GetWindowRect(), rc = c->GetRect();
    return {win.left + rc.left + x, win.top + rc.top + y};
  }
  struct KLineState {
    int pitch, body, cursorX, cursorY;
    uint64_t firstKey;
  };
  KLineState KLine(CDuiTradeChart* c) {
    std::lock_guard lk(c->ChartLock());
    CKLineData* d = c->KLine().Data();
    return {d->barPitch, d->bodyWidth, c->KLine().CursorX(), c->KLine().CursorY(), d->firstKey};
  }
};

}  // namespace

TEST_F(ChartInput, ArrowsMoveTheKLineCursorWithThePointerAndZoomTheBars) {
  auto* c = OpenIssueChart(3);
  ASSERT_NE(c, nullptr);
  const KLineState before = KLine(c);
  ASSERT_TRUE(Key(c, ChartKeys::kRight));  // no bar under the cursor yet: the first bar in view
  ASSERT_TRUE(driver.WaitFor([&] { return KLine(c).cursorX >= 0; }));
  const KLineState first = KLine(c);
  ASSERT_TRUE(Key(c, ChartKeys::kRight));
  ASSERT_TRUE(driver.WaitFor([&] { return KLine(c).cursorX == first.cursorX + first.pitch; }));
  // The mouse pointer goes with the cross.
  const KLineState second = KLine(c);
  ASSERT_TRUE(driver.WaitFor([&] {
    CPoint p = Pointer(), want = OnScreen(c, second.cursorX, second.cursorY);
    return p.x == want.x && p.y == want.y;
  }));
  ASSERT_TRUE(Key(c, ChartKeys::kLeft));
  ASSERT_TRUE(driver.WaitFor([&] { return KLine(c).cursorX == first.cursorX; }));

  // Up widens the bars by two pixels, Down narrows them again.
  ASSERT_TRUE(Key(c, ChartKeys::kUp));
  ASSERT_TRUE(driver.WaitFor([&] { return KLine(c).pitch == before.pitch + 2; }));
  EXPECT_EQ(KLine(c).body, CKLineGraph::BodyWidthFor(before.pitch + 2));
  ASSERT_TRUE(Key(c, ChartKeys::kDown));
  ASSERT_TRUE(Key(c, ChartKeys::kDown));
  ASSERT_TRUE(driver.WaitFor([&] { return KLine(c).pitch == before.pitch - 2; }));
  EXPECT_EQ(KLine(c).body, CKLineGraph::BodyWidthFor(before.pitch - 2));
  EXPECT_FALSE(owner.CalledUnderChartLock());
}

TEST_F(ChartInput, KeysTheChartLeavesToItsOwner) {
  // What reaches the owner for each key, view by view; F2 and F8 are
  // swallowed, and keys the chart has no use for go on as they are.
  struct Case {
    int view;
    UINT key;
    std::vector<std::string> ops;  // the owner's operations, in order
    std::vector<int64_t> args;     // of the first one
    int viewAfter;
  } cases[] = {
      {3, ChartKeys::kPageUp, {"ShowAdjacentGoods"}, {0, 0}, 3},
      {3, ChartKeys::kPageDown, {"ShowAdjacentGoods"}, {1, 0}, 3},
      {2, ChartKeys::kPageUp, {"ShowAdjacentGoods"}, {0, 1}, 2},
      {2, ChartKeys::kPageDown, {"ShowAdjacentGoods"}, {1, 1}, 2},
      {3, ChartKeys::kF2, {}, {}, 3},
      {3, ChartKeys::kF8, {}, {}, 3},
      {3, ChartKeys::kF10, {"OnChartChar"}, {ChartKeys::kF10, 1, 0}, 3},
      {2, 'T', {"OnChartChar"}, {'T', 1, 0}, 2},
      {3, ChartKeys::kEnter, {"OnChartGoods", "OnChartReady"}, {100, 1, 800, 0, 0}, 2},
      {2, ChartKeys::kF5, {"OnChartGoods", "OnChartReady"}, {999, 0, 800, 0, 0}, 3},
      {3, ChartKeys::kEscape, {"OnChartData"}, {105, 8}, 3},
      {4, ChartKeys::kEscape, {}, {}, 4},
  };
  auto* c = OpenIssueChart(3);
  ASSERT_NE(c, nullptr);
  for (const Case& k : cases) {
    SCOPED_TRACE("view " + std::to_string(k.view) + " key " + std::to_string(k.key));
    c->SetChartType(k.view);
    // A view's first frame may renew the owner's subscription (OnChartReady)
    // from the render thread; that belongs to the view change, not the key.
    Settle(c);
    const size_t mark = owner.Calls().size();
    ASSERT_TRUE(Key(c, k.key));
    std::vector<Call> calls = CallsUpToMarker(c, mark);
    std::vector<std::string> ops;
    for (const Call& call : calls) ops.push_back(call.op);
    EXPECT_EQ(ops, k.ops);
    if (!calls.empty()) {
      EXPECT_EQ(calls[0].args, k.args);
    }
    EXPECT_EQ(c->GetChartType(), k.viewAfter);
  }
  EXPECT_FALSE(owner.CalledUnderChartLock());
}

TEST_F(ChartInput, TimeShareArrowsStepAMinuteAndTheBarsStayAsTheyWere) {
  auto* c = OpenIssueChart(2);
  ASSERT_NE(c, nullptr);
  const KLineState bars = KLine(c);
  ASSERT_TRUE(Key(c, ChartKeys::kRight));
  ASSERT_TRUE(Key(c, ChartKeys::kRight));
  CPoint want;
  ASSERT_TRUE(driver.WaitFor([&] {
    std::lock_guard lk(c->ChartLock());
    const CTimeTrendData* d = c->TimeShare().Data();
    // The cross stands on the third minute of the day (it started before the first).
    const float step = float(d->area.Width()) / float(d->hours.TotalMinutes());
    if (c->TimeShare().CursorY() < 0) return false;
    want = OnScreen(c, d->area.left + int(2 * step + 0.5f), c->TimeShare().CursorY());
    CPoint p = Pointer();
    return p.x == want.x && p.y == want.y;
  }));
  // Up and Down zoom only the K-line.
  ASSERT_TRUE(Key(c, ChartKeys::kUp));
  CallsUpToMarker(c, owner.Calls().size());
  EXPECT_EQ(KLine(c).pitch, bars.pitch);
}

TEST_F(ChartInput, RightPanelArrowsAndLevelsAndTheRightButton) {
  auto* c = OpenIssueChart(3);
  ASSERT_NE(c, nullptr);
  ChartRect left, right, levels, lowerTitle, price;
  int rowHeight;
  {
    std::lock_guard lk(c->ChartLock());
    CRightPanelData* d = c->RightPanel().Data();
    left = d->leftArrowBox;
    right = d->rightArrowBox;
    levels = d->levelsHitArea;
    rowHeight = c->RightPanel().RowHeight();
    lowerTitle = c->KLine().LowerPane();
  }
  ASSERT_FALSE(left.Empty());
  ASSERT_FALSE(levels.Empty());
  auto mid = [](const ChartRect& r) { return std::pair{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
  struct Case {
    int view;
    DuiInput::Kind kind;
    int x, y;
    std::string op;
    std::vector<int64_t> args;
  } cases[] = {
      {3, DuiInput::Kind::LButtonDown, mid(left).first, mid(left).second, "ShowAdjacentGoods", {0, 0}},
      {2, DuiInput::Kind::LButtonDown, mid(right).first, mid(right).second, "ShowAdjacentGoods", {1, 1}},
      // The second row of the levels: sell level 2.
      {3, DuiInput::Kind::LButtonDown, levels.left + 10, levels.top + rowHeight + rowHeight / 2, "OnChartMouse",
       {3, 517, 2, 2}},
      {3, DuiInput::Kind::RButtonUp, levels.left + 10, levels.top + rowHeight / 2, "OnChartMouse", {3, 517, 2, 1}},
      // The lower pane's title row selects that pane.
      {3, DuiInput::Kind::RButtonUp, lowerTitle.left + 40, lowerTitle.top - 10, "OnChartMouse", {3, 517, 1, 3}},
      {2, DuiInput::Kind::RButtonUp, lowerTitle.left + 40, 200, "OnChartMouse", {2, 517, 1, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.op + " at " + std::to_string(k.x) + "," + std::to_string(k.y) + " in view " + std::to_string(k.view));
    c->SetChartType(k.view);
    Settle(c);
    const size_t mark = owner.Calls().size();
    ASSERT_TRUE(Mouse(c, k.kind, k.x, k.y));
    std::vector<Call> calls = CallsUpToMarker(c, mark);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, k.op);
    EXPECT_EQ(calls[0].args, k.args);
    if (k.op == "ShowAdjacentGoods") {
      EXPECT_EQ(calls[0].text, "FS01");
    }
  }
  // The right button's point is where the owner opens its menu.
  CPoint at;
  ASSERT_TRUE(c->GetLastMousePoint(at));
  CPoint want = OnScreen(c, lowerTitle.left + 40, 200);
  EXPECT_EQ(at.x, want.x);
  EXPECT_EQ(at.y, want.y);
  std::lock_guard lk(c->ChartLock());
  EXPECT_EQ(c->KLine().Data()->activePane, 3);
}

TEST_F(ChartInput, TheQuoteListByKeysWheelAndRightButton) {
  auto* c = OpenIssueChart(4);
  ASSERT_NE(c, nullptr);
  int x = 0, y2 = 0, columnsBefore = 0;
  {
    std::lock_guard lk(c->ChartLock());
    const CQuoteLstGraph& list = c->QuoteList();
    list.Data()->selected = 1;
    x = list.DrawRect().left + 80;
    y2 = list.DrawRect().top + 20 + 25 + 12;  // the second row
    columnsBefore = list.Data()->firstScrolled;
  }
  // Down selects the next row and tells the owner, as a click on it does.
  size_t mark = owner.Calls().size();
  ASSERT_TRUE(Key(c, ChartKeys::kDown));
  std::vector<Call> calls = CallsUpToMarker(c, mark);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (std::vector<int64_t>{4, 513, 0}));
  EXPECT_EQ(calls[0].text, "FS02");
  EXPECT_EQ(c->GetSelectedCode(), "FS02");
  // Right scrolls the columns after the fixed ones.
  ASSERT_TRUE(Key(c, ChartKeys::kRight));
  ASSERT_TRUE(driver.WaitFor([&] {
    std::lock_guard lk(c->ChartLock());
    return c->QuoteList().Data()->firstScrolled == columnsBefore + 1;
  }));
  // The right button on a row hands its goods to the owner.
  mark = owner.Calls().size();
  ASSERT_TRUE(Mouse(c, DuiInput::Kind::RButtonUp, x, y2));
  calls = CallsUpToMarker(c, mark);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].op, "OnChartMouse");
  EXPECT_EQ(calls[0].args[1], 517);
  EXPECT_EQ(calls[0].text, "FS02");
  // Enter opens the selected goods in the time-share.
  mark = owner.Calls().size();
  ASSERT_TRUE(Key(c, ChartKeys::kEnter));
  ASSERT_TRUE(driver.WaitFor([&] { return c->GetChartType() == 2; }));
  calls = CallsUpToMarker(c, mark);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].op, "OnChartGoods");
  EXPECT_EQ(calls[0].text, "FS02");
  EXPECT_EQ(calls[0].args, (std::vector<int64_t>{100, 1, 800, 0, 0}));
}

TEST_F(ChartInput, TheWheelInEachViewAndTheListsAllGoodsTab) {
  auto* c = OpenIssueChart(4);
  ASSERT_NE(c, nullptr);
  for (int i = 4; i <= 40; ++i) {
    stuQuoteRow row;
    row.code = "FS" + std::to_string(i);
    row.name = "茶" + std::to_string(i);
    row.rowNumber = i;
    c->UpdateQuoteRow(row);
  }
  std::vector<stuPricePoint> deals;
  for (int i = 0; i < 400; ++i)
    deals.push_back({LocalSeconds(2026, 12, 11, 9, 30) + i * 20, uint8_t('b'), 10.0f, float(10 + i % 7)});
  c->AddDealDetails(deals);
  Settle(c);
  int inView = 0;
  {
    std::lock_guard lk(c->ChartLock());
    inView = c->QuoteList().Data()->inView;
  }
  ASSERT_GT(inView, 0);
  ASSERT_LT(inView, 40);
  auto firstRow = [&] {
    std::lock_guard lk(c->ChartLock());
    return int(c->QuoteList().Data()->firstRow);
  };
  auto firstDeal = [&] {
    std::lock_guard lk(c->ChartLock());
    return c->DealList().Data()->firstIndex;
  };
  // Down pages the list by the rows in view, up pages back.
  ASSERT_TRUE(Mouse(c, DuiInput::Kind::Wheel, 200, 200, 1));
  ASSERT_TRUE(driver.WaitFor([&] { return firstRow() == 1 + inView; }));
  ASSERT_TRUE(Mouse(c, DuiInput::Kind::Wheel, 200, 200, 0));
  ASSERT_TRUE(driver.WaitFor([&] { return firstRow() == 1; }));
  // The deal list pages through the day's deals.
  c->SetChartType(5);
  Settle(c);
  ASSERT_TRUE(Mouse(c, DuiInput::Kind::Wheel, 200, 200, 1));
  ASSERT_TRUE(driver.WaitFor([&] { return firstDeal() > 0; }));
  // In the price views the wheel goes to the goods before or after.
  for (const auto& [view, direction] : {std::pair{2, 1}, std::pair{3, 0}}) {
    c->SetChartType(view);
    Settle(c);
    const size_t mark = owner.Calls().size();
    ASSERT_TRUE(Mouse(c, DuiInput::Kind::Wheel, 300, 200, UINT(direction)));
    const std::vector<Call> calls = CallsUpToMarker(c, mark);
    ASSERT_EQ(calls.size(), 1u) << "view " << view;
    EXPECT_EQ(calls[0].op, "ShowAdjacentGoods");
    EXPECT_EQ(calls[0].args, (std::vector<int64_t>{direction, view == 2 ? 1 : 0}));
  }
  // The list's all-goods tab empties the list and asks the server for it again.
  c->SetChartType(4);
  Settle(c);
  int x = 0, y = 0;
  {
    std::lock_guard lk(c->ChartLock());
    const ChartRect& tab = c->QuoteList().Data()->tabs.at(0).rect;
    ASSERT_FALSE(tab.Empty());
    x = (tab.left + tab.right) / 2;
    y = (tab.top + tab.bottom) / 2;
  }
  const size_t mark = owner.Calls().size();
  ASSERT_TRUE(Mouse(c, DuiInput::Kind::LButtonDown, x, y));
  const std::vector<Call> calls = CallsUpToMarker(c, mark);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].op, "OnChartData");
  EXPECT_EQ(calls[0].args, (std::vector<int64_t>{105, 8}));
  std::lock_guard lk(c->ChartLock());
  EXPECT_TRUE(c->QuoteList().Data()->rows.empty());
}
