/*
 * Places the main window's areas around two split lines, iSplitX and iSplitY, kept in m_layout
 * with the flags for the bottom and right panes. Init fills m_layout and has to run before
 * anything else reads it. Later changes edit m_layout first and then call LayoutAreas, which turns
 * it into "pos" attributes on the controls. A divider drag runs from a press that sets a drag flag
 * to a release that moves the split, lays out again and saves it. Separate methods choose the
 * market pane and hide buttons or texts by window width.
 */
#include "shell/MainLayout.h"

#include <algorithm>
#include <cstdlib>

#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "session/ClientConfig.h"
#include "session/DataProcess.h"
#include "session/LtAreaCommands.h"
#include "session/SlDataStore.h"
#include "shell/MainHandler.h"
#include "shell/MainListingArea.h"

namespace {

// The low 16 bits are read as signed, because a drag can end left of or above the window: 0xFFFB
// gives -5, where an unsigned reading would give 65531 and throw the divider to the far edge.
int PointX(LPARAM p) { return static_cast<int16_t>(static_cast<uint32_t>(p) & 0xFFFF); }
int PointY(LPARAM p) { return static_cast<int16_t>((static_cast<uint32_t>(p) >> 16) & 0xFFFF); }
constexpr int kGrab = 40;  // how near a divider a press picks it

}  // namespace

// Adds three rows for each divider. The vertical flag picks only the press handler; move and
// release need no such choice, because the drag flags set by the press remember which split is
// being moved.
void CMainLayout::DividerRows(std::vector<stuRouteRow<CDuiHandlerMain>>& out) {
  // Each divider: move, release, press; vertical first for the upper row's parts.
  const struct {
    const char* name;
    bool vertical;
  } dividers[] = {{"quotelistimg", true}, {"listviewimg", false}, {"quoetlist", true},
                  {"bigboarddiv", true},  {"listview", false},    {"listview1", true},
                  {"funds", false}};
  for (const auto& d : dividers) {
    out.push_back({ROUTE_EXACT, d.name, MSG_MOUSE_MOVE, RouteTo<&CMainLayout::OnSplitterMove>});
    out.push_back({ROUTE_EXACT, d.name, MSG_MOUSE_LUP, RouteTo<&CMainLayout::OnSplitterUp>});
    out.push_back({ROUTE_EXACT, d.name, MSG_MOUSE_LDOWN,
                   d.vertical ? RouteTo<&CMainLayout::OnSplitterDownVertical>
                              : RouteTo<&CMainLayout::OnSplitterDownHorizontal>});
  }
}

// Loads the saved split and display settings, then resolves the splits before the first layout, so
// LayoutAreas never works from the raw configured values. A displayed big board overrides the
// saved x with the full screen width.
void CMainLayout::Init(const stuMainConfig& config, int displayPos) {
  const CRect screen = DuiSystem::GetScreenRect();
  m_layout.iScreenW = screen.Width();
  m_layout.iScreenH = screen.Height();
  m_layout.iSplitX = config.iDispBigBoard != 0 ? screen.Width() : config.iX;
  m_layout.iSplitY = config.iY;
  m_layout.iFundsPos = config.iDispFundsPos;
  m_layout.iDisplayPos = displayPos;
  ResolveLayoutSplits();
  LayoutAreas();
}

// The values are kept as given. RestoreDefaultLayout resolves them for the client type when it
// uses them, so this call changes nothing on screen.
void CMainLayout::SetDefaultSplit(int x, int y) {
  m_iDefaultX = x;
  m_iDefaultY = y;
}

// A name without a control is passed over, so one list of positions can serve windows that lack
// some of the controls.
void CMainLayout::SetPosition(const std::string& name, const std::string& pos) {
  if (auto* c = m_main.GetControl(name)) c->SetAttribute("pos", pos);
}

void CMainLayout::LayoutAreas() {
  if (m_main.m_strClientType == "1") {
    // The leading :: is needed: inside the class the plain name finds this method, which takes no
    // arguments, and not the free function that computes the positions.
    for (const auto& [name, pos] : ::LayoutAreas(m_layout)) SetPosition(name, pos);
    return;
  }
  // The switch is read on every layout, so a changed order dialog setting takes effect at the next
  // one without a call to Init.
  const bool orderDlg = m_main.m_pSession->SwitchesCopy().iOrderDlg != 0;
  for (const auto& [name, pos] : LayoutMemberAreas(m_layout, orderDlg)) SetPosition(name, pos);
}

// Works on m_layout in place and must come before LayoutAreas whenever the splits were loaded from
// settings or defaults. The client type test has to match the one in LayoutAreas, or the splits
// would follow one window's rules and the positions the other's.
void CMainLayout::ResolveLayoutSplits() {
  if (m_main.m_strClientType == "1")
    ResolveSplits(m_layout);
  else
    ResolveMemberSplits(m_layout);
}

