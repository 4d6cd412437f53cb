/*
 * Copies wire messages field by field into the plain records the LT store keeps. Texts pass
 * through WireToText, most money amounts are turned from hundredths into units, and most prices
 * are divided by a power of ten taken from the same message. The functions take no locks and keep
 * no state, and they overwrite the record passed in. A few fields stay raw integers, so a reader
 * of a record must know which fields were scaled.
 */
#include "session/LtWireRecords.h"

#include "session/WireRecords.h"

#include <cmath>

#include "qx_tradeserver_out_struct.pb.h"
#include "qx_tradeserver_out_struct_lt.pb.h"
#include "session/WireText.h"

using namespace QX::TRADE::OUTSTRUCT_PROTO;

namespace {
// Keeps the low 32 bits and reads them as signed: 4294967295 becomes -1, and 4294967298 becomes 2.
int Low32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }
// Wire amounts are whole hundredths, so 12345 becomes about 123.45.
double Money(int64_t v) { return static_cast<double>(v) * 0.01; }
// The scale comes from Scale and belongs to one message; using that of another goods would shift
// the decimal point.
double Price(int64_t v, double scale) { return static_cast<double>(v) / scale; }
// Two decimals give 100 and none gives 1, which leaves a price unchanged.
double Scale(int64_t decimals) { return std::pow(10.0, static_cast<double>(decimals)); }
}  // namespace

// Nothing is scaled here. The iMinDecimal value is copied beside the figures, and a user of a raw
// price has to apply it.
void ConvertLtGoods(const LTOutGoods& m, stuLtGoods& r) {
  r.iGoodsID = m.igoodsid();
  r.ssGoodsCode = WireToText(m.ssgoodscode());
  r.ssGoodsName = WireToText(m.ssgoodsname());
  r.dbMinUnitStep = m.dbminunitstep();
  r.dbAgreeUnit = m.dbagreeunit();
  r.iMinDecimal = m.imindecimal();
  r.dbMinPerAmount = m.dbminperamount();
  r.dbMaxPerAmount = m.dbmaxperamount();
  r.dbPendingMinPerAmount = m.dbpendingminperamount();
  r.dbStepAmount = m.dbstepamount();
  r.dbMaxBuyPosition = m.dbmaxbuyposition();
  r.dbMaxSellPosition = m.dbmaxsellposition();
  // Stays the raw wire integer, whereas ConvertLtGoodsQuote divides the field of the same name.
  // With two decimals, 5000 is kept as 5000 here and becomes 50 there.
  r.iLastReckonPrice = m.ilastreckonprice();
  r.dbOpenChargeExchPart = m.dbopenchargeexchpart();
  r.dbCloseChargeExchPart = m.dbclosechargeexchpart();
  r.eBailTradeType = m.ebailtradetype();
  r.dbBuyTradeBail = m.dbbuytradebail();
  r.dbSellTradeBail = m.dbselltradebail();
  r.eBailDeliveryType = m.ebaildeliverytype();
  r.dbBuyDeliveryBail = m.dbbuydeliverybail();
  r.dbSellDeliveryBail = m.dbselldeliverybail();
  r.eTradeChargeType = m.etradechargetype();
  r.dbBuyOpenCharge = m.dbbuyopencharge();
  r.dbSellOpenCharge = m.dbsellopencharge();
  r.dbBuyCloseCharge = m.dbbuyclosecharge();
  r.dbSellCloseCharge = m.dbsellclosecharge();
  r.dbCloseTodayCharge = m.dbclosetodaycharge();
  r.eDeliveryChargeType = m.edeliverychargetype();
  r.dbBuyDeliveryCharge = m.dbbuydeliverycharge();
  r.dbSellDeliveryCharge = m.dbselldeliverycharge();
  r.szStartTime = WireToText(m.szstarttime());
  r.szEndTime = WireToText(m.szendtime());
  r.iGroupId = m.igroupid();
  r.szGroupCode = WireToText(m.szgroupcode());
  r.szGroupName = WireToText(m.szgroupname());
  r.szListingRight = WireToText(m.szlistingright());
  r.iValidateDay = Low32(m.ivalidateday());
  r.szIdAttribute = WireToText(m.szidattribute());
}

