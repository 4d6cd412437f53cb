// The trading panel of the issue market as the main window sees it: the
// binding of the page panels into a host container, the page shown, the
// 200 ms page step, the routing of the pages' control events, the cancel
// menu with its confirmations, and the store's two seams to the pages.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dui/DuiDefs.h"
#include "session/commands/SlRequests.h"
#include "session/sl/SlChart.h"
#include "session/sl/SlPages.h"

class CDuiHandler;
class CDlgBase;
class CControlBase;
class CSlDataStore;

// One page of the panel: its tree item, layout and page code.
struct stuPanelPage {
  const char* item;
  const char* layout;
  int code;
};
// The pages that this panel binds, in tree order; code 0 for a page that
// takes neither quotes nor timer steps.
const std::vector<stuPanelPage>& PanelPageTable();
// The default item of the 交易 tree.
inline constexpr const char* kDefaultPanelItem = "买入";

class CSlPanelPages : public CSlPages, public CSlOrderPages {
 public:
  // Builds one hidden panel per page under the host container (a "div" of the
  // owner's dialog), binds the page singletons to the owner and shows the
  // default page. Null when the host is missing.
  static std::shared_ptr<CSlPanelPages> BindPanelPages(CDuiHandler* owner, CDlgBase* dialog, CSlDataStore* store,
                                                       const std::string& hostName);

  // Shows the page of a tree item and sends the queries it needs; false for
  // an item this panel has no page for.
  bool ShowPage(const std::string& item);
  // Hides every page panel; the page code falls to 0 (no page shown).
  void HidePages();
  int GetPageCode() const { return m_nPageCode.load(); }
  // The 200 ms page step: type-ahead and form refresh of the order page shown.
  void OnPageTimer(bool windowActive);
  // Control events of the pages: submit buttons, quote cells, radios, list
  // clicks and the cancel menu. Non-zero when handled.
  LRESULT RoutePageMessage(const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam);
  // The cancel menu's two actions, with their confirmations.
  void CancelSelectedOrder();
  void CancelAllOrders();
  int64_t SelectedOrder() const { return m_iSelectedOrder.load(); }
  // The cancel menus of the subscription records and of the custody applications.
  void CancelSelectedPurchase();
  void CancelSelectedCustody();
  int64_t SelectedPurchase() const { return m_iSelectedPurchase.load(); }
  int64_t SelectedCustody() const { return m_iSelectedCustody.load(); }
  // The delivery pages' controls: registration, the bill rows' print and
  // cancel buttons (each after its question), the query and its radios.
  LRESULT RouteDeliveryMessage(const std::string& name, UINT msg);
  // The bill whose print was last confirmed; the opener shows its print
  // dialog (the main window's).
  int64_t SelectedDelivery() const { return m_iSelectedDelivery.load(); }
  void SetDeliveryPrintOpener(std::function<void(int64_t)> opener);
  // The parked-order menu's items ("item_PreOrderDel" ...), with their
  // confirmations; the single-order items act on the row the menu opened over.
  void PreOrderMenu(const std::string& item);
  int SelectedPreOrder() const { return m_nSelectedPreOrder.load(); }

  // CSlOrderPages
  std::string GetCurCode() override;
  void OnQuote(const stuSlQuoteRow& row) override;

  // CSlPages
  void ShowNote(const std::string& text) override;
  void ShowBox(const std::string& text, bool titled) override;
  void DoQuery(const std::string& page) override;
  void ShowFund(const stuSlUserFund& fund) override;
  void SetPanelText(const std::string& name, const std::string& text) override;
  void FillOrderLists(const std::vector<stuSlOrder>& cancellable, const std::vector<stuSlOrder>& orders) override;
  void FillTradeList(const std::vector<stuSlTrade>& trades) override;
  void FillHoldDetailList(const std::vector<stuSlHoldDetail>& holds) override;
  void FillFundFlowList(const std::vector<stuFundFlow>& flows) override;
  void FillInOutFundList(const std::vector<stuInOutFund>& rows) override;
  void FillNoticeList(const std::vector<stuNoticeTitle>& notices) override;
  void FillList(ESlList list, const std::vector<stuEntrustPlan>& rows) override;
  void FillList(ESlList list, const std::vector<stuEntrustApply>& rows) override;
  void FillList(ESlList list, const std::vector<stuSlGoods>& rows) override;
  void FillList(ESlList list, const std::vector<stuWareHouse>& rows) override;
  void FillList(ESlList list, const std::vector<stuSlPurchase>& rows) override;
  void FillList(ESlList list, const std::vector<stuSlDelivery>& rows) override;
  void FillList(ESlList list, const std::vector<stuSlHold>& rows) override;
  void FillList(ESlList list, const std::vector<stuSlHoldDetail>& rows) override;
  void ClearForm(const std::string& page) override;
  void RemovePreOrders(const std::vector<int64_t>& ids) override;
  void LoadPreOrders() override;
  void RemoveSentPreOrder() override;

 private:
  CSlPanelPages(CDuiHandler* owner, CDlgBase* dialog, CSlDataStore* store)
      : m_pOwner(owner), m_pDialog(dialog), m_pStore(store) {}
  void SendQuery(E_SlRecordList list);
  // The issue and custody pages: their control events and their first queries.
  LRESULT RouteIssuePage(const std::string& name, UINT msg, WPARAM wParam);
  void OnIssuePageShown(const std::string& item);
  // Opens a list's row menu under the row; a row of 0 or more stores its first cell's number.
  void OpenRowMenu(const std::string& grid, const char* menu, int row, std::atomic<int64_t>& selection);
  // Pops a context menu up under a grid row.
  void PopMenu(const std::string& grid, int row, const char* menu);
  // The list pages' events: parked orders, funds, queries and notices.
  LRESULT RouteListPageMessage(const std::string& name, UINT msg, WPARAM wParam);

  CDuiHandler* const m_pOwner;
  CDlgBase* const m_pDialog;
  CSlDataStore* const m_pStore;
  std::mutex m_cs;  // the panels; a leaf
  std::vector<std::pair<std::string, CControlBase*>> m_panels;  // by item
  std::atomic<int> m_nPageCode{0};
  std::atomic<int64_t> m_iSelectedOrder{0};
  std::atomic<int64_t> m_iSelectedPurchase{0};
  std::atomic<int64_t> m_iSelectedCustody{0};
  std::atomic<int64_t> m_iSelectedDelivery{0};
  std::function<void(int64_t)> m_printOpener;  // under m_cs
  std::atomic<int> m_nSelectedPreOrder{-1};
};
