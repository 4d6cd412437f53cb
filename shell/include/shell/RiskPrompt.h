// The risk notice ("dlg_riskprompt"): must be accepted before trading; its
// check box switches the notice off for later starts.
#pragma once

#include "dui/DuiHandler.h"

class CDlgBase;
class CDataProcess;

class CDuiRiskPrompt : public CDuiHandler {
 public:
  CDuiRiskPrompt();
  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

  void SetDialog(CDlgBase* dlg) { m_pDlg = dlg; }
  // Non-zero: title and text from "[RiskTitle]" and "[RiskMain]", the second button row.
  void SetTextMode(int mode) { m_iTextMode = mode; }
  // 1 when accepted.
  int GetResult() const { return m_iResult; }
  LRESULT Accept();

 private:
  CDlgBase* m_pDlg = nullptr;
  CDataProcess* m_pSession;
  int m_iResult = 0;
  int m_iTextMode = 0;
};
