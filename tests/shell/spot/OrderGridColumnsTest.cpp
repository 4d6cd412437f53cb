/*
 * Checks the column sets of the four order grids: how many columns each has, how wide they are,
 * and which titles and colours reach the grid controls. The widths come from pure functions of a
 * layout record, so the first test needs no window. The second lets InitOrderGridColumns apply the
 * same kind of record to a real dialog and reads the columns back.
 */
#include "SpotFixture.h"
#include "shell/spot/OrderGridColumns.h"

using OrderGridColumnsTest = SpotFixture;

namespace {

struct WidthCase {
  // Selects the column function in ColumnsOf; a name other than "position", "close" or "limit"
  // means the delivery grid.
  const char* grid;
  bool client;
  int screen;
  int splitX;
  int charge;
  int xy;
  // Hidden columns are counted too: they stay in the set at 1 pixel, so column numbers do not
  // shift when a switch changes.
  size_t columns;
  // Just the columns worth checking in this case, not the whole set.
  std::vector<std::pair<int, int>> widths;  // index, width
};

std::vector<stuGridColumn> ColumnsOf(const WidthCase& c) {
  stuOrderGridLayout l{c.client, c.screen, c.splitX, c.charge, c.xy, 0};
  const std::string g = c.grid;
  return g == "position" ? PositionGridColumns(l)
         : g == "close"  ? CloseGridColumns(l)
         : g == "limit"  ? LimitGridColumns(l)
                         : DeliveryGridColumns(l);
}

}  // namespace

TEST_F(OrderGridColumnsTest, WidthsFollowTheScreenAndTheSwitches) {
  // The widths are a base unit U plus a fixed offset per column. For the client's close grid at
  // 1920, U = 1910 / 18 = 106, so column 0 gets 106 - 6 = 100, column 14 gets 106 + 14 = 120 and
  // column 18 gets 106 + 66 = 172.
  const WidthCase cases[] = {
      // 1024 wide: (1014 / 17) = 59 is raised to 75; charge and deferral hidden at 1 px.
      {"position", true, 1024, 0, 0, 0, 17, {{0, 69}, {1, 90}, {3, 195}, {8, 69}, {9, 20}, {12, 1}, {13, 1}, {14, 79}, {15, 89}}},
      // 1920 wide: U = 112; the charge column shows; the contract column is added.
      {"position", true, 1920, 0, 1, 1, 18, {{0, 106}, {12, 106}, {13, 1}, {14, 116}, {16, 178}, {17, 70}}},
      // Member: U from the split (1190 / 14 = 85); stop-loss, take-profit, margin 1 px; no contract column.
      {"position", false, 1920, 1200, 0, 1, 17, {{0, 79}, {8, 1}, {10, 1}, {15, 1}, {14, 89}}},
      {"close", true, 1024, 0, 0, 0, 19, {{3, 1}, {14, 89}, {16, 1}}},
      {"close", true, 1920, 0, 1, 0, 19, {{0, 100}, {14, 120}, {16, 120}, {18, 172}}},
      {"close", false, 1920, 1000, 0, 0, 19, {{0, 69}, {14, 1}, {16, 1}}},
      {"limit", true, 1024, 0, 0, 0, 16, {{0, 69}, {4, 49}, {7, 20}, {8, 20}}},
      {"limit", false, 1920, 0, 0, 0, 16, {{0, 113}, {14, 133}, {15, 185}}},
      {"delivery", true, 1024, 0, 0, 0, 17, {{0, 69}, {8, 155}}},
      {"delivery", true, 1920, 0, 0, 0, 17, {{0, 106}, {8, 192}, {16, 178}}},
  };
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(std::string(c.grid) + (c.client ? " client " : " member ") + std::to_string(c.screen));
    const auto cols = ColumnsOf(c);
    // Fatal on a mismatch, because the loop below indexes the columns without a check of its own.
    ASSERT_EQ(cols.size(), c.columns);
    for (const auto& [index, width] : c.widths) EXPECT_EQ(cols[size_t(index)].width, width) << "column " << index;
  }
}

TEST_F(OrderGridColumnsTest, TitlesComeFromTheStringTableAndGoIntoTheGrids) {
  CDlgBase* dlg = Window();
  // With the last switches at 0 the contract column is not added, hence 17 columns in the position
  // grid and not 18.
  InitOrderGridColumns(dlg, {true, 1920, 0, 0, 0, 0});
  GridColumnInfo info;
  CDuiGridCtrl* pos = Grid(dlg, "gridctrl_order");
  ASSERT_EQ(pos->GetColumnCount(), 17);
  ASSERT_TRUE(pos->GetColumnInfo(2, info));
  EXPECT_EQ(info.title, "下单单号");
  EXPECT_EQ(info.color, Color::Argb(248, 200, 200, 200));
  ASSERT_TRUE(pos->GetColumnInfo(14, info));
  EXPECT_EQ(info.title, "浮动盈亏");
  EXPECT_EQ(info.align, DuiAlign::Right);
  ASSERT_TRUE(pos->GetColumnInfo(9, info));
  // Column 9 is fully opaque while column 2 has alpha 248, so the colour is set per column.
  EXPECT_EQ(info.color, Color::Argb(255, 200, 200, 200));
  CDuiGridCtrl* close = Grid(dlg, "gridctrl_closeorder");
  ASSERT_EQ(close->GetColumnCount(), 19);
  ASSERT_TRUE(close->GetColumnInfo(14, info));
  EXPECT_EQ(info.title, "建仓手续费");
  ASSERT_TRUE(close->GetColumnInfo(18, info));
  EXPECT_EQ(info.title, "平仓备注");
  ASSERT_TRUE(Grid(dlg, "gridctrl_limit")->GetColumnInfo(2, info));
  EXPECT_EQ(info.title, "指价建仓单号");
  EXPECT_EQ(Grid(dlg, "gridctrl_delivery")->GetColumnCount(), 17);
  // The member grids are not in the client layout, and nothing fails for it.
  EXPECT_EQ(dlg->GetControl("gridctrl_memberorder"), nullptr);
}
