// The deal list: column groups, paging, and what it accepts.
#include "ChartFixture.h"

TEST(DealList, ColumnGroupsFollowTheWidth) {
  // The expected column width is the group width less 30, divided by three and rounded down: (325
  // - 30) / 3 gives 98. A width of 290 still gets one group, and 1000 / 3 leaves one pixel over.
  struct {
    int width, groups, groupWidth, column;
  } cases[] = {{650, 2, 325, 98}, {1000, 3, 333, 101}, {290, 1, 290, 86}, {300, 1, 300, 90}};
  for (auto& c : cases) {
    auto l = CQuoteDealDetails::LayoutFor(c.width, 200);
    EXPECT_EQ(l.groups, c.groups) << c.width;
    EXPECT_EQ(l.groupWidth, c.groupWidth) << c.width;
    EXPECT_EQ(l.columnWidth, c.column) << c.width;
  }
}

TEST(DealList, PagingForwardAndBack) {
  CDealListData data;
  CQuoteDealDetails list;
  list.SetData(&data);
  for (int i = 0; i < 25; ++i) data.deals.push_back({i + 1, 'b', 10, 1});
  // Drawing sets the page size; nothing is drawn here, so the test sets it by hand.
  data.pageSize = 10;
  // The second page down would start at 20, but the last full page of 25 deals starts at 15, and
  // further scrolling stays there.
  std::vector<int> expected{10, 15, 15};
  for (int want : expected) {
    list.OnScroll(0, 1, 0, 0);
    EXPECT_EQ(data.firstIndex, want);
  }
  list.OnScroll(0, 0, 0, 0);
  EXPECT_EQ(data.firstIndex, 5);
  list.OnScroll(0, 0, 0, 0);
  // One page back from 5 would be -5, so the index is held at 0.
  EXPECT_EQ(data.firstIndex, 0);
  // Five deals are fewer than a page, so scrolling down has nowhere to go.
  data.deals.resize(5);
  list.OnScroll(0, 1, 0, 0);
  EXPECT_EQ(data.firstIndex, 0);
  // The second argument is the direction, 1 forward and 0 back; another value returns 0.
  EXPECT_EQ(list.OnScroll(0, 7, 0, 0), 0);
}

TEST(DealList, DealsWithoutVolumeAreKeptOnlyWhenAsked) {
  CDealListData data;
  CQuoteDealDetails list;
  list.SetData(&data);
  // A last argument of 1 drops a deal whose volume is 0, and 0 keeps it.
  list.AppendDeal({1, 'b', 10, 0}, 1);
  EXPECT_TRUE(data.deals.empty());
  list.AppendDeal({1, 'b', 10, 0}, 0);
  EXPECT_EQ(data.deals.size(), 1u);
}

TEST(DealList, NarrowListDrawsOneGroupAndNoBrokenNumbers) {
  CDealListData data;
  CQuoteDealDetails list;
  list.SetData(&data);
  data.goods.code = "G1";
  data.goods.name = "白糖";
  data.deals.push_back({0, 'B', 10.5f, 600});
  data.deals.push_back({LocalSeconds(2026, 12, 11, 9, 31, 5), 's', 9.5f, 3});
  list.SetRect(0, 0, 300, 200);  // a drawing area of 290
  gfx::RecordingCanvas rec;
  list.Draw(rec);
  EXPECT_EQ(data.pageSize, 6);  // (190 - 40) / 22 rows, one group
  std::vector<std::string> texts;
  for (auto& op : rec.Ops())
    if (op.kind == "text") {
      texts.push_back(op.text);
      EXPECT_EQ(op.text.find("nan"), std::string::npos);
      EXPECT_EQ(op.text.find("inf"), std::string::npos);
    }
  auto has = [&](const std::string& s) { return std::find(texts.begin(), texts.end(), s) != texts.end(); };
  EXPECT_TRUE(has("白糖[G1]"));
  EXPECT_TRUE(has("--:--"));     // a deal without time
  EXPECT_TRUE(has("--"));        // capital 'B' is no direction
  EXPECT_TRUE(has("09:31:05"));
  EXPECT_TRUE(has("S"));
}
