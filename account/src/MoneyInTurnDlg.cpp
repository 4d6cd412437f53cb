/*
 * Runs the dialog for a transfer between two markets, showing the account names, both market lists
 * and the allowed amount. OnInit fills the lists and hooks the dialog to the session's
 * m_allowFundsSignal; from then on each posted amount reaches TakeAllowedAmount. Closing and
 * destruction both unhook it.
 */
#include "account/MoneyInTurnDlg.h"

#include <cstdio>

#include "account/AccountSupport.h"
#include "account/AmountText.h"
#include "account/SkinWndMessage.h"
#include "base/CriticalSection.h"
#include "dui/DlgBase.h"
#include "session/DataProcess.h"

CDuiMoneyInTurnDlg::CDuiMoneyInTurnDlg(CDataProcess* session)
    : m_pSession(session != nullptr ? session : CDataProcess::GetInstance()) {}

// The callback set in OnInit holds this, so it must not outlive the object, however the dialog
// ended.
CDuiMoneyInTurnDlg::~CDuiMoneyInTurnDlg() { m_pSession->m_allowFundsSignal.ClearFor(&m_post); }

void CDuiMoneyInTurnDlg::SetDialog(CDlgBase* dlg) {
  m_pDlg = dlg;
  m_post.SetDialog(dlg);
}

void CDuiMoneyInTurnDlg::OnInit() {
  const int rights = ShowAccountNames(*this, *m_pSession);
  if (HasControl(*this, "Combox_MarketOut") && HasControl(*this, "Combox_MarketIn")) {
    // Each list shows its own market only: out of listing, into spot.
    FillMarketCombo(*this, "Combox_MarketOut", rights, false);
    FillMarketCombo(*this, "Combox_MarketIn", rights, false);
    // The values can be chosen only once the lists are filled, so these calls stay below the
    // fills.
    SetComboValueOf(*this, "Combox_MarketIn", "0");
    SetComboValueOf(*this, "Combox_MarketOut", "1");
  }
  if (m_pDlg != nullptr) m_pDlg->SetTopMost(true);
  // The allowed amount is posted here when it comes; the capital figures
  // follow the typing.
  m_pSession->m_allowFundsSignal.Set(&m_post, [this] { TakeAllowedAmount(); });
  ShowCapitalAmount(*this);
  // Taken once by hand after the signal is set, for an amount that arrived earlier.
  TakeAllowedAmount();
}

LRESULT CDuiMoneyInTurnDlg::OnDuiMessage(UINT, const std::string& strName, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (strName == "skin.wnd") return OnSkinWndMessage(wParam, uMsg, lParam);
  if (uMsg == MSG_EDIT_CHANGE && strName == "金额") {
    ShowCapitalAmount(*this);
    return 1;
  }
  if (uMsg != MSG_BUTTON_UP) return 0;
  if (strName == "ok") return 1;
  if (strName == "btn.close") {
    // Unhooked before the end message is queued, so no amount is posted to a dialog that is about
    // to close.
    m_pSession->m_allowFundsSignal.ClearFor(&m_post);
    if (m_pDlg != nullptr) m_pDlg->PostMessage(WM_DUI_ENDDIALOG, IDCANCEL);
    return 1;
  }
  return 0;
}

void CDuiMoneyInTurnDlg::TakeAllowedAmount() {
  const std::optional<int64_t> amount = m_pSession->TakeAllowFunds();
  // Without a new amount the text on the screen stays as it is.
  if (!amount) return;
  char text[64];
  // The amount is in hundredths: 5000 is shown as 50.00.
  std::snprintf(text, sizeof(text), "可出金额约:%.02f", static_cast<double>(*amount) * 0.01);
  SetControlText(*this, "Edit_allowfunds", text);
}
