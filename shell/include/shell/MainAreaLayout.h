// The spot area of the main window: where the funds bar, the quote list, the
// quote board, the separators, the two pane toggles and the lower tabbed pane
// go, from the screen size, the two split points, the funds-bar placement and
// the state of the two panes. Positions are the toolkit's position texts.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct stuAreaLayout {
  int iScreenW = 0, iScreenH = 0;
  int iSplitX = 0;       // "X" of "config.ini"; 0 = computed from the width
  int iSplitY = 0;       // "Y"; 0 = half the height
  int iFundsPos = 0;     // "DispFundsPos": 0 under the top bar, 1 under the upper part, else at the bottom
  int iDisplayPos = 0;   // "DisplayPos": 0 quote list left and board right, else swapped
  bool bRightShown = true;
  bool bBottomShown = true;
};

// The vertical split a zero "X" becomes on a screen that wide.
int DefaultSplitX(int screenW);
// Fills zero splits in from the screen size.
void ResolveSplits(stuAreaLayout& layout);

// Control name and position text, in the order they are applied; the funds bar first.
std::vector<std::pair<std::string, std::string>> LayoutAreas(const stuAreaLayout& layout);

// The member window: zero splits from the screen (Y by the height's band, X
// the width less the quick-order panel's 375).
void ResolveMemberSplits(stuAreaLayout& layout);
// The member window's parts; with orders through dialogs (orderDlg) the
// quick-order panel gets no area.
std::vector<std::pair<std::string, std::string>> LayoutMemberAreas(const stuAreaLayout& layout, bool orderDlg);

// The title bar's three order buttons for a client width W and the funds
// bar's right edge R: from the right, as many as fit; empty text = hidden.
struct stuMenuButtons {
  std::string order, limit, history;
};
stuMenuButtons MenuButtonPositions(int width, int right);

// How many of the issue area's three fund pairs (balance, market value,
// equity) fit from the right for a client width W and the right edge R of
// the market totals: equity first, then the market value, then the balance.
// None in the quote-only mode, which has no account.
int SlFundPairsShown(int width, int right, bool quoteOnly);
