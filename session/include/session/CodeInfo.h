// Goods records of the spot market: the trading rules of one goods joined with
// its live quote, and the row of the OTC quote list.
#pragma once

#include <cstdint>
#include <string>

// A price equal to this has not been received; displays show it blank.
inline constexpr double kNoValue = 1e-8;
// A low equal to this has not been seen yet.
inline constexpr double kNoLow = 4294967295.0;
// No decimals a price text was written with.
inline constexpr int kNoTextDecimals = -1000;

// The trading rules of one goods, as the goods answer gives them; the goods
// records and the OTC quote rows both carry them.
struct stuGoodsRules {
  int iGoodsID = 0;
  std::string strCode;
  std::string strName;
  double dbAgreeUnit = 0;
  int iMinDecimal = 0;
  int iMaxTimeOut = 0;
  double dbMinPerAmount = 0;
  double dbMaxPerAmount = 0;
  double dbPendingMinPerAmount = 0;
  double dbStepAmount = 0;
  double dbMaxBuyPosition = 0;
  double dbMaxSellPosition = 0;
  int iTpPt = 0;
  int iSlPt = 0;
  int iMaxDeviationPt = 0;
  int iFreezePt = 0;
  int iLimitorStopPt = 0;
  int iBuyPt = 0;
  int iSellPt = 0;
  int iQuotePt = 0;
  int iBuySellPtSub = 0;
  int iThreeDaySwap = 0;
  char cDaySwapType = 0;
  double dbSellSwap = 0;
  double dbBuySwap = 0;
  char cBailType = 0;
  double dbInitBail = 0;
  int iTradeRight = 0;
  char cFillPollcy = 0;
  char cChargeType = 0;
  double dbOpenCharge = 0;
  double dbCloseCharge = 0;
  char cDeliveryChargeType = 0;
  double dbDeliveryCharge = 0;
  double dbOpenChargeExchPart = 0;
  double dbCloseChargeExchPart = 0;
  int iLastReckonPrice = 0;
  double dbBellowPercent = 0;
  double dbAbovePercent = 0;
  int iShowOrder = 0;
  int iStartTime = 0;
  int iEndTime = 0;
};

struct stuCodeInfo : stuGoodsRules {
  double dbPriceStep = 0;  // 10^-decimals, whatever the goods answer says
  // Live quote.
  uint32_t uLastRaw = 0;  // last price of the latest real-time quote in price steps, 0 = none yet
  double dbLast = 0;
  double dbSell = kNoValue;
  double dbBuy = kNoValue;
  std::string strSell;
  std::string strBuy;
  std::string strHigh;
  std::string strLow;
  int iTickDir = 0;  // 0 rose, 1 fell, 2 unchanged
  std::string strQuoteTime;
  double dbSpare1 = kNoValue;
  double dbSpare2 = kNoValue;
  double dbHigh = kNoValue;
  double dbLow = kNoLow;
  double dbOpen = kNoValue;
  // Kept by the quote apply: the round of the changed-goods list the goods was
  // last put in, and the ticks and decimals strBuy and strSell were last written
  // from, so that unchanged prices are not formatted again.
  uint64_t uQuotedRound = 0;
  uint32_t uBuyTextTicks = 0;
  uint32_t uSellTextTicks = 0;
  int iTextDecimals = kNoTextDecimals;
};

// One goods of the OTC quote list; it fills a buy row and a sell row of the grid.
struct stuOtcQuote : stuGoodsRules {
  double dbMinUnitStep = 0;
  int iRowNo1 = 0;  // grid row numbers shown in the rows
  int iRowNo2 = 0;
  std::string strSeller;
  char cSide = 0;
  double dbOfferPrice1 = 0;
  double dbOfferPrice2 = 0;
  int iGraceTime = 0;
  int iPlanTime = 0;
  std::string strGrace;
  int iGridRow1 = -1;  // grid row indexes, -1 until the grid is filled
  int iGridRow2 = -1;
};
