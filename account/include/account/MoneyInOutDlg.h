// Funds in and out ("dlg_moneyinout"): the person picks the market and its
// bank channel, types the amount, the fund password and a remark, and the
// application goes to the exchange. While open, the dialog shows the amount
// in capital numerals and the amount that may go out (money out) or, for
// some channels, the bank balance that may come in.
#pragma once

#include <string>

#include "dui/DuiHandler.h"
#include "toolkit/DuiWindowPost.h"

class CDlgBase;
class CDataProcess;

enum E_FundsDirection { FUNDS_DIRECTION_IN = 0, FUNDS_DIRECTION_OUT = 1 };

class CDuiMoneyInOutDlg : public CDuiHandler {
 public:
  // The session singleton unless a session is given.
  explicit CDuiMoneyInOutDlg(CDataProcess* session = nullptr);
  // Stops taking the allowed amount and removes the query timer.
  ~CDuiMoneyInOutDlg() override;
  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT uTimerID, const std::string& strTimerName) override;

  void SetDialog(CDlgBase* dlg);
  void SetDirection(int direction) { m_iDirection = direction; }

  void SendApply();
  void SendAllowQuery();
  void SendBankQuery();
  void SendSmsCode();
  void OnBankChanged();

 private:
  // The code and sub-account of the shown bank in the chosen market (0 when none).
  char FindChannelByName(std::string* subAccount);
  void ShowBankQueryRow(bool on);
  void ShowSmsRow(bool on);
  // The rows a channel asks for (money in), and its sub-account in the remark.
  void ApplyChannelRows(char code, const std::string& subAccount, const char* subAccountLabel);
  void ShowAllowedAmount();
  // Clears the session's funds amount and shows 0.00.
  void ResetAllowedAmount();
  // Shows the allowed amount when the session's answer has come.
  void TakeAllowedAmount();
  void Close();

  CDlgBase* m_pDlg = nullptr;
  CDataProcess* m_pSession;
  int m_iDirection = FUNDS_DIRECTION_IN;
  CDuiWindowPost m_post;
  UINT m_uQueryTimer = 0;
};
