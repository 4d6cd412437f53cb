// The issue-market area's trading part: the trading pages bound into
// "RightDisplay", the four category trees in "LeftSel", the page shown for a
// tree item, the pages' control events and the 200 ms page step, and the
// actions the worker runs for the area.
#include <strings.h>

#include "dui/ControlBase.h"
#include "dui/DlgBase.h"
#include "dui/DuiPanel.h"
#include "dui/DuiSystem.h"
#include "dui/DuiTabCtrl.h"
#include "dui/DuiTreeCtrl.h"
#include "pages/FxNodes.h"
#include "pages/PanelPages.h"
#include "session/DataProcess.h"
#include "session/SlDataStore.h"
#include "session/commands/SlRequests.h"
#include "shell/MainActions.h"
#include "shell/MainHandler.h"
#include "shell/MainIssueArea.h"
#include "shell/PlacementAgreement.h"

namespace {

// One category of the area. The position in NavTrees() is the tree number less one, and Rows,
// NavCategory and ShowNavTree rely on that numbering.
struct stuNavTree {
  // The button control whose title also serves as the category's name in the navigator.
  const char* button;
  const char* tree;    // the tree control of its layout
  const char* layout;  // the tree layout
  // The item selected when the category's button is clicked; it has to be one of the items below.
  const char* defaultItem;
  std::vector<const char*> items;
  std::vector<const char*> headings;  // tree nodes that are no page
};

// The order is fixed: entry 0 belongs to "Tree1" and entry 3 to "Tree4", and OnNavTreeSelect
// treats the first two differently from the rest. The list is built on the first call and lives
// on, so references into it stay valid.
const std::vector<stuNavTree>& NavTrees() {
  static const std::vector<stuNavTree> trees = {
      {"Tree1",
       "Jy_Tree",
       "divJyTree",
       "买入",
       {"买入", "卖出", "双向委托", "撤单", "预埋单", "资金信息", "委托查询", "成交查询",
        "持仓汇总", "持仓明细", "系统公告"},
       {"交易", "查询"}},
      {"Tree2",
       "Fx_Tree",
       "divFxTree",
       "申购",
       {"申购", "确认配售", "申购记录", "已成交申购", "配售查询"},
       {"发行", "查询"}},
      {"Tree3",
       "Js_Tree",
       "divJsTree",
       "提货申请",
       {"提货申请", "自提打印", "撤销提货", "提货查询"},
       {"交收"}},
      {"Tree4",
       "Tg_Tree",
       "divTgTree",
       "托管申请",
       {"托管申请", "托管申请查询", "支付挂牌费"},
       {"托管"}},
  };
  return trees;
}

bool SameText(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// An item without a page of its own leaves no other page on screen.
void ShowOnlyPage(CSlPanelPages& pages, const std::string& item) {
  // Hiding comes first, otherwise the page just shown would be hidden again.
  pages.HidePages();
  pages.ShowPage(item);
}

constexpr UINT kClick = MSG_BUTTON_UP, kDbl = MSG_BUTTON_DBLCLK, kSelect = MSG_BUTTON_SELECT,
               kMenu = MSG_MOUSE_RUP;

}  // namespace

// Appends the area's rows to the main window's route table. An exact row names one control, a
// prefix row a family of them: "Jy_d1_n7" also covers "Jy_d1_n7_btn1". Where both kinds fit a
// click on a page control, both lead to OnPageControl, so keep their targets the same when
// changing one.
void CMainIssueArea::Rows(std::vector<stuRouteRow<CDuiHandlerMain>>& out) {
  for (const char* name : {"Tg_Tree", "Fx_Tree", "Jy_Tree", "Js_Tree"})
    out.push_back({ROUTE_EXACT, name, kSelect, RouteTo<&CMainIssueArea::OnNavTreeSelect>});
  for (const char* name : {"Tree1", "Tree2", "Tree3", "Tree4"})
    out.push_back({ROUTE_EXACT, name, kClick, RouteTo<&CMainIssueArea::ShowNavTree>});
  // The trading pages' own controls, in their order.
  const struct {
    E_RouteMatch match;
    const char* name;
    UINT code;
  } pages1[] = {{ROUTE_EXACT, "Tg_Node1_btn1", kClick}, {ROUTE_EXACT, "Tg_Node1_btn2", kClick},
                {ROUTE_EXACT, "Tg_Node2_btn1", kClick}, {ROUTE_EXACT, "Tg_Node3_btn1", kClick},
                {ROUTE_EXACT, "Tg_Node3_btn2", kClick}, {ROUTE_EXACT, "Tg_Node1_lst", kDbl}};
  for (const auto& p : pages1)
    out.push_back({p.match, p.name, p.code, RouteTo<&CMainIssueArea::OnPageControl>});
  // This list's double click is consumed here and does not reach the pages, unlike those of its
  // neighbours; its right click still opens a menu through a row further down.
  out.push_back({ROUTE_EXACT, "Tg_Node2_lst", kDbl, &CDuiHandlerMain::Swallow});
  const struct {
    E_RouteMatch match;
    const char* name;
    UINT code;
  } pages2[] = {{ROUTE_EXACT, "Tg_Node3_lst", kDbl},
                {ROUTE_EXACT, "Fx_Node1_lst", kDbl},
                {ROUTE_EXACT, "Fx_Node2_lst", kDbl}};
  for (const auto& p : pages2)
    out.push_back({p.match, p.name, p.code, RouteTo<&CMainIssueArea::OnPageControl>});
  // The delivery buttons have handlers of their own, though each of these hands the event on to
  // OnPageControl.
  out.insert(
      out.end(),
      {
          {ROUTE_EXACT, "Js_n1_d1_btn1", kClick, RouteTo<&CMainIssueArea::ConfirmDeliveryRegister>},
          {ROUTE_PREFIX, "Jsn3LC", kClick, RouteTo<&CMainIssueArea::ConfirmDeliveryCancel>},
          {ROUTE_PREFIX, "JsPrint", kClick, RouteTo<&CMainIssueArea::ConfirmDeliveryPrint>},
      });
  const struct {
    E_RouteMatch match;
    const char* name;
    UINT code;
  } pages3[] = {
      {ROUTE_EXACT, "Fx_Node1_btn1", kClick},      {ROUTE_EXACT, "Fx_Node3_btn1", kClick},
      {ROUTE_EXACT, "Fx_Node4_btn1", kClick},      {ROUTE_EXACT, "Fx_Node5_btn1", kClick},
      {ROUTE_PREFIX, "Fx_Node2_btn", kClick},      {ROUTE_PREFIX, "Jy_n1_d1_rbtn", kClick},
      {ROUTE_PREFIX, "Jy_n2_d1_rbtn", kClick},     {ROUTE_EXACT, "Jy_n1_d1_btn1", kClick},
      {ROUTE_EXACT, "Jy_n2_d1_btn1", kClick},      {ROUTE_EXACT, "Jy_n3_d1_btn1", kClick},
      {ROUTE_EXACT, "Jy_n3_d3_btn2", kClick},      {ROUTE_EXACT, "Jy_n5_d1_btn1", kClick},
      {ROUTE_EXACT, "Jy_d2_n6_tab2_btn1", kClick}, {ROUTE_EXACT, "Jy_d2_n6_tab3_btn1", kClick},
      {ROUTE_EXACT, "Js_n4_d1_btn1", kClick},      {ROUTE_EXACT, "Jy_d1_n7_btn1", kClick},
      {ROUTE_EXACT, "Jy_d1_n8_btn1", kClick},      {ROUTE_EXACT, "Jy_d1_n9_btn1", kClick},
      {ROUTE_EXACT, "Jy_d1_n11_btn1", kClick},     {ROUTE_EXACT, "Jy_n1_d3_lst", kDbl},
      {ROUTE_EXACT, "Jy_n2_d3_lst", kDbl},         {ROUTE_EXACT, "Jy_n5_d3_lst", kDbl},
      {ROUTE_EXACT, "Jy_d1_n10_lst", kDbl}};
  for (const auto& p : pages3)
    out.push_back({p.match, p.name, p.code, RouteTo<&CMainIssueArea::OnPageControl>});
  // A click on a position row of the buy and sell pages fills their form.
  for (const char* name : {"Jy_n1_d3_lst", "Jy_n2_d3_lst"})
    out.push_back({ROUTE_EXACT, name, kSelect, RouteTo<&CMainIssueArea::OnPageControl>});
  // Right clicks on the lists go to the pages, while clicks on the menu items go to the main
  // handler's OnMenuActionItem.
  out.insert(out.end(),
             {
                 {ROUTE_EXACT, "Jy_n1_d1_edt1", MSG_CODEBOX, &CDuiHandlerMain::Swallow},
                 {ROUTE_EXACT, "Jy_n4_d1_lst", kMenu, RouteTo<&CMainIssueArea::OnPageListMenu>},
                 {ROUTE_EXACT, "item_chd", kClick, &CDuiHandlerMain::OnMenuActionItem},
                 {ROUTE_EXACT, "item_chdAll", kClick, &CDuiHandlerMain::OnMenuActionItem},
                 {ROUTE_EXACT, "Tg_Node2_lst", kMenu, RouteTo<&CMainIssueArea::OnPageListMenu>},
                 {ROUTE_EXACT, "item_Tgchd", kClick, &CDuiHandlerMain::OnMenuActionItem},
                 {ROUTE_EXACT, "Fx_Node3_lst", kMenu, RouteTo<&CMainIssueArea::OnPageListMenu>},
                 {ROUTE_EXACT, "item_Fxchd", kClick, &CDuiHandlerMain::OnMenuActionItem},
                 {ROUTE_PREFIX, "SLGPBtn", kClick, RouteTo<&CMainIssueArea::OnSlChartButton>},
                 {ROUTE_PREFIX, "SLQKBtn", kClick, RouteTo<&CMainIssueArea::OnSlShortcutButton>},
                 {ROUTE_PREFIX, "item_PreOrder", kClick, &CDuiHandlerMain::OnMenuActionItem},
                 {ROUTE_EXACT, "Jy_n5_d3_lst", kMenu, RouteTo<&CMainIssueArea::OnPageListMenu>},
             });
  const char* const pages4[] = {
      "Jy_n5_d1_rbtn", "Jy_d2_n6_tab", "Jy_d1_n7", "Jy_d1_n8", "Jy_d1_n9", "Jy_d1_n11", "Fx_Node3",
      "Fx_Node5",      "Js_n4_d1_r",   "Jy_n5_d2", "Jy_n1_d2", "Jy_n2_d2", "Jy_n3_d2"};
  for (const char* name : pages4)
    out.push_back({ROUTE_PREFIX, name, kClick, RouteTo<&CMainIssueArea::OnPageControl>});
  out.insert(
      out.end(),
      {
          {ROUTE_EXACT, "item_Zelkova", kClick, &CDuiHandlerMain::OpenFormulaManager},
          {ROUTE_PREFIX, "item_GsIndex", kClick, RouteTo<&CMainIssueArea::OnIndicatorMenu>},
          {ROUTE_PREFIX, "item_Qk", kClick, RouteTo<&CMainIssueArea::OnChartQuickMenu>},
          {ROUTE_PREFIX, "item_MultTChart", kClick, RouteTo<&CMainIssueArea::ShowMultiDayChart>},
          {ROUTE_PREFIX, "FsMn_Q", kClick, RouteTo<&CMainIssueArea::OnCustomGoodsMenu>},
      });
}

// Returns a copy of the pointer taken under the lock, so the pages stay alive for the caller after
// the lock is gone. It is null until BindPanelPages has succeeded, and callers have to test for
// that.
std::shared_ptr<CSlPanelPages> CMainIssueArea::SlPages() const {
  std::lock_guard<std::mutex> lock(m_slPagesMutex);
  return m_slPages;
}

// The category name is read from the button's title at each call. The title has to stay as it was
// at binding, because panel and items are registered under it. A number outside 1 to 4, or a
// missing button, gives an empty string, which callers take as "no such category".
std::string CMainIssueArea::NavCategory(int tree) {
  if (tree < 1 || tree > 4) return {};
  auto* button = dynamic_cast<CControlBaseFont*>(m_main.GetControl(NavTrees()[tree - 1].button));
  return button != nullptr ? button->GetTitle() : std::string();
}

// Does its work once: later calls return because the pages exist. Calls made before the store, the
// dialog or the "SLChart" control is there change nothing, so binding can be tried again later.
void CMainIssueArea::BindPanelPages() {
  std::lock_guard<std::recursive_mutex> guard(m_main.m_slSwitchMutex);
  if (m_main.m_pSlStore == nullptr || m_main.m_pDlg == nullptr ||
      m_main.GetControl("SLChart") == nullptr || SlPages())
    return;
  auto pages =
      CSlPanelPages::BindPanelPages(&m_main, m_main.m_pDlg, m_main.m_pSlStore, "RightDisplay");
  if (!pages) return;
  {
    // The pages lock covers the assignment alone and is released before the store and the
    // navigator are called. It is taken inside the switch mutex; keep that order wherever both are
    // held.
    std::lock_guard<std::mutex> lock(m_slPagesMutex);
    m_slPages = pages;
  }
  m_main.m_pSlStore->SetPages(pages);
  m_main.m_pSlStore->SetOrderPages(pages);
  // The bill's number is dropped here. The posted action ends in OpenPrintDOrderDlg, which asks
  // the pages for the selected delivery at the time it runs. The lambda holds this area by plain
  // pointer, so the area has to outlive its use.
  pages->SetDeliveryPrintOpener([this](int64_t) { m_main.PostAction(kActionPrintDelivery); });
  CFxNode2::SetAgreementReader(&ReadPlacementAgreement);
  CControlBase* display = m_main.GetControl("RightDisplay");
  // A category whose button is absent from the layout is skipped, and the other trees are still
  // set up.
  for (int tree = 1; tree <= 4; ++tree) {
    const std::string category = NavCategory(tree);
    if (category.empty()) continue;
    AddNavTreePanel(category, NavTrees()[tree - 1].layout);
    // Items are registered without a panel of their own, since the pages object shows and hides
    // them; the last field names the display as their host.
    for (const char* item : NavTrees()[tree - 1].items)
      m_main.m_nav.AddItem(category, item, {0, item, nullptr, display});
  }
}

// Builds the left-hand panel of one category from its tree layout and registers it with the
// navigator. The panel starts hidden, so several categories can share "LeftSel" without covering
// one another before one is selected.
void CMainIssueArea::AddNavTreePanel(const std::string& category, const std::string& layout) {
  CControlBase* host = m_main.GetControl("LeftSel");
  if (host == nullptr) return;
  auto* panel =
      dynamic_cast<CDuiPanel*>(DuiSystem::CreateControlByName("div", m_main.m_pDlg, host));
  if (panel == nullptr) return;
  panel->SetName(category);
  panel->SetPositionText("0,0,-0,-0");
  if (!layout.empty()) panel->LoadXmlFile(layout);
  host->AddControl(panel);
  panel->SetVisible(FALSE);
  m_main.m_nav.AddCategory(category, {0, layout, panel, host});
}

// Moves the navigator and then brings the buttons and the tree into line with it. The current
// category and item are read back from the navigator instead of from the arguments, so the marks
// follow what it really holds.
void CMainIssueArea::SelectNav(const std::string& category, const std::string& item) {
  m_main.m_nav.Select(category, item);
  // The chosen category's button stands out like the chosen market's, and its
  // tree marks the item however it was chosen (tree, shortcut or default).
  for (int tree = 1; tree <= 4; ++tree) {
    const bool chosen = NavCategory(tree) == m_main.m_nav.CurrentCategory();
    // Every button present is recoloured, not just the chosen one, so the category left behind
    // loses its highlight.
    if (CControlBase* button = m_main.GetControl(NavTrees()[tree - 1].button))
      button->SetAttribute("crtext", chosen ? "E6C15A" : "E8EAED");
    auto* nodes = chosen ? dynamic_cast<CDuiTreeCtrl*>(m_main.GetControl(NavTrees()[tree - 1].tree))
                         : nullptr;
    if (nodes == nullptr) continue;
    // Nodes are matched by title because the navigator knows an item by its text and not by a node
    // id.
    for (const auto& [node, depth] : nodes->GetShownNodes())
      if (node.title == m_main.m_nav.CurrentItem()) nodes->SetSelectNode(node.id);
  }
}

void CMainIssueArea::SetNavTitle(const std::string& text) {
  if (auto* title = dynamic_cast<CControlBaseFont*>(m_main.GetControl("RightTop_t1")))
    title->SetTitle(text);
}

// Opens a page of the first category from code instead of from a tree click. The switch mutex is
// recursive because ShowIssueArea calls this while already holding it.
void CMainIssueArea::ShowTradePage(const std::string& item) {
  std::lock_guard<std::recursive_mutex> guard(m_main.m_slSwitchMutex);
  const std::string category = NavCategory(1);
  if (category.empty()) return;
  SelectNav(category, item);
  SetNavTitle(item);
  OnNavPageShown(item);
}

// Shows the item's page and sends the request that two of the pages need for fresh data. The store
// is used without a test because pages are only made once BindPanelPages has found one.
void CMainIssueArea::OnNavPageShown(const std::string& item) {
  auto pages = SlPages();
  if (!pages) return;
  ShowOnlyPage(*pages, item);
  // Asked for as the page shows, without a box: the window's link icon tells of a dead link.
  if (SameText(item, "资金信息")) CSlRequests(*m_main.m_pSlStore).RequestFund();
  if (SameText(item, "确认配售")) CSlRequests(*m_main.m_pSlStore).RequestPlacementsToConfirm();
}

// Handles a click on one of the four category buttons by opening the category's default item.
LRESULT CMainIssueArea::ShowNavTree(const stuRouteEvent& ev) {
  std::lock_guard<std::recursive_mutex> guard(m_main.m_slSwitchMutex);
  // "Tree3" has five characters and its last one gives 3. Other lengths give 0, and a last
  // character outside 1 to 4 is turned down by NavCategory, which has to happen before the list is
  // indexed below.
  const int tree = ev.name.size() == 5 ? ev.name[4] - '0' : 0;
  const std::string category = NavCategory(tree);
  auto pages = SlPages();
  if (category.empty() || !pages) return 1;
  const stuNavTree& spec = NavTrees()[tree - 1];
  SelectNav(category, spec.defaultItem);
  SetNavTitle(spec.defaultItem);
  // The page is shown directly, without OnNavPageShown. None of the default items is one that asks
  // for data, so a new default that does would need that call here.
  ShowOnlyPage(*pages, spec.defaultItem);
  return 1;
}

// Follows a selection in one of the trees. The event's control name tells which tree it was, and
// the node's title is both the navigator item and the page name.
LRESULT CMainIssueArea::OnNavTreeSelect(const stuRouteEvent& ev) {
  std::lock_guard<std::recursive_mutex> guard(m_main.m_slSwitchMutex);
  auto* tree = dynamic_cast<CDuiTreeCtrl*>(m_main.GetControl(ev.name));
  if (tree == nullptr) return 1;
  DuiTreeNode node;
  if (!tree->GetNode(tree->GetSelectNode(), node) || node.title.empty()) return 1;
  for (int n = 1; n <= 4; ++n) {
    const stuNavTree& spec = NavTrees()[n - 1];
    if (ev.name != spec.tree) continue;
    // A heading such as "查询" only groups nodes, so choosing it leaves navigator, title and page as
    // they were.
    for (const char* heading : spec.headings)
      if (SameText(node.title, heading)) return 1;
    const std::string category = NavCategory(n);
    if (category.empty()) return 1;
    SelectNav(category, node.title);
    SetNavTitle(node.title);
    if (n == 1 && SameText(node.title, "资金信息"))
      if (auto* tabs = dynamic_cast<CDuiTabCtrl*>(m_main.GetControl("Jy_d2_n6_tab"))) {
        // Going through the second tab makes the return to the first a real change of selection,
        // even when the first was already current.
        tabs->SetSelectItem(1);
        tabs->SetSelectItem(0);
      }
    // The trading and issue trees' pages ask for their data as they show.
    if (n <= 2) {
      OnNavPageShown(node.title);
    } else if (auto pages = SlPages()) {
      // The delivery and custody trees show their page without a request from here.
      ShowOnlyPage(*pages, node.title);
    }
  }
  return 1;
}

// Passes the event on unchanged; the pages tell their controls apart by name and code. Without
// bound pages the answer is 0.
LRESULT CMainIssueArea::OnPageControl(const stuRouteEvent& ev) {
  auto pages = SlPages();
  return pages ? pages->RoutePageMessage(ev.name, ev.code, ev.wParam, ev.lParam) : 0;
}

// For the cancel list wParam carries the row. It is cast to int before the test because WPARAM is
// unsigned, and a row of -1 would otherwise never compare below zero.
LRESULT CMainIssueArea::OnPageListMenu(const stuRouteEvent& ev) {
  auto pages = SlPages();
  if (!pages) return 1;
  // Below the last row of the cancel list nothing is selected and no menu opens.
  if (ev.name == "Jy_n4_d1_lst" && static_cast<int>(ev.wParam) < 0) return 1;
  return pages->RoutePageMessage(ev.name, ev.code, ev.wParam, ev.lParam);
}

// The pages are also told whether the main window is the active one, by the same test
// OnIdleLockTick uses.
void CMainIssueArea::OnSlPageTick() {
  if (auto pages = SlPages())
    pages->OnPageTimer(m_main.m_pDlg != nullptr && DuiSystem::GetActiveWindow() == m_main.m_pDlg);
}

// Enters the area from a blank state: whatever the navigator and the pages had on screen is hidden
// first, even if the layout has no trading buttons and the method stops there.
void CMainIssueArea::ShowIssueArea() {
  std::lock_guard<std::recursive_mutex> guard(m_main.m_slSwitchMutex);
  m_main.m_nav.HideAll();
  if (auto pages = SlPages()) pages->HidePages();
  if (m_main.GetControl("Tree1") == nullptr) return;
  // The lock is read once, so the page switch and the choice below agree even if the idle tick
  // locks the area in between. While locked, no trading page is opened.
  const int locked = m_iSlLocked.load();
  SwitchSLPage(0, 1, locked);
  if (locked == 0) ShowTradePage("买入");
}

// Runs an action posted earlier and returns whether the code belongs to this area. A known code
// gives true even when no pages are bound and nothing was done; false means the code is not
// handled here.
bool CMainIssueArea::RunIssueAction(int code) {
  auto pages = SlPages();
  switch (code) {
    case kActionCancelSlOrder:
      if (pages) pages->CancelSelectedOrder();
      return true;
    case kActionCancelAllSlOrders:
      if (pages) pages->CancelAllOrders();
      return true;
    case kActionCancelCustody:
      if (pages) pages->CancelSelectedCustody();
      return true;
    case kActionCancelPurchase:
      if (pages) pages->CancelSelectedPurchase();
      return true;
    case kActionDeleteParked:
    case kActionSubmitParked:
    case kActionSubmitAllParked:
    case kActionDeleteAllParked:
    case kActionDeleteSelectedParked:
    case kActionSubmitSelectedParked:
      // The six parked-order codes share one entry of the pages, with ParkedOrderItem turning the
      // code into the menu item it expects.
      if (pages) pages->PreOrderMenu(ParkedOrderItem(code));
      return true;
    case kActionIndicatorParams:
    case kActionIndicatorDesc:
    case kActionIndicatorFormula:
      RunIndicatorAction(code);
      return true;
    case kActionQuickBuy:
    case kActionQuickSell:
      // One dialog serves both directions: the argument is true for selling and false for buying.
      OpenQuickSellDlg(code == kActionQuickSell);
      return true;
    case kActionSymbolPage:
      OpenWebSymbolDlg();
      return true;
    case kActionPrintDelivery:
      OpenPrintDOrderDlg();
      return true;
    case kActionHistoryTrend:
      OpenHisTDateDlg();
      return true;
    default:
      return false;
  }
}

// Counts the ticks during which the main window is not active and locks the area once IdleLockDue
// finds them enough for the store's minutes. A single tick with the window active starts the count
// again.
void CMainIssueArea::OnIdleLockTick() {
  if (m_main.m_pDlg != nullptr && DuiSystem::GetActiveWindow() == m_main.m_pDlg) {
    m_uIdleTicks = 0;
    return;
  }
  ++m_uIdleTicks;
  const int minutes = m_main.m_pSlStore != nullptr ? m_main.m_pSlStore->LockTm.load() : 0;
  // The exchange sets the lock and reports its former value in one step, so of several callers
  // only the one that finds 0 switches the page. It is not reached until the lock is due.
  if (IdleLockDue(m_uIdleTicks, minutes) && m_iSlLocked.exchange(1) == 0) SwitchSLPage(0, 1, 1);
  // While locked the count is held at zero, so after unlocking a full idle period has to pass
  // again.
  if (m_iSlLocked != 0) m_uIdleTicks = 0;
}
