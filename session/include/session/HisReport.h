// The customer report over a period. Unlike the session's own records, money
// is in currency units and prices are decimal prices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "session/FundRecords.h"
#include "session/OrderRecords.h"

// The fund amounts in currency units, followed by the report's own fields.
struct stuReportFund : stuFundAmounts {
  int64_t iUid = 0;
  std::string szUserAccount;
  std::string szUserName;
  double iTodaybalance = 0;
};

// The fields of an order row converted to currency units and decimal prices,
// followed by the report's own fields.
struct stuReportOrder : stuOrder {
  std::string szUserName;
  char eTpSlType = 0;
  double dbTpPercent = 0;
  double dbSlPercent = 0;
  std::string szCounterPartyName;
  std::string szGoodsName;
  char eUserCoupon = 0;
  double iPeriodClearPl = 0;
  double iPeriodSwap = 0;
  double iPeriodPlCharge = 0;
};

struct stuGoodsCollect {
  int64_t iGoodsID = 0;
  std::string ssGoodsCode;
  std::string ssGoodsName;
  double dbBuyPosition = 0;
  double dbSellPosition = 0;
  double iClearPl = 0;
  double dbCloseAmount = 0;
  double iPl = 0;
  double iCharge = 0;
  double dbDeliveryAmount = 0;
  double iDeliveryFunds = 0;
  double iDeliveryCharge = 0;
  double iSwap = 0;
};

struct stuHisReport {
  int iShowTerm = 0;
  int iAgentId = 0;
  std::string szAgentCode;
  std::string szAgentName;
  std::string strSpare1;
  std::string strSpare2;
  std::string strSpare3;
  std::string strSpare4;
  stuReportFund fund;
  std::vector<stuReportOrder> vecOrders;  // stays empty
  std::vector<stuReportOrder> vecLimitOrders;
  std::vector<stuReportOrder> vecPositions;
  std::vector<stuReportOrder> vecClosedOrders;
  std::vector<stuReportOrder> vecDeliveries;
  std::vector<stuFundFlow> vecFundFlows;
  std::vector<stuGoodsCollect> vecGoodsCollects;
};

// The section a report order belongs to by trade type and status; nullptr drops it.
std::vector<stuReportOrder>* ReportSectionFor(stuHisReport& report, char tradeType, char orderStatus);
