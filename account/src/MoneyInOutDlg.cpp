/*
 * Runs the dialog for moving money in or out, with m_iDirection choosing between the two. OnInit
 * fills the market list first, then the banks of the chosen market, and the chosen bank's channel
 * decides which extra rows are shown. Requests go out through CAccountRequests, while the allowed
 * amount comes back through the session's m_allowFundsSignal, which posts to this dialog. Amounts
 * are held as whole hundredths.
 */
#include "account/MoneyInOutDlg.h"

#include <cstdio>

#include "account/AccountSupport.h"
#include "account/AmountText.h"
#include "account/SkinWndMessage.h"
#include "base/CriticalSection.h"
#include "base/Gbk.h"
#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "session/commands/AccountRequests.h"
#include "toolkit/UnsentBox.h"

namespace {
// Two minutes, during which the "FM" button stays disabled after a bank query.
constexpr UINT kBankQueryLockMs = 120000;
// Positions are left, top, right, bottom. The narrow forms end at 260 instead of 360 and are used
// while the bank query row is shown.
const char* const kWideBank = "110,205,360,233";
const char* const kNarrowBank = "110,205,260,233";
const char* const kWideAmount = "110,245,360,273";
const char* const kNarrowAmount = "110,245,260,273";
}  // namespace

CDuiMoneyInOutDlg::CDuiMoneyInOutDlg(CDataProcess* session)
    : m_pSession(session != nullptr ? session : CDataProcess::GetInstance()) {}

CDuiMoneyInOutDlg::~CDuiMoneyInOutDlg() {
  // The signal's callback holds this, so it must be cleared before the object goes, also when the
  // dialog ended without Close. The same holds for a timer that is still running.
  m_pSession->m_allowFundsSignal.ClearFor(&m_post);
  if (m_uQueryTimer != 0) DuiSystem::RemoveTimer(m_uQueryTimer);
}

void CDuiMoneyInOutDlg::SetDialog(CDlgBase* dlg) {
  m_pDlg = dlg;
  m_post.SetDialog(dlg);
}

void CDuiMoneyInOutDlg::Close() {
  m_pSession->m_allowFundsSignal.ClearFor(&m_post);
  // Posted rather than done on the spot, because Close is called from inside the dialog's own
  // message handling.
  if (m_pDlg != nullptr) m_pDlg->PostMessage(WM_DUI_ENDDIALOG, IDCANCEL);
}

void CDuiMoneyInOutDlg::OnInit() {
  const bool out = m_iDirection == FUNDS_DIRECTION_OUT;
  SetControlText(*this, "title", DuiSystem::GetString(out ? "MONEYOUT" : "MONEYIN"));
  // Has to come before the channel rows are applied below: these may show the text again and
  // narrow the amount box when the first bank can be queried.
  if (!out) {
    ShowControl(*this, "text_allowoutfunds", false);
    MoveControl(*this, "金额", kWideAmount);
  }
  const int rights = ShowAccountNames(*this, *m_pSession);
  FillMarketCombo(*this, "Combox_Market", rights);
  // ChosenMarket depends on the market list filled just above. front() needs a non-empty list, and
  // the result of FillBankCombo is what guards that.
  if (auto channels = m_pSession->BankChannelsCopy(ChosenMarket(*this));
      channels && FillBankCombo(*this, *channels)) {
    const stuUserChannel& first = channels->front();
    ApplyChannelRows(first.eChannelId, first.szBankChildAccount, "银行子帐号:");
  }
  if (auto* amount = GetControl("金额")) amount->SetAttribute("maxchar", "10");
  if (m_pDlg != nullptr) m_pDlg->SetTopMost(true);
  // The allowed amount is posted here when it comes; the capital figures
  // follow the typing.
  m_pSession->m_allowFundsSignal.Set(&m_post, [this] { TakeAllowedAmount(); });
  ShowCapitalAmount(*this);
  // Called once directly, after the signal is set, so an amount that came before the callback was
  // in place is still shown.
  TakeAllowedAmount();
  if (out) {
    // Shows the reset amount before asking, so a figure from an earlier query does not stand there
    // until the answer comes.
    ResetAllowedAmount();
    // Unanswered while the link is down: the amount stays at 0.00 and the
    // application says why when the person submits.
    CAccountRequests(*m_pSession).QueryAllowedFunds(ChosenMarket(*this));
  }
}

