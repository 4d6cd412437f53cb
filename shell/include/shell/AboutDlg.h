// "dlg_about" (系统 → 关于): the program's name and the exchange it serves
// from the skin, and the version the program was built as (the one its
// footer shows); it only closes.
#pragma once

#include "dui/DuiHandler.h"

class CDlgBase;

class CDuiAboutDlg : public CDuiHandler {
 public:
  void SetDialog(CDlgBase* dlg) { m_pDlg = dlg; }
  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  CDlgBase* m_pDlg = nullptr;
};

// Runs the dialog modally on the calling thread; false when it cannot be created.
bool ShowAboutDlg(CDlgBase* parent);
