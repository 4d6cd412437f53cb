// The listing history query ("dlg_HistoryGp", 历史查询): a span of trading days
// from six period buttons or typed dates, and the kind from the tabs
// (单据 50001, 资金流水 50003, 出入金 50005).
#pragma once

#include "dialogs/LtDialogHandler.h"
#include "toolkit/DuiSessionShell.h"

// While open it takes the session's history answers ("hismsg") and shows
// them in its tabs; closing gives them back to whoever had them before.
class CDuiHistoryGpDlg : public CLtDialogHandler {
 public:
  ~CDuiHistoryGpDlg() override;
  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam,
                       LPARAM lParam) override;
  void QueryHistory();
  // Fills the three tabs from the session's history records.
  void ShowHistory();
  int HistoryKind() const { return m_iKind; }

 private:
  int m_iKind = 0;  // 0 documents, 1 fund flow, 2 money in and out
  CDuiTaskReceiver m_receiver{this};
  CTaskReceiver* m_pPrevReceiver = nullptr;
  bool m_bReceiving = false;
};