// Places the three order menu buttons to the right of the last funds text. The work is skipped
// while the window width is the one last handled, so frequent calls cost little.
void CMainLayout::AdjustMenuButtons() {
  if (m_main.m_pDlg == nullptr) return;
  const int width = m_main.m_pDlg->GetWindowRect().Width();
  if (width == m_iMenuWidth) return;
  m_iMenuWidth = width;
  CControlBase* edge = m_main.GetControl("text_funds9");
  CControlBase* buttons[] = {m_main.GetControl("textbtn.menuorder"),
                             m_main.GetControl("textbtn.menulimitorder"),
                             m_main.GetControl("textbtn.menuhistory")};
  if (edge == nullptr || buttons[0] == nullptr || buttons[1] == nullptr || buttons[2] == nullptr)
    return;
  const stuMenuButtons pos = MenuButtonPositions(width, edge->GetRect().right);
  const std::string* texts[] = {&pos.order, &pos.limit, &pos.history};
  for (int i = 0; i < 3; ++i) {
    // An empty position text hides the button and leaves its old place alone; a button with a text
    // is moved before it is shown, so it does not appear in the old place first.
    if (!texts[i]->empty()) buttons[i]->SetAttribute("pos", *texts[i]);
    buttons[i]->SetVisible(texts[i]->empty() ? FALSE : TRUE);
  }
}

// Shows as many of the three pairs of fund texts as fit beside SLFund_txt6. The result depends on
// the window width and the quote-only mode, so a change of either one leads to a new count.
void CMainLayout::AdjustSlFundTexts() {
  if (m_main.m_pDlg == nullptr || m_main.m_pSlStore == nullptr) return;
  const int width = m_main.m_pDlg->GetWindowRect().Width();
  const bool quoteOnly = m_main.m_pSlStore->m_bQuoteMode.load();
  if (width == m_iSlFundWidth && quoteOnly == m_bSlFundQuoteOnly) return;
  CControlBase* edge = m_main.GetControl("SLFund_txt6");
  CControlBase* pairs[3][2] = {
      {m_main.GetControl("SLFund_txt7"), m_main.GetControl("SLFund_txt8")},
      {m_main.GetControl("SLFund_txt9"), m_main.GetControl("SLFund_txt10")},
      {m_main.GetControl("SLFund_txt11"), m_main.GetControl("SLFund_txt12")}};
  if (edge == nullptr) return;
  for (auto& pair : pairs)
    if (pair[0] == nullptr || pair[1] == nullptr) return;
  // Before the first layout the edge has no place yet; the layout wakes the worker again.
  const int right = edge->GetRect().right;
  if (right <= 0) return;
  // Remembered only after every early return is passed. Stored sooner, a call made before the
  // first layout would mark this width as done and the texts would not be adjusted afterwards.
  m_iSlFundWidth = width;
  m_bSlFundQuoteOnly = quoteOnly;
  const int shown = SlFundPairsShown(width, right, quoteOnly);
  // Pairs are dropped from the front of the list: with shown = 2 the test is i >= 1, so txt7 and
  // txt8 are hidden while txt9 to txt12 stay. With shown = 0 no index reaches 3 and all are
  // hidden.
  for (int i = 0; i < 3; ++i)
    for (CControlBase* c : pairs[i]) c->SetVisible(i >= 3 - shown ? TRUE : FALSE);
}

// The flag is flipped before the layout that reads it, and the arrow image is then taken from the
// new state: down while the pane is shown, up while it is hidden.
void CMainLayout::ToggleBottomPane() {
  m_layout.bBottomShown = !m_layout.bBottomShown;
  LayoutAreas();
  if (auto* c = m_main.GetControl("textbtn.poschangebottom"))
    c->SetAttribute("image", m_layout.bBottomShown ? "skins\\default\\BT_SCROLL_DOWN.png"
                                                   : "skins\\default\\BT_SCROLL_UP.png");
}

void CMainLayout::ToggleRightPane() {
  m_layout.bRightShown = !m_layout.bRightShown;
  LayoutAreas();
  if (auto* c = m_main.GetControl("textbtn.poschangeright"))
    c->SetAttribute("image", m_layout.bRightShown ? "skins\\default\\BT_SCROLL_RIGHT.png"
                                                  : "skins\\default\\BT_SCROLL_LEFT.png");
}

