/*
 * Turns the trade server's protobuf messages into the session's own records, field by field, with
 * texts passed through WireToText. Two families share the work: the plain converters keep money
 * and prices in the integer units of the wire, while the report converters give money in currency
 * units and order prices with their decimals applied. A report record is built by filling its
 * shared base part first and then adding or replacing fields. ParseHisReport is the entry for raw
 * bytes and leads through ConvertHisReport to the report converters. Nothing here keeps state
 * between calls.
 */
#include "session/WireRecords.h"

#include <cstdint>

#include "qx_tradeserver_out_struct.pb.h"
#include "session/PriceFunctions.h"
#include "session/WireText.h"

using namespace QX::TRADE::OUTSTRUCT_PROTO;

namespace {

// A 64-bit integer of the message kept in 32 bits: its low 32 bits.
int Low32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }
// Keeps one byte of an enum number, so 65 becomes 'A'. Zero becomes the NUL character, which
// matters wherever the result is put into a string.
char Code(int v) { return static_cast<char>(v); }
// Hundredths to currency units: 12345 gives 123.45, as near as a double can hold it.
double Money(int64_t v) { return static_cast<double>(v) * 0.01; }

// Ten to the power d by repeated steps: 3 gives 1000, 0 gives 1 and -2 gives 0.01. The sign of d
// lets at most one of the two loops run.
double Pow10(int64_t d) {
  double p = 1;
  // d comes from the message as a 64-bit number, so the cap keeps a huge value from spinning here.
  // A double is already infinite past 10^308, so stopping at 400 changes no result.
  for (int64_t i = 0; i < d && i < 400; ++i) p *= 10;
  for (int64_t i = 0; i > d && i > -400; --i) p /= 10;
  return p;
}

// Fills the part that stuCodeInfo and stuOtcQuote have in common, through a reference to that
// part. Fields that belong only to the larger record are left alone for the caller to set. Prices
// and point values are copied unscaled.
void CopyGoodsRules(const OutGoods& g, stuGoodsRules& r) {
  r.iGoodsID = Low32(g.igoodsid());
  r.strCode = WireToText(g.ssgoodscode());
  r.strName = WireToText(g.ssgoodsname());
  r.dbAgreeUnit = g.dbagreeunit();
  r.iMinDecimal = Low32(g.imindecimal());
  r.iMaxTimeOut = Low32(g.imaxtimeout());
  r.dbMinPerAmount = g.dbminperamount();
  r.dbMaxPerAmount = g.dbmaxperamount();
  r.dbPendingMinPerAmount = g.dbpendingminperamount();
  r.dbStepAmount = g.dbstepamount();
  r.dbMaxBuyPosition = g.dbmaxbuyposition();
  r.dbMaxSellPosition = g.dbmaxsellposition();
  r.iTpPt = Low32(g.itppt());
  r.iSlPt = Low32(g.islpt());
  r.iMaxDeviationPt = Low32(g.imaxdeviationpt());
  r.iFreezePt = Low32(g.ifreezept());
  r.iLimitorStopPt = Low32(g.ilimitorstoppt());
  r.iBuyPt = Low32(g.ibuypt());
  r.iSellPt = Low32(g.isellpt());
  r.iQuotePt = Low32(g.iquotept());
  r.iBuySellPtSub = Low32(g.ibuysellptsub());
  r.iThreeDaySwap = Low32(g.ithreedayswap());
  r.cDaySwapType = Code(g.edayswaptype());
  r.dbSellSwap = g.dbsellswap();
  r.dbBuySwap = g.dbbuyswap();
  r.cBailType = Code(g.ebailtype());
  r.dbInitBail = g.dbinitbail();
  r.iTradeRight = Low32(g.itraderight());
  r.cFillPollcy = Code(g.efillpollcy());
  r.cChargeType = Code(g.echargetype());
  r.dbOpenCharge = g.dbopencharge();
  r.dbCloseCharge = g.dbclosecharge();
  r.cDeliveryChargeType = Code(g.edeliverychargetype());
  r.dbDeliveryCharge = g.dbdeliverycharge();
  r.dbOpenChargeExchPart = g.dbopenchargeexchpart();
  r.dbCloseChargeExchPart = g.dbclosechargeexchpart();
  r.iLastReckonPrice = Low32(g.ilastreckonprice());
  r.dbBellowPercent = g.dbbellowpercent();
  r.dbAbovePercent = g.dbabovepercent();
  r.iShowOrder = Low32(g.ishoworder());
  // The two times are assigned directly, without the cut to 32 bits that the other integers here
  // go through.
  r.iStartTime = g.istarttime();
  r.iEndTime = g.iendtime();
}

}  // namespace

