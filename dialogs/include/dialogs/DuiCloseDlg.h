// Closing one open position at the market price ("dlg_close"), in full or in
// part, optionally with a reverse order of a chosen quantity.
#pragma once

#include <string>

#include "dialogs/OrderDlgBase.h"

class CDuiCloseDlg final : public COrderDlgBase {
 public:
  explicit CDuiCloseDlg(CDataProcess* session);
  ~CDuiCloseDlg() override;

  // The position as the grid row shows it; direction is the skin text of "[BUY]" or "[SELL]".
  void SetPosition(const std::string& code, const std::string& orderNo, const std::string& quantity,
                   const std::string& direction);

  void OnInit() override;
  void SendOrder();

 protected:
  CDataProcess::ReceiverSlot Slot() const override;
  void ShowResultView(bool back, const std::string& text) override;
  void ShowPrices() override;
  LRESULT OnClick(const std::string& name) override;

 private:
  void FillQuantityLists();

  std::string m_strOrderNo;
  std::string m_strQuantity;
  std::string m_strDirection;
};
