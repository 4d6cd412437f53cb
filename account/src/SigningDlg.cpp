/*
 * Runs one dialog for both signing and ending a bank contract, with m_iMode choosing the title,
 * the request type and whether an SMS code is involved. The chosen market decides the list of
 * banks, and the chosen bank decides the channel. That channel is not stored but looked up by the
 * bank's displayed name whenever it is needed. An application that was sent closes the dialog,
 * while an unsent one leaves it open with its entries.
 */
#include "account/SigningDlg.h"

#include "account/AccountSupport.h"
#include "account/SkinWndMessage.h"
#include "dui/DlgBase.h"
#include "session/DataProcess.h"
#include "session/commands/AccountRequests.h"
#include "toolkit/UnsentBox.h"

CDuiSigningDlg::CDuiSigningDlg(CDataProcess* session)
    : m_pSession(session != nullptr ? session : CDataProcess::GetInstance()) {}

void CDuiSigningDlg::OnInit() {
  SetControlText(*this, "title", m_iMode == SIGNING_MODE_SIGN ? "签约" : "解约");
  const int rights = ShowAccountNames(*this, *m_pSession);
  SetComboValueOf(*this, "证件类型", "1");
  SetComboValueOf(*this, "卡号类型", "1");
  FillMarketCombo(*this, "Combox_Market", rights);
  // Hidden before OnMarketChanged, which may turn the row on for the first bank. The market combo
  // has to be filled by then, because the bank list depends on the chosen market.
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

// Returns 0 both when the market has no channel list and when no channel bears the bank's name.
char CDuiSigningDlg::FindChannelByName() {
  const auto channels = m_pSession->BankChannelsCopy(ChosenMarket(*this));
  if (!channels) return 0;
  const stuUserChannel* c = FindChannel(*channels, ComboText(*this, "bankname"));
  return c != nullptr ? c->eChannelId : 0;
}

void CDuiSigningDlg::ShowSmsRow(bool on) {
  // The button, its label and the input change together; if the skin lacks one of them, the others
  // are left alone.
  if (!HasControl(*this, "FSMS") || !HasControl(*this, "短信验证") || !HasControl(*this, "text_FSMS")) return;
  for (const char* name : {"FSMS", "短信验证", "text_FSMS"}) ShowControl(*this, name, on);
}

void CDuiSigningDlg::OnMarketChanged() {
  const auto channels = m_pSession->BankChannelsCopy(ChosenMarket(*this));
  if (!channels || !HasControl(*this, "bankname")) return;
  // The first channel is tested because no bank selection message has arrived yet. The fill result
  // is checked first, as front() needs a list with an entry.
  if (FillBankCombo(*this, *channels) && m_iMode == SIGNING_MODE_SIGN && channels->front().eChannelId == kSmsChannel)
    ShowSmsRow(true);
}

void CDuiSigningDlg::OnBankChanged() {
  // When ending a contract the row stays hidden, as OnInit left it.
  if (m_iMode == SIGNING_MODE_SIGN) ShowSmsRow(FindChannelByName() == kSmsChannel);
}

void CDuiSigningDlg::SendApply() {
  stuFundsApply apply;
  const int64_t uid = RequestUserId(*m_pSession);
  apply.iUid = uid;
  apply.eInOutFundsType = m_iMode == SIGNING_MODE_SIGN ? kFundsContract : kFundsStopContract;
  apply.iAmount = 0;
  const int market = ChosenMarket(*this);
  // Looked up once, so the channel sent and the one tested for the SMS code below are the same.
  const char code = FindChannelByName();
  apply.eChannel = code;
  if (HasControl(*this, "银行账号")) apply.szBankAccount = ControlText(*this, "银行账号");
  if (HasControl(*this, "证件号码")) apply.szIdCode = ControlText(*this, "证件号码");
  apply.iApplyUid = uid;
  if (HasControl(*this, "资金密码"))
    apply.szMoneyPwd = FundPasswordDigest(ControlText(*this, "资金密码"));
  if (HasControl(*this, "备注")) apply.szRemark = ControlText(*this, "备注");
  // Only signing over the SMS channel needs a code. An empty one returns before anything is sent,
  // and the dialog stays open for another try.
  if (m_iMode == SIGNING_MODE_SIGN && code == kSmsChannel) {
    const std::string sms = ControlText(*this, "短信验证");
    if (sms.empty()) {
      ShowAccountBox("请输入短信验证码!");
      return;
    }
    apply.szAuthcode = sms;
  }
  if (!TellUnsent(CAccountRequests(*m_pSession).SendApply(market, apply), m_pDlg)) return;
  // Posted rather than called, so this handler returns before the dialog ends.
  if (m_pDlg != nullptr) m_pDlg->PostMessage(WM_DUI_ENDDIALOG, IDCANCEL);
}

void CDuiSigningDlg::SendSmsCode() {
  stuSmsCodeRequest request;
  request.iUid = RequestUserId(*m_pSession);
  // Channel and type are worked out as in SendApply, so the code is requested for the same
  // operation that is later applied for, as long as the choices stay unchanged.
  request.eChannel = FindChannelByName();
  request.eInOutFundsType = m_iMode == SIGNING_MODE_SIGN ? kFundsContract : kFundsStopContract;
  request.iAmount = 0;
  // An existing market combo with nothing chosen ends the request without a message; a skin
  // without that combo goes on.
  if (HasControl(*this, "Combox_Market") && ComboText(*this, "Combox_Market").empty()) return;
  TellUnsent(CAccountRequests(*m_pSession).SendSmsCode(ChosenMarket(*this), request), m_pDlg);
}
