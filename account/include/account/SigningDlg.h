// Bank contracts ("dlg_signing"): the person signs (mode 0) or cancels
// (mode 1) the contract between a bank channel and the trading account of
// one market, proving it with the fund password and, for channels that ask
// for one, an SMS code.
#pragma once

#include <string>

#include "dui/DuiHandler.h"

class CDlgBase;
class CDataProcess;

enum E_SigningMode { SIGNING_MODE_SIGN = 0, SIGNING_MODE_CANCEL = 1 };

class CDuiSigningDlg : public CDuiHandler {
 public:
  explicit CDuiSigningDlg(CDataProcess* session = nullptr);
  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

  void SetDialog(CDlgBase* dlg) { m_pDlg = dlg; }
  void SetMode(int mode) { m_iMode = mode; }

  void SendApply();
  void SendSmsCode();

 private:
  // The code of the shown bank in the chosen market (0 when none).
  char FindChannelByName();
  void OnMarketChanged();
  void OnBankChanged();
  void ShowSmsRow(bool on);

  CDlgBase* m_pDlg = nullptr;
  CDataProcess* m_pSession;
  int m_iMode = SIGNING_MODE_SIGN;
};
