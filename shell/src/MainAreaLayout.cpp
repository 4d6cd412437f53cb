/*
 * Works out where the main window's areas go, as position texts paired with control names, from
 * the window size, the split points and the panes shown. ResolveSplits or ResolveMemberSplits
 * first replaces splits of 0, then LayoutAreas or LayoutMemberAreas uses them; a layout made from
 * unresolved splits would put the dividers at the edge. The code touches no control and keeps no
 * state, so equal input gives equal positions.
 */
#include "shell/MainAreaLayout.h"

namespace {

using Positions = std::vector<std::pair<std::string, std::string>>;

// One edge of a position text: a number, or "-0" (the far edge itself).
struct Edge {
  std::string text;
  Edge(int v) : text(std::to_string(v)) {}  // NOLINT: positions read best as plain numbers
  // Needed for "-0": the number 0 would come out as "0", the near edge.
  Edge(const char* t) : text(t) {}          // NOLINT
};

constexpr const char* kEnd = "-0";

std::string Pos(const Edge& l, const Edge& t, const Edge& r, const Edge& b) {
  return l.text + "," + t.text + "," + r.text + "," + b.text;
}

std::string Centre(int offset) { return "|" + std::to_string(offset); }

}  // namespace

// The bounds are exclusive: 1920 gives 960, but 1600 gives 800 - 190 = 610, 1366 gives 593 and
// 1024 gives 372.
int DefaultSplitX(int w) {
  if (w > 1600) return w / 2;
  if (w > 1366) return w / 2 - 190;
  if (w > 1024) return w / 2 - 90;
  return w / 2 - 140;
}

void ResolveSplits(stuAreaLayout& layout) {
  if (layout.iSplitX == 0) layout.iSplitX = DefaultSplitX(layout.iScreenW);
  if (layout.iSplitY == 0) layout.iSplitY = layout.iScreenH / 2;
}

