/*
 * Runs the account registration form. Button releases arrive by control name: one sends the typed
 * login account for checking, the other validates the form and sends a registration. Values are
 * read from the controls at that moment, and no copy is kept between messages. A field whose
 * control is absent is skipped rather than refused, so a skin may leave fields out. What each send
 * returns goes to TellUnsent along with the dialog.
 */
#include "account/RegistDlg.h"

#include "account/AccountSupport.h"
#include "account/SkinWndMessage.h"
#include "session/DataProcess.h"
#include "session/commands/AccountRequests.h"
#include "toolkit/UnsentBox.h"

// A null session selects the shared instance.
CDuiRegistDlg::CDuiRegistDlg(CDataProcess* session)
    : m_pSession(session != nullptr ? session : CDataProcess::GetInstance()) {}

void CDuiRegistDlg::OnInit() {
  SetComboValueOf(*this, "证件类型", "1");
  SetComboValueOf(*this, "性别", "1");
}

LRESULT CDuiRegistDlg::OnDuiMessage(UINT, const std::string& strName, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (strName == "skin.wnd") return OnSkinWndMessage(wParam, uMsg, lParam);
  if (uMsg == MSG_BUTTON_UP && strName == "ok") {
    SendRegister();
    return 1;
  }
  if (uMsg == MSG_BUTTON_UP && strName == "btn.check") {
    CheckAccount();
    return 1;
  }
  return 0;
}

void CDuiRegistDlg::Refuse(const std::string& text) { ShowAccountBox(text, m_pDlg); }

void CDuiRegistDlg::CheckAccount() {
  TellUnsent(CAccountRequests(*m_pSession).CheckUserAccount(ControlText(*this, "登录账号")),
             m_pDlg);
}

// Checks run from top to bottom and the first failure returns, so the user sees one message at a
// time and nothing is sent.
void CDuiRegistDlg::SendRegister() {
  stuPcRegistration request;
  if (HasControl(*this, "登录账号")) {
    if (ControlText(*this, "登录账号").empty()) return Refuse("请输入登录账号!");
    request.szUserAccount = ControlText(*this, "登录账号");
  }
  const std::string password = ControlText(*this, "登录密码");
  if (HasControl(*this, "登录密码")) {
    if (password.empty()) return Refuse("请输入登录密码!");
    // Compared as typed: a confirmation that differs only in case is another password.
    if (HasControl(*this, "确认密码") && ControlText(*this, "确认密码") != password)
      return Refuse("确认密码输入不对，请重新输入!");
    // The digest is made after the confirmation check, which needs the typed text; the request
    // carries only the digest.
    request.szLoginPwd = FundPasswordDigest(password);
  }
  if (HasControl(*this, "账号名称")) {
    if (ControlText(*this, "账号名称").empty()) return Refuse("请输入账号名称!");
    request.szUserName = ControlText(*this, "账号名称");
  }
  request.eIdType = '2';
  if (HasControl(*this, "证件号码")) {
    if (ControlText(*this, "证件号码").empty()) return Refuse("请输入证件号码!");
    request.szIdCode = ControlText(*this, "证件号码");
  }
  // Any text other than 男, an empty one included, is sent as "2".
  if (HasControl(*this, "性别")) request.szSex = ControlText(*this, "性别") == "男" ? "1" : "2";
  // Mail and telephone may be empty, unlike the mobile number.
  if (HasControl(*this, "邮箱")) request.szEmaile = ControlText(*this, "邮箱");
  if (HasControl(*this, "手机")) {
    if (ControlText(*this, "手机").empty()) return Refuse("请输入手机号!");
    request.szMobile = ControlText(*this, "手机");
  }
  if (HasControl(*this, "电话")) request.szTel = ControlText(*this, "电话");
  TellUnsent(CAccountRequests(*m_pSession).SendRegister(request), m_pDlg);
}
