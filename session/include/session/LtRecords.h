// The listing market's records, one per message of the schema. Texts are
// UTF-8 (converted from the wire's GBK by the converters); money is in
// currency units (hundredths × 0.01) and prices in units of the record's
// decimals (ticks ÷ 10^decimals), unless a field says otherwise.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "session/FundRecords.h"

struct stuLtGoods {
  int64_t iGoodsID = 0;
  std::string ssGoodsCode;
  std::string ssGoodsName;
  double dbMinUnitStep = 0;
  double dbAgreeUnit = 0;
  int64_t iMinDecimal = 0;
  double dbMinPerAmount = 0;
  double dbMaxPerAmount = 0;
  double dbPendingMinPerAmount = 0;
  double dbStepAmount = 0;
  double dbMaxBuyPosition = 0;
  double dbMaxSellPosition = 0;
  int64_t iLastReckonPrice = 0;  // ticks, as sent
  double dbOpenChargeExchPart = 0;
  double dbCloseChargeExchPart = 0;
  int eBailTradeType = 0;
  double dbBuyTradeBail = 0;
  double dbSellTradeBail = 0;
  int eBailDeliveryType = 0;
  double dbBuyDeliveryBail = 0;
  double dbSellDeliveryBail = 0;
  int eTradeChargeType = 0;
  double dbBuyOpenCharge = 0;
  double dbSellOpenCharge = 0;
  double dbBuyCloseCharge = 0;
  double dbSellCloseCharge = 0;
  double dbCloseTodayCharge = 0;
  int eDeliveryChargeType = 0;
  double dbBuyDeliveryCharge = 0;
  double dbSellDeliveryCharge = 0;
  std::string szStartTime;
  std::string szEndTime;
  int64_t iGroupId = 0;
  std::string szGroupCode;
  std::string szGroupName;
  std::string szListingRight;
  int iValidateDay = 0;
  std::string szIdAttribute;  // attribute names separated by commas
};

// A goods group ("品种") with the codes and names of its goods.
struct stuLtGoodsGroup {
  int64_t iGroupId = 0;
  std::string szGroupName;
  std::string szGroupCode;
  std::string szOutCode;
  std::string szMeaunit;
  int64_t iShowOrder = 0;
  std::map<std::string, std::string> mapGoods;  // goods code → goods name
};

struct stuLtAttribute {
  int64_t iId = 0;
  std::string szName;
  int eType = 0;
  std::string szValueRange;
};

struct stuLtAddress {
  int64_t iID = 0;
  std::string szContactPerson;
  std::string szTel;
  std::string szZipCode;
  std::string szAddress;
  int eDefault = 0;
};

// An order, trade, holder detail (contract) or counter-offer.
struct stuLtOrder {
  int64_t iUid = 0;
  std::string szUserAccount;
  std::string szUserName;
  std::string szGoodsCode;
  std::string szGoodsName;
  int64_t iOrdersn = 0;
  int eDirection = 0;  // 'b' buy, 's' sell
  double iBail = 0;
  int eOrderMode = 0;
  int eFillPollcy = 0;
  int eValidType = 0;
  int eTradeType = 0;
  std::string szEndDate;
  int eOrderStatus = 0;
  std::string szStatusContent;
  int iMinDecimal = 0;
  double dbOrderAmount = 0;
  std::string szOrderTime;
  double iOrderPrice = 0;
  double iTradePrice = 0;
  double iTradeFunds = 0;
  double dbTradeAmount = 0;
  int eListingType = 0;
  int64_t iTradesn = 0;
  std::string szTradeTime;
  double iCharge = 0;
  double iTotalPl = 0;
  double iOpenAvgPrice = 0;
  int eOperatorType = 0;
  int64_t iOperatorId = 0;
  int64_t iOperatorAccount = 0;
  int64_t iOperatorName = 0;
  int eDeliveryStatus = 0;
  int64_t iOpponentId = 0;
  int64_t iOpponentOrderSn = 0;
  std::string szOpponentAccount;
  std::string szOpponentName;
  std::string szGoodsDescription;
  std::string szAddressInfo;
  std::string szRemarkets;
  std::string szIdAttribute;
  int64_t iHoldersn = 0;
  double iHoldPrice = 0;
  int64_t iClosesn = 0;
  double iClosePrice = 0;
  double dbCloseAmount = 0;
  double iOpenClosePl = 0;
  std::string szCloseTime;
  double iPl = 0;
  double iClearPrice = 0;
  double iClearPl = 0;
  double dbMinPerAmount = 0;
  double iOpponnentPrice = 0;
  double iOpponnentAmount = 0;
};

