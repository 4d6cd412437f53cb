/*
 * Checks the quote board: where its cells stand, how a quote fills and colours a cell, and how
 * little of the window is then repainted. Each test first builds the board over four goods through
 * Board, then finds controls by goods code plus a suffix and reads their title, colour or
 * rectangle. Quotes go in through UpdateCell, whose colours for high and low depend on the values
 * the cell held before, so the order of the calls matters. Two tests can leave pictures behind for
 * a person to look at.
 */
#include <cstdlib>
#include <filesystem>

#include "SpotFixture.h"
#include "dui/DuiBackend.h"
#include "shell/spot/QuoteBoard.h"
#include "shell/spot/SpotTexts.h"

namespace {

class QuoteBoardTest : public SpotFixture {
 protected:
  CDlgBase* Board(const stuBoardLayout& layout) {
    AddGoods("AG", "白银", 1, 0);
    AddGoods("AU", "黄金", 1, 1);
    AddGoods("CU", "铜", 1, 2);
    AddGoods("ZN", "锌", 1, 3);
    CDlgBase* dlg = Window("dlg_board");
    // The goods have to be in the session by now, since Build makes its cells from them. The
    // result is kept because one layout is expected to give no board.
    built = board.Build(dlg->GetControl("bigboarddiv"), session, layout);
    return dlg;
  }
  static std::string Title(CControlBase* c) { return dynamic_cast<CControlBaseFont*>(c)->GetTitle(); }
  static Color ColorOf(CControlBase* c) { return dynamic_cast<CControlBaseFont*>(c)->GetTextColor(); }
  CQuoteBoard board;
  bool built = false;
};

}  // namespace

TEST_F(QuoteBoardTest, CellsInDisplayOrderThreeToALineAtAPitchOf220) {
  CDlgBase* dlg = Board({1280, 600, 0, 0, 0, 0});  // 680 wide: three cells a line
  ASSERT_TRUE(built);
  (void)dlg;
  // Cells are 210 by 150 with 10 between neighbours. A fourth on the first line would run from 680
  // to 890, past the 680 available, so ZN starts a new line at left 20, 158 further down.
  struct Case {
    const char* cell;
    CRect rect;
  } cases[] = {{"BJPAG", {20, 2, 230, 152}}, {"BJPAU", {240, 2, 450, 152}}, {"BJPCU", {460, 2, 670, 152}},
               {"BJPZN", {20, 160, 230, 310}}};
  for (const Case& c : cases) {
    CControlBase* cell = board.Find(c.cell);
    ASSERT_NE(cell, nullptr) << c.cell;
    EXPECT_EQ(cell->GetRect(), c.rect) << c.cell;
  }
  EXPECT_EQ(Title(board.Find("AUtextcode")), "AU黄金");
  EXPECT_FALSE(board.Build(board.Find("bigboarddiv"), session, {1280, 600, 0, 0, 0, 0}));  // once per window
}

