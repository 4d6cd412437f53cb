// The transfer between markets ("dlg_MoneyInTurn"): the account, the source
// and target market, the amount in capital numerals and the transferable
// amount when the session has one. The exchange takes no transfer request,
// so its submit button sends nothing.
#pragma once

#include <string>

#include "dui/DuiHandler.h"
#include "toolkit/DuiWindowPost.h"

class CDlgBase;
class CDataProcess;

class CDuiMoneyInTurnDlg : public CDuiHandler {
 public:
  explicit CDuiMoneyInTurnDlg(CDataProcess* session = nullptr);
  // Stops taking the allowed amount.
  ~CDuiMoneyInTurnDlg() override;
  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

  void SetDialog(CDlgBase* dlg);
  void SetMode(int mode) { m_iMode = mode; }

 private:
  // Shows the allowed amount when the session's answer has come.
  void TakeAllowedAmount();

  CDlgBase* m_pDlg = nullptr;
  CDataProcess* m_pSession;
  int m_iMode = 0;
  CDuiWindowPost m_post;
};
