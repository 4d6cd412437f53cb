// The account records of the issue market: funds, orders, trades and
// positions, copied from their messages with prices by the record's
// decimals and money in yuan.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "session/FundRecords.h"  // stuFundFlow, shared with the other stores

namespace QX::TRADE::OUTSTRUCT_PROTO {
// Forward declarations are enough here, because the converters below take the messages by
// reference. Code that builds a message or reads its fields has to include the generated protobuf
// header itself.
class OutUserFund;
class SLOutOrder;
class SLOutTrades;
class SLOutHoldDetail;
class OutInOutFund;
class OutUserNotice;
}  // namespace QX::TRADE::OUTSTRUCT_PROTO

// Part of the amounts comes from the base stuFundAmounts, so a reference to this record serves
// wherever that base is expected. Copying it by value into a stuFundAmounts drops the fields
// declared here.
struct stuSlUserFund : stuFundAmounts {
  int64_t iUid = 0;
  std::string szUserAccount;
  std::string szUserName;
  double iOpponentPl = 0;
  double iOpponentFpl = 0;
  double iOpponentSwap = 0;
  double iOpponentCharge = 0;
  double iOpponentDeliveryFunds = 0;
  double iOpponentInOutCharge = 0;
  double iOpponentInterest = 0;
  double dbMemberstopoutlevel = 0;
  double dbMemberStopOutNetPosition = 0;
  double iTodaybalance = 0;
  double dbUserThanMemberFun = 0;
  double iBuyPayment = 0;
  double iSellPayment = 0;
  double iFundsConvertinto = 0;
  double iFundsConvertout = 0;
  double iTradeCharge = 0;
  double iIssueCharge = 0;
  double iDayThreeCharge = 0;
  double iRegistCharge = 0;
  double iCancelCharge = 0;
  double iOtherCharge = 0;
  double iTradeFreeze = 0;
  double iIssueFreeze = 0;
  double iOtherFreeze = 0;
  double iRollbackIssueFreeze = 0;
  double iHisIssueFreeze = 0;
  double iHisOtherFreeze = 0;
  // A zero can mean that no page list has set the value yet, not just that nothing is held.
  double dbHoldValue = 0;  // market value of the holdings, set by the page lists
};
// Fills a record that the caller owns and returns nothing, so the result cannot tell the caller
// whether the message lacked a field.
void ConvertSlFund(const QX::TRADE::OUTSTRUCT_PROTO::OutUserFund& msg, stuSlUserFund& fund);

// Direction and status stay integers, the type the grid text functions take, so a page can turn a
// code into words when it shows the row.
struct stuSlOrder {
  int64_t iOrdersn = 0;
  std::string szGoodsCode;
  int64_t iUid = 0;
  int32_t eDirection = 0;
  std::string szOrderTime;
  int64_t iMinDecimal = 0;
  // Already scaled by the decimals: with two of them, 12345 ticks are held as 123.45. Scaling it
  // again for display would shift the point twice.
  double iOrderPrice = 0;
  double dbOrderAmount = 0;
  int32_t iOrderStatus = 0;
  int32_t iOperatorType = 0;
  int64_t iOperatorId = 0;
  std::string szRemarkets;
  double iBail = 0;
  double dbTradeAmount = 0;
  std::string szCancleTime;
  int32_t iCancleType = 0;
  double iCharge = 0;
  double iSurplusFreeze = 0;
  int32_t chOrderType = 0;
  std::string szGoodsName;
};
void ConvertSlOrder(const QX::TRADE::OUTSTRUCT_PROTO::SLOutOrder& msg, stuSlOrder& order);

