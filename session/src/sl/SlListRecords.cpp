/*
 * Copies protobuf rows of the issue market into the plain records that CSlDataStore keeps in its
 * maps. OnListAnswer hands these converters to Refill, and OnActionAnswer calls some of them
 * directly for rows that changed. They share no state and take no locks; each one fills the record
 * it is given. Texts pass through WireToText, and prices through Price with the decimal count
 * carried by the same row. Which helper a field uses decides its scale, so a new field needs the
 * same choice.
 */
#include "session/sl/SlListRecords.h"

#include "qx_tradeserver_out_struct_sl.pb.h"
#include "session/WireText.h"
#include "SlWireNumbers.h"

using sl_wire::Money;
using sl_wire::Price;

// A field absent from the message arrives as protobuf's default, zero or empty, and overwrites
// what the record held.
void ConvertEntrustPlan(const QX::TRADE::OUTSTRUCT_PROTO::SLEntrutPlan& m, stuEntrustPlan& r) {
  // The decimal count comes from the row itself, so the price can be converted without looking up
  // the goods, which may not be loaded yet.
  const int d = static_cast<int>(m.ipricefloatnum());
  r.ssGoodsCode = WireToText(m.ssgoodscode());
  r.fPurchasePercent = m.fpurchasepercent();
  r.ssBeginDate = WireToText(m.ssbegindate());
  r.ssEndDate = WireToText(m.ssenddate());
  r.fListingPercent = m.flistingpercent();
  r.iReferencePrice = Price(m.ireferenceprice(), d);
  // The count is kept beside the converted price, so code that has just the record still knows how
  // many places the price has.
  r.iPriceFloatNum = m.ipricefloatnum();
  r.ssRemarks = WireToText(m.ssremarks());
  // OnListAnswer files the plan under this id, so two plans with the same id would share one row.
  r.iPlanId = m.iplanid();
}

// Serves both the custody applications and the listing fees, which are separate maps with the same
// record type. Quantities and percentages are copied unscaled.
void ConvertEntrustApply(const QX::TRADE::OUTSTRUCT_PROTO::SLEntrutApplyOrder& m, stuEntrustApply& r) {
  const int d = static_cast<int>(m.ipricefloatnum());
  r.iUid = m.iuid();
  r.ssGoodsCode = WireToText(m.ssgoodscode());
  r.dbApplyAmount = m.dbapplyamount();
  r.sApplytime = WireToText(m.sapplytime());
  // The numeric code must survive the cast unchanged, since the 200012 answer compares it with 55
  // to tell a paid listing fee.
  r.eApplyStatus = static_cast<int32_t>(m.eapplystatus());
  r.dbPurchasePercent = m.dbpurchasepercent();
  r.iPlanId = m.iplanid();
  r.ssStartdate = WireToText(m.ssstartdate());
  r.ssEnddate = WireToText(m.ssenddate());
  r.ssApplyRemarks = WireToText(m.ssapplyremarks());
  r.iAuditUid = m.iaudituid();
  r.iPrice = Price(m.iprice(), d);
  r.ssAuditTime = WireToText(m.ssaudittime());
  // Money takes no decimal count, so amounts do not depend on d as iPrice does.
  r.iListingFunds = Money(m.ilistingfunds());
  r.dbImportAmount = m.dbimportamount();
  r.dbRealPurchasePercent = m.dbrealpurchasepercent();
  r.ssAuditRemarks = WireToText(m.ssauditremarks());
  r.iWareHouse = m.iwarehouse();
  // Key in m_mapEntrustApply and in m_mapListingFee.
  r.iEntrutApplyId = m.ientrutapplyid();
  r.ssGoodsName = WireToText(m.ssgoodsname());
  r.iPriceFloatNum = m.ipricefloatnum();
  r.iLateFees = Money(m.ilatefees());
  r.cPayState = WireToText(m.cpaystate());
}

// Nothing here is scaled, as the group row has no prices or amounts. iGroupID becomes the map key.
void ConvertGoodsGroup(const QX::TRADE::OUTSTRUCT_PROTO::OutSLGoodsGroup& m, stuSlGoodsGroup& r) {
  r.iGroupID = m.igroupid();
  r.ssGroupCode = WireToText(m.ssgroupcode());
  r.ssGroupName = WireToText(m.ssgroupname());
  r.ssMeaunit = WireToText(m.ssmeaunit());
  r.iShowOrder = m.ishoworder();
  r.ssAttributeValue = WireToText(m.ssattributevalue());
}

void ConvertWareHouse(const QX::TRADE::OUTSTRUCT_PROTO::SLOutWareHouse& m, stuWareHouse& r) {
  r.iWareHouseId = m.iwarehouseid();
  r.ssWareHouseName = WireToText(m.sswarehousename());
}

