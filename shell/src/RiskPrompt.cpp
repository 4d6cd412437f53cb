#include "shell/RiskPrompt.h"

#include "dui/DlgBase.h"
#include "dui/DuiButton.h"
#include "dui/DuiSystem.h"
#include "session/ClientConfig.h"
#include "session/DataProcess.h"

CDuiRiskPrompt::CDuiRiskPrompt() : m_pSession(CDataProcess::GetInstance()) {}

void CDuiRiskPrompt::OnInit() {
  auto* content = dynamic_cast<CControlBaseFont*>(GetControl("msgbox.content"));
  if (content != nullptr && content->GetTitle().empty()) {
    // Nothing to disclose: the notice accepts itself.
    m_iResult = 1;
    if (m_pDlg != nullptr) m_pDlg->PostMessage(WM_DUI_ENDDIALOG, IDCANCEL);
  }
  if (m_iTextMode == 0) return;
  if (auto* title = dynamic_cast<CControlBaseFont*>(GetControl("msgbox.text")))
    title->SetTitle(DuiSystem::ExpandStringRefs("[RiskTitle]"));
  if (content != nullptr) content->SetTitle(DuiSystem::ExpandStringRefs("[RiskMain]"));
  if (auto* ok = GetControl("okdiv")) ok->SetVisible(FALSE);
  if (auto* alt = GetControl("divType1")) alt->SetVisible(TRUE);
}

LRESULT CDuiRiskPrompt::OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (LRESULT r = CDuiHandler::OnDuiMessage(uID, strName, uMsg, wParam, lParam)) return r;
  if (strName == "btnok" && uMsg == MSG_BUTTON_UP) return Accept();
  return 0;
}

LRESULT CDuiRiskPrompt::Accept() {
  if (auto* box = dynamic_cast<CDuiCheckButton*>(GetControl("checkbutton1"))) {
    auto config = m_pSession->m_pConfig ? m_pSession->m_pConfig : CClientConfig::OpenDefault();
    config->SetRiskPrompt(box->GetCheck() ? 0 : 1);
  }
  m_iResult = 1;
  if (m_pDlg != nullptr) m_pDlg->PostMessage(WM_DUI_ENDDIALOG, IDCANCEL);
  return 1;
}
