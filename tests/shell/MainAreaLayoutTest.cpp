// The spot area's positions as the window's size and the two panes decide them.
#include <gtest/gtest.h>

#include <map>

#include "shell/MainAreaLayout.h"

namespace {

// Checks layout arithmetic as plain numbers and strings, with no window opened. The spot cases go
// through this helper, which fills in the pane splits on its own copy of the input, then asks for
// the positions and keys them by control name. The splits must come first, because the positions
// are worked out from them. A position reads left, top, right, bottom, and a leading minus counts
// from the far edge. "-0" and "0" are therefore opposite edges, and positions have to be compared
// as text. The member window's cases call its own split and layout functions directly.
std::map<std::string, std::string> Layout(stuAreaLayout in) {
  ResolveSplits(in);
  std::map<std::string, std::string> out;
  for (const auto& [name, pos] : LayoutAreas(in)) out[name] = pos;  // a later position wins
  return out;
}

}  // namespace

// The split is half the width less an amount that depends on the width: nothing for 1920 and 1601,
// 190 for 1600 and 1440, 90 for 1366 and 1280, 140 for 1024 and 800. So 1366 gives 683 - 90 = 593.
// The pair 1601 and 1600 pins one edge exactly.
TEST(MainAreaLayout, SplitFollowsTheScreenWidth) {
  const std::pair<int, int> cases[] = {{1920, 960}, {1601, 800}, {1600, 610}, {1440, 530},
                                       {1366, 593}, {1280, 550}, {1024, 372}, {800, 260}};
  for (const auto& [width, split] : cases) EXPECT_EQ(DefaultSplitX(width), split) << width;
  // Splits that are already set must survive, or a divider position chosen earlier would be
  // replaced by the default 960.
  stuAreaLayout kept{1920, 1080, 700, 500};
  ResolveSplits(kept);
  EXPECT_EQ(kept.iSplitX, 700);
  EXPECT_EQ(kept.iSplitY, 500);
}

// With the splits at 960 and 540, the quote list ends 11 above the lower split, at 529, and the
// board starts 15 right of the other, at 975. On the smaller screen 593 and 384 give 373 and 608
// in the same way.
TEST(MainAreaLayout, DefaultArrangementOnTwoScreens) {
  struct Case {
    int w, h;
    std::map<std::string, std::string> expected;
  } cases[] = {
      {1920, 1080,
       {{"funds", "0,33,-1,87"},
        {"area-4", "0,34,-0,86"},
        {"quoetlist", "0,88,960,529"},
        {"bigboarddiv", "975,88,-0,529"},
        {"quotelistimg", "961,88,964,540"},
        {"textbtn.poschangeright", "960,320,975,340"},
        {"listviewimg", "0,540,-0,543"},
        {"textbtn.poschangebottom", "|-10,529,|10,544"},
        {"listview", "0,543,-0,-26"},
        {"area-6", "0,88,-0,540"},
        {"area-7", "0,541,-0,-27"}}},
      {1366, 768,
       {{"funds", "0,33,-1,87"},
        {"quoetlist", "0,88,593,373"},
        {"bigboarddiv", "608,88,-0,373"},
        {"quotelistimg", "594,88,597,384"},
        {"textbtn.poschangeright", "593,242,608,262"},
        {"listview", "0,387,-0,-26"},
        {"area-7", "0,385,-0,-27"}}},
  };
  for (const Case& c : cases) {
    const auto got = Layout({c.w, c.h});
    // Only the names listed are compared; at() throws for a name the layout did not produce, which
    // fails the test too.
    for (const auto& [name, pos] : c.expected) EXPECT_EQ(got.at(name), pos) << c.w << "x" << c.h << " " << name;
  }
}

// The funds bar is 54 high wherever it sits. Once it leaves the top, the quote list starts at 34
// instead of 88, and the lower list gives up the same 54, either from 541 to 595 or from -80 to
// -26.
TEST(MainAreaLayout, PanesAndPlacementsAt1920) {
  struct Case {
    int fundsPos, displayPos;
    bool right, bottom;
    std::map<std::string, std::string> expected;
  } cases[] = {
      // The lower pane hidden: no height for it, the upper part reaches down.
      {0, 0, true, false,
       {{"listview", "0,-26,-0,-26"}, {"quoetlist", "0,88,960,-30"}, {"bigboarddiv", "975,88,-0,-41"}}},
      // The right pane hidden: the quote list takes the width less 22, the board none.
      {0, 0, false, true, {{"quoetlist", "0,120,-22,540"}, {"bigboarddiv", "-0,120,-0,525"}}},
      // Swapped: the board widens, the list gets no width; the toggle stays put.
      {0, 1, false, true,
       {{"bigboarddiv", "0,120,-22,540"}, {"quoetlist", "-0,120,-0,525"}, {"textbtn.poschangeright", "-15,320,-0,340"}}},
      {0, 0, false, false, {{"quoetlist", "0,88,-30,-41"}, {"listview", "-0,-26,-0,-26"}, {"area-6", "0,120,-0,-27"}}},
      // The funds bar under the upper part, then at the bottom.
      {1, 0, true, true, {{"funds", "0,541,-1,595"}, {"listview", "0,595,-0,-26"}, {"quoetlist", "0,34,960,529"}}},
      {2, 0, true, true, {{"funds", "0,-80,-1,-26"}, {"listview", "0,543,-0,-80"}, {"area-6", "0,34,-0,-80"}}},
      {2, 0, true, false, {{"funds", "0,-80,-1,-26"}, {"area-4", "0,-80,-1,-26"}, {"area-6", "0,34,-0,-81"}}},
  };
  for (const Case& c : cases) {
    stuAreaLayout in{1920, 1080};
    in.iFundsPos = c.fundsPos;
    in.iDisplayPos = c.displayPos;
    in.bRightShown = c.right;
    in.bBottomShown = c.bottom;
    const auto got = Layout(in);
    for (const auto& [name, pos] : c.expected)
      EXPECT_EQ(got.at(name), pos) << c.fundsPos << "/" << c.displayPos << "/" << c.right << c.bottom << " " << name;
  }
}

