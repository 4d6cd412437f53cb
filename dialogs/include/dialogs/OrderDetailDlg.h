// One listing-market order in detail ("dlg_OrderGpDetail", 挂牌详情), with the
// counter-offers made on it; accepting one sends 100046. Opened from a
// listing of the market (view mode 1) or from one of the user's own orders
// (view mode 2), whose owner alone may accept.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/LtDialogHandler.h"

struct stuLtListOrder;
struct stuLtOrder;

struct stuGpOrderDetail {
  std::string szGoodsCode;
  std::string szAddressInfo;
  std::string szIdAttribute;
  std::string szOrderTime;
  std::string szEndDate;
  double dbPrice = 0;  // currency units
  int iDecimals = 0;
  double dbAmount = 0;
  double dbRemain = 0;
  int eDirection = 0;  // 'b' / 's'
  int eOrderStatus = 0;
  int eListingType = 0;  // '1' listing … '6' change
  int64_t iOrderSn = 0;
};

void ListingOrderToDetail(stuGpOrderDetail& detail, const stuLtListOrder& listing);
void ListingRecordToDetail(const stuLtOrder& order, stuGpOrderDetail& detail);
// The status line "text_5": side prefix, number, status and what may still trade.
std::string DetailStatusLine(const stuGpOrderDetail& detail);

class CDuiOrderDetailDlg : public CLtDialogHandler {
 public:
  void SetDetail(const stuGpOrderDetail& detail, int viewMode) {
    m_detail = detail;
    m_iViewMode = viewMode;
  }

  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam,
                       LPARAM lParam) override;
  std::optional<stuLtShownListing> ShownListing() override;
  // "BtnCHJ" + the counter-offer's number.
  void AcceptCounterOffer(const std::string& name);
  // The order's quality attributes, for reading.
  void ShowQualityStandard();

 private:
  stuGpOrderDetail m_detail;
  int m_iViewMode = 1;
};