// The caller owns the new record; the result is never null.
std::unique_ptr<stuCodeInfo> ConvertCodeInfo(const OutGoods& goods) {
  auto info = std::make_unique<stuCodeInfo>();
  CopyGoodsRules(goods, *info);
  // Reads the decimals from the record, not from the message, so it has to come after
  // CopyGoodsRules.
  info->dbPriceStep = InversePow10(info->iMinDecimal);
  return info;
}

// Shares the rules with ConvertCodeInfo but derives no price step; the fields added here are the
// ones CopyGoodsRules does not write.
stuOtcQuote ConvertOtcQuote(const OutGoods& goods) {
  stuOtcQuote row;
  CopyGoodsRules(goods, row);
  row.dbMinUnitStep = goods.dbminunitstep();
  row.iGraceTime = Low32(goods.ijssgracetime());
  row.iPlanTime = Low32(goods.ijssplantime());
  row.strGrace = WireToText(goods.ssgoodsgrace());
  return row;
}

// Keeps money and prices as the wire's integers, merely held in doubles. ConvertReportOrder starts
// from this result and replaces those values with scaled ones, so a new money or price field added
// here needs its scaled line there too.
stuOrder ConvertOrder(const OutOrder& o) {
  stuOrder r;
  r.iUid = Low32(o.iuid());
  r.szUserAccount = WireToText(o.szuseraccount());
  r.szGoodsCode = WireToText(o.szgoodscode());
  r.eDirection = Code(o.edirection());
  // Only the type changes, not the unit: 12345 hundredths become 12345.0. A double holds integers
  // exactly up to 2^53; larger ones are rounded.
  r.iBail = static_cast<double>(o.ibail());
  r.eOrderMode = Code(o.eordermode());
  r.eFillPollcy = Code(o.efillpollcy());
  r.eValidType = Code(o.evalidtype());
  r.eTradeType = Code(o.etradetype());
  r.szEndDate = WireToText(o.szenddate());
  r.eOrderStatus = Code(o.eorderstatus());
  r.szStatusContent = WireToText(o.szstatuscontent());
  r.iQuotePt = Low32(o.iquotept());
  r.iMinDecimal = Low32(o.imindecimal());
  r.dbOrderAmount = o.dborderamount();
  r.szOrderTime = WireToText(o.szordertime());
  r.iOrderPrice = static_cast<double>(o.iorderprice());
  r.iTpPrice = static_cast<double>(o.itpprice());
  r.iSlPrice = static_cast<double>(o.islprice());
  r.iCurrentPrice = static_cast<double>(o.icurrentprice());
  r.iDifferpt = Low32(o.idifferpt());
  r.szOpenRemarkets = WireToText(o.szopenremarkets());
  // The open and close serials are copied without Low32, unlike the operator and user ids of this
  // record.
  r.iOpensn = o.iopensn();
  r.szOpenTime = WireToText(o.szopentime());
  r.dbOpenAmount = o.dbopenamount();
  r.iOpenPrice = static_cast<double>(o.iopenprice());
  r.iHolderPrice = static_cast<double>(o.iholderprice());
  r.iAcrossPrice = static_cast<double>(o.iacrossprice());
  r.iOpenCharge = static_cast<double>(o.iopencharge());
  r.eOpenOperatorType = Code(o.eopenoperatortype());
  r.iOpenOperatorId = Low32(o.iopenoperatorid());
  r.szRemarkets = WireToText(o.szremarkets());
  r.iCloseSn = o.iclosesn();
  r.dbCloseAmount = o.dbcloseamount();
  r.iClosePrice = static_cast<double>(o.icloseprice());
  r.szCloseTime = WireToText(o.szclosetime());
  r.iCloseCharge = static_cast<double>(o.iclosecharge());
  r.iCloseOperatorid = Low32(o.icloseoperatorid());
  r.eCloseOperatorType = Code(o.ecloseoperatortype());
  r.szCloseRemarks = WireToText(o.szcloseremarks());
  r.iPl = static_cast<double>(o.ipl());
  r.iOpenClosePl = static_cast<double>(o.iopenclosepl());
  r.eDeliveryStatus = Code(o.edeliverystatus());
  r.szDeliveryConfirmtime = WireToText(o.szdeliveryconfirmtime());
  r.iDeliveryFunds = static_cast<double>(o.ideliveryfunds());
  r.iDeliveryCharge = static_cast<double>(o.ideliverycharge());
  r.iDayCharge = static_cast<double>(o.idaycharge());
  r.iCounterPartyId = Low32(o.icounterpartyid());
  r.iDaySwap = static_cast<double>(o.idayswap());
  r.iSumSwap = static_cast<double>(o.isumswap());
  r.iSwapDays = Low32(o.iswapdays());
  r.iClearPl = static_cast<double>(o.iclearpl());
  r.iClearPrice = static_cast<double>(o.iclearprice());
  r.szMacCodeOpen = WireToText(o.szmaccodeopen());
  r.szMacCodeClose = WireToText(o.szmaccodeclose());
  r.iClientPrice = static_cast<double>(o.iclientprice());
  r.szCounterPartyAccount = WireToText(o.szcounterpartyaccount());
  return r;
}