LRESULT CDuiMoneyInOutDlg::OnDuiMessage(UINT, const std::string& strName, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (strName == "skin.wnd") return OnSkinWndMessage(wParam, uMsg, lParam);
  if (uMsg == MSG_BUTTON_UP) {
    if (strName == "ok") {
      SendApply();
      return 1;
    }
    if (strName == "btn.close") {
      Close();
      return 1;
    }
    if (strName == "FM") {
      SendBankQuery();
      return 1;
    }
    if (strName == "FSMS") {
      SendSmsCode();
      return 1;
    }
  }
  if (uMsg == MSG_EDIT_CHANGE && strName == "金额") {
    ShowCapitalAmount(*this);
    return 1;
  }
  if (uMsg == MSG_COMBO_SELECT) {
    if (strName == "bankname") {
      OnBankChanged();
      return 1;
    }
    if (strName == "Combox_Market") {
      SendAllowQuery();
      return 1;
    }
  }
  return 0;
}

void CDuiMoneyInOutDlg::OnTimer(UINT uTimerID, const std::string&) {
  // m_uQueryTimer is 0 while no lock is running. The timer is removed on its first tick, so it
  // works as a single delay that ends by enabling "FM" again.
  if (uTimerID == 0 || uTimerID != m_uQueryTimer) return;
  DisableControl(*this, "FM", false);
  DuiSystem::RemoveTimer(m_uQueryTimer);
  m_uQueryTimer = 0;
}

// Finds the channel by the bank name shown in the list, within the chosen market. A result of 0
// means no match, and then subAccount is left unchanged.
char CDuiMoneyInOutDlg::FindChannelByName(std::string* subAccount) {
  const auto channels = m_pSession->BankChannelsCopy(ChosenMarket(*this));
  if (!channels) return 0;
  const stuUserChannel* c = FindChannel(*channels, ComboText(*this, "bankname"));
  if (c == nullptr) return 0;
  if (subAccount != nullptr) *subAccount = c->szBankChildAccount;
  return c->eChannelId;
}

// Changes nothing unless all four controls exist, so a layout lacking one of them is not left half
// rearranged. The "--" stands until ShowAllowedAmount writes a figure.
void CDuiMoneyInOutDlg::ShowBankQueryRow(bool on) {
  if (!HasControl(*this, "FM") || !HasControl(*this, "bankname") || !HasControl(*this, "金额") ||
      !HasControl(*this, "text_allowoutfunds"))
    return;
  ShowControl(*this, "FM", on);
  ShowControl(*this, "text_allowoutfunds", on);
  if (on) SetControlText(*this, "text_allowoutfunds", "可入金额约:--");
  MoveControl(*this, "bankname", on ? kNarrowBank : kWideBank);
  MoveControl(*this, "金额", on ? kNarrowAmount : kWideAmount);
}

void CDuiMoneyInOutDlg::ShowSmsRow(bool on) {
  if (!HasControl(*this, "FSMS") || !HasControl(*this, "短信验证") || !HasControl(*this, "text_FSMS")) return;
  for (const char* name : {"FSMS", "短信验证", "text_FSMS"}) ShowControl(*this, name, on);
}

// The extra rows belong to money in only, but the sub-account goes into the remark for both
// directions, and SendApply sends that remark.
void CDuiMoneyInOutDlg::ApplyChannelRows(char code, const std::string& subAccount, const char* subAccountLabel) {
  if (m_iDirection == FUNDS_DIRECTION_IN) {
    ShowBankQueryRow(IsBankQueryChannel(code));
    ShowSmsRow(code == kSmsChannel);
  }
  if (IsBankQueryChannel(code)) SetControlText(*this, "备注", subAccountLabel + subAccount);
}

void CDuiMoneyInOutDlg::ShowAllowedAmount() {
  if (!HasControl(*this, "text_allowoutfunds")) return;
  const int64_t amount = m_pSession->AllowFunds();
  char text[64];
  // The session keeps hundredths: 123456 is shown as 1234.56.
  std::snprintf(text, sizeof(text), "%s%.02f", m_iDirection == FUNDS_DIRECTION_OUT ? "可出金额约:" : "可入金额约:",
                static_cast<double>(amount) * 0.01);
  SetControlText(*this, "text_allowoutfunds", text);
}

void CDuiMoneyInOutDlg::ResetAllowedAmount() {
  m_pSession->ResetAllowFunds();
  ShowAllowedAmount();
}

void CDuiMoneyInOutDlg::TakeAllowedAmount() {
  // The taken value only tells that an amount has come; ShowAllowedAmount reads the figure from
  // the session again.
  if (m_pSession->TakeAllowFunds()) ShowAllowedAmount();
}

