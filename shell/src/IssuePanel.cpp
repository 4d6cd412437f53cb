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
#include "shell/PlacementAgreement.h"

namespace {

struct stuNavTree {
  const char* button;
  const char* tree;    // the tree control of its layout
  const char* layout;  // the tree layout
  const char* defaultItem;
  std::vector<const char*> items;
  std::vector<const char*> headings;  // tree nodes that are no page
};

const std::vector<stuNavTree>& NavTrees() {
  static const std::vector<stuNavTree> trees = {
      {"Tree1", "Jy_Tree", "divJyTree", "买入",
       {"买入", "卖出", "双向委托", "撤单", "预埋单", "资金信息", "委托查询", "成交查询", "持仓汇总", "持仓明细",
        "系统公告"},
       {"交易", "查询"}},
      {"Tree2", "Fx_Tree", "divFxTree", "申购", {"申购", "确认配售", "申购记录", "已成交申购", "配售查询"}, {"发行", "查询"}},
      {"Tree3", "Js_Tree", "divJsTree", "提货申请", {"提货申请", "自提打印", "撤销提货", "提货查询"}, {"交收"}},
      {"Tree4", "Tg_Tree", "divTgTree", "托管申请", {"托管申请", "托管申请查询", "支付挂牌费"}, {"托管"}},
  };
  return trees;
}

bool SameText(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// An item without a page of its own leaves no other page on screen.
void ShowOnlyPage(CSlPanelPages& pages, const std::string& item) {
  pages.HidePages();
  pages.ShowPage(item);
}

}  // namespace

std::shared_ptr<CSlPanelPages> CDuiHandlerMain::SlPages() const {
  std::lock_guard<std::mutex> lock(m_slPagesMutex);
  return m_slPages;
}

std::string CDuiHandlerMain::NavCategory(int tree) {
  if (tree < 1 || tree > 4) return {};
  auto* button = dynamic_cast<CControlBaseFont*>(GetControl(NavTrees()[tree - 1].button));
  return button != nullptr ? button->GetTitle() : std::string();
}

void CDuiHandlerMain::BindPanelPages() {
  std::lock_guard<std::recursive_mutex> guard(m_slSwitchMutex);
  if (m_pSlStore == nullptr || m_pDlg == nullptr || GetControl("SLChart") == nullptr || SlPages()) return;
  auto pages = CSlPanelPages::BindPanelPages(this, m_pDlg, m_pSlStore, "RightDisplay");
  if (!pages) return;
  {
    std::lock_guard<std::mutex> lock(m_slPagesMutex);
    m_slPages = pages;
  }
  m_pSlStore->SetPages(pages);
  m_pSlStore->SetOrderPages(pages);
  pages->SetDeliveryPrintOpener([this](int64_t) { PostAction(kActionPrintDelivery); });
  CFxNode2::SetAgreementReader(&ReadPlacementAgreement);
  CControlBase* display = GetControl("RightDisplay");
  for (int tree = 1; tree <= 4; ++tree) {
    const std::string category = NavCategory(tree);
    if (category.empty()) continue;
    AddNavTreePanel(category, NavTrees()[tree - 1].layout);
    for (const char* item : NavTrees()[tree - 1].items) m_nav.AddItem(category, item, {0, item, nullptr, display});
  }
}

void CDuiHandlerMain::AddNavTreePanel(const std::string& category, const std::string& layout) {
  CControlBase* host = GetControl("LeftSel");
  if (host == nullptr) return;
  auto* panel = dynamic_cast<CDuiPanel*>(DuiSystem::CreateControlByName("div", m_pDlg, host));
  if (panel == nullptr) return;
  panel->SetName(category);
  panel->SetPositionText("0,0,-0,-0");
  if (!layout.empty()) panel->LoadXmlFile(layout);
  host->AddControl(panel);
  panel->SetVisible(FALSE);
  m_nav.AddCategory(category, {0, layout, panel, host});
}

void CDuiHandlerMain::SelectNav(const std::string& category, const std::string& item) {
  m_nav.Select(category, item);
  // The chosen category's button stands out like the chosen market's, and its
  // tree marks the item however it was chosen (tree, shortcut or default).
  for (int tree = 1; tree <= 4; ++tree) {
    const bool chosen = NavCategory(tree) == m_nav.CurrentCategory();
    if (CControlBase* button = GetControl(NavTrees()[tree - 1].button))
      button->SetAttribute("crtext", chosen ? "E6C15A" : "E8EAED");
    auto* nodes = chosen ? dynamic_cast<CDuiTreeCtrl*>(GetControl(NavTrees()[tree - 1].tree)) : nullptr;
    if (nodes == nullptr) continue;
    for (const auto& [node, depth] : nodes->GetShownNodes())
      if (node.title == m_nav.CurrentItem()) nodes->SetSelectNode(node.id);
  }
}

void CDuiHandlerMain::SetNavTitle(const std::string& text) {
  if (auto* title = dynamic_cast<CControlBaseFont*>(GetControl("RightTop_t1"))) title->SetTitle(text);
}

void CDuiHandlerMain::ShowTradePage(const std::string& item) {
  std::lock_guard<std::recursive_mutex> guard(m_slSwitchMutex);
  const std::string category = NavCategory(1);
  if (category.empty()) return;
  SelectNav(category, item);
  SetNavTitle(item);
  OnNavPageShown(item);
}

void CDuiHandlerMain::OnNavPageShown(const std::string& item) {
  auto pages = SlPages();
  if (!pages) return;
  ShowOnlyPage(*pages, item);
  // Asked for as the page shows, without a box: the window's link icon tells of a dead link.
  if (SameText(item, "资金信息")) CSlRequests(*m_pSlStore).RequestFund();
  if (SameText(item, "确认配售")) CSlRequests(*m_pSlStore).RequestPlacementsToConfirm();
}

LRESULT CDuiHandlerMain::ShowNavTree(const stuRouteEvent& ev) {
  std::lock_guard<std::recursive_mutex> guard(m_slSwitchMutex);
  const int tree = ev.name.size() == 5 ? ev.name[4] - '0' : 0;
  const std::string category = NavCategory(tree);
  auto pages = SlPages();
  if (category.empty() || !pages) return 1;
  const stuNavTree& spec = NavTrees()[tree - 1];
  SelectNav(category, spec.defaultItem);
  SetNavTitle(spec.defaultItem);
  ShowOnlyPage(*pages, spec.defaultItem);
  return 1;
}

LRESULT CDuiHandlerMain::OnNavTreeSelect(const stuRouteEvent& ev) {
  std::lock_guard<std::recursive_mutex> guard(m_slSwitchMutex);
  auto* tree = dynamic_cast<CDuiTreeCtrl*>(GetControl(ev.name));
  if (tree == nullptr) return 1;
  DuiTreeNode node;
  if (!tree->GetNode(tree->GetSelectNode(), node) || node.title.empty()) return 1;
  for (int n = 1; n <= 4; ++n) {
    const stuNavTree& spec = NavTrees()[n - 1];
    if (ev.name != spec.tree) continue;
    for (const char* heading : spec.headings)
      if (SameText(node.title, heading)) return 1;
    const std::string category = NavCategory(n);
    if (category.empty()) return 1;
    SelectNav(category, node.title);
    SetNavTitle(node.title);
    if (n == 1 && SameText(node.title, "资金信息"))
      if (auto* tabs = dynamic_cast<CDuiTabCtrl*>(GetControl("Jy_d2_n6_tab"))) {
        tabs->SetSelectItem(1);
        tabs->SetSelectItem(0);
      }
    // The trading and issue trees' pages ask for their data as they show.
    if (n <= 2) {
      OnNavPageShown(node.title);
    } else if (auto pages = SlPages()) {
      ShowOnlyPage(*pages, node.title);
    }
  }
  return 1;
}

LRESULT CDuiHandlerMain::OnPageControl(const stuRouteEvent& ev) {
  auto pages = SlPages();
  return pages ? pages->RoutePageMessage(ev.name, ev.code, ev.wParam, ev.lParam) : 0;
}

LRESULT CDuiHandlerMain::OnPageListMenu(const stuRouteEvent& ev) {
  auto pages = SlPages();
  if (!pages) return 1;
  // Below the last row of the cancel list nothing is selected and no menu opens.
  if (ev.name == "Jy_n4_d1_lst" && static_cast<int>(ev.wParam) < 0) return 1;
  return pages->RoutePageMessage(ev.name, ev.code, ev.wParam, ev.lParam);
}

void CDuiHandlerMain::OnSlPageTick() {
  if (auto pages = SlPages()) pages->OnPageTimer(m_pDlg != nullptr && DuiSystem::GetActiveWindow() == m_pDlg);
}

void CDuiHandlerMain::ShowIssueArea() {
  std::lock_guard<std::recursive_mutex> guard(m_slSwitchMutex);
  m_nav.HideAll();
  if (auto pages = SlPages()) pages->HidePages();
  if (GetControl("Tree1") == nullptr) return;
  const int locked = m_iSlLocked.load();
  SwitchSLPage(0, 1, locked);
  if (locked == 0) ShowTradePage("买入");
}

bool CDuiHandlerMain::RunIssueAction(int code) {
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
      if (pages) pages->PreOrderMenu(ParkedOrderItem(code));
      return true;
    case kActionIndicatorParams:
    case kActionIndicatorDesc:
    case kActionIndicatorFormula:
      RunIndicatorAction(code);
      return true;
    case kActionQuickBuy:
    case kActionQuickSell:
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
