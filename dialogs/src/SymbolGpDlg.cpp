/*
 * Runs a dialog for applying to have new goods added. It shows the session user's account and
 * name, and the request button sends the typed fields with that user's identity. The same button
 * closes the dialog once text_Tip holds text, so that control's text decides what a press does.
 */
#include "dialogs/SymbolGpDlg.h"

#include "dialogs/ListingForms.h"
#include "dui/DuiComboBox.h"
#include "session/DataProcess.h"
#include "session/LtDataStore.h"
#include "session/commands/LtRequests.h"
#include "storeviews/DuiLtViews.h"
#include "toolkit/UnsentBox.h"

void CDuiSymbolGpDlg::OnInit() {
  if (auto* groups = dynamic_cast<CDuiComboBox*>(GetControl("Gp_PZ"))) {
    CDuiLtCombo combo(groups);
    FillGoodsGroupCombo(&combo, *m_pStore);
  }
  const stuSessionUser user = m_pStore->Session().UserCopy();
  SetText("Gp_JYSDM", user.strAccount);
  SetText("Gp_JYSMC", user.strUserName);
  RaiseTopmost();
}

LRESULT CDuiSymbolGpDlg::OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg,
                                      WPARAM wParam, LPARAM lParam) {
  // A nonzero result from the base handler ends the handling before any button is looked at.
  if (LRESULT r = CDuiHandler::OnDuiMessage(uID, strName, uMsg, wParam, lParam)) return r;
  if (uMsg == MSG_BUTTON_UP && strName == "btn.close") {
    Close();
    return 1;
  }
  if (uMsg == MSG_BUTTON_UP && strName == "btn.REQ") return SubmitApplication();
  // Reported as handled with nothing to refresh; the chosen group is read when the application is
  // submitted.
  if (uMsg == MSG_COMBO_SELECT && strName == "Gp_PZ") return 1;
  return 0;
}

int CDuiSymbolGpDlg::SubmitApplication() {
  if (!Text("text_Tip").empty()) {  // applied: the button now closes
    Close();
    return 1;
  }
  stuLtGoodsApplication application;
  // Account and name come from a fresh copy of the session user, not from the text shown in the
  // dialog.
  const stuSessionUser user = m_pStore->Session().UserCopy();
  application.szUserAccount = user.strAccount;
  application.szUserName = user.strUserName;
  application.iUid = ListingSenderId(SessionSender(*m_pStore), true);
  // A control missing from the layout leaves its field unset.
  auto typed = [this](const char* control) -> std::optional<std::string> {
    // nullopt keeps a missing control distinct from one left empty, which yields an empty string.
    if (!HasControl(control)) return std::nullopt;
    return Text(control);
  };
  application.szContactPerson = typed("Gp_FHDD");
  application.szContactTel = typed("Gp_LXDH");
  application.szGoodsName = typed("Gp_SPMC");
  application.szGoodsDescription = typed("Gp_MS");
  // A group name the store does not know leaves szGroupCode unset, and the application still goes
  // out.
  if (const auto group = m_pStore->FindGoodsGroupByName(Text("Gp_PZ")))
    application.szGroupCode = group->szGroupCode;
  // Off before the request leaves: the answer, which gives the button back as
  // the close, may come on the trade link before the send returns.
  Enable("btn.REQ", false);
  const E_SendResult sent = CLtRequests(*m_pStore).SubmitApplication(application);
  if (!TellUnsent(sent, m_pDlg)) {
    // Nothing was sent, so no answer will give the button back; it is enabled here for another
    // try.
    Enable("btn.REQ", true);
    return 0;
  }
  return 1;
}