void ConvertLtGoodsGroup(const LTOutGoodGroup& m, stuLtGoodsGroup& r) {
  r.iGroupId = m.igroupid();
  r.szGroupName = WireToText(m.szgroupname());
  r.szGroupCode = WireToText(m.szgroupcode());
  r.szOutCode = WireToText(m.szoutcode());
  r.szMeaunit = WireToText(m.szmeaunit());
  r.iShowOrder = m.ishoworder();
  // The message carries no goods; AddGoods fills this map later. Clearing it keeps a reused record
  // from holding names of an earlier group.
  r.mapGoods.clear();
}

void ConvertLtAttribute(const LTOutAttribute& m, stuLtAttribute& r) {
  r.iId = m.iid();
  // The converted name is also the key under which AddAttribute stores the record.
  r.szName = WireToText(m.szname());
  r.eType = m.etype();
  r.szValueRange = WireToText(m.szvaluerange());
}

void ConvertLtAddress(const LTAddress& m, stuLtAddress& r) {
  // This id is the map key in ApplyAddress, both for storing and for removing.
  r.iID = m.iid();
  r.szContactPerson = WireToText(m.szcontactperson());
  r.szTel = WireToText(m.sztel());
  r.szZipCode = WireToText(m.szzipcode());
  r.szAddress = WireToText(m.szaddress());
  r.eDefault = m.edefault();
}

// One message type serves orders, counter-offers, trades, holder details and dicker offers, so
// every field is copied whichever of them it is. The caller picks the number that fits as the key:
// order, trade or holder.
void ConvertLtOrder(const LTOutOrder& m, stuLtOrder& r) {
  // Taken once from the wire value, so all prices of the record share the same scale.
  const double scale = Scale(m.imindecimal());
  r.iUid = m.iuid();
  r.szUserAccount = WireToText(m.szuseraccount());
  r.szUserName = WireToText(m.szusername());
  r.szGoodsCode = WireToText(m.szgoodscode());
  r.szGoodsName = WireToText(m.szgoodsname());
  r.iOrdersn = m.iordersn();
  r.eDirection = m.edirection();
  r.iBail = Money(m.ibail());
  r.eOrderMode = m.eordermode();
  r.eFillPollcy = m.efillpollcy();
  r.eValidType = m.evalidtype();
  r.eTradeType = m.etradetype();
  r.szEndDate = WireToText(m.szenddate());
  r.eOrderStatus = m.eorderstatus();
  r.szStatusContent = WireToText(m.szstatuscontent());
  // Kept with the prices, so the number of decimals can still be read from the record after
  // scaling.
  r.iMinDecimal = Low32(m.imindecimal());
  r.dbOrderAmount = m.dborderamount();
  r.szOrderTime = WireToText(m.szordertime());
  // With two decimals a wire price of 12345 becomes 123.45; with none it stays 12345.
  r.iOrderPrice = Price(m.iorderprice(), scale);
  r.iTradePrice = Price(m.itradeprice(), scale);
  // Funds always use hundredths, whatever number of decimals the price has.
  r.iTradeFunds = Money(m.itradefunds());
  r.dbTradeAmount = m.dbtradeamount();
  r.eListingType = m.elistingtype();
  r.iTradesn = m.itradesn();
  r.szTradeTime = WireToText(m.sztradetime());
  r.iCharge = Money(m.icharge());
  r.iTotalPl = Money(m.itotalpl());
  r.iOpenAvgPrice = Price(m.iopenavgprice(), scale);
  r.eOperatorType = m.eoperatortype();
  r.iOperatorId = m.ioperatorid();
  r.iOperatorAccount = m.ioperatoraccount();
  r.iOperatorName = m.ioperatorname();
  r.eDeliveryStatus = m.edeliverystatus();
  r.iOpponentId = m.iopponentid();
  r.iOpponentOrderSn = m.iopponentordersn();
  r.szOpponentAccount = WireToText(m.szopponentaccount());
  r.szOpponentName = WireToText(m.szopponentname());
  r.szGoodsDescription = WireToText(m.szgoodsdescription());
  r.szAddressInfo = WireToText(m.szaddressinfo());
  r.szRemarkets = WireToText(m.szremarkets());
  r.szIdAttribute = WireToText(m.szidattribute());
  r.iHoldersn = m.iholdersn();
  r.iHoldPrice = Price(m.iholdprice(), scale);
  r.iClosesn = m.iclosesn();
  r.iClosePrice = Price(m.icloseprice(), scale);
  r.dbCloseAmount = m.dbcloseamount();
  r.iOpenClosePl = Money(m.iopenclosepl());
  r.szCloseTime = WireToText(m.szclosetime());
  r.iPl = Money(m.ipl());
  r.iClearPrice = Price(m.iclearprice(), scale);
  r.iClearPl = Money(m.iclearpl());
  r.dbMinPerAmount = m.dbminperamount();
  r.iOpponnentPrice = Price(m.iopponnentprice(), scale);
  // Copied as it is, unlike the price above it.
  r.iOpponnentAmount = m.iopponnentamount();
}

