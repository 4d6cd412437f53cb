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

CDuiMoneyInTurnDlg::~CDuiMoneyInTurnDlg() { m_poll.Stop(); }

void CDuiMoneyInTurnDlg::OnInit() {
  const int rights = ShowAccountNames(*this, *m_pSession);
  int factor;
  {
    std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
    factor = m_pSession->m_iPollSlices;
  }
  if (HasControl(*this, "Combox_MarketOut") && HasControl(*this, "Combox_MarketIn")) {
    // Each list shows its own market only: out of listing, into spot.
    FillMarketCombo(*this, "Combox_MarketOut", rights, false);
    FillMarketCombo(*this, "Combox_MarketIn", rights, false);
    SetComboValueOf(*this, "Combox_MarketIn", "0");
    SetComboValueOf(*this, "Combox_MarketOut", "1");
  }
  if (m_pDlg != nullptr) m_pDlg->SetTopMost(true);
  CDlgBase* dlg = m_pDlg;
  m_poll.Start([this] { PollPass(); },
               [dlg] {
                 if (dlg != nullptr) dlg->PostMessage(WM_DUI_ENDDIALOG, IDCANCEL);
               },
               factor);
}

LRESULT CDuiMoneyInTurnDlg::OnDuiMessage(UINT, const std::string& strName, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (strName == "skin.wnd") return OnSkinWndMessage(wParam, uMsg, lParam);
  if (uMsg != MSG_BUTTON_UP) return 0;
  if (strName == "ok") return 1;
  if (strName == "btn.close") {
    m_poll.RequestClose();
    return 1;
  }
  return 0;
}

void CDuiMoneyInTurnDlg::PollPass() {
  if (HasControl(*this, "金额") && HasControl(*this, "大写"))
    SetControlText(*this, "大写", FormatCapitalAmount(ControlText(*this, "金额")));
  int64_t amount = 0;
  bool arrived;
  {
    std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
    arrived = m_pSession->m_iAllowFundsRecv != 0;
    if (arrived) amount = m_pSession->m_iAllowFunds;
    m_pSession->m_iAllowFundsRecv = 0;
  }
  if (!arrived) return;
  char text[64];
  std::snprintf(text, sizeof(text), "可出金额约:%.02f", static_cast<double>(amount) * 0.01);
  SetControlText(*this, "Edit_allowfunds", text);
}
