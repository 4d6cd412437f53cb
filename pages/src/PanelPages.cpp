/*
 * Builds a hidden panel for each entry of a fixed page table inside one host control, binds the
 * page singletons to the dialog and the store, and then shows one panel at a time. The code of the
 * shown page decides which page gets timer ticks and quotes and which one answers for the current
 * goods code. Control events enter through RoutePageMessage, which tries the delivery pages, the
 * issue and custody pages, the order pages and last the list pages. Lists from the store go
 * straight to the page singletons, shown or not. The panel list is guarded by m_cs, while the page
 * code and the selected numbers are atomics read without it.
 */
#include "pages/PanelPages.h"

#include <cstdlib>

#include "dui/ControlBase.h"
#include "dui/DlgBase.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiHandler.h"
#include "dui/DuiMenu.h"
#include "dui/DuiPanel.h"
#include "dui/DuiSystem.h"
#include "pages/FxNodes.h"
#include "pages/JsNodes.h"
#include "pages/JyNode10.h"
#include "pages/JyNode3.h"
#include "pages/JyNode4.h"
#include "pages/JyNode5.h"
#include "pages/JyNode6.h"
#include "pages/JyOrderNode.h"
#include "pages/JyQueryNodes.h"
#include "pages/TgNodes.h"
#include "session/SlDataStore.h"
#include "session/commands/SlRequests.h"

namespace {

// Gives null for any code but 1 and 2; callers use that null to tell that no order page is meant.
CJyOrderNode* OrderPage(int code) {
  if (code == 1) return CJyNode1::GetInstance();
  if (code == 2) return CJyNode2::GetInstance();
  return nullptr;
}

}  // namespace

// Each entry holds the item text, the layout name and the page code. The item text is the key
// ShowPage looks up and also the panel's name, so a changed text must change in OnIssuePageShown
// as well. Code 0 is shared by the issue and custody pages, which get neither ticks nor quotes
// through it.
const std::vector<stuPanelPage>& PanelPageTable() {
  static const std::vector<stuPanelPage> table = {
      {"买入", "divJyNode1", 1},
      {"卖出", "divJyNode2", 2},
      {"双向委托", "divJyNode3", 3},
      {"撤单", "divJyNode4", 4},
      {"预埋单", "divJyNode5", 5},
      {"资金信息", "divJyNode6", 6},
      {"委托查询", "divJyNode7", 7},
      {"成交查询", "divJyNode8", 8},
      {"持仓汇总", "divJyNode9", 9},
      {"持仓明细", "divJyNode11", 11},
      {"系统公告", "divJyNode10", 10},
      {"申购", "divFxNode1", 0},
      {"确认配售", "divFxNode2", 0},
      {"申购记录", "divFxNode3", 0},
      {"已成交申购", "divFxNode4", 0},
      {"配售查询", "divFxNode5", 0},
      {"托管申请", "divTgNode1", 0},
      {"托管申请查询", "divTgNode2", 0},
      {"支付挂牌费", "divTgNode3", 0},
      {"提货申请", "divJsNode1", 41},
      {"自提打印", "divJsNode2", 42},
      {"撤销提货", "divJsNode3", 43},
      {"提货查询", "divJsNode4", 44},
  };
  return table;
}

// Gives null when an argument or the host control is missing, before anything is created.
std::shared_ptr<CSlPanelPages> CSlPanelPages::BindPanelPages(CDuiHandler* owner, CDlgBase* dialog,
                                                             CSlDataStore* store, const std::string& hostName) {
  if (owner == nullptr || dialog == nullptr || store == nullptr) return nullptr;
  CControlBase* host = owner->GetControl(hostName);
  if (host == nullptr) return nullptr;
  std::shared_ptr<CSlPanelPages> pages(new CSlPanelPages(owner, dialog, store));
  for (const stuPanelPage& page : PanelPageTable()) {
    auto* panel = dynamic_cast<CDuiPanel*>(DuiSystem::CreateControlByName("div", dialog, host));
    // A page whose panel cannot be created is passed over, and the rest are still built.
    if (panel == nullptr) continue;
    panel->SetName(page.item);
    panel->SetPositionText("0,0,-0,-0");
    panel->LoadXmlFile(page.layout);
    panel->SetVisible(FALSE);
    host->AddControl(panel);
    pages->m_panels.emplace_back(page.item, panel);
  }
  // This runs after the layouts are loaded, since InitCtrls registers controls by the names those
  // layouts bring. Bind comes before InitCtrls so that a page has its owner, dialog and store by
  // then.
  for (CNodeBase* node : std::initializer_list<CNodeBase*>{
           CJyNode1::GetInstance(), CJyNode2::GetInstance(), CJyNode3::GetInstance(), CJyNode4::GetInstance(),
           CJyNode5::GetInstance(), CJyNode6::GetInstance(), CJyNode7::GetInstance(), CJyNode8::GetInstance(),
           CJyNode9::GetInstance(), CJyNode10::GetInstance(), CJyNode11::GetInstance(),
           CFxNode1::GetInstance(), CFxNode2::GetInstance(), CFxNode3::GetInstance(), CFxNode4::GetInstance(),
           CFxNode5::GetInstance(), CTgNode1::GetInstance(), CTgNode2::GetInstance(), CTgNode3::GetInstance(),
           CJsNode1::GetInstance(), CJsNode2::GetInstance(), CJsNode3::GetInstance(), CJsNode4::GetInstance()}) {
    node->Bind(owner, dialog, store);
    node->InitCtrls();
  }
  // Showing a page can send a query that uses the store and the bound pages, so it has to be the
  // last step.
  pages->ShowPage(kDefaultPanelItem);
  return pages;
}

