// The password change ("dlg_password"): the log-in, fund or telephone
// password. Start-up runs it forced (no cancel, no choice of kind) when the
// log-in answer asks for a new log-in or telephone password.
#pragma once

#include <string>

#include "dui/DuiHandler.h"

class CDlgBase;
class CDataProcess;

enum E_PwdMode { PWD_MODE_NONE = 0, PWD_MODE_LOGIN = 1, PWD_MODE_FUNDS = 2, PWD_MODE_PHONE = 3 };

class CDuiPassWordDlg : public CDuiHandler {
 public:
  CDuiPassWordDlg();
  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

  void SetDialog(CDlgBase* dlg) { m_pDlg = dlg; }
  void SetForced(int forced) { m_iForced = forced; }
  void SetMode(int mode) { m_iMode = mode; }
  // 1 when the change request was sent.
  int GetResult() const { return m_iResult; }
  void SendChange();

 private:
  std::string Digest(const std::string& password) const;
  std::string Text(const std::string& name) const;
  bool Checked(const std::string& name) const;

  CDlgBase* m_pDlg = nullptr;
  CDataProcess* m_pSession;
  int m_iForced = 0;
  int m_iMode = PWD_MODE_NONE;
  int m_iResult = 8;
};
