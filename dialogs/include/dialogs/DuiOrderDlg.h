// The market order ("dlg_order" for a trader, "dlg_memberorder" for a member
// acting for a client): goods, quantity, optional stop-loss, take-profit and
// maximum deviation; sells or buys at the live price after an optional
// confirmation and shows the exchange's answer in place of the form.
#pragma once

#include <string>

#include "dialogs/OrderDlgBase.h"

class CDuiOrderDlg final : public COrderDlgBase {
 public:
  explicit CDuiOrderDlg(CDataProcess* session);
  ~CDuiOrderDlg() override;

  void SetCode(const std::string& code) { m_strCode = code; }
  // "1" sell only, "2" buy only, anything else both.
  void SetMode(const std::string& mode) { m_strMode = mode; }

  void OnInit() override;

  void OnSell() { SendOrder(true); }
  void OnBuy() { SendOrder(false); }
  void SendOrder(bool sell);
  void OnSymbolChange();
  // Selects the goods and recomputes the quantity limits; m_csView held.
  void ShowMaxQuantity(const std::string& code);
  void FillQuantityList(float maxQuantity, double funds);

 protected:
  CDataProcess::ReceiverSlot Slot() const override;
  void ShowResultView(bool back, const std::string& text) override;
  void ShowPrices() override;
  void ShowMargin() override;
  LRESULT OnClick(const std::string& name) override;
  LRESULT OnOtherMessage(const std::string& name, UINT uMsg) override;

 private:
  std::string m_strName;
  std::string m_strMode = "0";
  std::string m_strSlSeed;
  std::string m_strTpSeed;
};
