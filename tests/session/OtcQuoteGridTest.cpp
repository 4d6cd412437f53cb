/*
 * Checks how a session turns its OTC quotes into grid rows and later updates their live cells. A
 * session is filled through AddOtc, then FillOtcQuoteGrid writes two rows per goods, buy above
 * sell, into a fake grid whose maps the tests read back. UpdateQuoteRow depends on that fill,
 * because it needs the row numbers that the fill stores in each quote record.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "session/DataProcess.h"

namespace {

// A grid that keeps its cells and can refuse to create buttons.
class FakeGrid : public CSessionGrid {
 public:
  std::map<int, std::string> rows;
  std::map<std::pair<int, int>, std::string> cells;
  std::map<std::pair<int, int>, uint32_t> colors;
  std::set<std::string> refusedButtons;
  int locks = 0, unlocks = 0;

  void InsertRow(int row, const std::string& rowId) override { rows[row] = rowId; }
  // A refused button leaves no cell behind and returns false, which lets a test see whether the
  // caller still advances its column. The image name is stored in the cell text, so one comparison
  // covers place, name and skin.
  bool SetButton(int row, int column, const std::string& name, EOtcOrderButton button) override {
    const std::string image = button == EOtcOrderButton::SOrder ? "skin:IDB_OTC_SOrder" : "skin:IDB_OTC_XOrder";
    if (refusedButtons.count(name)) return false;
    cells[{row, column}] = "button:" + name + ":" + image;
    return true;
  }
  void SetText(int row, int column, const std::string& text, std::optional<uint32_t> color) override {
    cells[{row, column}] = text;
    if (color) colors[{row, column}] = *color;
  }
  void Lock() override { ++locks; }
  void Unlock() override { ++unlocks; }
};

// Row ids are handed out in the order of these calls: the first goods gets 200 and 201, the second
// 202 and 203. Grid order follows the code instead.
void AddOtc(CDataProcess& session, const std::string& code, const std::string& name) {
  stuOtcQuote q;
  q.strCode = code;
  q.strName = name;
  q.iMinDecimal = 2;
  q.iGraceTime = 5;
  q.iPlanTime = 30;
  q.strGrace = "宽限";
  session.UpdateOtcQuoteRow(q);
}

TEST(OtcQuoteGrid, EmptyMapInsertsNoRow) {
  CDataProcess session;
  FakeGrid grid;
  session.FillOtcQuoteGrid(&grid);
  EXPECT_TRUE(grid.rows.empty());
  // Passes if the call returns: a null grid must be tolerated.
  session.FillOtcQuoteGrid(static_cast<CSessionGrid*>(nullptr));
}

TEST(OtcQuoteGrid, RowsFollowTheOrderOfGoodsCodes) {
  CDataProcess session;
  AddOtc(session, "CU", "铜");
  AddOtc(session, "AG", "白银");
  FakeGrid grid;
  session.FillOtcQuoteGrid(&grid);

  ASSERT_EQ(grid.rows.size(), 4u);
  EXPECT_EQ(grid.rows[0], "202");  // AG was built second: 202/203
  EXPECT_EQ(grid.rows[1], "203");
  EXPECT_EQ(grid.rows[2], "200");
  const std::map<int, std::string> buyRow{
      {0, "button:OTCQLBSAG:skin:IDB_OTC_SOrder"}, {1, "button:OTCQLBXAG:skin:IDB_OTC_XOrder"},
      {2, "202"}, {3, "10086"}, {4, "AG"}, {5, "白银"}, {6, "---"}, {7, "现货可回购"}, {8, "收货(买)"},
      {9, "---"}, {10, "8000.00"}, {11, "5"}, {12, "30"}, {13, "宽限"}};
  for (const auto& [column, text] : buyRow) EXPECT_EQ((grid.cells[{0, column}]), text) << column;
  EXPECT_EQ((grid.cells[{1, 0}]), "button:OTCQLSSAG:skin:IDB_OTC_SOrder");
  EXPECT_EQ((grid.cells[{1, 8}]), "交货(卖)");
  EXPECT_EQ((grid.cells[{1, 10}]), "6000.00");
  EXPECT_EQ((grid.colors[{0, 8}]), 0xFFFF0000u);
  EXPECT_EQ((grid.colors[{1, 8}]), 0xFF00FF00u);
  EXPECT_EQ(session.m_mapOtcQuote.at("CU").iGridRow1, 2);
  EXPECT_EQ(session.m_mapOtcQuote.at("CU").iGridRow2, 3);
}

TEST(OtcQuoteGrid, CellsMoveLeftWhenAButtonCannotBeCreated) {
  CDataProcess session;
  AddOtc(session, "AG", "白银");
  FakeGrid grid;
  // With the first button refused, the buy row has 13 cells instead of 14, so the id lands in
  // column 1 and the grace text in 12. The sell row keeps both buttons and its id stays in column
  // 2.
  grid.refusedButtons.insert("OTCQLBSAG");
  session.FillOtcQuoteGrid(&grid);
  EXPECT_EQ((grid.cells[{0, 0}]), "button:OTCQLBXAG:skin:IDB_OTC_XOrder");
  EXPECT_EQ((grid.cells[{0, 1}]), "200");
  EXPECT_EQ((grid.cells[{0, 12}]), "宽限");
  EXPECT_EQ((grid.cells[{1, 2}]), "201");
}

TEST(OtcQuoteGrid, UpdateSetsBothLiveCellsWithTheDirectionColour) {
  CDataProcess session;
  AddOtc(session, "AG", "白银");
  FakeGrid grid;
  session.UpdateQuoteRow("AG", "1.00", "2.00", "3.00", 0, &grid);
  EXPECT_EQ(grid.locks, 0);  // rows not filled yet: nothing changes
  EXPECT_TRUE(grid.cells.empty());

  session.FillOtcQuoteGrid(&grid);
  session.UpdateQuoteRow("AG", "1.00", "2.00", "3.00", 0, &grid);
  // The buy row's column 9 takes the second price and the sell row's the first, while column 6
  // shows the third in both.
  EXPECT_EQ((grid.cells[{0, 9}]), "2.00");
  EXPECT_EQ((grid.cells[{0, 6}]), "3.00");
  EXPECT_EQ((grid.cells[{1, 9}]), "1.00");
  EXPECT_EQ((grid.cells[{1, 6}]), "3.00");
  EXPECT_EQ((grid.colors[{0, 9}]), 0xFFFF0000u);
  EXPECT_EQ((grid.colors[{1, 9}]), 0xFFFF0000u);
  EXPECT_EQ(grid.locks, 1);
  EXPECT_EQ(grid.unlocks, 1);
  // CU has no quote here, so the call must return before it locks the grid.
  session.UpdateQuoteRow("CU", "1", "2", "3", 1, &grid);
  EXPECT_EQ(grid.locks, 1);
}

TEST(OtcQuoteGrid, DirectionColours) {
  EXPECT_EQ(OtcDirectionColor(0), 0xFFFF0000u);
  EXPECT_EQ(OtcDirectionColor(1), 0xFF00FF00u);
  EXPECT_EQ(OtcDirectionColor(2), 0xFFFFFFFFu);
  // A direction outside 0 to 2 falls back to the colour of 0.
  EXPECT_EQ(OtcDirectionColor(9), 0xFFFF0000u);
}

}  // namespace
