// The listing request ("dlg_OrderGpReq", 挂牌): goods group and goods, side,
// price, quantity and minimum, end date, delivery address and whether
// counter-offers are taken; sends one 100001. The listing store shows the
// done panel when the exchange accepts it.
#pragma once

#include "dialogs/LtDialogHandler.h"

class CDuiOrderGpDlg : public CLtDialogHandler {
 public:
  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam,
                       LPARAM lParam) override;

  // Fills "Gp_SP" with the goods of the group named in "Gp_PZ".
  void OnGroupChanged();
  // 1 when the request went out, 0 when a check refused it.
  int SubmitListing();
  // The quality attributes of the goods shown in "Gp_SP", which the user may
  // choose; the choice goes out with the listing.
  void ShowQualityStandard();

 private:
  std::string m_strQuality;  // the goods-attribute selection, sent as szIdAttribute
};