TEST_F(QuoteBoardTest, PricesSplitAndColouredByDirection) {
  CDlgBase* dlg = Board({1280, 600, 0, 0, 1, 0});
  // With the fifth layout field at 1 the title is the name alone; at 0 it carries the code too, as
  // in AU黄金.
  EXPECT_EQ(Title(board.Find("AGtextcode")), "白银");
  ASSERT_TRUE(board.UpdateCell("AG", "4015.50", "4014.50", "4020.00", "4001.00", 0, "10:15:00"));
  // The first price goes to the bid texts, cut after the point: "4015." and "50". Direction 0
  // colours both prices as rising, 1 as falling and 2 as flat.
  EXPECT_EQ(Title(board.Find("AGtextbid1")), "4015.");
  EXPECT_EQ(Title(board.Find("AGtextbid2")), "50");
  EXPECT_EQ(ColorOf(board.Find("AGtextask1")), kRiseColor);
  ASSERT_TRUE(board.UpdateCell("AU", "398.20", "397.80", "401.00", "396.00", 1, "10:15:00"));
  EXPECT_EQ(ColorOf(board.Find("AUtextbid2")), kFallColor);
  ASSERT_TRUE(board.UpdateCell("CU", "9", "8", "9", "8", 2, "10:15:00"));
  // A price without a point stays whole in the first part and leaves the second empty.
  EXPECT_EQ(Title(board.Find("CUtextbid1")), "9");
  EXPECT_EQ(Title(board.Find("CUtextbid2")), "");
  EXPECT_EQ(ColorOf(board.Find("CUtextbid1")), kFlatColor);
  // The same high again stays white; a lower low turns green.
  ASSERT_TRUE(board.UpdateCell("AG", "4015.00", "4014.00", "4020.00", "4000.00", 1, "10:15:01"));
  EXPECT_EQ(ColorOf(board.Find("AGtexthigh")), kFlatColor);
  EXPECT_EQ(ColorOf(board.Find("AGtextlow")), kFallColor);

  dlg->ShowWindow(SW_SHOW);
  const char* keep = std::getenv("KORVANE_PNG_DIR");
  // The process id in the name keeps test runs side by side from writing the same file.
  const std::string path = (keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path()) /
                           ("spot_board_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(driver.SaveWindowPng(dlg, path));
  if (keep == nullptr) std::filesystem::remove(path);
}

// A quote repaints its cell's texts only, and the picture kept on the screen
// shows them as a whole repaint would.
TEST_F(QuoteBoardTest, AQuoteRepaintsWithinItsCellAndLeavesNothingStale) {
  CDlgBase* dlg = Board({1280, 600, 0, 0, 0, 0});
  ASSERT_TRUE(built);
  dlg->ShowWindow(SW_SHOW);
  CDuiWindowSurface surface;
  // The first repaint draws the window as shown, so the ones in the loop return only what a quote
  // has damaged.
  surface.Repaint(*dlg);
  const CRect cell = board.Find("BJPAU")->GetRect();
  // Rising first, then falling: the second pass has to paint over the texts and the colour of the
  // first.
  for (int dir : {0, 1}) {
    SCOPED_TRACE(dir);
    ASSERT_TRUE(board.UpdateCell("AU", dir ? "398.20" : "401.50", dir ? "397.80" : "401.10",
                                 "402.00", "396.00", dir, dir ? "10:15:01" : "10:15:00"));
    const std::vector<CRect> painted = surface.Repaint(*dlg);
    ASSERT_FALSE(painted.empty());
    for (const CRect& r : painted) {
      EXPECT_GE(r.left, cell.left);
      EXPECT_GE(r.top, cell.top);
      EXPECT_LE(r.right, cell.right);
      EXPECT_LE(r.bottom, cell.bottom);
    }
    // Zero also means that there was a picture to compare, as StalePixels gives -1 without one.
    EXPECT_EQ(StalePixels(surface, dlg), 0);
  }
  KeepPicture(surface.GetBitmap(), "spot_board_quote");
}

TEST_F(QuoteBoardTest, NoBoardWhenSwitchedOff) {
  // The fourth layout field at 1 switches the board off: Build reports false, and later lookups
  // and updates find no cell instead of failing.
  Board({1280, 600, 0, 1, 0, 0});
  EXPECT_FALSE(built);
  EXPECT_EQ(board.Find("BJPAG"), nullptr);
  EXPECT_FALSE(board.UpdateCell("AG", "1", "1", "1", "1", 0, ""));
}

// A cell's texts keep apart: the time beside the title in the header rather
// than over it, and the values inside the price board's edge.
TEST_F(QuoteBoardTest, TheTimeKeepsOffTheTitleAndTheValuesOffTheEdge) {
  Board({1280, 600, 0, 0, 0, 0});
  ASSERT_TRUE(built);
  ASSERT_TRUE(board.UpdateCell("AG", "4015.50", "4014.50", "4020.00", "4001.00", 0, "10:15:00"));
  const CRect cell = board.Find("BJPAG")->GetRect();
  const CRect title = board.Find("AGtextcode")->GetRect(), time = board.Find("AGtexttime")->GetRect();
  // Either may stand on the left; only their horizontal ranges must not overlap.
  EXPECT_TRUE(title.right <= time.left || time.right <= title.left) << title.right << " " << time.left;
  EXPECT_LE(time.bottom, cell.top + 35);  // inside the header
  // A cell is 210 wide, so a right end at 200 or less keeps 10 clear of its edge.
  for (const char* text : {"AGtexthigh", "AGtexttime"})
    EXPECT_LE(board.Find(text)->GetRect().right, cell.left + 200) << text;
}