// Holds both sides of one delivery, with the bail and charge of buyer and seller converted
// separately. The delivery price follows the goods' decimals, while funds, bails and charges are
// hundredths.
void ConvertLtDelivery(const LTOutDelivery& m, stuLtDelivery& r) {
  const double scale = Scale(m.imindecimal());
  r.szGoodsCode = WireToText(m.szgoodscode());
  r.szGoodsName = WireToText(m.szgoodsname());
  r.iDeliverysn = m.ideliverysn();
  r.iMinDecimal = Low32(m.imindecimal());
  r.iDeliveryPrice = Price(m.ideliveryprice(), scale);
  r.chDeliveryStauts = m.chdeliverystauts();
  r.iDeliveryFunds = Money(m.ideliveryfunds());
  r.dbDeliveryAmount = m.dbdeliveryamount();
  r.ssDeliveryDate = WireToText(m.ssdeliverydate());
  r.chIsStop = m.chisstop();
  r.ssRemark = WireToText(m.ssremark());
  r.iBuyUid = m.ibuyuid();
  r.eBuyListingType = m.ebuylistingtype();
  r.ssBuyUserAccount = WireToText(m.ssbuyuseraccount());
  r.ssBuyUserName = WireToText(m.ssbuyusername());
  r.iBuyBail = Money(m.ibuybail());
  r.iBuyCharge = Money(m.ibuycharge());
  r.ssBuyAddress = WireToText(m.ssbuyaddress());
  r.iSellUid = m.iselluid();
  r.eSellListingType = m.eselllistingtype();
  r.ssSellUserAccount = WireToText(m.ssselluseraccount());
  r.ssSellUserName = WireToText(m.sssellusername());
  r.iSellBail = Money(m.isellbail());
  r.iSellCharge = Money(m.isellcharge());
  r.ssSellAddress = WireToText(m.ssselladdress());
}

void ConvertLtListOrder(const LTOutListOrder& m, stuLtListOrder& r) {
  // Only the price is scaled; the amounts are already in their final form and are copied
  // unchanged.
  const double scale = Scale(m.imindecimal());
  r.iOrderSn = m.iordersn();
  r.szGoodsCode = WireToText(m.szgoodscode());
  r.szGoodsName = WireToText(m.szgoodsname());
  r.szGroupCode = WireToText(m.szgroupcode());
  r.szGroupName = WireToText(m.szgroupname());
  r.iOrderPrice = Price(m.iorderprice(), scale);
  r.dbOrderAmount = m.dborderamount();
  r.dbRemainAmount = m.dbremainamount();
  r.dbMinTradeAmount = m.dbmintradeamount();
  r.eOrderStatus = m.eorderstatus();
  r.szOrderTime = WireToText(m.szordertime());
  r.szIdAttribute = WireToText(m.szidattribute());
  // The group comes with the listing itself, so no lookup in the loaded groups is needed here.
  r.iGroupId = m.igroupid();
  r.iMinDecimal = m.imindecimal();
  r.iUid = m.iuid();
  r.szEndDate = WireToText(m.szenddate());
  r.szAddressInfo = WireToText(m.szaddressinfo());
  r.eDirection = m.edirection();
}