// Collects the fields, checks them and sends the application. A refused amount or a missing SMS
// code returns before anything is sent and leaves the dialog open for correction.
void CDuiMoneyInOutDlg::SendApply() {
  stuFundsApply apply;
  const int64_t uid = RequestUserId(*m_pSession);
  apply.iUid = uid;
  apply.iApplyUid = uid;
  apply.eInOutFundsType = m_iDirection == FUNDS_DIRECTION_OUT ? kFundsOut : kFundsIn;
  if (HasControl(*this, "金额")) {
    const stuAmount amount = ParseAmount(ControlText(*this, "金额"));
    if (amount.eCheck != E_AmountCheck::Ok) {
      ShowAccountBox(AmountRefusal(amount.eCheck, false));
      return;
    }
    apply.iAmount = amount.iHundredths;
  }
  if (HasControl(*this, "资金密码"))
    apply.szMoneyPwd = FundPasswordDigest(ControlText(*this, "资金密码"));
  if (HasControl(*this, "备注")) apply.szRemark = ControlText(*this, "备注");
  const int market = ChosenMarket(*this);
  const char code = FindChannelByName(nullptr);
  apply.eChannel = code;
  // The SMS code is required only for money in over the SMS channel; in the other cases szAuthcode
  // is not set here.
  if (code == kSmsChannel && m_iDirection == FUNDS_DIRECTION_IN) {
    const std::string sms = ControlText(*this, "短信验证");
    if (sms.empty()) {
      ShowAccountBox("请输入短信验证码!");
      return;
    }
    apply.szAuthcode = sms;
  }
  // Close is reached only when TellUnsent returns true, so after a failed send the entries stay on
  // the screen.
  if (!TellUnsent(CAccountRequests(*m_pSession).SendApply(market, apply), m_pDlg)) return;
  Close();
}

// Runs when another market is picked. The bank list and its rows are rebuilt for both directions,
// but the allowed amount is asked for only for money out.
void CDuiMoneyInOutDlg::SendAllowQuery() {
  const int market = ChosenMarket(*this);
  if (auto channels = m_pSession->BankChannelsCopy(market); channels && HasControl(*this, "bankname")) {
    if (FillBankCombo(*this, *channels)) {
      const stuUserChannel& first = channels->front();
      ApplyChannelRows(first.eChannelId, first.szBankChildAccount, "银行子帐号:");
    }
  }
  if (m_iDirection != FUNDS_DIRECTION_OUT) return;
  // Reset before the check for an empty market, so the figure of the previous market disappears
  // even when no query follows.
  ResetAllowedAmount();
  if (HasControl(*this, "Combox_Market") && ComboText(*this, "Combox_Market").empty()) return;
  TellUnsent(CAccountRequests(*m_pSession).QueryAllowedFunds(market), m_pDlg);
}

void CDuiMoneyInOutDlg::OnBankChanged() {
  std::string subAccount;
  const char code = FindChannelByName(&subAccount);
  ApplyChannelRows(code, subAccount, "银行子帐号");
}

void CDuiMoneyInOutDlg::SendBankQuery() {
  ResetAllowedAmount();
  const int market = ChosenMarket(*this);
  const char code = FindChannelByName(nullptr);
  // A query that could not be sent returns before the lock below, so the button can be pressed
  // again at once.
  if ((market == 0 || market == 2) && IsBankQueryChannel(code)) {
    if (!TellUnsent(CAccountRequests(*m_pSession)
                        .QueryBankFunds(market, {RequestUserId(*m_pSession), code}),
                    m_pDlg))
      return;
  }
  if (HasControl(*this, "FM")) {
    DisableControl(*this, "FM", true);
    // An earlier timer is dropped first; otherwise its tick would be ignored by OnTimer, as the id
    // kept there would no longer match.
    if (m_uQueryTimer != 0) DuiSystem::RemoveTimer(m_uQueryTimer);
    m_uQueryTimer = DuiSystem::AddTimer(kBankQueryLockMs);
  }
}

// The amount is checked as in SendApply, because it is part of this request too.
void CDuiMoneyInOutDlg::SendSmsCode() {
  stuSmsCodeRequest request;
  request.iUid = RequestUserId(*m_pSession);
  request.eChannel = FindChannelByName(nullptr);
  request.eInOutFundsType = m_iDirection == FUNDS_DIRECTION_OUT ? kFundsOut : kFundsIn;
  if (HasControl(*this, "金额")) {
    const stuAmount amount = ParseAmount(ControlText(*this, "金额"));
    if (amount.eCheck != E_AmountCheck::Ok) {
      ShowAccountBox(AmountRefusal(amount.eCheck, true));
      return;
    }
    request.iAmount = amount.iHundredths;
  }
  // A market list with nothing chosen ends the request without a message; a layout without that
  // list goes on.
  if (HasControl(*this, "Combox_Market") && ComboText(*this, "Combox_Market").empty()) return;
  TellUnsent(CAccountRequests(*m_pSession).SendSmsCode(ChosenMarket(*this), request), m_pDlg);
}
