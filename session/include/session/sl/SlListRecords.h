// Records of the issue market's custody, subscription, placement, position
// detail and delivery lists, copied from their messages with prices by the
// record's decimals and money in yuan.
#pragma once

#include <cstdint>
#include <string>

namespace QX::TRADE::OUTSTRUCT_PROTO {
// Names alone suffice for the reference parameters below, which keeps the generated protobuf
// headers out of each file that needs just the records.
class SLEntrutPlan;
class SLEntrutApplyOrder;
class OutSLGoodsGroup;
class SLOutWareHouse;
class SLPurchaseOrder;
class SLOutUserHoldDetail;
class SLOutDelivery;
}  // namespace QX::TRADE::OUTSTRUCT_PROTO

struct stuEntrustPlan {
  std::string ssGoodsCode;
  double fPurchasePercent = 0;
  std::string ssBeginDate;
  std::string ssEndDate;
  double fListingPercent = 0;
  // Scaled by the decimals on conversion, so it is a price for display and arithmetic in yuan, not
  // a tick count like iCurPrice in stuSlHold.
  double iReferencePrice = 0;
  int64_t iPriceFloatNum = 0;
  std::string ssRemarks;
  int64_t iPlanId = 0;
};
void ConvertEntrustPlan(const QX::TRADE::OUTSTRUCT_PROTO::SLEntrutPlan& msg, stuEntrustPlan& record);

struct stuEntrustApply {
  int64_t iUid = 0;
  std::string ssGoodsCode;
  double dbApplyAmount = 0;
  std::string sApplytime;
  int32_t eApplyStatus = 0;
  double dbPurchasePercent = 0;
  int64_t iPlanId = 0;
  std::string ssStartdate;
  std::string ssEnddate;
  std::string ssApplyRemarks;
  int64_t iAuditUid = 0;
  double iPrice = 0;
  std::string ssAuditTime;
  double iListingFunds = 0;
  double dbImportAmount = 0;
  double dbRealPurchasePercent = 0;
  std::string ssAuditRemarks;
  int64_t iWareHouse = 0;
  int64_t iEntrutApplyId = 0;
  std::string ssGoodsName;
  int64_t iPriceFloatNum = 0;
  double iLateFees = 0;
  // A text, unlike the integer eApplyStatus, so it is compared with a string and is empty in a new
  // record.
  std::string cPayState;
};
void ConvertEntrustApply(const QX::TRADE::OUTSTRUCT_PROTO::SLEntrutApplyOrder& msg, stuEntrustApply& record);

// Holds no price and no money, so its conversion has nothing to scale.
struct stuSlGoodsGroup {
  int64_t iGroupID = 0;
  std::string ssGroupCode;
  std::string ssGroupName;
  std::string ssMeaunit;
  int64_t iShowOrder = 0;
  std::string ssAttributeValue;
};
void ConvertGoodsGroup(const QX::TRADE::OUTSTRUCT_PROTO::OutSLGoodsGroup& msg, stuSlGoodsGroup& record);

// Pairs a warehouse number with its name. stuSlDelivery has fields for both, so a delivery row can
// show the name without a search through these records.
struct stuWareHouse {
  int64_t iWareHouseId = 0;
  std::string ssWareHouseName;
};
void ConvertWareHouse(const QX::TRADE::OUTSTRUCT_PROTO::SLOutWareHouse& msg, stuWareHouse& record);

struct stuSlPurchase {
  int64_t iPurchaseId = 0;
  int64_t iUid = 0;
  std::string ssGoodsCode;
  std::string ssGoodsName;
  double iIissuePrice = 0;
  double dbPurchaseNum = 0;
  int32_t cStatus = 0;
  // The money fields are binary doubles and cannot hold most hundredths exactly: 0.1 + 0.2 does
  // not equal 0.3. Comparisons and sums need rounding to hundredths.
  double iPurchaseFunds = 0;
  double iBackPurchaseFunds = 0;
  double iPreIssueServiceCharge = 0;
  double iBackIssueServiceCharge = 0;
  double iIssueServiceCharge = 0;
  std::string ssPurchaseTime;
  std::string ssBusinessTime;
  double dbBallotNum = 0;
  double dbBussinessFunds = 0;
  std::string ssSettleDate;
  int64_t iPriceFloatNum = 0;
  int64_t iTradeSn = 0;
  int32_t eDirection = 0;
  int32_t cPlaceType = 0;
  std::string ssRemark;
  int32_t cPlaceIntentionStatus = 0;
};
void ConvertPurchase(const QX::TRADE::OUTSTRUCT_PROTO::SLPurchaseOrder& msg, stuSlPurchase& record);

// Close to stuSlHoldDetail but a separate type: it has an order type and a hold time, and lacks
// the sellable amount and the price list. A field added to one does not appear in the other.
struct stuSlHold {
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
  std::string szGoodsName;
  double iHoldPrice = 0;
  // An integer like iHoldMarketValue below, while iClearPl is a double. Assigning a double to
  // either cuts the fraction, so 12.75 would be kept as 12.
  int64_t iHoldPl = 0;
  int64_t iHoldMarketValue = 0;
  double dbAgreeUnit = 0;
  int32_t chOrderType = 0;
  std::string ssHoldTime;
  // Stays in ticks beside the scaled iHoldPrice, so a profit worked out from both must first bring
  // them to one scale. With two decimals, 1050 ticks against a hold price of 10.00 is a gain of
  // 0.50 a unit.
  int32_t iCurPrice = 0;  // ticks, set by the page lists
};
void ConvertHold(const QX::TRADE::OUTSTRUCT_PROTO::SLOutUserHoldDetail& msg, stuSlHold& record);

struct stuSlDelivery {
  int64_t iDeliveryID = 0;
  int64_t iUid = 0;
  std::string szApplyDate;
  std::string szGoodsCode;
  double dbDeliveryAmount = 0;
  // A whole number, whereas dbDeliveryAmount above can carry a fraction; the two are separate
  // quantities and neither is derived from the other here.
  int64_t iDeliveryPiece = 0;
  int64_t iWareHouseId = 0;
  int32_t eIdType = 0;
  std::string szIdCode;
  std::string szDeliveryPwd;
  int32_t chDeliveryType = 0;
  int32_t chDeliveryStatus = 0;
  std::string szDeliveryDate;
  std::string szExpiredDate;
  std::string szReceiveMan;
  int32_t eSexcode = 0;
  std::string szLinkTel;
  std::string szAddress;
  std::string szZipCode;
  std::string szReceiveCompany;
  int64_t iExportID = 0;
  double iWarehorseCharge = 0;
  double iInsuranceCharge = 0;
  double iTrustCharge = 0;
  std::string szGoodsName;
  std::string szWareHouseName;
  double iRegisterPrice = 0;
  double iRegisterCharge = 0;
  double iCancelPrice = 0;
  double iCancelCharge = 0;
  double iDeliveryFund = 0;
  int64_t iMinDecimal = 0;
};
// Writes into the caller's record through the reference, so the record must outlive the call,
// while the message is const and stays unchanged.
void ConvertDelivery(const QX::TRADE::OUTSTRUCT_PROTO::SLOutDelivery& msg, stuSlDelivery& record);