Positions LayoutAreas(const stuAreaLayout& in) {
  // Z is the top of the 20-high side toggle, centred between 120 and Y: with Y = 540 it is 320, so
  // the button spans 320 to 340 around the middle at 330.
  const int X = in.iSplitX, Y = in.iSplitY, Z = (Y - 120) / 2 + 110;
  const int f = in.iFundsPos;
  const bool top = f == 0;
  // The funds strip is 54 high in each place: 33 to 87 at the top, Y + 1 to Y + 55 under the
  // split, or -80 to -26 at the bottom, where negative values count from the far edge.
  const int T = f == 0 ? 33 : f == 1 ? Y + 1 : -80;
  const int B = f == 0 ? 87 : f == 1 ? Y + 55 : -26;
  Positions out;
  out.emplace_back("funds", Pos(0, T, -1, B));
  out.emplace_back("area-4", Pos(0, T + 1, kEnd, B - 1));
  std::string left, right;
  const std::string bottomToggleLow = top ? Pos(Centre(-10).c_str(), -41, Centre(10).c_str(), -26)
                                          : Pos(Centre(-10).c_str(), -95, Centre(10).c_str(), -80);
  const std::string imgLow = top ? Pos(0, -27, kEnd, -26) : Pos(0, -81, kEnd, -80);
  if (in.bRightShown && in.bBottomShown) {
    // The 15 between the panes hold the side toggle. For X = 960, Y = 540 and funds on top, left
    // is "0,88,960,529" and right is "975,88,-0,529".
    left = top ? Pos(0, B + 1, X, Y - 11) : Pos(0, 34, X, Y - 11);
    right = top ? Pos(X + 15, B + 1, kEnd, Y - 11) : Pos(X + 15, 34, kEnd, Y - 11);
    out.emplace_back("quotelistimg", top ? Pos(X + 1, B + 1, X + 4, Y) : Pos(X + 1, 34, X + 4, Y));
    out.emplace_back("textbtn.poschangeright", top ? Pos(X, Z, X + 15, Z + 20) : Pos(X, Z - 54, X + 15, Z - 34));
    out.emplace_back("listviewimg", Pos(0, Y, kEnd, Y + 3));
    out.emplace_back("textbtn.poschangebottom", Pos(Centre(-10).c_str(), Y - 11, Centre(10).c_str(), Y + 4));
    out.emplace_back("listview", f == 0 ? Pos(0, Y + 3, kEnd, -26) : f == 1 ? Pos(0, B, kEnd, -26) : Pos(0, Y + 3, kEnd, T));
    out.emplace_back("area-6", f == 0 ? Pos(0, B + 1, kEnd, Y) : f == 1 ? Pos(0, 34, kEnd, Y) : Pos(0, 34, kEnd, T));
    out.emplace_back("area-7", f == 0 ? Pos(0, Y + 1, kEnd, -27) : f == 1 ? Pos(0, B, kEnd, -27) : Pos(0, Y + 1, kEnd, T));
  } else if (in.bRightShown) {
    left = top ? Pos(0, B + 1, X, -30) : Pos(0, 34, X, -84);
    right = top ? Pos(X + 15, B + 1, kEnd, -41) : Pos(X + 15, 34, kEnd, -95);
    out.emplace_back("quotelistimg", top ? Pos(X + 2, B + 1, X + 4, -30) : Pos(X + 2, 34, X + 4, -84));
    out.emplace_back("textbtn.poschangeright", Pos(X, Z, X + 15, Z + 20));
    out.emplace_back("listviewimg", imgLow);
    out.emplace_back("textbtn.poschangebottom", bottomToggleLow);
    // Top and bottom are equal, which folds the list to no height.
    out.emplace_back("listview", Pos(0, -26, kEnd, -26));
    if (!top) {
      // Second entries for names already in the list: with iFundsPos 1 the first ones lie just
      // under Y, where no split is shown in this case. Whoever applies the list must go in order,
      // so that these win.
      out.emplace_back("funds", Pos(0, -80, -1, -26));
      out.emplace_back("area-4", Pos(0, -80, -1, -26));
    }
    out.emplace_back("area-6", top ? Pos(0, B + 1, kEnd, -27) : Pos(0, 34, kEnd, -81));
    out.emplace_back("area-7", Pos(0, -27, kEnd, -27));
  } else if (!in.bBottomShown) {
    left = top ? Pos(0, B + 1, -30, -41) : Pos(0, 34, -30, -95);
    right = top ? Pos(kEnd, Z + 20, kEnd, -26) : Pos(kEnd, 34, kEnd, -80);
    out.emplace_back("quotelistimg", top ? Pos(-13, B + 1, -11, -26) : Pos(-13, 34, -11, -80));
    out.emplace_back("textbtn.poschangeright", Pos(-15, Z, kEnd, Z + 20));
    out.emplace_back("listviewimg", imgLow);
    out.emplace_back("textbtn.poschangebottom", bottomToggleLow);
    out.emplace_back("listview", Pos(kEnd, -26, kEnd, -26));
    if (!top) {
      out.emplace_back("funds", Pos(0, -80, -1, -26));
      out.emplace_back("area-4", Pos(0, -80, -1, -26));
    }
    out.emplace_back("area-6", top ? Pos(0, 120, kEnd, -27) : Pos(0, 34, kEnd, -81));
    out.emplace_back("area-7", Pos(0, -27, kEnd, -27));
  } else {
    left = top ? Pos(0, 120, -22, Y) : Pos(0, 34, -22, Y);
    right = top ? Pos(kEnd, 120, kEnd, Y - 15) : Pos(kEnd, 34, kEnd, Y - 15);
    out.emplace_back("textbtn.poschangeright", Pos(-15, Z, kEnd, Z + 20));
    out.emplace_back("quotelistimg", top ? Pos(-14, 120, -12, Y) : Pos(-14, 65, -12, Y));
    out.emplace_back("listviewimg", Pos(0, Y, kEnd, Y + 1));
    out.emplace_back("textbtn.poschangebottom", Pos(Centre(-10).c_str(), Y - 15, Centre(10).c_str(), Y));
    out.emplace_back("listview", f == 1 ? Pos(0, B, kEnd, -26) : Pos(0, Y + 1, kEnd, -26));
    out.emplace_back("area-6", top ? Pos(0, 120, kEnd, Y) : Pos(0, 34, kEnd, Y));
    out.emplace_back("area-7", f == 1 ? Pos(0, B, kEnd, -27) : Pos(0, Y + 1, kEnd, -27));
  }
  // The quote list and the board swap places; the separator and the toggle stay at X.
  const bool listLeft = in.iDisplayPos == 0;
  out.emplace_back("quoetlist", listLeft ? left : right);
  out.emplace_back("bigboarddiv", listLeft ? right : left);
  return out;
}