namespace {


}  // namespace

// The shared amounts, each scaled by `unit` (1 keeps hundredths, 0.01 gives
// currency units), the risk rate by `rateUnit`.
stuFundAmounts ConvertFundAmounts(const OutUserFund& f, double unit, double rateUnit) {
  // With unit 1 a balance of 12345 stays 12345; with 0.01 it becomes 123.45. One lambda for the
  // amounts keeps them all in the same unit.
  auto amount = [unit](int64_t v) { return static_cast<double>(v) * unit; };
  stuFundAmounts r;
  r.iBalance = amount(f.ibalance());
  r.iFreeze = amount(f.ifreeze());
  r.iUsed = amount(f.iused());
  r.iNetWorth = amount(f.inetworth());
  r.iCharge = amount(f.icharge());
  r.iPl = amount(f.ipl());
  r.iOutFunds = amount(f.ioutfunds());
  r.iInFunds = amount(f.iinfunds());
  r.iOutFundsFreeze = amount(f.ioutfundsfreeze());
  r.iInOutCharge = amount(f.iinoutcharge());
  r.iFpl = amount(f.ifpl());
  // The rate has its own factor because it is not an amount: with rateUnit 0.01, 85 becomes 0.85
  // whatever unit is.
  r.dbRiskRate = f.dbriskrate() * rateUnit;
  r.iSwap = amount(f.iswap());
  r.iInterest = amount(f.iinterest());
  r.iOpenBalance = amount(f.iopenbalance());
  r.iDeliveryFunds = amount(f.ideliveryfunds());
  r.iDeliveryCharge = amount(f.ideliverycharge());
  r.iOtherFreezeFee = amount(f.iotherfreezefee());
  r.eUserStatus = Code(f.euserstatus());
  r.iAdjustment = amount(f.iadjustment());
  // The two levels are copied as sent, whatever unit and rateUnit are.
  r.dbCustomerBailCallLevel = f.dbcustomerbailcalllevel();
  r.dbCustomerStopOutLevel = f.dbcustomerstopoutlevel();
  return r;
}

stuUserFund ConvertUserFund(const OutUserFund& f) {
  stuUserFund r;
  // The cast must be to a reference: it assigns into the shared part of r itself, where a cast to
  // the plain type would fill a temporary and lose the values. Factors of 1 keep the wire's units,
  // matching the unscaled opponent fields below.
  static_cast<stuFundAmounts&>(r) = ConvertFundAmounts(f, 1, 1);
  r.iUid = Low32(f.iuid());
  r.iOpponentPl = static_cast<double>(f.iopponentpl());
  r.iOpponentFpl = static_cast<double>(f.iopponentfpl());
  r.iOpponentSwap = static_cast<double>(f.iopponentswap());
  r.iOpponentCharge = static_cast<double>(f.iopponentcharge());
  r.iOpponentDeliveryFunds = static_cast<double>(f.iopponentdeliveryfunds());
  r.iOpponentInOutCharge = static_cast<double>(f.iopponentinoutcharge());
  r.iOpponentInterest = static_cast<double>(f.iopponentinterest());
  r.dbMemberstopoutlevel = f.dbmemberstopoutlevel();
  r.dbMemberStopOutNetPosition = f.dbmemberstopoutnetposition();
  return r;
}

