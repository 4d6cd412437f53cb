// The panel's list pages: the parked orders with their menu, the funds tabs,
// the query pages and the notices; the events that reach them and the
// store's refills that end on them.
#include <strings.h>

#include <cstdlib>

#include "dui/DlgBase.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiHandler.h"
#include "dui/DuiMenu.h"
#include "pages/JyNode10.h"
#include "pages/JyNode5.h"
#include "pages/JyNode6.h"
#include "pages/JyQueryNodes.h"
#include "pages/PanelPages.h"

namespace {

// The prefix ends in an underscore, as in Jy_d1_n7_, so a page numbered 1 would not catch the
// controls of page 11.
CJyQueryNode* QueryPage(const std::string& name) {
  for (CJyQueryNode* page : std::initializer_list<CJyQueryNode*>{CJyNode7::GetInstance(), CJyNode8::GetInstance(),
                                                                 CJyNode9::GetInstance(), CJyNode11::GetInstance()})
    if (name.starts_with(page->Name("d1", ""))) return page;
  return nullptr;
}

}  // namespace

void CSlPanelPages::PopMenu(const std::string& gridName, int row, const char* menuName) {
  auto* grid = dynamic_cast<CDuiGridCtrl*>(m_pOwner->GetControl(gridName));
  if (grid == nullptr) return;
  CDuiMenu menu;
  menu.SetParent(grid);
  // Under the clicked row, at the grid's left edge.
  const CRect window = m_pDialog->GetWindowRect(), rc = grid->GetRect();
  // Turns the absolute row into its place on screen, counted from 1. With top row 3 a click on row
  // 5 gives 3, and the menu opens four row heights below the grid's top.
  const int shown = row - grid->GetTopRow() + 1;
  const CPoint at{window.left + rc.left + 40, window.top + rc.top + (shown + 1) * grid->GetRowHeight()};
  if (menu.LoadXmlFile(menuName, m_pDialog, at)) menu.ShowWindow(SW_SHOW);
}

// Finds the page by the control's name and returns 0 when no branch takes the message. Where a
// handler's own result is of no interest, the comma form calls it and returns 1. For grid messages
// wParam carries the row.
LRESULT CSlPanelPages::RouteListPageMessage(const std::string& name, UINT msg, WPARAM wParam) {
  const int row = static_cast<int>(wParam);
  if (name.starts_with("Jy_n5_")) {
    CJyNode5* page = CJyNode5::GetInstance();
    if (msg == MSG_BUTTON_UP && name == CJyNode5::kSubmit) return page->AddPreOrder(), 1;
    if (msg == MSG_BUTTON_UP && name.starts_with("Jy_n5_d2_t")) return page->OnQuoteClick(name), 1;
    if ((msg == MSG_BUTTON_UP || msg == MSG_BUTTON_SELECT) && name.starts_with("Jy_n5_d1_rbtn"))
      return page->OnRadio(name);
    if (name == CJyNode5::kGrid && msg == MSG_BUTTON_DBLCLK) return page->OnListClick(row), 1;
    if (name == CJyNode5::kGrid && msg == MSG_MOUSE_RUP) {
      // The selection keeps its old value when the pointer is over no row.
      if (auto* grid = dynamic_cast<CDuiGridCtrl*>(m_pOwner->GetControl(name)); grid && row >= 0 && row < grid->GetRowCount())
        m_nSelectedPreOrder = std::atoi(grid->GetSubItemText(row, 0).c_str());
      PopMenu(name, row, "menu_PreOrder");
      return 1;
    }
    // Names under this page's prefix end here and are not offered to the branches below.
    return 0;
  }
  // Compares the 13 characters of item_PreOrder without regard to case; PreOrderMenu then needs
  // the full name to match.
  if (msg == MSG_BUTTON_UP && strncasecmp(name.c_str(), "item_PreOrder", 13) == 0) return PreOrderMenu(name), 1;
  if (name.starts_with("Jy_d2_n6_tab")) {
    CJyNode6* page = CJyNode6::GetInstance();
    if (msg == MSG_BUTTON_UP && name == "Jy_d2_n6_tab2_btn1") return page->QueryFundFlow(), 1;
    if (msg == MSG_BUTTON_UP && name == "Jy_d2_n6_tab3_btn1") return page->QueryInOut(), 1;
    // The two query buttons have to be tested before this line, which hands each remaining button
    // under the prefix to the radio handler.
    if (msg == MSG_BUTTON_UP || msg == MSG_BUTTON_SELECT) return page->OnRadioChange(name);
    return 0;
  }
  if (CJyQueryNode* page = QueryPage(name)) {
    if (msg == MSG_BUTTON_UP && name == page->QueryButton()) return page->DoQuery(), 1;
    // A radio can report through either message, so both lead to the same handler.
    if ((msg == MSG_BUTTON_UP || msg == MSG_BUTTON_SELECT) && name.starts_with(page->Name("d1", "rbtn")))
      return page->OnRadioChange(name);
    return 0;
  }
  if (name == CJyNode10::kGrid && msg == MSG_BUTTON_SELECT) return CJyNode10::GetInstance()->OnListClick(row), 1;
  return 0;
}

