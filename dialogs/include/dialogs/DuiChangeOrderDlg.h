// Changing the stop-loss and take-profit of one open position ("dlg_changeorder").
#pragma once

#include "dialogs/ChangeDlgBase.h"

class CDuiChangeOrderDlg final : public CChangeDlgBase {
 public:
  explicit CDuiChangeOrderDlg(CDataProcess* session);
  ~CDuiChangeOrderDlg() override;
  void OnInit() override;

 protected:
  CDataProcess::ReceiverSlot Slot() const override;
  void ShowPrices() override;
  LRESULT OnClick(const std::string& name) override;
  void FillChange(stuOrderTicket&) override {}
};