bool CSlPanelPages::ShowPage(const std::string& item) {
  // -1 stands for an unknown item, because 0 is a valid code. An unknown item returns false and
  // leaves the present page showing.
  int code = -1;
  for (const stuPanelPage& page : PanelPageTable())
    if (item == page.item) code = page.code;
  if (code < 0) return false;
  {
    // The lock covers the switching of panels alone. It is a plain mutex, so holding it over the
    // queries below would deadlock if one of them came back to a method that takes it.
    std::lock_guard<std::mutex> lock(m_cs);
    for (auto& [name, panel] : m_panels) panel->SetVisible(name == item ? TRUE : FALSE);
  }
  m_nPageCode = code;
  // The two order pages ask for the holdings and the cancel page for the orders, so their lists
  // are renewed on each showing.
  if (code == 1 || code == 2) SendQuery(SL_LIST_HOLDS);
  if (code == 4) SendQuery(SL_LIST_ORDERS);
  OnIssuePageShown(item);
  if (code == 7) CJyNode7::GetInstance()->DoQuery(false, false);
  if (code == 8) CJyNode8::GetInstance()->DoQuery(false, false);
  if (code == 9) CJyNode9::GetInstance()->DoQuery(false, false);
  return true;
}

// Code 0 matches no page in OnPageTimer, OnQuote or GetCurCode, so hidden pages stop receiving
// ticks and quotes.
void CSlPanelPages::HidePages() {
  {
    std::lock_guard<std::mutex> lock(m_cs);
    for (auto& entry : m_panels) entry.second->SetVisible(FALSE);
  }
  m_nPageCode = 0;
}

// A page's first list, asked for as it shows: without a box when the link
// cannot take it (the window's link icon tells).
void CSlPanelPages::SendQuery(E_SlRecordList list) {
  // Identity fills two numbers, but the query needs just the user; operatorId is there to satisfy
  // the call.
  stuSlUserQuery query;
  int64_t operatorId = 0;
  CJyNode4::GetInstance()->Identity(query.iUid, operatorId);
  CSlRequests(*m_pStore).QueryRecords(list, query, false);
}

void CSlPanelPages::OnPageTimer(bool windowActive) {
  // Page codes with a type-ahead code box; only the bound ones have a page here.
  const int code = m_nPageCode.load();
  if (CJyOrderNode* page = OrderPage(code)) page->OnTimerCode(windowActive);
  if (code == 3) CJyNode3::GetInstance()->OnTimerCode(windowActive);
  if (code == 41) CJsNode1::GetInstance()->OnTimerCode(windowActive);
  if (code == 5) CJyNode5::GetInstance()->OnTimerCode(windowActive);
}

// Pages 1, 2, 3 and 5 can answer; with any other page showing the result is an empty string.
std::string CSlPanelPages::GetCurCode() {
  const int code = m_nPageCode.load();
  if (code == 3) return CJyNode3::GetInstance()->GetCurCode();
  if (code == 5) return CJyNode5::GetInstance()->GetCurCode();
  CJyOrderNode* page = OrderPage(code);
  return page != nullptr ? page->GetCurCode() : std::string();
}

// A quote reaches the shown page alone. The code is read once, so one quote is never split between
// two pages when the page changes meanwhile.
void CSlPanelPages::OnQuote(const stuSlQuoteRow& row) {
  const int code = m_nPageCode.load();
  if (CJyOrderNode* page = OrderPage(code)) page->OnQuote(row);
  if (code == 3) CJyNode3::GetInstance()->OnQuote(row);
  if (code == 5) CJyNode5::GetInstance()->OnQuote(row);
}