// The unscaled form of a fund flow, with its integer ids cut to 32 bits. ConvertFundFlow reads the
// same message but scales the money and also takes the row's iid.
stuUserFundFlow ConvertUserFundFlow(const OutUserFundFlow& f) {
  stuUserFundFlow r;
  r.iUid = Low32(f.iuid());
  r.szUserAccount = WireToText(f.szuseraccount());
  r.szChangeTime = WireToText(f.szchangetime());
  r.eFundFlowType = Code(f.efundflowtype());
  r.iChangeFund = static_cast<double>(f.ichangefund());
  // Only the low 32 bits remain: 4294967301, which is 2^32 + 5, would be kept as 5.
  r.iChangeSn = Low32(f.ichangesn());
  r.iOperatorId = Low32(f.ioperatorid());
  r.iBalance = static_cast<double>(f.ibalance());
  r.szRemark = WireToText(f.szremark());
  return r;
}

stuUserInOutFund ConvertInOutFund(const OutInOutFund& f) {
  stuUserInOutFund r;
  r.szMda = WireToText(f.szmda());
  r.iUid = Low32(f.iuid());
  r.ssUserAccount = WireToText(f.ssuseraccount());
  r.eInoutType = Code(f.einouttype());
  r.eChannelId = Code(f.echannelid());
  // The amount stays in the wire's unit, as does the charge further down, which is also cut to 32
  // bits.
  r.iAmount = f.iamount();
  r.ssBankId = WireToText(f.ssbankid());
  r.ssBankAccount = WireToText(f.ssbankaccount());
  r.ssBankAccountName = WireToText(f.ssbankaccountname());
  r.ssIdCode = WireToText(f.ssidcode());
  r.eExchStatus = Code(f.eexchstatus());
  r.ssApplyRemark = WireToText(f.ssapplyremark());
  r.iExchSn = Low32(f.iexchsn());
  r.ssApplyTime = WireToText(f.ssapplytime());
  r.ssAuditTime = WireToText(f.ssaudittime());
  // The number is a character code, so 49 gives the text "1". Zero means no result and leaves the
  // text as constructed; without the test it would become a string holding one NUL, which is not
  // empty().
  if (f.eauditresult() != 0) r.ssAuditResult = std::string(1, Code(f.eauditresult()));
  r.iInOutCharge = Low32(f.iinoutcharge());
  r.ssAuditRemark = WireToText(f.ssauditremark());
  r.ssBankSn = WireToText(f.ssbanksn());
  r.ssBankMsg = WireToText(f.ssbankmsg());
  r.ssSignNo = WireToText(f.sssignno());
  r.ssUrlContent = WireToText(f.ssurlcontent());
  return r;
}

stuUserChannel ConvertUserChannel(const OutUserChannel& c) {
  stuUserChannel r;
  r.iUid = c.iuid();
  r.eSignStatus = Code(c.esignstatus());
  r.ssBankId = WireToText(c.ssbankid());
  r.ssBankAccount = WireToText(c.ssbankaccount());
  r.ssBankAccountName = WireToText(c.ssbankaccountname());
  r.ssSignNo = WireToText(c.sssignno());
  r.eChannelId = Code(c.echannelid());
  r.eBankDepositType = Code(c.ebankdeposittype());
  r.ssChannelName = WireToText(c.sschannelname());
  r.szBankChildAccount = WireToText(c.szbankchildaccount());
  return r;
}

