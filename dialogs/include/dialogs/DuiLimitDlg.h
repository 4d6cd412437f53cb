// The pending order ("dlg_limit"): limit buy, limit sell, stop buy or stop
// sell at a price the user enters, with optional stop-loss and take-profit.
#pragma once

#include <string>

#include "dialogs/OrderDlgBase.h"

class CDuiLimitDlg final : public COrderDlgBase {
 public:
  explicit CDuiLimitDlg(CDataProcess* session);
  ~CDuiLimitDlg() override;

  void SetCode(const std::string& code) { m_strCode = code; }
  // "0" presets limit buy, "1" limit sell; anything else keeps the layout's preset.
  void SetMode(const std::string& mode) { m_strMode = mode; }

  void OnInit() override;
  void OnSubmit();
  void RefreshPrompts();

 protected:
  CDataProcess::ReceiverSlot Slot() const override;
  void ShowResultView(bool back, const std::string& text) override;
  void ShowPrices() override;
  void ShowMargin() override;
  LRESULT OnClick(const std::string& name) override;
  LRESULT OnOtherMessage(const std::string& name, UINT uMsg) override;

 private:
  void ShowMaxQuantity(const std::string& code);
  void SendOrder();
  std::string CheckedKind() const;

  std::string m_strName;
  std::string m_strMode = "0";
  bool m_bLimitStop = true;
};
