// The issue (发行) and custody (托管) pages on the panel: their control
// events, the queries when a page shows, the two cancel menus with their
// questions, and the store's lists reaching the pages.
#include <cstdlib>

#include "dui/DlgBase.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiHandler.h"
#include "dui/DuiMenu.h"
#include "pages/FxNodes.h"
#include "pages/JsNodes.h"
#include "pages/PanelPages.h"
#include "pages/TgNodes.h"
#include "session/SlDataStore.h"
#include "session/commands/SlRequests.h"

// ShowPage calls this for every item it knows, after the panels have switched. Of the issue and
// custody pages only 确认配售 asks for its rows on showing; the others wait for their own query
// buttons or for the store to fill them.
void CSlPanelPages::OnIssuePageShown(const std::string& item) {
  if (item == "确认配售") {
    CFxNode2::GetInstance();
    CSlRequests(*m_pStore).RequestPlacementsToConfirm();
  }
}

// A 0 tells RoutePageMessage to go on with its own tests, anything else ends the routing. The
// "item_" prefix is let in for the two cancel menus, so the order menu's "item_chd" passes this
// gate too and has to come back as 0 to reach its own handler.
LRESULT CSlPanelPages::RouteIssuePage(const std::string& name, UINT msg, WPARAM wParam) {
  if (!name.starts_with("Fx_") && !name.starts_with("Tg_") && !name.starts_with("item_")) return 0;
  const int row = static_cast<int>(wParam);
  if (msg == MSG_BUTTON_UP) {
    // The comma form drops whatever the page returns and answers 1, so the click counts as handled
    // even when the page did nothing, as QueryPlan does without its combo box.
    if (name == "Tg_Node1_btn1") return CTgNode1::GetInstance()->DoSubmit(), 1;
    if (name == "Tg_Node1_btn2") return CTgNode1::GetInstance()->QueryPlan(), 1;
    if (name == "Tg_Node2_btn1") return CTgNode2::GetInstance()->DoQuery(), 1;
    if (name == "Tg_Node3_btn1") return CTgNode3::GetInstance()->DoSubmit(), 1;
    if (name == "Tg_Node3_btn2") return CTgNode3::GetInstance()->DoQuery(0), 1;
    if (name == "Fx_Node1_btn1") return CFxNode1::GetInstance()->DoSubmit(), 1;
    if (name == "Fx_Node1_btn2") return CFxNode1::GetInstance()->FilterList(), 1;
    if (name == "Fx_Node3_btn1") return CFxNode3::GetInstance()->DoQuery(), 1;
    if (name == "Fx_Node4_btn1") return CFxNode4::GetInstance()->DoQuery(), 1;
    if (name == "Fx_Node5_btn1") return CFxNode5::GetInstance()->DoQuery(), 1;
    if (name.starts_with("Fx_Node2_btn")) return CFxNode2::GetInstance()->OnButton(name);
    if (SameCode(name, "item_Fxchd")) return CancelSelectedPurchase(), 1;
    if (SameCode(name, "item_Tgchd")) return CancelSelectedCustody(), 1;
  }
  if (msg == MSG_BUTTON_UP || msg == MSG_BUTTON_SELECT) {
    // Here the page's own answer is passed on, so a 0 sends the message further down
    // RoutePageMessage.
    if (name.starts_with("Fx_Node3_rbtn")) return CFxNode3::GetInstance()->OnRadioChange(name);
    if (name.starts_with("Fx_Node5_rbtn")) return CFxNode5::GetInstance()->OnRadioChange(name);
  }
  if (msg == MSG_BUTTON_DBLCLK) {
    if (name == CTgNode1::kGrid) return CTgNode1::GetInstance()->OnListClick(row);
    // A double click on the custody list has no action but still counts as handled.
    if (name == CTgNode2::kGrid) return 1;
    if (name == CTgNode3::kGrid) return CTgNode3::GetInstance()->OnListClick(row);
    if (name == CFxNode1::kGrid) return CFxNode1::GetInstance()->OnListClick(row);
    if (name == CFxNode2::kGrid) return CFxNode2::GetInstance()->OnListClick(row);
  }
  if (msg == MSG_MOUSE_RUP) {
    // The selection member goes in by reference: OpenRowMenu stores the clicked number there, and
    // the cancel method reads it back when the menu item's own click arrives later.
    if (name == CFxNode3::kGrid) return OpenRowMenu(name, "menu_FxCHD", row, m_iSelectedPurchase), 1;
    if (name == CTgNode2::kGrid) return OpenRowMenu(name, "menu_TgCHD", row, m_iSelectedCustody), 1;
  }
  return 0;
}