// An order still open to cancelling and to counter-offers: untraded or partly traded.
inline bool LtOrderIsOpen(int status) { return status == '1' || status == '7'; }

struct stuLtDelivery {
  std::string szGoodsCode;
  std::string szGoodsName;
  int64_t iDeliverysn = 0;
  int iMinDecimal = 0;
  double iDeliveryPrice = 0;
  int chDeliveryStauts = 0;
  double iDeliveryFunds = 0;
  double dbDeliveryAmount = 0;
  std::string ssDeliveryDate;
  int chIsStop = 0;
  std::string ssRemark;
  int64_t iBuyUid = 0;
  int eBuyListingType = 0;
  std::string ssBuyUserAccount;
  std::string ssBuyUserName;
  double iBuyBail = 0;
  double iBuyCharge = 0;
  std::string ssBuyAddress;
  int64_t iSellUid = 0;
  int eSellListingType = 0;
  std::string ssSellUserAccount;
  std::string ssSellUserName;
  double iSellBail = 0;
  double iSellCharge = 0;
  std::string ssSellAddress;
};

// A listing order of the whole market.
struct stuLtListOrder {
  int64_t iOrderSn = 0;
  std::string szGoodsCode;
  std::string szGoodsName;
  std::string szGroupCode;
  std::string szGroupName;
  double iOrderPrice = 0;
  double dbOrderAmount = 0;
  double dbRemainAmount = 0;
  double dbMinTradeAmount = 0;
  int eOrderStatus = 0;
  std::string szOrderTime;
  std::string szIdAttribute;
  int64_t iGroupId = 0;
  int64_t iMinDecimal = 0;
  int64_t iUid = 0;
  std::string szEndDate;
  std::string szAddressInfo;
  int eDirection = 0;
};

struct stuLtGoodsQuote {
  int64_t iGoodsID = 0;
  std::string ssGoodsCode;
  std::string ssGoodsName;
  int64_t iGroupId = 0;
  std::string szGroupCode;
  std::string szGroupName;
  double iHigh = 0;
  double iLow = 0;
  double iNew = 0;
  double iLastReckonPrice = 0;
  double dbAmount = 0;
  double iFunds = 0;
  int64_t iMinDecimal = 0;
};

struct stuLtUserFund : stuFundAmounts {
  int64_t iUid = 0;
  std::string szUserAccount;
  std::string szUserName;
};

// One bank business record of the listing market, identified by its serial.
struct stuLtInOutFund {
  std::string szMda;
  int iUid = 0;
  std::string ssUserAccount;
  char eInoutType = 0;  // '1' contract, '2' end of contract, '3' deposit, '4' withdrawal, '5' blue, '6' red
  char eChannelId = 0;
  int64_t iAmount = 0;  // hundredths, unscaled
  std::string ssBankId;
  std::string ssBankAccount;
  std::string ssBankAccountName;
  std::string ssIdCode;
  char eExchStatus = 0;  // '0' accepted, '1' audited, '2' paid, '3' void
  std::string ssApplyRemark;
  int64_t iExchSn = 0;  // all 64 bits: serials run past the 32-bit range
  std::string ssApplyTime;
  std::string ssAuditTime;
  std::string ssAuditResult;  // one character
  int iInOutCharge = 0;
  std::string ssAuditRemark;
  std::string ssBankSn;
  std::string ssBankMsg;
  std::string ssSignNo;
  std::string ssUrlContent;
};