void ConvertLtGoodsQuote(const LTGoodsQuote& m, stuLtGoodsQuote& r) {
  // The four prices below share this scale. With three decimals, a high of 1500 becomes 1.5.
  const double scale = Scale(m.imindecimal());
  r.iGoodsID = m.igoodsid();
  r.ssGoodsCode = WireToText(m.ssgoodscode());
  r.ssGoodsName = WireToText(m.ssgoodsname());
  r.iGroupId = m.igroupid();
  r.szGroupCode = WireToText(m.szgroupcode());
  r.szGroupName = WireToText(m.szgroupname());
  r.iHigh = Price(m.ihigh(), scale);
  r.iLow = Price(m.ilow(), scale);
  r.iNew = Price(m.inew(), scale);
  r.iLastReckonPrice = Price(m.ilastreckonprice(), scale);
  r.dbAmount = m.dbamount();
  // A sum of money, so it is divided by 100 and not by the price scale.
  r.iFunds = Money(m.ifunds());
  r.iMinDecimal = m.imindecimal();
}

void ConvertLtUserFund(const OutUserFund& m, stuLtUserFund& r) {
  // Assigning through a reference to the base part replaces only the amounts; the user fields are
  // filled by the lines after it. Both factors turn hundredths into units.
  static_cast<stuFundAmounts&>(r) = ConvertFundAmounts(m, 0.01, 0.01);
  r.iUid = m.iuid();
  r.szUserAccount = WireToText(m.szuseraccount());
  r.szUserName = WireToText(m.szusername());
}

void ConvertLtInOutFund(const OutInOutFund& m, stuLtInOutFund& r) {
  r.szMda = WireToText(m.szmda());
  r.iUid = Low32(m.iuid());
  r.ssUserAccount = WireToText(m.ssuseraccount());
  // The enum values are kept as single characters, here and for the channel and status;
  // OnBankAnswer passes the type and status on to look up their texts.
  r.eInoutType = static_cast<char>(m.einouttype());
  r.eChannelId = static_cast<char>(m.echannelid());
  // Kept as the wire integer, without the division by 100 that the other records apply to money.
  r.iAmount = m.iamount();
  r.ssBankId = WireToText(m.ssbankid());
  r.ssBankAccount = WireToText(m.ssbankaccount());
  r.ssBankAccountName = WireToText(m.ssbankaccountname());
  r.ssIdCode = WireToText(m.ssidcode());
  r.eExchStatus = static_cast<char>(m.eexchstatus());
  r.ssApplyRemark = WireToText(m.ssapplyremark());
  // This serial number is the key in AddInOutFund and is shown to the user in the bank message.
  r.iExchSn = m.iexchsn();
  r.ssApplyTime = WireToText(m.ssapplytime());
  r.ssAuditTime = WireToText(m.ssaudittime());
  // An audit result that was never set becomes an empty text. Without the check, the field's
  // default value would look like a real result.
  r.ssAuditResult = m.has_eauditresult() ? std::string(1, static_cast<char>(m.eauditresult())) : std::string();
  // Only the low 32 bits are kept, and like the amount it is not scaled.
  r.iInOutCharge = Low32(m.iinoutcharge());
  r.ssAuditRemark = WireToText(m.ssauditremark());
  r.ssBankSn = WireToText(m.ssbanksn());
  r.ssBankMsg = WireToText(m.ssbankmsg());
  r.ssSignNo = WireToText(m.sssignno());
  // Whether this is empty decides in OnBankAnswer if an address is opened or a text is queued.
  r.ssUrlContent = WireToText(m.ssurlcontent());
}
