// Changing the price, stop-loss and take-profit of one pending order ("dlg_changelimit").
#pragma once

#include "dialogs/ChangeDlgBase.h"

class CDuiChangeLimitDlg final : public CChangeDlgBase {
 public:
  explicit CDuiChangeLimitDlg(CDataProcess* session);
  ~CDuiChangeLimitDlg() override;
  void OnInit() override;

 protected:
  CDataProcess::ReceiverSlot Slot() const override;
  void ShowPrices() override;
  LRESULT OnClick(const std::string& name) override;
  void FillChange(stuOrderTicket& ticket) override;
};
