// The demo account sign-up ("dlg_Regist"), reached from the log-in dialog
// over the registration link: the visitor may check whether a login account
// is free (80062) and then apply for the demo account (80060). The answers
// come back as the session's messages.
#pragma once

#include <string>

#include "dui/DuiHandler.h"

class CDlgBase;
class CDataProcess;

class CDuiRegistDlg : public CDuiHandler {
 public:
  explicit CDuiRegistDlg(CDataProcess* session = nullptr);
  // Shows the first identity type and sex, so the form opens filled in.
  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

  void SetDialog(CDlgBase* dlg) { m_pDlg = dlg; }

  void CheckAccount();
  void SendRegister();

 private:
  // A refusal box on the dialog.
  void Refuse(const std::string& text);

  CDlgBase* m_pDlg = nullptr;
  CDataProcess* m_pSession;
};