// Averages, sums and profits are copied as sent, and iMinDecimal travels with them unapplied.
// Nothing is recomputed, so the net and summed figures are the server's.
stuGoodsPosition ConvertGoodsPosition(const OutGoodsPosition& p) {
  stuGoodsPosition r;
  r.iUid = p.iuid();
  r.szUserAccount = WireToText(p.szuseraccount());
  r.szUserName = WireToText(p.szusername());
  r.szGoodsCode = WireToText(p.szgoodscode());
  r.dbBuyAmount = p.dbbuyamount();
  r.iBuyAvgPrice = p.ibuyavgprice();
  r.dbBuySumAmountPrice = p.dbbuysumamountprice();
  r.dbSellAmount = p.dbsellamount();
  r.iSellAvgPrice = p.isellavgprice();
  r.dbSellSumAmountPrice = p.dbsellsumamountprice();
  r.iAvgPrice = p.iavgprice();
  r.dbSumAmountPrice = p.dbsumamountprice();
  r.dbHedgeAmount = p.dbhedgeamount();
  r.iUsed = p.iused();
  r.iChangeUsed = p.ichangeused();
  r.iMinDecimal = p.imindecimal();
  r.iCurBuyPrice = p.icurbuyprice();
  r.iCurSellPrice = p.icursellprice();
  r.iCurBuyFPl = p.icurbuyfpl();
  r.iCurSellFPl = p.icursellfpl();
  r.iPl = p.ipl();
  r.dbCloseAmount = p.dbcloseamount();
  r.dbCounterPartyBuyAmount = p.dbcounterpartybuyamount();
  r.dbCounterPartySellAmount = p.dbcounterpartysellamount();
  r.iCounterPartyBuyAvgPrice = p.icounterpartybuyavgprice();
  r.dbCounterPartyBuySumAmountPrice = p.dbcounterpartybuysumamountprice();
  r.iCounterPartySellAvgPrice = p.icounterpartysellavgprice();
  r.dbCounterPartySellSumAmountPrice = p.dbcounterpartysellsumamountprice();
  r.iCounterPartyCurBuyFPl = p.icounterpartycurbuyfpl();
  r.iCounterPartyCurSellFPl = p.icounterpartycursellfpl();
  r.iCounterPartyPl = p.icounterpartypl();
  r.dbCounterPartyCloseAmount = p.dbcounterpartycloseamount();
  r.dbNetPosition = p.dbnetposition();
  r.dbMaxLimitPosition = p.dbmaxlimitposition();
  r.dbMemberStopOutNetPosition = p.dbmemberstopoutnetposition();
  return r;
}

stuReportFund ConvertReportFund(const OutUserFund& f) {
  stuReportFund r;
  // Replaces the whole shared part, with amounts in currency units and the risk rate divided by a
  // hundred. The fields after it lie outside that part and are set separately.
  static_cast<stuFundAmounts&>(r) = ConvertFundAmounts(f, 0.01, 0.01);
  r.iUid = f.iuid();
  r.szUserAccount = WireToText(f.szuseraccount());
  r.szUserName = WireToText(f.szusername());
  // Not one of the shared amounts, so it needs its own scaling to match the balance above.
  r.iTodaybalance = Money(f.itodaybalance());
  return r;
}

stuReportOrder ConvertReportOrder(const OutOrder& o) {
  stuReportOrder r;
  // Has to come first: it overwrites every field of the stuOrder part, so running it after the
  // scaled assignments would bring the raw integers back.
  static_cast<stuOrder&>(r) = ConvertOrder(o);
  // Taken from the message at full width, while r.iMinDecimal holds only the low 32 bits.
  const double k = Pow10(o.imindecimal());
  // With 3 decimals k is 1000, and a wire price of 123456 becomes 123.456. Each order brings its
  // own k, so orders for different goods can stand in one report.
  auto price = [k](int64_t v) { return static_cast<double>(v) / k; };
  // Each scaled value is computed afresh from the message rather than from r, so none can be
  // scaled twice.
  r.iBail = Money(o.ibail());
  r.iOpenCharge = Money(o.iopencharge());
  r.iCloseCharge = Money(o.iclosecharge());
  r.iPl = Money(o.ipl());
  r.iOpenClosePl = Money(o.iopenclosepl());
  r.iDeliveryFunds = Money(o.ideliveryfunds());
  r.iDeliveryCharge = Money(o.ideliverycharge());
  r.iDayCharge = Money(o.idaycharge());
  r.iDaySwap = Money(o.idayswap());
  r.iSumSwap = Money(o.isumswap());
  r.iClearPl = Money(o.iclearpl());
  r.iOrderPrice = price(o.iorderprice());
  r.iTpPrice = price(o.itpprice());
  r.iSlPrice = price(o.islprice());
  r.iCurrentPrice = price(o.icurrentprice());
  r.iOpenPrice = price(o.iopenprice());
  r.iHolderPrice = price(o.iholderprice());
  r.iAcrossPrice = price(o.iacrossprice());
  r.iClosePrice = price(o.icloseprice());
  r.iClearPrice = price(o.iclearprice());
  r.iClientPrice = price(o.iclientprice());
  r.szUserName = WireToText(o.szusername());
  r.eTpSlType = Code(o.etpsltype());
  r.dbTpPercent = o.dbtppercent();
  r.dbSlPercent = o.dbslpercent();
  r.szCounterPartyName = WireToText(o.szcounterpartyname());
  r.szGoodsName = WireToText(o.szgoodsname());
  r.eUserCoupon = Code(o.eusercoupon());
  // The period amounts are not set by ConvertOrder; this is where they first enter the record.
  r.iPeriodClearPl = Money(o.iperiodclearpl());
  r.iPeriodSwap = Money(o.iperiodswap());
  r.iPeriodPlCharge = Money(o.iperiodplcharge());
  return r;
}