// The vertical divider stands 375 from the right edge, so 1366 gives 991. The other split is half
// the height less 0, 30 or 60: 768 gives 384 - 30 = 354.
TEST(MemberAreaLayout, SplitsAndPositionsForTheScreen) {
  struct Case {
    int w, h;
    int x, y;
  } splits[] = {{1920, 1080, 1545, 540}, {1366, 768, 991, 354}, {1280, 800, 905, 370}, {1024, 700, 649, 290}};
  for (const auto& c : splits) {
    stuAreaLayout layout{c.w, c.h};
    ResolveMemberSplits(layout);
    EXPECT_EQ(layout.iSplitX, c.x) << c.w;
    EXPECT_EQ(layout.iSplitY, c.y) << c.h;
  }
  stuAreaLayout layout{1920, 1080};
  ResolveMemberSplits(layout);
  const auto quick = LayoutMemberAreas(layout, false);
  const std::map<std::string, std::string> expectQuick = {
      {"funds", "0,33,-1,87"},          {"area-4", "0,34,-0,86"},         {"listview1", "0,88,1545,540"},
      {"quotelistimg", "1545,88,1547,-26"}, {"quoetlist", "1547,88,-0,540"}, {"listview", "0,542,1545,-26"},
      {"listviewimg", "0,540,-0,542"},  {"bigboarddiv", "1547,542,-0,-26"}};
  // Whole maps are compared here, so an extra or a missing area fails as well.
  EXPECT_EQ((std::map<std::string, std::string>(quick.begin(), quick.end())), expectQuick);
  // Orders through dialogs: no quick-order area, the quote list runs down.
  layout.iFundsPos = 2;
  // The splits resolved above still hold. The horizontal divider now stops at 1545, since the
  // right column is no longer divided.
  const auto dialogs = LayoutMemberAreas(layout, true);
  const std::map<std::string, std::string> got(dialogs.begin(), dialogs.end());
  EXPECT_EQ(got.at("funds"), "0,-80,-1,-26");
  EXPECT_EQ(got.at("quoetlist"), "1547,33,-0,-80");
  EXPECT_EQ(got.at("listviewimg"), "0,540,1545,542");
  EXPECT_EQ(got.at("bigboarddiv"), "-0,-0,-0,-0");
}

// Buttons are 60 wide, 65 apart, and a new one appears at 870, 935 and 1000. The newest takes the
// rightmost place and pushes the others left, so the order button moves from -65 to -130 at 935.
// An empty string means no room.
TEST(MenuButtons, AsManyAsTheWidthHolds) {
  const struct {
    int width;
    const char *order, *limit, *history;
  } cases[] = {{869, "", "", ""},
               {870, "-65,6,-5,43", "", ""},
               {935, "-130,6,-70,43", "-65,6,-5,43", ""},
               {999, "-130,6,-70,43", "-65,6,-5,43", ""},
               {1000, "-195,6,-135,43", "-130,6,-70,43", "-65,6,-5,43"}};
  for (const auto& c : cases) {
    const stuMenuButtons b = MenuButtonPositions(c.width, 800);
    EXPECT_EQ(b.order, c.order) << c.width;
    EXPECT_EQ(b.limit, c.limit) << c.width;
    EXPECT_EQ(b.history, c.history) << c.width;
  }
}

// Each further pair needs 220 more width, from 820 on. Quote-only mode shows none, however wide
// the window.
TEST(SlFundPairs, FromTheRightAsTheWidthHolds) {
  const struct {
    int width;
    bool quoteOnly;
    int shown;
  } cases[] = {{819, false, 0}, {820, false, 1}, {1039, false, 1}, {1040, false, 2},
               {1259, false, 2}, {1260, false, 3}, {5000, true, 0}};
  for (const auto& c : cases) EXPECT_EQ(SlFundPairsShown(c.width, 600, c.quoteOnly), c.shown) << c.width;
}