// One record type serves purchases, traded purchases, placements and placement confirmations, so a
// change here reaches four maps and their lists. iPurchaseId is the key in all four.
void ConvertPurchase(const QX::TRADE::OUTSTRUCT_PROTO::SLPurchaseOrder& m, stuSlPurchase& r) {
  const int d = static_cast<int>(m.ipricefloatnum());
  r.iPurchaseId = m.ipurchaseid();
  r.iUid = m.iuid();
  r.ssGoodsCode = WireToText(m.ssgoodscode());
  r.ssGoodsName = WireToText(m.ssgoodsname());
  r.iIissuePrice = Price(m.iiissueprice(), d);
  r.dbPurchaseNum = m.dbpurchasenum();
  // Kept as a character code: the 200090 answer compares this field with 'A' and 'B', and
  // eDirection with 's' and 'b'.
  r.cStatus = static_cast<int32_t>(m.cstatus());
  r.iPurchaseFunds = Money(m.ipurchasefunds());
  r.iBackPurchaseFunds = Money(m.ibackpurchasefunds());
  r.iPreIssueServiceCharge = Money(m.ipreissueservicecharge());
  r.iBackIssueServiceCharge = Money(m.ibackissueservicecharge());
  r.iIssueServiceCharge = Money(m.iissueservicecharge());
  r.ssPurchaseTime = WireToText(m.sspurchasetime());
  r.ssBusinessTime = WireToText(m.ssbusinesstime());
  r.dbBallotNum = m.dbballotnum();
  // Although its name starts like dbPurchaseNum and dbBallotNum, this is converted as an amount,
  // while those two are quantities copied as they are.
  r.dbBussinessFunds = Money(m.dbbussinessfunds());
  r.ssSettleDate = WireToText(m.sssettledate());
  r.iPriceFloatNum = m.ipricefloatnum();
  r.iTradeSn = m.itradesn();
  r.eDirection = static_cast<int32_t>(m.edirection());
  r.cPlaceType = static_cast<int32_t>(m.cplacetype());
  r.ssRemark = WireToText(m.ssremark());
  r.cPlaceIntentionStatus = static_cast<int32_t>(m.cplaceintentionstatus());
}

// Used for current and historical holdings alike. iCurPrice is not set here; FillHoldList adds it
// from the quote list just before drawing.
void ConvertHold(const QX::TRADE::OUTSTRUCT_PROTO::SLOutUserHoldDetail& m, stuSlHold& r) {
  // This message names its decimal count imindecimal, where purchases and applications use
  // ipricefloatnum. Both play the same part in Price.
  const int d = static_cast<int>(m.imindecimal());
  r.szGoodsCode = WireToText(m.szgoodscode());
  r.iUid = m.iuid();
  r.iMinDecimal = m.imindecimal();
  r.dbOpenAmount = m.dbopenamount();
  r.dbHoldAmount = m.dbholdamount();
  r.dbLimitAmount = m.dblimitamount();
  r.dbFreezeAmount = m.dbfreezeamount();
  r.iClearPrice = Price(m.iclearprice(), d);
  r.iClearPl = Money(m.iclearpl());
  r.iTradeFunds = Money(m.itradefunds());
  // The key is the holding serial rather than the goods code, so several holdings of one goods
  // stay separate rows.
  r.iHoldsn = m.iholdsn();
  r.szGoodsName = WireToText(m.szgoodsname());
  r.iHoldPrice = Price(m.iholdprice(), d);
  r.iHoldPl = m.iholdpl();
  r.iHoldMarketValue = m.iholdmarketvalue();
  r.dbAgreeUnit = m.dbagreeunit();
  r.chOrderType = static_cast<int32_t>(m.chordertype());
  r.ssHoldTime = WireToText(m.ssholdtime());
}

// Fills current and historical deliveries as well as the rows of the delivery action answers, so
// all of them carry the same fields and replace one another by iDeliveryID.
void ConvertDelivery(const QX::TRADE::OUTSTRUCT_PROTO::SLOutDelivery& m, stuSlDelivery& r) {
  const int d = static_cast<int>(m.imindecimal());
  r.iDeliveryID = m.ideliveryid();
  r.iUid = m.iuid();
  r.szApplyDate = WireToText(m.szapplydate());
  r.szGoodsCode = WireToText(m.szgoodscode());
  r.dbDeliveryAmount = m.dbdeliveryamount();
  r.iDeliveryPiece = m.ideliverypiece();
  r.iWareHouseId = m.iwarehouseid();
  r.eIdType = static_cast<int32_t>(m.eidtype());
  r.szIdCode = WireToText(m.szidcode());
  r.szDeliveryPwd = WireToText(m.szdeliverypwd());
  r.chDeliveryType = static_cast<int32_t>(m.chdeliverytype());
  r.chDeliveryStatus = static_cast<int32_t>(m.chdeliverystatus());
  r.szDeliveryDate = WireToText(m.szdeliverydate());
  r.szExpiredDate = WireToText(m.szexpireddate());
  r.szReceiveMan = WireToText(m.szreceiveman());
  r.eSexcode = static_cast<int32_t>(m.esexcode());
  r.szLinkTel = WireToText(m.szlinktel());
  r.szAddress = WireToText(m.szaddress());
  r.szZipCode = WireToText(m.szzipcode());
  r.szReceiveCompany = WireToText(m.szreceivecompany());
  r.iExportID = m.iexportid();
  r.iWarehorseCharge = Money(m.iwarehorsecharge());
  r.iInsuranceCharge = Money(m.iinsurancecharge());
  r.iTrustCharge = Money(m.itrustcharge());
  r.szGoodsName = WireToText(m.szgoodsname());
  r.szWareHouseName = WireToText(m.szwarehousename());
  // Registration and cancellation each have a price, which needs the row's decimals, and a charge,
  // which is an amount and does not.
  r.iRegisterPrice = Price(m.iregisterprice(), d);
  r.iRegisterCharge = Money(m.iregistercharge());
  r.iCancelPrice = Price(m.icancelprice(), d);
  r.iCancelCharge = Money(m.icancelcharge());
  r.iDeliveryFund = Money(m.ideliveryfund());
  r.iMinDecimal = m.imindecimal();
}