// Writes into a record the caller already has, which lets ConvertHisReport fill a new vector
// element in place. Ids and the flow type are assigned without Low32 or Code.
void ConvertFundFlow(const OutUserFundFlow& f, stuFundFlow& r) {
  r.iUid = f.iuid();
  r.szUserAccount = WireToText(f.szuseraccount());
  r.szChangeTime = WireToText(f.szchangetime());
  r.eFundFlowType = f.efundflowtype();
  r.iChangeFund = Money(f.ichangefund());
  r.iChangeSn = f.ichangesn();
  r.iOperatorId = f.ioperatorid();
  r.iBalance = Money(f.ibalance());
  r.szRemark = WireToText(f.szremark());
  r.iId = f.iid();
}

// Money goes to currency units, while positions and traded amounts are quantities and stay as
// sent.
stuGoodsCollect ConvertGoodsCollect(const OutGoodsCollect& c) {
  stuGoodsCollect r;
  r.iGoodsID = c.igoodsid();
  r.ssGoodsCode = WireToText(c.ssgoodscode());
  r.ssGoodsName = WireToText(c.ssgoodsname());
  r.dbBuyPosition = c.dbbuyposition();
  r.dbSellPosition = c.dbsellposition();
  r.iClearPl = Money(c.iclearpl());
  r.dbCloseAmount = c.dbcloseamount();
  r.iPl = Money(c.ipl());
  r.iCharge = Money(c.icharge());
  r.dbDeliveryAmount = c.dbdeliveryamount();
  r.iDeliveryFunds = Money(c.ideliveryfunds());
  r.iDeliveryCharge = Money(c.ideliverycharge());
  r.iSwap = Money(c.iswap());
  return r;
}

stuHisReport ConvertHisReport(const OutGetHisReportRes& answer) {
  stuHisReport report;
  report.iShowTerm = answer.ishowterm();
  report.iAgentId = answer.iagentid();
  report.szAgentCode = WireToText(answer.szagentcode());
  report.szAgentName = WireToText(answer.szagentname());
  // When the message has no fund part, protobuf hands out its default instance, so the fund is
  // converted from default values and needs no test here.
  report.fund = ConvertReportFund(answer.outuserfund());
  for (const OutOrder& o : answer.outorders()) {
    // The order's type and status choose the list it belongs to. Null means the report has no list
    // for that pair, and the order is then left out before any conversion is done.
    std::vector<stuReportOrder>* section =
        ReportSectionFor(report, Code(o.etradetype()), Code(o.eorderstatus()));
    if (section != nullptr) section->push_back(ConvertReportOrder(o));
  }
  // emplace_back returns a reference to the new element, used only during this call, so later
  // growth of the vector cannot leave it dangling. The rows keep the order of the message.
  for (const OutUserFundFlow& f : answer.outuserfundflows()) ConvertFundFlow(f, report.vecFundFlows.emplace_back());
  for (const OutGoodsCollect& c : answer.outgoodscollects()) report.vecGoodsCollects.push_back(ConvertGoodsCollect(c));
  return report;
}

stuHisReport ParseHisReport(const void* body, int length) {
  OutGetHisReportRes answer;
  // The null and length tests come first so that ParseFromArray is not reached with such input. On
  // failure whatever was parsed is dropped, and the caller sees only a default-constructed report.
  if (body == nullptr || length < 0 || !answer.ParseFromArray(body, length)) return stuHisReport();
  return ConvertHisReport(answer);
}
