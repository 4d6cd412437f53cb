// Taking up a listing of the market ("dlg_OrderDelistReq", 跟单): the listing
// shown, price and quantity within its limits, a delivery address; sends one
// 100009 that names the listing as the opponent order.
#pragma once

#include "dialogs/LtDialogHandler.h"
#include "session/LtRecords.h"

class CDuiOrderDelistDlg : public CLtDialogHandler {
 public:
  // The opener's copy of the chosen listing.
  void SetListing(const stuLtListOrder& listing) { m_listing = listing; }

  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam,
                       LPARAM lParam) override;
  int SubmitDelist();
  // The listing's quality attributes, for reading.
  void ShowQualityStandard();

 private:
  stuLtListOrder m_listing;
};