// Fits the market strip to the rights held. One right hides the strip and shows that market's pane
// alone, two rights hide the missing market's button and close the gap, and all three leave
// everything as it is.
void CMainLayout::ArrangeMarketPanes(int rights) {
  // Other bits are cleared first, since the tests for one right and for all three compare the
  // whole value and a foreign bit would make them fail.
  rights &= MARKET_RIGHT_OTC | MARKET_RIGHT_GP | MARKET_RIGHT_SL;
  const struct {
    int right;
    const char* pane;
    const char* pos;
  } single[] = {{MARKET_RIGHT_OTC, "M_OTC", "0,32,-0,-0"},
                {MARKET_RIGHT_GP, "M_GP", "0,32,-0,-0"},
                {MARKET_RIGHT_SL, "M_SL", "0,32,-0,-26"}};
  for (int i = 0; i < 3; ++i)
    if (rights == single[i].right) {
      for (const char* name : {"Market_Change", "Leftimg"})
        if (auto* c = m_main.GetControl(name)) c->SetVisible(FALSE);
      // The member window's spot pane has a name of its own.
      const char* pane =
          m_main.GetControl(single[i].pane) == nullptr && i == 0 ? "M_OTC_Memb" : single[i].pane;
      SetPosition(pane, single[i].pos);
      if (auto* c = m_main.GetControl(pane)) c->SetVisible(TRUE);
      // The market number is the table index plus one, so the order of the rows in single is part
      // of the logic: spot 1, then 2 for M_GP and 3 for M_SL.
      m_main.m_iCurMarket = i + 1;
      return;
    }
  if (rights == (MARKET_RIGHT_OTC | MARKET_RIGHT_GP | MARKET_RIGHT_SL)) return;
  CControlBase* otc = m_main.GetControl("Change_OTC");
  CControlBase* gp = m_main.GetControl("Change_Gp");
  CControlBase* sl = m_main.GetControl("Change_SL");
  if (otc == nullptr || gp == nullptr || sl == nullptr) return;
  // Only the buttons behind the missing one move up. Without OTC, Change_Gp takes the top slot
  // from 2 to 97 and Change_SL the slot from 98 to 193; without GP, Change_SL alone moves to that
  // second slot.
  if ((rights & MARKET_RIGHT_OTC) == 0) {
    otc->SetVisible(FALSE);
    gp->SetAttribute("pos", "2,2,29,97");
    sl->SetAttribute("pos", "2,98,29,193");
  } else if ((rights & MARKET_RIGHT_GP) == 0) {
    gp->SetVisible(FALSE);
    sl->SetAttribute("pos", "2,98,29,193");
  } else {
    sl->SetVisible(FALSE);
  }
}

// Switches to the market that ChooseMarketArea picks from the mask; no choice leaves the window
// unchanged.
void CMainLayout::ShowMarketArea(int mask) {
  const auto chosen = ChooseMarketArea(mask);
  if (!chosen) return;
  // The member window's spot area has a name of its own.
  auto pane = [this](const stuMarketArea& area) {
    return area.iMarket == 1 && m_main.GetControl(area.szArea) == nullptr ? "M_OTC_Memb"
                                                                          : area.szArea;
  };
  // All panes are checked before the first change, so m_iCurMarket never names a market whose pane
  // could not be shown.
  for (const auto& area : MarketAreas())
    if (m_main.GetControl(pane(area)) == nullptr) return;
  m_main.m_iCurMarket = chosen->iMarket;
  for (const auto& area : MarketAreas())
    if (auto* c = m_main.GetControl(pane(area)))
      c->SetVisible(area.iMarket == chosen->iMarket ? TRUE : FALSE);
  if (chosen->iMarket == 2) m_main.m_listing->ShowListingQuotes(0);
  bool switches = true;
  // The buttons are coloured only when every one of them exists, which is also why the loop below
  // can use GetControl without a null test.
  for (const auto& area : MarketAreas())
    switches = switches && m_main.GetControl(area.szSwitch) != nullptr;
  if (switches)
    for (const auto& area : MarketAreas())
      m_main.GetControl(area.szSwitch)
          ->SetAttribute("crtext", MarketButtonColor(area.iMarket == chosen->iMarket));
}

// Decides which split a press takes hold of; verticalFirst settles a press near both. With splits
// at 800 and 500, a press at 820,510 drags the vertical one from a vertical divider and the
// horizontal one otherwise. At 860,510 x is 60 away, so both cases give the horizontal one. A
// press near neither starts no drag.
void CMainLayout::StartDrag(const stuRouteEvent& ev, bool verticalFirst) {
  const int x = PointX(ev.lParam), y = PointY(ev.lParam);
  const bool nearX = std::abs(x - m_layout.iSplitX) < kGrab,
             nearY = std::abs(y - m_layout.iSplitY) < kGrab;
  if (verticalFirst ? nearX : !nearY && nearX)
    m_bDragVertical = true;
  else if (nearY)
    m_bDragHorizontal = true;
}

LRESULT CMainLayout::OnSplitterDownVertical(const stuRouteEvent& ev) {
  StartDrag(ev, true);
  return 1;
}

LRESULT CMainLayout::OnSplitterDownHorizontal(const stuRouteEvent& ev) {
  StartDrag(ev, false);
  return 1;
}

