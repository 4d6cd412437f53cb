#include "account/RegistDlg.h"

#include "TradeMsgId.h"
#include "account/AccountSupport.h"
#include "account/SkinWndMessage.h"
#include "base/Gbk.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "session/DataProcess.h"

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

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
  proto::OutCheckUserAccountReq check;
  check.set_szuseraccount(base::Utf8ToGbk(ControlText(*this, "登录账号")));
  SendRegistrationRequest(*m_pSession, E_Msg_CheckUserAccount_Req, &check);
  m_pSession->StampTradeTick();
}

void CDuiRegistDlg::SendRegister() {
  proto::OutPCUserRegisterReq request;
  auto ansi = [this](const char* name) { return base::Utf8ToGbk(ControlText(*this, name)); };
  if (HasControl(*this, "登录账号")) {
    if (ControlText(*this, "登录账号").empty()) return Refuse("请输入登录账号!");
    request.set_szuseraccount(ansi("登录账号"));
  }
  const std::string password = ControlText(*this, "登录密码");
  if (HasControl(*this, "登录密码")) {
    if (password.empty()) return Refuse("请输入登录密码!");
    // Compared as typed: a confirmation that differs only in case is another password.
    if (HasControl(*this, "确认密码") && ControlText(*this, "确认密码") != password)
      return Refuse("确认密码输入不对，请重新输入!");
    request.set_szloginpwd(FundPasswordDigest(password));
  }
  if (HasControl(*this, "账号名称")) {
    if (ControlText(*this, "账号名称").empty()) return Refuse("请输入账号名称!");
    request.set_szusername(ansi("账号名称"));
  }
  request.set_eidtype(static_cast<proto::E_ID_Type>('2'));
  if (HasControl(*this, "证件号码")) {
    if (ControlText(*this, "证件号码").empty()) return Refuse("请输入证件号码!");
    request.set_szidcode(ansi("证件号码"));
  }
  if (HasControl(*this, "性别")) request.set_szsex(ControlText(*this, "性别") == "男" ? "1" : "2");
  if (HasControl(*this, "邮箱")) request.set_szemaile(ansi("邮箱"));
  if (HasControl(*this, "手机")) {
    if (ControlText(*this, "手机").empty()) return Refuse("请输入手机号!");
    request.set_szmobile(ansi("手机"));
  }
  if (HasControl(*this, "电话")) request.set_sztel(ansi("电话"));
  SendRegistrationRequest(*m_pSession, E_Msg_PCUserRegister_Req, &request);
  m_pSession->StampTradeTick();
}
