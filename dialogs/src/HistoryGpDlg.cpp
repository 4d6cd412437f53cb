/*
 * Shows an account's order, fund flow and in/out history on three tabs. OnInit() registers a
 * receiver with the session and presets the period. The ok button sends a query for the current
 * tab's kind, and the answer is announced later by MSG_HISTORY, on which ShowHistory() copies the
 * session's data into the grids. The receiver is a member of this object, so the destructor has to
 * release it.
 */
#include "dialogs/HistoryGpDlg.h"

#include <ctime>

#include "dialogs/HistoryGrids.h"
#include "dialogs/HistoryPeriod.h"
#include "dui/DlgBase.h"
#include "dui/DuiTabCtrl.h"
#include "session/DataProcess.h"
#include "session/LtDataStore.h"
#include "session/commands/AccountRequests.h"
#include "toolkit/UnsentBox.h"

CDuiHistoryGpDlg::~CDuiHistoryGpDlg() {
  // OnInit() may have returned before registering; then there is nothing to release.
  if (!m_bReceiving) return;
  m_pStore->Session().ReleaseReceiver(&CDataProcess::m_pHistoryRecv, &m_receiver, m_pPrevReceiver);
}

void CDuiHistoryGpDlg::OnInit() {
  if (m_pDlg == nullptr) return;
  // The previous receiver is kept, because ReleaseReceiver() needs it when this dialog goes away.
  m_pPrevReceiver = m_pStore->Session().ExchangeReceiver(&CDataProcess::m_pHistoryRecv, &m_receiver);
  m_bReceiving = true;
  ApplyHistoryPeriod(*m_pDlg, "radio_button_1", std::time(nullptr));
  if (auto* tabs = dynamic_cast<CDuiTabCtrl*>(GetControl("tabHistoryGp"))) {
    // Both tabs are selected in turn, ending on the first one, and the layout is done after that.
    tabs->SetSelectItem(1);
    tabs->SetSelectItem(0);
    m_pDlg->LayoutControls();
  }
  RaiseTopmost();
}

LRESULT CDuiHistoryGpDlg::OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg,
                                       WPARAM wParam, LPARAM lParam) {
  if (LRESULT r = CDuiHandler::OnDuiMessage(uID, strName, uMsg, wParam, lParam)) return r;
  if (uMsg == MSG_HISTORY) {
    ShowHistory();
    return 1;
  }
  if (strName == "ok" && uMsg == MSG_BUTTON_UP) {
    QueryHistory();
    return 1;
  }
  if (strName == "tabHistoryGp" && uMsg == MSG_BUTTON_SELECT && m_pDlg != nullptr)
    return HistoryTabSelect(*m_pDlg, static_cast<int>(wParam), m_iKind);
  // Finding the prefix at position 0 makes this a starts-with test, so each radio button with this
  // name start sets the period, counted from the current time.
  if (strName.rfind("radio_butt", 0) == 0 && uMsg == MSG_BUTTON_UP && m_pDlg != nullptr) {
    ApplyHistoryPeriod(*m_pDlg, strName, std::time(nullptr));
    return 1;
  }
  if (strName == "btn.close" && uMsg == MSG_BUTTON_UP) {
    Close();
    return 1;
  }
  return 0;
}

void CDuiHistoryGpDlg::QueryHistory() {
  CDataProcess& session = m_pStore->Session();
  stuHistoryQuery query;
  query.iUid = session.StoreUserId();
  // Sent as typed: the exchange judges the dates.
  if (HasControl("开始时间")) query.szStartTradingDay = Text("开始时间");
  if (HasControl("结束时间")) query.szEndTradingDay = Text("结束时间");
  // The tab index picks the kind: 0 for orders, 1 for fund flows and any other value for in/out
  // funds.
  const E_HistoryKind kind = m_iKind == 0   ? HISTORY_ORDERS
                             : m_iKind == 1 ? HISTORY_FUND_FLOW
                                            : HISTORY_IN_OUT;
  const E_SendResult sent = CAccountRequests(session).QueryHistory(kind, query);
  // Reports a query that could not be sent; after a successful send the grids keep their old rows
  // until the notice arrives.
  TellUnsent(sent, m_pDlg);
}

void CDuiHistoryGpDlg::ShowHistory() {
  // The session keeps the last answer of each kind; answers may arrive faster
  // than their notices, so every notice shows all three.
  CDataProcess& session = m_pStore->Session();
  // Works on a copy, so the grids are filled from one fixed state even if another answer comes in
  // meanwhile.
  const stuHistoryCopy history = session.HistoryCopy();
  CSessionShell* shell = session.Shell();
  // A grid that is not found is skipped, and the others are still filled.
  if (CLtGrid* grid = FindGrid("HistoryOrder_GP")) FillHistoryOrders(*grid, history.vecOrders, *m_pStore);
  if (CLtGrid* grid = FindGrid("HistoryFunds_GP")) FillHistoryFundFlows(*grid, history.vecFundFlows, shell);
  if (CLtGrid* grid = FindGrid("HistoryInOut_GP")) FillHistoryInOut(*grid, history.vecInOutFunds, shell);
}
