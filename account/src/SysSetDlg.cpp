/*
 * Lets the user edit five integer order settings through combo boxes. OnInit loads them into
 * m_settings and shows them; the OK button copies the chosen values over that snapshot, saves the
 * whole struct and closes. The close and cancel buttons end the dialog without saving.
 */
#include "account/AccountDlgControls.h"
#include "account/ViewerDialogs.h"
#include "dui/DlgBase.h"
#include "dui/DuiComboBox.h"

namespace {
// Ties a combo box to the setting it edits through a pointer to member, so loading and saving
// share one table and cannot pair a box with different fields.
struct stuSetCombo {
  const char* name;
  int stuOrderSettings::*value;
};
constexpr stuSetCombo kCombos[] = {{"comb1", &stuOrderSettings::iEntrustAfterClear},
                                   {"comb2", &stuOrderSettings::iEntrustBeforTip},
                                   {"comb3", &stuOrderSettings::iEntrustResTip},
                                   {"comb4", &stuOrderSettings::iEntrustCancleBeforTip},
                                   {"comb5", &stuOrderSettings::iLockTm}};
}  // namespace

void CDuiSysSetDlg::OnInit() {
  m_settings = m_config->LoadOrderSettings();
  for (const stuSetCombo& c : kCombos)
    if (auto* combo = dynamic_cast<CDuiComboBox*>(m_pDlg->GetControl(c.name)))
      combo->SetComboValue(std::to_string(m_settings.*c.value));
  DlgRaise(m_pDlg, false);
}

LRESULT CDuiSysSetDlg::OnDuiMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (LRESULT handled = CDuiHandler::OnDuiMessage(uID, name, msg, wParam, lParam)) return handled;
  if (msg != MSG_BUTTON_UP) return 0;
  if (name == "btn.close" || name == "btn.Cancle") {
    DlgClose(m_pDlg);
    return 1;
  }
  if (name != "btn.ok") return 0;
  // A setting whose box the layout lacks keeps the value it had.
  stuOrderSettings settings = m_settings;
  for (const stuSetCombo& c : kCombos) {
    auto* combo = dynamic_cast<CDuiComboBox*>(m_pDlg->GetControl(c.name));
    // A box with nothing selected also keeps its loaded value. The text becomes a number through
    // atoi, so "3" gives 3 and text without a leading number gives 0.
    if (combo != nullptr && combo->GetSelectItem() >= 0) settings.*c.value = std::atoi(combo->GetComboValue().c_str());
  }
  m_config->SaveOrderSettings(settings);
  DlgClose(m_pDlg);
  return 1;
}

bool ShowSysSetDlg() { return RunViewerDialog("dlg_SysSet", new CDuiSysSetDlg(CClientConfig::OpenDefault())); }