void ResolveMemberSplits(stuAreaLayout& layout) {
  const int h = layout.iScreenH;
  // A height of 1080 gives 540, 800 gives 370 and 700 gives 290; the default width split keeps 375
  // to its right.
  if (layout.iSplitY == 0) layout.iSplitY = h >= 900 ? h / 2 : h >= 768 ? h / 2 - 30 : h / 2 - 60;
  if (layout.iSplitX == 0) layout.iSplitX = layout.iScreenW - 375;
}

Positions LayoutMemberAreas(const stuAreaLayout& in, bool orderDlg) {
  const int X = in.iSplitX, Y = in.iSplitY;
  // Positions 0 and 1 both mean the top here, unlike in LayoutAreas, where 1 is under the split.
  const bool top = in.iFundsPos == 0 || in.iFundsPos == 1;
  // Inside the member pane, which begins under the title bar (32 high).
  const int T = top ? 33 : -80, B = top ? 87 : -26;
  const int upper = top ? 88 : 33;
  const char* bottom = top ? "-26" : "-80";
  Positions out;
  out.emplace_back("funds", Pos(0, T, -1, B));
  out.emplace_back("area-4", Pos(0, T + 1, kEnd, B - 1));
  out.emplace_back("listview1", Pos(0, upper, X, Y));
  out.emplace_back("quotelistimg", Pos(X, upper, X + 2, bottom));
  out.emplace_back("quoetlist", orderDlg ? Pos(X + 2, upper, kEnd, bottom) : Pos(X + 2, upper, kEnd, Y));
  out.emplace_back("listview", Pos(0, Y + 2, X, bottom));
  out.emplace_back("listviewimg", orderDlg ? Pos(0, Y, X, Y + 2) : Pos(0, Y, kEnd, Y + 2));
  // With orderDlg the quote list runs down to the bottom, so the board is shrunk to a point in the
  // far corner.
  out.emplace_back("bigboarddiv", orderDlg ? Pos(kEnd, kEnd, kEnd, kEnd) : Pos(X + 2, Y + 2, kEnd, bottom));
  return out;
}

stuMenuButtons MenuButtonPositions(int width, int right) {
  const char* const slots[] = {"-195,6,-135,43", "-130,6,-70,43", "-65,6,-5,43"};
  const int fit = width >= right + 200 ? 3 : width >= right + 135 ? 2 : width >= right + 70 ? 1 : 0;
  // The buttons that fit take the rightmost slots, in their order.
  std::string pos[3];
  // With two that fit, i = 0 takes slots[1] and i = 1 takes slots[2]; the third position stays
  // empty.
  for (int i = 0; i < fit; ++i) pos[i] = slots[3 - fit + i];
  return {pos[0], pos[1], pos[2]};
}

int SlFundPairsShown(int width, int right, bool quoteOnly) {
  if (quoteOnly) return 0;
  // Each pair needs 220, so a width of right + 500 has room for two.
  return width >= right + 660 ? 3 : width >= right + 440 ? 2 : width >= right + 220 ? 1 : 0;
}