// Remembers the number in the row's first column and opens the menu beside that row. The cancel
// itself is not done here; it comes back through RouteIssuePage as a click on "item_Fxchd" or
// "item_Tgchd".
void CSlPanelPages::OpenRowMenu(const std::string& name, const char* menuName, int row,
                                std::atomic<int64_t>& selection) {
  auto* grid = dynamic_cast<CDuiGridCtrl*>(m_pOwner->GetControl(name));
  if (grid == nullptr) return;
  // Below the last row the menu still opens and acts on the row chosen before.
  if (row >= 0) {
    // A row past the end opens no menu and leaves the earlier selection as it was.
    if (row >= grid->GetRowCount()) return;
    // Text that is no number gives 0, which both cancel methods refuse.
    selection = std::strtoll(grid->GetSubItemText(row, 0).c_str(), nullptr, 10);
  }
  CDuiMenu menu;
  menu.SetParent(grid);
  const CRect window = m_pDialog->GetWindowRect(), rc = grid->GetRect();
  // Places the menu by the row's position on screen, not its index: with row 5 and top row 2,
  // shown is 5 - 2 + 1 = 4, and the menu opens (4 + 1) row heights below the grid's top. A click
  // below the rows uses the row count in place of the row.
  const int shown = (row >= 0 ? row : grid->GetRowCount()) - grid->GetTopRow() + 1;
  const CPoint at{window.left + rc.left + 40, window.top + rc.top + (shown + 1) * grid->GetRowHeight()};
  if (menu.LoadXmlFile(menuName, m_pDialog, at)) menu.ShowWindow(SW_SHOW);
}

// The number is read once, so the question and the cancel name the same purchase even if the
// selection changes while the box is open.
void CSlPanelPages::CancelSelectedPurchase() {
  const int64_t purchase = m_iSelectedPurchase.load();
  if (purchase <= 0) return;
  CFxNode3* page = CFxNode3::GetInstance();
  if (page->Confirm("你确认撤销申购吗?\n\r单号：" + std::to_string(purchase))) page->CancelPurchase(purchase);
}

void CSlPanelPages::CancelSelectedCustody() {
  const int64_t apply = m_iSelectedCustody.load();
  if (apply <= 0) return;
  CTgNode2* page = CTgNode2::GetInstance();
  if (page->Confirm("你确认撤销托管申请吗?\n\r单号：" + std::to_string(apply))) page->CancelApply(apply);
}

// The page is chosen by its class name as text; a name not listed here is ignored.
void CSlPanelPages::ClearForm(const std::string& page) {
  if (page == "CFxNode1") CFxNode1::GetInstance()->ClearForm();
  else if (page == "CFxNode2") CFxNode2::GetInstance()->ClearForm();
  else if (page == "CTgNode1") CTgNode1::GetInstance()->ClearForm();
  else if (page == "CJsNode1") CJsNode1::GetInstance()->ClearForm();
}

// The FillList overloads are picked by row type, but several lists share one type, so the list tag
// decides which page gets the rows. A tag an overload doesn't know is dropped.
void CSlPanelPages::FillList(ESlList list, const std::vector<stuEntrustPlan>& rows) {
  if (list == ESlList::EntrustPlans) CTgNode1::GetInstance()->FillPlans(rows);
}

void CSlPanelPages::FillList(ESlList list, const std::vector<stuEntrustApply>& rows) {
  if (list == ESlList::EntrustApplies) CTgNode2::GetInstance()->FillApplies(rows);
  else if (list == ESlList::ListingFees) CTgNode3::GetInstance()->FillOrders(rows);
}

// Issue goods go whole to one page, while custody goods rebuild the combo boxes of three pages.
void CSlPanelPages::FillList(ESlList list, const std::vector<stuSlGoods>& rows) {
  if (list == ESlList::IssueGoods) {
    CFxNode1::GetInstance()->FillGoods(rows);
    return;
  }
  if (list != ESlList::EntrustGoods) return;
  CTgNode1* apply = CTgNode1::GetInstance();
  CTgNode2* query = CTgNode2::GetInstance();
  CTgNode3* fees = CTgNode3::GetInstance();
  // All three boxes are emptied first, otherwise each new list would be added below the old one.
  apply->ResetGoodsComb();
  query->ResetGoodsComb();
  fees->ResetGoodsComb();
  // The numbers follow the row order from 1. CTgNode1 takes none because its items carry the goods
  // code as their value.
  int number = 1;
  for (const stuSlGoods& goods : rows) {
    apply->AddGoodsComb(goods);
    query->AddGoodsComb(goods, number);
    fees->AddGoodsComb(goods, number);
    ++number;
  }
}

void CSlPanelPages::FillList(ESlList list, const std::vector<stuWareHouse>& rows) {
  if (list != ESlList::WareHouses) return;
  CTgNode1* apply = CTgNode1::GetInstance();
  CTgNode2* query = CTgNode2::GetInstance();
  CJsNode1::GetInstance()->FillWareHouses(rows);
  apply->ClearWareHouseComb();
  query->ClearWareHouseComb();
  int number = 1;
  // Both boxes are filled in one pass so that a number means the same warehouse in each, the first
  // row being 1.
  for (const stuWareHouse& wareHouse : rows) {
    apply->FillWareHouseComb(wareHouse, number);
    query->FillWareHouseComb(wareHouse, number);
    ++number;
  }
}

// Four lists share this row type. Placements and PlaceConfirms both go to a FillPlacements, but on
// different pages, so swapping the tags would still compile.
void CSlPanelPages::FillList(ESlList list, const std::vector<stuSlPurchase>& rows) {
  switch (list) {
    case ESlList::Purchases: CFxNode3::GetInstance()->FillPurchases(rows); break;
    case ESlList::TradedPurchases: CFxNode4::GetInstance()->FillPurchases(rows); break;
    case ESlList::Placements: CFxNode5::GetInstance()->FillPlacements(rows); break;
    case ESlList::PlaceConfirms: CFxNode2::GetInstance()->FillPlacements(rows); break;
    default: break;
  }
}