void CSlPanelPages::PreOrderMenu(const std::string& item) {
  CJyNode5* page = CJyNode5::GetInstance();
  auto is = [&](const char* name) { return strcasecmp(item.c_str(), name) == 0; };
  // Read once, so the number in the question is the one that is sent, even if the selection
  // changes while the box is open.
  const int id = m_nSelectedPreOrder.load();
  if (is("item_PreOrderDel") || is("item_PreOrderSubmit")) {
    // A negative number stands for no selection, and the single-order items then do nothing.
    if (id < 0) return;
    const bool remove = is("item_PreOrderDel");
    const std::string question =
        std::string(remove ? "你确认删除编号为:" : "你确认提交编号为:") + std::to_string(id) + " 的预埋单吗?";
    if (page->Confirm(question)) page->SendPreOrder(id, remove);
    return;
  }
  struct Choice {
    const char* item;
    bool selected, remove;
    const char* question;
  };
  // The flags go straight to SendPreOrders: selected limits the action to the chosen orders,
  // remove deletes instead of submitting. A new batch item needs only a row here, as long as its
  // name starts with item_PreOrder.
  static const Choice choices[] = {
      {"item_PreOrderSubmitAll", false, false, "你确认提交所有预埋单吗?"},
      {"item_PreOrderDelAll", false, true, "你确认删除所有预埋单吗?"},
      {"item_PreOrderDelSel", true, true, "你确认删除选中预埋单吗?"},
      {"item_PreOrderSubmitSel", true, false, "你确认提交选中预埋单吗?"},
  };
  for (const Choice& c : choices)
    if (is(c.item) && page->Confirm(c.question)) page->SendPreOrders(c.selected, c.remove);
}

void CSlPanelPages::ShowFund(const stuSlUserFund& fund) { CJyNode6::GetInstance()->FillFundInfo(fund); }
void CSlPanelPages::FillTradeList(const std::vector<stuSlTrade>& trades) { CJyNode8::GetInstance()->FillTrades(trades); }
void CSlPanelPages::FillFundFlowList(const std::vector<stuFundFlow>& flows) {
  CJyNode6::GetInstance()->FillFundFlows(flows);
}
void CSlPanelPages::FillInOutFundList(const std::vector<stuInOutFund>& rows) {
  CJyNode6::GetInstance()->FillInOuts(rows);
}
void CSlPanelPages::FillNoticeList(const std::vector<stuNoticeTitle>& notices) {
  CJyNode10::GetInstance()->FillNotices(notices);
}
// The row type picks the overload and the list value picks the page. Other lists with this row
// type are ignored, and the flag lets the page reject rows that do not fit its radio.
void CSlPanelPages::FillList(ESlList list, const std::vector<stuSlHold>& rows) {
  if (list == ESlList::Holds || list == ESlList::HisHolds)
    CJyNode11::GetInstance()->FillHolds(rows, list == ESlList::HisHolds);
}
// Of the lists with detail rows only the history one is shown here; other values leave the grid as
// it is.
void CSlPanelPages::FillList(ESlList list, const std::vector<stuSlHoldDetail>& rows) {
  if (list == ESlList::HisHoldDetails) CJyNode9::GetInstance()->FillHolds(rows, true);
}
void CSlPanelPages::RemovePreOrders(const std::vector<int64_t>& ids) { CJyNode5::GetInstance()->RemovePreOrders(ids); }
void CSlPanelPages::LoadPreOrders() { CJyNode5::GetInstance()->LoadPreOrders(); }
// A parked order leaves its list only when the answer to its batch names it
// among the accepted serial numbers; the answer to an order from another
// page takes nothing off it.
void CSlPanelPages::RemoveSentPreOrder() {}
