// The main window's layout: where the spot area's parts go for the screen
// and the two splits, the dividers a person drags, the two pane toggles, the
// quote list hidden for a larger board, the market panes the rights leave
// and the switch between them, and the title bar's buttons and the issue
// area's fund texts fitted to the width. It owns its rows of the chain.
#pragma once

#include <string>
#include <vector>

#include "shell/MainAreaLayout.h"
#include "shell/MessageRoute.h"

class CDuiHandlerMain;
struct stuMainConfig;

class CMainLayout {
 public:
  explicit CMainLayout(CDuiHandlerMain& main) : m_main(main) {}

  // The divider rows of the chain.
  static void DividerRows(std::vector<stuRouteRow<CDuiHandlerMain>>& out);

  // The splits from the configuration and the screen, then the first placing.
  void Init(const stuMainConfig& config, int displayPos);
  // "X" and "Y" of the default layout ("DX", "DY").
  void SetDefaultSplit(int x, int y);
  const stuAreaLayout& Areas() const { return m_layout; }

  // Places the spot area's parts for the screen and the two panes.
  void LayoutAreas();
  void ToggleBottomPane();
  void ToggleRightPane();
  // Toggle 1 flips the quote list's hidden state, 0 sets it as given; hidden,
  // the board takes the whole upper part.
  void ToggleQuoteList(int toggle, int hidden);
  // Hides the market switch for a single market, or compacts it for two.
  void ArrangeMarketPanes(int rights);
  // Shows the area of the mask's first market (spot, listing, issue); every
  // area must exist.
  void ShowMarketArea(int mask);
  // The title bar's order buttons fitted to the window's width; worker only.
  void AdjustMenuButtons();
  // The issue area's fund pairs fitted to the window's width; worker only.
  void AdjustSlFundTexts();
  void SetPosition(const std::string& name, const std::string& pos);

  // The chain's operations.
  LRESULT OnToggleBottom(const stuRouteEvent& ev);
  LRESULT OnToggleRight(const stuRouteEvent& ev);
  // The split from "DX" and "DY", both panes shown; nothing is written.
  LRESULT RestoreDefaultLayout(const stuRouteEvent& ev);
  LRESULT OnChartMax(const stuRouteEvent& ev);

 private:
  // Divider drags: a press near a divider picks it, the release moves it there.
  LRESULT OnSplitterDownVertical(const stuRouteEvent& ev);
  LRESULT OnSplitterDownHorizontal(const stuRouteEvent& ev);
  LRESULT OnSplitterUp(const stuRouteEvent& ev);
  LRESULT OnSplitterMove(const stuRouteEvent& ev);
  void StartDrag(const stuRouteEvent& ev, bool verticalFirst);
  // The zero splits for this window's kind (ordinary or member).
  void ResolveLayoutSplits();

  CDuiHandlerMain& m_main;
  stuAreaLayout m_layout;          // UI thread only
  bool m_bDragVertical = false;    // UI thread only
  bool m_bDragHorizontal = false;  // UI thread only
  int m_iDefaultX = 0, m_iDefaultY = 0;
  bool m_bQuoteListHidden = false;
  std::string m_strFundsPos;  // the funds bar's place while the quote list is hidden
  int m_iMenuWidth = 0;       // worker only
  int m_iSlFundWidth = -1;    // worker only; with the quote-only mode it was fitted for
  bool m_bSlFundQuoteOnly = false;
};