struct stuSlTrade {
  int32_t chOrderType = 0;
  int64_t iOrdersn = 0;
  int64_t iTradesn = 0;
  int64_t iMatchsn = 0;
  std::string szGoodsCode;
  int64_t iUid = 0;
  int32_t eDirection = 0;
  int64_t iMinDecimal = 0;
  std::string szTradeTime;
  double dbTradeAmount = 0;
  double iTradePrice = 0;
  double iCharge = 0;
  // This is 64 bits wide, while the field of the same name in stuSlOrder has 32, so copying it
  // from a trade to an order narrows it.
  int64_t iOperatorType = 0;
  int64_t iOperatorId = 0;
  std::string szRemarkets;
  int64_t iOpponentUid = 0;
  double iExchshareCharge = 0;
  int64_t iOpensn = 0;
  std::string szOpenTime;
  double iOpenPrice = 0;
  double iPl = 0;
  int32_t chTradeType = 0;
  double iWarehorseCharge = 0;
  double iInsuranceCharge = 0;
  double iTrustCharge = 0;
  std::string szGoodsName;
};
void ConvertSlTrade(const QX::TRADE::OUTSTRUCT_PROTO::SLOutTrades& msg, stuSlTrade& trade);

// One entry of the prices list in stuSlHoldDetail. It carries its own goods code, so it can be
// read apart from the position that holds it.
struct stuAmountPrice {
  std::string szGoodsCode;
  double dbAllAmount = 0;
  double iHoldPrice = 0;
};

struct stuSlHoldDetail {
  std::string szGoodsCode;
  int64_t iUid = 0;
  int64_t iMinDecimal = 0;
  double dbOpenAmount = 0;
  double dbHoldAmount = 0;
  double dbLimitAmount = 0;
  double dbFreezeAmount = 0;
  double iClearPrice = 0;
  double iClearPl = 0;
  double iTradeFunds = 0;
  int64_t iHoldsn = 0;
  double dbAllowSellAmount = 0;
  std::string szGoodsName;
  double iHoldPrice = 0;
  double dbAgreeUnit = 0;
  // Held by value, so copying a position copies its entries too. References to entries do not
  // survive a growth of the list.
  std::vector<stuAmountPrice> prices;
  // Not comparable with iHoldPrice as it stands, since that one is scaled: with two decimals, 1234
  // here means 12.34. Zero is also the value before a page list sets it.
  int32_t iCurPrice = 0;  // ticks, set by the page lists
};
void ConvertHoldDetail(const QX::TRADE::OUTSTRUCT_PROTO::SLOutHoldDetail& msg, stuSlHoldDetail& hold);

// A bank transfer; its bank serial keeps all 64 bits.
struct stuInOutFund {
  std::string szMda;
  int32_t iUid = 0;
  std::string ssUserAccount;
  uint8_t eInoutType = 0, eChannelId = 0;
  double iAmount = 0;
  std::string ssBankId, ssBankAccount, ssBankAccountName, ssIdCode;
  uint8_t eExchStatus = 0;
  std::string ssApplyRemark;
  int64_t iExchSn = 0;
  // eAuditResult is a text, although eInoutType and eExchStatus with the same prefix are one-byte
  // codes, so it is compared as a string.
  std::string ssApplyTime, ssAuditTime, eAuditResult;
  double iInOutCharge = 0;
  std::string ssAuditRemark, ssBankSn, ssBankMsg, ssSignNo, ssUrlContent;
};
void ConvertInOutFund(const QX::TRADE::OUTSTRUCT_PROTO::OutInOutFund& msg, stuInOutFund& row);

struct stuNoticeTitle {
  int64_t iNoticeId = 0;
  std::string ssCda;
  uint8_t eNoticetype = 0;
  std::string ssTitle, ssContent, ssValidate;
  int32_t iCreatorid = 0;
  std::string ssPublisher;
  uint8_t eEssystem = 0;
  // The codes are characters, so '0' is the byte 48 and counts as true in a condition. The initial
  // 0 is neither unread nor read.
  uint8_t eNoticeStatus = 0;  // '0' unread, '1' read
};
void ConvertNoticeTitle(const QX::TRADE::OUTSTRUCT_PROTO::OutUserNotice& msg, stuNoticeTitle& notice);
