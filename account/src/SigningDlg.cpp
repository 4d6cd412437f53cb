#include "account/SigningDlg.h"

#include "TradeMsgId.h"
#include "account/AccountSupport.h"
#include "account/SkinWndMessage.h"
#include "base/Gbk.h"
#include "dui/DlgBase.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "session/DataProcess.h"

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

CDuiSigningDlg::CDuiSigningDlg(CDataProcess* session)
    : m_pSession(session != nullptr ? session : CDataProcess::GetInstance()) {}

void CDuiSigningDlg::OnInit() {
  SetControlText(*this, "title", m_iMode == SIGNING_MODE_SIGN ? "签约" : "解约");
  const int rights = ShowAccountNames(*this, *m_pSession);
  SetComboValueOf(*this, "证件类型", "1");
  SetComboValueOf(*this, "卡号类型", "1");
  FillMarketCombo(*this, "Combox_Market", rights);
  ShowSmsRow(false);
  OnMarketChanged();
  if (m_pDlg != nullptr) m_pDlg->SetTopMost(true);
}

LRESULT CDuiSigningDlg::OnDuiMessage(UINT, const std::string& strName, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (strName == "skin.wnd") return OnSkinWndMessage(wParam, uMsg, lParam);
  if (uMsg == MSG_BUTTON_UP && strName == "ok") {
    SendApply();
    return 1;
  }
  if (uMsg == MSG_BUTTON_UP && strName == "FSMS") {
    SendSmsCode();
    return 1;
  }
  if (uMsg == MSG_COMBO_SELECT && strName == "Combox_Market") {
    OnMarketChanged();
    return 1;
  }
  if (uMsg == MSG_COMBO_SELECT && strName == "bankname") {
    OnBankChanged();
    return 1;
  }
  return 0;
}

char CDuiSigningDlg::FindChannelByName() {
  const auto channels = CopyBankChannels(*m_pSession, ChosenMarket(*this));
  if (!channels) return 0;
  const stuUserChannel* c = FindChannel(*channels, ComboText(*this, "bankname"));
  return c != nullptr ? c->eChannelId : 0;
}

void CDuiSigningDlg::ShowSmsRow(bool on) {
  if (!HasControl(*this, "FSMS") || !HasControl(*this, "短信验证") || !HasControl(*this, "text_FSMS")) return;
  for (const char* name : {"FSMS", "短信验证", "text_FSMS"}) ShowControl(*this, name, on);
}

void CDuiSigningDlg::OnMarketChanged() {
  const auto channels = CopyBankChannels(*m_pSession, ChosenMarket(*this));
  if (!channels || !HasControl(*this, "bankname")) return;
  if (FillBankCombo(*this, *channels) && m_iMode == SIGNING_MODE_SIGN && channels->front().eChannelId == kSmsChannel)
    ShowSmsRow(true);
}

void CDuiSigningDlg::OnBankChanged() {
  if (m_iMode == SIGNING_MODE_SIGN) ShowSmsRow(FindChannelByName() == kSmsChannel);
}

void CDuiSigningDlg::SendApply() {
  proto::OutInOutFundsApplyReq apply;
  const int64_t uid = RequestUserId(*m_pSession);
  apply.set_iuid(uid);
  apply.set_einoutfundstype(m_iMode == SIGNING_MODE_SIGN ? proto::E_InOut_Funds_Type_Contract
                                                         : proto::E_InOut_Funds_Type_Stop_contract);
  apply.set_iamount(0);
  const int market = ChosenMarket(*this);
  const char code = FindChannelByName();
  apply.set_echannel(static_cast<proto::E_Channel>(code));
  if (HasControl(*this, "银行账号")) apply.set_szbankaccount(base::Utf8ToGbk(ControlText(*this, "银行账号")));
  if (HasControl(*this, "证件号码")) apply.set_szidcode(base::Utf8ToGbk(ControlText(*this, "证件号码")));
  apply.set_iapplyuid(uid);
  if (HasControl(*this, "资金密码")) apply.set_szmoneypwd(FundPasswordDigest(ControlText(*this, "资金密码")));
  if (HasControl(*this, "备注")) apply.set_szremark(base::Utf8ToGbk(ControlText(*this, "备注")));
  if (m_iMode == SIGNING_MODE_SIGN && code == kSmsChannel) {
    const std::string sms = ControlText(*this, "短信验证");
    if (sms.empty()) {
      ShowAccountBox("请输入短信验证码!");
      return;
    }
    apply.set_szauthcode(base::Utf8ToGbk(sms));
  }
  const int id = market == 1 ? E_Msg_Lt_InOutFundsApply_Req
                             : market == 2 ? E_Msg_Sl_InOutFundsApply_Req : E_Msg_InOutFundsApply_Req;
  if (!SendAccountRequest(*m_pSession, id, &apply, true)) {
    ShowLinkDownBox();
    return;
  }
  if (m_pDlg != nullptr) m_pDlg->PostMessage(WM_DUI_ENDDIALOG, IDCANCEL);
}

void CDuiSigningDlg::SendSmsCode() {
  proto::OutShortMessageReq request;
  request.set_iuid(RequestUserId(*m_pSession));
  request.set_echannel(static_cast<proto::E_Channel>(FindChannelByName()));
  request.set_szsignno("");
  request.set_einoutfundstype(m_iMode == SIGNING_MODE_SIGN ? proto::E_InOut_Funds_Type_Contract
                                                           : proto::E_InOut_Funds_Type_Stop_contract);
  request.set_iamount(0);
  if (HasControl(*this, "Combox_Market") && ComboText(*this, "Combox_Market").empty()) return;
  const int id = ChosenMarket(*this) == 2 ? E_Msg_Sl_ShortMessage_Req : E_Msg_ShortMessage_Req;
  if (!SendAccountRequest(*m_pSession, id, &request, false)) ShowLinkDownBox();
}