// The order of the tests matters. A name starting with "Js" ends in the delivery router whatever
// that returns, while a 0 from RouteIssuePage lets the message continue here.
LRESULT CSlPanelPages::RoutePageMessage(const std::string& name, UINT msg, WPARAM wParam, LPARAM) {
  if (name.starts_with("Js")) return RouteDeliveryMessage(name, msg);
  if (LRESULT handled = RouteIssuePage(name, msg, wParam)) return handled;
  for (int code : {1, 2}) {
    CJyOrderNode* page = OrderPage(code);
    // The closing underscore keeps the pages apart: code 1 gives "Jy_n1_", which a control named
    // "Jy_n11_..." does not match.
    const std::string prefix = "Jy_n" + std::to_string(code) + "_";
    if (!name.starts_with(prefix)) continue;
    if (msg == MSG_BUTTON_UP && name == page->SubmitButton()) {
      page->DoSubmit();
      return 1;
    }
    if (msg == MSG_BUTTON_UP && name.starts_with(prefix + "d2_t")) return page->OnQuoteClick(name), 1;
    if ((msg == MSG_BUTTON_UP || msg == MSG_BUTTON_SELECT) && name.starts_with(prefix + "d1_rbtn"))
      return page->OnRadio(name);
    if (msg == MSG_BUTTON_SELECT && name == page->Grid()) return page->OnListClick(static_cast<int>(wParam)), 1;
    // A name with this page's prefix stops here, handled or not, and never reaches the list pages.
    return 0;
  }
  if (name.starts_with("Jy_n3_") && msg == MSG_BUTTON_UP) {
    CJyNode3* page = CJyNode3::GetInstance();
    if (name == "Jy_n3_d1_btn1") return page->SubmitBuy(), 1;
    if (name == "Jy_n3_d3_btn2") return page->SubmitSell(), 1;
    if (name.starts_with("Jy_n3_d2_t")) return page->OnQuoteClick(name), 1;
    return 0;
  }
  if (name == CJyNode4::kGrid && msg == MSG_MOUSE_RUP) {
    auto* grid = dynamic_cast<CDuiGridCtrl*>(m_pOwner->GetControl(name));
    if (grid == nullptr) return 1;
    // The order number is stored before the menu opens, because the cancel arrives as a separate
    // "item_chd" click that no longer carries the row.
    const std::string first = grid->GetSubItemText(static_cast<int>(wParam), 0);
    m_iSelectedOrder = std::strtoll(first.c_str(), nullptr, 10);
    PopMenu(name, static_cast<int>(wParam), "Menu_JyCHD");
    return 1;
  }
  if (msg == MSG_BUTTON_UP && name == "item_chd") return CancelSelectedOrder(), 1;
  if (msg == MSG_BUTTON_UP && name == "item_chdAll") return CancelAllOrders(), 1;
  return RouteListPageMessage(name, msg, wParam);
}

void CSlPanelPages::CancelSelectedOrder() {
  const int64_t order = m_iSelectedOrder.load();
  // This test must stay: CancelOrder takes 0 as "all orders", so an empty selection passed on
  // would cancel everything.
  if (order <= 0) return;
  CJyNode4* page = CJyNode4::GetInstance();
  // The question is asked only while the store's setting is nonzero; with 0 the cancel goes out at
  // once.
  if (m_pStore->EntrustCancleBeforTip.load() != 0 &&
      !page->Confirm("你确认撤销委托吗?\n\r单号：" + std::to_string(order)))
    return;
  page->CancelOrder(order);
}

void CSlPanelPages::CancelAllOrders() {
  CJyNode4* page = CJyNode4::GetInstance();
  if (m_pStore->EntrustCancleBeforTip.load() != 0 && !page->Confirm("你确认撤销所有委托单吗?")) return;
  // 0 in place of an order number asks for all orders to be cancelled.
  page->CancelOrder(0);
}

void CSlPanelPages::ShowNote(const std::string& text) { DuiSystem::AddNotifyMsgTask(text, MB_OK, "提示", 5000, 0, 0); }

void CSlPanelPages::ShowBox(const std::string& text, bool titled) {
  DuiSystem::MessageBox(m_pDialog, text, titled ? "提示" : "", MB_OK);
}

// Queries a page by its class name. The first flag is true here, where ShowPage passes false for
// the same three pages.
void CSlPanelPages::DoQuery(const std::string& page) {
  if (page == "CJyNode7")
    CJyNode7::GetInstance()->DoQuery(true, false);
  else if (page == "CJyNode8")
    CJyNode8::GetInstance()->DoQuery(true, false);
  else if (page == "CJyNode9")
    CJyNode9::GetInstance()->DoQuery(true, false);
  else if (page == "CTgNode3") CTgNode3::GetInstance()->DoQuery(1);
}

// The cancel page gets the orders that can still be withdrawn, the order query page the full set.
void CSlPanelPages::FillOrderLists(const std::vector<stuSlOrder>& cancellable, const std::vector<stuSlOrder>& orders) {
  CJyNode4::GetInstance()->FillOrders(cancellable);
  CJyNode7::GetInstance()->FillOrders(orders);
}

void CSlPanelPages::FillHoldDetailList(const std::vector<stuSlHoldDetail>& holds) {
  CJyNode2::GetInstance()->FillHolds(holds);
  CJyNode1::GetInstance()->FillHolds(holds);
  CJyNode9::GetInstance()->FillHolds(holds, false);
}

// The area's fund strip, where the layout carries it.
void CSlPanelPages::SetPanelText(const std::string& name, const std::string& text) {
  // A layout without this label is no error: the cast gives null and the text is dropped.
  if (auto* label = dynamic_cast<CControlBaseFont*>(m_pOwner->GetControl(name))) label->SetTitle(text);
}
