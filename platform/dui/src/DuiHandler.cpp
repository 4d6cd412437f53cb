/*
 * Ignores every message by default, and looks up a control by name whether the attached object is
 * a window or a single control.
 */
#include "dui/DuiHandler.h"

#include "dui/DlgBase.h"

CDuiHandler::CDuiHandler() = default;
CDuiHandler::~CDuiHandler() = default;
void CDuiHandler::OnInit() {}
LRESULT CDuiHandler::OnDuiMessage(UINT, const std::string&, UINT, WPARAM, LPARAM) { return 0; }
void CDuiHandler::OnTimer(UINT, const std::string&) {}

CControlBase* CDuiHandler::GetControl(const std::string& strName) const {
  if (!m_pDuiObject) return nullptr;
  if (auto* dlg = dynamic_cast<CDlgBase*>(m_pDuiObject)) return dlg->GetControl(strName);
  if (auto* c = dynamic_cast<CControlBase*>(m_pDuiObject)) {
    // The attached control may itself be the match, so its own name is tested first.
    if (c->GetName() == strName) return c;
    return c->GetControl(strName);
  }
  return nullptr;
}
