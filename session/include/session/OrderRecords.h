// Order rows of the spot market, the position summary and member positions.
// Prices and amounts stay in the message's own units (price steps, hundredths).
#pragma once

#include <cstdint>
#include <string>

struct stuOrder {
  int iUid = 0;
  std::string szUserAccount;
  std::string szGoodsCode;
  char eDirection = 0;  // 'b' buy, 's' sell
  double iBail = 0;
  char eOrderMode = 0;
  char eFillPollcy = 0;
  char eValidType = 0;
  char eTradeType = 0;  // '1' open, '2' close, '3' delivery
  std::string szEndDate;
  char eOrderStatus = 0;  // '1' not dealt, '2' dealt, '3' cancelled
  std::string szStatusContent;
  int iQuotePt = 0;
  int iMinDecimal = 0;
  double dbOrderAmount = 0;
  std::string szOrderTime;
  double iOrderPrice = 0;
  double iTpPrice = 0;
  double iSlPrice = 0;
  double iCurrentPrice = 0;
  int iDifferpt = 0;
  std::string szOpenRemarkets;
  int64_t iOpensn = 0;  // the order number, 64-bit as on the wire
  std::string szOpenTime;
  double dbOpenAmount = 0;
  double iOpenPrice = 0;
  double iHolderPrice = 0;
  double iAcrossPrice = 0;
  double iOpenCharge = 0;
  char eOpenOperatorType = 0;
  int iOpenOperatorId = 0;
  std::string szRemarkets;
  int64_t iCloseSn = 0;
  double dbCloseAmount = 0;
  double iClosePrice = 0;
  std::string szCloseTime;
  double iCloseCharge = 0;
  int iCloseOperatorid = 0;
  char eCloseOperatorType = 0;
  std::string szCloseRemarks;
  double iPl = 0;
  double iOpenClosePl = 0;
  char eDeliveryStatus = 0;
  std::string szDeliveryConfirmtime;
  double iDeliveryFunds = 0;
  double iDeliveryCharge = 0;
  double iDayCharge = 0;
  int iCounterPartyId = 0;
  double iDaySwap = 0;
  double iSumSwap = 0;
  int iSwapDays = 0;
  double iClearPl = 0;
  double iClearPrice = 0;
  std::string szMacCodeOpen;
  std::string szMacCodeClose;
  double iClientPrice = 0;
  std::string szCounterPartyAccount;
};

// One row of the position summary: all open positions of one goods and direction.
struct stuPositionSum {
  std::string strCode;
  std::string strName;
  int iMinDecimal = 0;
  char cDirection = 0;
  double dbVolume = 0;
  double dbAvgOpenPrice = 0;  // price steps
  double dbAvgHoldPrice = 0;  // price steps
  double dbCurPrice = 0;      // currency units
  double dbFloatPl = 0;
  double dbOpenCharge = 0;
  double dbSwap = 0;
};

// One position of a member's client (member log-in).
struct stuGoodsPosition {
  int64_t iUid = 0;
  std::string szUserAccount;
  std::string szUserName;
  std::string szGoodsCode;
  double dbBuyAmount = 0;
  int64_t iBuyAvgPrice = 0;
  double dbBuySumAmountPrice = 0;
  double dbSellAmount = 0;
  int64_t iSellAvgPrice = 0;
  double dbSellSumAmountPrice = 0;
  int64_t iAvgPrice = 0;
  double dbSumAmountPrice = 0;
  double dbHedgeAmount = 0;
  int64_t iUsed = 0;
  int64_t iChangeUsed = 0;
  int64_t iMinDecimal = 0;
  int64_t iCurBuyPrice = 0;
  int64_t iCurSellPrice = 0;
  int64_t iCurBuyFPl = 0;
  int64_t iCurSellFPl = 0;
  int64_t iPl = 0;
  double dbCloseAmount = 0;
  double dbCounterPartyBuyAmount = 0;
  double dbCounterPartySellAmount = 0;
  int64_t iCounterPartyBuyAvgPrice = 0;
  double dbCounterPartyBuySumAmountPrice = 0;
  int64_t iCounterPartySellAvgPrice = 0;
  double dbCounterPartySellSumAmountPrice = 0;
  int64_t iCounterPartyCurBuyFPl = 0;
  int64_t iCounterPartyCurSellFPl = 0;
  int64_t iCounterPartyPl = 0;
  double dbCounterPartyCloseAmount = 0;
  double dbNetPosition = 0;
  double dbMaxLimitPosition = 0;
  double dbMemberStopOutNetPosition = 0;
};
