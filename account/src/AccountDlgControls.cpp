/*
 * Reads and changes a dialog's controls by name, so a handler keeps no control pointers. The name
 * helpers share one lookup that gives null for a missing dialog or control; readers then answer
 * empty or false, and setters change nothing. The remaining helpers act on the window itself:
 * closing it, raising it or showing a refusal.
 */
#include "account/AccountDlgControls.h"

#include "dui/DlgBase.h"
#include "dui/DuiButton.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiEdit.h"
#include "dui/DuiSystem.h"

namespace {
CControlBase* Find(CDlgBase* dlg, const std::string& name) {
  return dlg != nullptr ? dlg->GetControl(name) : nullptr;
}
}  // namespace

std::string DlgText(CDlgBase* dlg, const std::string& name) {
  CControlBase* control = Find(dlg, name);
  // The first matching cast wins, so a combo box or edit gives its edit text and only other titled
  // controls give their title.
  if (auto* combo = dynamic_cast<CDuiComboBox*>(control)) return combo->GetEditText();
  if (auto* edit = dynamic_cast<CDuiEdit*>(control)) return edit->GetShownEditText();
  if (auto* font = dynamic_cast<CControlBaseFont*>(control)) return font->GetTitle();
  return std::string();
}

bool DlgSetText(CDlgBase* dlg, const std::string& name, const std::string& text) {
  auto* control = dynamic_cast<CControlBaseFont*>(Find(dlg, name));
  if (control == nullptr) return false;
  control->SetTitle(text);
  return true;
}

bool DlgHas(CDlgBase* dlg, const std::string& name) { return Find(dlg, name) != nullptr; }

bool DlgChecked(CDlgBase* dlg, const std::string& name) {
  auto* check = dynamic_cast<CDuiCheckButton*>(Find(dlg, name));
  return check != nullptr && check->GetCheck();
}

void DlgShow(CDlgBase* dlg, const std::string& name, bool show) {
  if (CControlBase* control = Find(dlg, name)) control->SetVisible(show);
}

void DlgEnable(CDlgBase* dlg, const std::string& name, bool enable) {
  if (CControlBase* control = Find(dlg, name)) control->SetDisable(!enable);
}

std::string DlgComboValue(CDlgBase* dlg, const std::string& name) {
  auto* combo = dynamic_cast<CDuiComboBox*>(Find(dlg, name));
  // With no item selected the result is empty, the same as for a missing combo box.
  if (combo == nullptr || combo->GetSelectItem() < 0) return std::string();
  return combo->GetComboValue();
}

void DlgClose(CDlgBase* dlg) {
  // Posted, not sent, so the calling handler finishes before the dialog ends.
  if (dlg != nullptr) dlg->PostMessage(WM_DUI_ENDDIALOG, IDCANCEL);
}

int DlgRefuse(CDlgBase* dlg, const std::string& text) {
  DuiSystem::MessageBox(dlg, text, "提示", MB_OK, 370, 200);
  // The constant 0 lets a check show its refusal and fail in one return statement.
  return 0;
}

void DlgRaise(CDlgBase* dlg, bool topmost) {
  if (dlg == nullptr) return;
  if (topmost) dlg->SetTopMost(true);
  dlg->SetForegroundWindow();
  dlg->BringWindowToTop();
}
