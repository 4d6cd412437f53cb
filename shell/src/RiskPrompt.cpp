/*
 * Drives the risk dialog in two modes: the notice its layout holds, or, in text mode, a title and
 * text expanded from string references. Agreeing, refusing and an empty notice all close with
 * IDCANCEL, so the outcome is carried by m_iResult alone. The text mode has to be set before
 * OnInit runs, which picks the controls by it.
 */
#include "shell/RiskPrompt.h"

#include "dui/DlgBase.h"
#include "dui/DuiButton.h"
#include "dui/DuiSystem.h"
#include "session/ClientConfig.h"
#include "session/DataProcess.h"

CDuiRiskPrompt::CDuiRiskPrompt() : m_pSession(CDataProcess::GetInstance()) {}

void CDuiRiskPrompt::OnInit() {
  auto* content = dynamic_cast<CControlBaseFont*>(GetControl("msgbox.content"));
  if (m_iTextMode != 0) {
    if (auto* title = dynamic_cast<CControlBaseFont*>(GetControl("msgbox.text")))
      title->SetTitle(DuiSystem::ExpandStringRefs("[RiskTitle]"));
    if (content != nullptr) content->SetTitle(DuiSystem::ExpandStringRefs("[RiskMain]"));
    if (auto* ok = GetControl("okdiv")) ok->SetVisible(FALSE);
    if (auto* alt = GetControl("divType1")) alt->SetVisible(TRUE);
    // Leaving here keeps text mode clear of the check below, so an empty agreement text never
    // accepts itself.
    return;
  }
  if (content != nullptr && content->GetTitle().empty()) {
    // Nothing to disclose: the notice accepts itself.
    m_iResult = 1;
    if (m_pDlg != nullptr) m_pDlg->PostMessage(WM_DUI_ENDDIALOG, IDCANCEL);
  }
}

LRESULT CDuiRiskPrompt::OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (LRESULT r = CDuiHandler::OnDuiMessage(uID, strName, uMsg, wParam, lParam)) return r;
  if (uMsg != MSG_BUTTON_UP) return 0;
  if (strName == "btnok" || strName == "btnagree") return Accept();
  if (strName == "btnrefuse" && m_pDlg != nullptr) {
    m_pDlg->PostMessage(WM_DUI_ENDDIALOG, IDCANCEL);
    return 1;
  }
  return 0;
}

LRESULT CDuiRiskPrompt::Accept() {
  // Agreeing to a text shown in text mode says nothing about the start-up notice.
  auto* box = m_iTextMode != 0 ? nullptr : dynamic_cast<CDuiCheckButton*>(GetControl("checkbutton1"));
  if (box != nullptr) {
    auto config = m_pSession->m_pConfig ? m_pSession->m_pConfig : CClientConfig::OpenDefault();
    // A ticked box stores 0 and a clear one stores 1.
    config->SetRiskPrompt(box->GetCheck() ? 0 : 1);
  }
  m_iResult = 1;
  if (m_pDlg != nullptr) m_pDlg->PostMessage(WM_DUI_ENDDIALOG, IDCANCEL);
  return 1;
}
