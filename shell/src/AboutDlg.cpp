/*
 * Fills the version text of the about box when it opens and ends the dialog with IDOK on either of
 * its two buttons; a message the base handler consumes never reaches that test.
 */
#include "shell/AboutDlg.h"

#include "dui/DlgBase.h"
#include "dui/ModalHandler.h"

void CDuiAboutDlg::OnInit() {
  if (auto* version = dynamic_cast<CControlBaseFont*>(m_pDlg != nullptr ? m_pDlg->GetControl("ab.version") : nullptr))
    version->SetTitle(std::string("版本号:") + KORVANE_VERSION);
}

LRESULT CDuiAboutDlg::OnDuiMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (LRESULT handled = CDuiHandler::OnDuiMessage(uID, name, msg, wParam, lParam)) return handled;
  if (msg == MSG_BUTTON_UP && (name == "btn.close" || name == "btn.ok") && m_pDlg != nullptr) {
    m_pDlg->PostMessage(WM_DUI_ENDDIALOG, IDOK);
    return 1;
  }
  return 0;
}

bool ShowAboutDlg(CDlgBase* parent) { return RunModalHandler("dlg_about", parent, new CDuiAboutDlg()); }
