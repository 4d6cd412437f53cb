/*
 * Runs the password dialog, from locking its controls to sending the change request. OnInit
 * restricts a forced dialog to the kind given by m_iMode, and the submit button leads to
 * SendChange, which checks the fields, builds the digests and sends. The session's pending digest
 * is shared state: it is cleared first, set for a log-in password, and cleared again if sending
 * fails. m_iResult becomes 1 once the request is sent, without waiting for the answer.
 */
#include "shell/PassWordDlg.h"

#include "base/Trim.h"
#include "dui/DlgBase.h"
#include "dui/DuiButton.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "session/Digests.h"
#include "session/commands/AccountRequests.h"
#include "toolkit/UnsentBox.h"

CDuiPassWordDlg::CDuiPassWordDlg() : m_pSession(CDataProcess::GetInstance()) {}

// A missing control reads as empty text, so SendChange then stops at its empty-field message
// instead of dereferencing null.
std::string CDuiPassWordDlg::Text(const std::string& name) const {
  auto* c = dynamic_cast<CControlBaseFont*>(GetControl(name));
  return c != nullptr ? c->GetTitle() : std::string();
}

bool CDuiPassWordDlg::Checked(const std::string& name) const {
  auto* c = dynamic_cast<CDuiCheckButton*>(GetControl(name));
  return c != nullptr && c->GetCheck();
}

void CDuiPassWordDlg::OnInit() {
  // A forced change disables both ways of cancelling.
  if (m_iForced != 0) {
    if (auto* c = GetControl("button.close")) c->SetDisable(TRUE);
    if (auto* c = GetControl("取消")) c->SetDisable(TRUE);
    auto* r1 = dynamic_cast<CDuiCheckButton*>(GetControl("radio_button_1"));
    auto* r2 = dynamic_cast<CDuiCheckButton*>(GetControl("radio_button_2"));
    auto* r3 = dynamic_cast<CDuiCheckButton*>(GetControl("radio_button_3"));
    if (r1 != nullptr && r2 != nullptr && r3 != nullptr) {
      CDuiCheckButton* radios[3] = {r1, r2, r3};
      // Modes count from 1 and the array from 0: mode 2 gives index 1, which is radio_button_2. A
      // mode outside 1 to 3 leaves all three buttons as they were.
      const int chosen = m_iMode - 1;
      if (chosen >= 0 && chosen < 3) {
        for (int i = 0; i < 3; ++i)
          if (i != chosen) {
            radios[i]->SetCheck(FALSE);
            radios[i]->SetDisable(TRUE);
          }
        radios[chosen]->SetCheck(TRUE);
      }
      // A phone password reset asks for no current password, so the field is emptied and locked;
      // SendChange lets it stay empty under the same two conditions, forced and phone mode.
      if (m_iMode == PWD_MODE_PHONE) {
        if (auto* old = dynamic_cast<CControlBaseFont*>(GetControl("oldpassword"))) {
          old->SetTitle("");
          old->SetDisable(TRUE);
        }
        if (auto* title = dynamic_cast<CControlBaseFont*>(GetControl("titlePs"))) title->SetTitle("重置电话密码");
      }
    }
  }
  if (m_pDlg != nullptr) m_pDlg->SetTopMost(true);
}

LRESULT CDuiPassWordDlg::OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam,
                                      LPARAM lParam) {
  // The base handler sees the message first, and a nonzero answer from it ends the handling here.
  if (LRESULT r = CDuiHandler::OnDuiMessage(uID, strName, uMsg, wParam, lParam)) return r;
  if (strName == "取消" && uMsg == MSG_BUTTON_UP) {
    if (m_pDlg != nullptr) m_pDlg->PostMessage(WM_DUI_ENDDIALOG, IDCANCEL);
    return 1;
  }
  if (strName == "提交" && uMsg == MSG_BUTTON_UP) {
    SendChange();
    return 1;
  }
  return 0;
}

std::string CDuiPassWordDlg::Digest(const std::string& password) const {
  // Salted with the account typed at log-in, as the log-in digest is.
  return m_pSession->AccountPasswordDigest(password);
}

void CDuiPassWordDlg::SendChange() {
  stuPasswordChange change;
  change.iUid = std::atoll(m_pSession->UserCopy().strUserId.c_str());
  // Cleared before any check, so that none of the early returns below leaves a digest pending from
  // an earlier try.
  m_pSession->SetPendingPasswordDigest("");
  const std::string oldPassword = std::string(base::Trim(Text("oldpassword")));
  const bool phoneReset = m_iForced != 0 && m_iMode == PWD_MODE_PHONE;
  if (oldPassword.empty() && !phoneReset) {
    DuiSystem::MessageBox(nullptr, "请输入当前密码!", "", MB_ICONINFORMATION);
    return;
  }
  change.szOldLoginPwd = Digest(oldPassword);
  const std::string newPassword = std::string(base::Trim(Text("password1")));
  if (newPassword.empty()) {
    DuiSystem::MessageBox(nullptr, "请输入新密码!", "", MB_ICONINFORMATION);
    return;
  }
  const std::string newDigest = Digest(newPassword);
  change.szNewLoginPwd = newDigest;
  const std::string confirmation = Text("password2");
  if (confirmation.empty()) {
    DuiSystem::MessageBox(nullptr, "请输入新确认密码!", "", MB_ICONINFORMATION);
    return;
  }
  if (confirmation != newPassword) {
    DuiSystem::MessageBox(nullptr, "确认密码不对，请重新输入!", "", MB_ICONINFORMATION);
    return;
  }
  if (Checked("radio_button_1")) {
    change.ePwdType = kPwdLogin;
    // Pending until the exchange accepts it: the answer commits the new digest
    // for automatic re-login, a refusal leaves the old one in place.
    m_pSession->SetPendingPasswordDigest(newDigest);
  } else if (Checked("radio_button_2")) {
    // No digest is made pending for the funds or phone password, since the pending one replaces
    // the digest used for re-login.
    change.ePwdType = kPwdFunds;
  } else if (Checked("radio_button_3")) {
    change.ePwdType = kPwdPhone;
  }
  if (!TellUnsent(CAccountRequests(*m_pSession).ChangePassword(change), m_pDlg)) {
    // Nothing is pending at the exchange: the dialog stays for another try.
    m_pSession->SetPendingPasswordDigest("");
    return;
  }
  m_iResult = 1;
  // Submitting closes with the same IDCANCEL as cancelling, so only m_iResult tells a caller that
  // a request was sent.
  if (m_pDlg != nullptr) m_pDlg->PostMessage(WM_DUI_ENDDIALOG, IDCANCEL);
}