// Moves are only marked as handled. The split stays where it is until OnSplitterUp, so no layout
// runs during the drag.
LRESULT CMainLayout::OnSplitterMove(const stuRouteEvent&) { return 1; }

LRESULT CMainLayout::OnSplitterUp(const stuRouteEvent& ev) {
  if (!m_bDragVertical && !m_bDragHorizontal) return 1;
  // A release outside the window puts the divider at the window's edge, so a
  // saved split never hides a pane for good.
  const CRect window =
      m_main.m_pDlg != nullptr ? m_main.m_pDlg->GetWindowRect() : DuiSystem::GetScreenRect();
  // In a window 1000 wide a release at 1040 gives 999 and one at -5 gives 1. The inner max keeps
  // the upper bound at 1 or more, because std::clamp is undefined when the upper bound is below
  // the lower.
  if (m_bDragVertical)
    m_layout.iSplitX = std::clamp(PointX(ev.lParam), 1, std::max(1, window.Width() - 1));
  else
    m_layout.iSplitY = std::clamp(PointY(ev.lParam), 1, std::max(1, window.Height() - 1));
  m_bDragVertical = m_bDragHorizontal = false;
  LayoutAreas();
  // The session's configuration is preferred, and the default one is opened only when the session
  // has none, so the split can be saved in either case.
  auto config =
      m_main.m_pSession->m_pConfig ? m_main.m_pSession->m_pConfig : CClientConfig::OpenDefault();
  config->SaveWindowPosition(m_layout.iSplitX, m_layout.iSplitY);
  return 1;
}

// Puts back the default splits and shows both panes. The flags are set before LayoutAreas because
// it reads them, and the two arrow images are set to match. Without a window it returns 0, which
// leaves the event to the next row.
LRESULT CMainLayout::RestoreDefaultLayout(const stuRouteEvent&) {
  if (m_main.m_pDlg == nullptr) return 0;
  m_layout.iSplitX = m_iDefaultX;
  m_layout.iSplitY = m_iDefaultY;
  ResolveLayoutSplits();
  m_layout.bBottomShown = true;
  m_layout.bRightShown = true;
  LayoutAreas();
  if (auto* c = m_main.GetControl("textbtn.poschangebottom"))
    c->SetAttribute("image", "skins\\default\\BT_SCROLL_DOWN.png");
  if (auto* c = m_main.GetControl("textbtn.poschangeright"))
    c->SetAttribute("image", "skins\\default\\BT_SCROLL_RIGHT.png");
  return 1;
}

LRESULT CMainLayout::OnChartMax(const stuRouteEvent&) {
  ToggleQuoteList(1, 1);
  return 1;
}

// With toggle 1 the state is flipped and hidden is ignored; with another value hidden sets the
// state directly. Hiding the quote list lets the board take the freed space and puts the funds
// strip above it.
void CMainLayout::ToggleQuoteList(int toggle, int hidden) {
  m_bQuoteListHidden = toggle == 1 ? !m_bQuoteListHidden : hidden != 0;
  for (const char* name : {"quoetlist", "listview", "quotelistimg", "listviewimg",
                           "textbtn.poschangebottom", "textbtn.poschangeright"})
    if (auto* c = m_main.GetControl(name)) c->SetVisible(m_bQuoteListHidden ? FALSE : TRUE);
  // The board starts lower when the funds strip lies above it. With splits 800 and 500, iFundsPos
  // 1 gives "800,34,-0,500" and 0 gives "800,88,-0,500".
  const int top = m_layout.iFundsPos == 1 || m_layout.iFundsPos == 2 ? 34 : 88;
  SetPosition("bigboarddiv", m_bQuoteListHidden
                                 ? "0,88,-0,-26"
                                 : std::to_string(m_layout.iSplitX) + "," + std::to_string(top) +
                                       ",-0," + std::to_string(m_layout.iSplitY));
  if (auto* funds = m_main.GetControl("funds")) {
    if (m_bQuoteListHidden) {
      // The place is saved before it is overwritten, so showing the list again can put the strip
      // back where it was.
      m_strFundsPos = funds->GetPositionText();
      funds->SetAttribute("pos", "0,33,-0,87");
    } else if (!m_strFundsPos.empty()) {
      funds->SetAttribute("pos", m_strFundsPos);
    }
  }
  // Runs last, so that its positions win for the controls it covers. It is skipped while the list
  // is hidden, since it could undo the enlarged board.
  if (!m_bQuoteListHidden) LayoutAreas();
}

LRESULT CMainLayout::OnToggleBottom(const stuRouteEvent&) {
  ToggleBottomPane();
  return 1;
}

LRESULT CMainLayout::OnToggleRight(const stuRouteEvent&) {
  ToggleRightPane();
  return 1;
}
