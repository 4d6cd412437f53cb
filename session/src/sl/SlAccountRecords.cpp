/*
 * Copies the trade server's protobuf records into the plain structs the client keeps. Text passes
 * through WireToText, amounts of money through Money, and prices through Price together with the
 * decimal count of their own record. The functions hold no state and write into a record the
 * caller owns; CSlDataStore hands several of them to Refill as row converters.
 */
#include "session/sl/SlAccountRecords.h"

#include "qx_tradeserver_out_struct_sl.pb.h"
#include "session/WireRecords.h"
#include "session/WireText.h"
#include "SlWireNumbers.h"

using sl_wire::Money;
using sl_wire::Price;

// Fills a fund record in two steps: the shared amounts come from ConvertFundAmounts, then this
// market's own fields are added.
void ConvertSlFund(const QX::TRADE::OUTSTRUCT_PROTO::OutUserFund& m, stuSlUserFund& r) {
  // The issue market keeps its risk rate as the message gives it.
  static_cast<stuFundAmounts&>(r) = ConvertFundAmounts(m, 0.01, 1);
  r.iUid = m.iuid();
  r.szUserAccount = WireToText(m.szuseraccount());
  r.szUserName = WireToText(m.szusername());
  r.iOpponentPl = Money(m.iopponentpl());
  r.iOpponentFpl = Money(m.iopponentfpl());
  r.iOpponentSwap = Money(m.iopponentswap());
  r.iOpponentCharge = Money(m.iopponentcharge());
  r.iOpponentDeliveryFunds = Money(m.iopponentdeliveryfunds());
  r.iOpponentInOutCharge = Money(m.iopponentinoutcharge());
  r.iOpponentInterest = Money(m.iopponentinterest());
  r.dbMemberstopoutlevel = m.dbmemberstopoutlevel();
  // The message counts this in hundredths, so 2500 becomes 25. The stop-out level above it is
  // taken unscaled.
  r.dbMemberStopOutNetPosition = m.dbmemberstopoutnetposition() * 0.01;
  r.iTodaybalance = Money(m.itodaybalance());
  r.dbUserThanMemberFun = m.dbuserthanmemberfun();
  r.iBuyPayment = Money(m.ibuypayment());
  r.iSellPayment = Money(m.isellpayment());
  r.iFundsConvertinto = Money(m.ifundsconvertinto());
  r.iFundsConvertout = Money(m.ifundsconvertout());
  r.iTradeCharge = Money(m.itradecharge());
  r.iIssueCharge = Money(m.iissuecharge());
  r.iDayThreeCharge = Money(m.idaythreecharge());
  r.iRegistCharge = Money(m.iregistcharge());
  r.iCancelCharge = Money(m.icancelcharge());
  r.iOtherCharge = Money(m.iothercharge());
  r.iTradeFreeze = Money(m.itradefreeze());
  r.iIssueFreeze = Money(m.iissuefreeze());
  r.iOtherFreeze = Money(m.iotherfreeze());
  r.iRollbackIssueFreeze = Money(m.irollbackissuefreeze());
  r.iHisIssueFreeze = Money(m.ihisissuefreeze());
  r.iHisOtherFreeze = Money(m.ihisotherfreeze());
}

void ConvertSlOrder(const QX::TRADE::OUTSTRUCT_PROTO::SLOutOrder& m, stuSlOrder& r) {
  // Every price of the record needs this count, so a price must never be converted with the
  // decimals of another goods.
  const int d = static_cast<int>(m.imindecimal());
  r.iOrdersn = m.iordersn();
  r.szGoodsCode = WireToText(m.szgoodscode());
  r.iUid = m.iuid();
  // Codes stay numbers here. The lookups in SlCodeTexts take such ints, for example 98 for 'b'.
  r.eDirection = static_cast<int32_t>(m.edirection());
  r.szOrderTime = WireToText(m.szordertime());
  r.iMinDecimal = m.imindecimal();
  r.iOrderPrice = Price(m.iorderprice(), d);
  r.dbOrderAmount = m.dborderamount();
  r.iOrderStatus = static_cast<int32_t>(m.iorderstatus());
  r.iOperatorType = static_cast<int32_t>(m.ioperatortype());
  r.iOperatorId = m.ioperatorid();
  r.szRemarkets = WireToText(m.szremarkets());
  r.iBail = Money(m.ibail());
  r.dbTradeAmount = m.dbtradeamount();
  r.szCancleTime = WireToText(m.szcancletime());
  r.iCancleType = static_cast<int32_t>(m.icancletype());
  r.iCharge = Money(m.icharge());
  r.iSurplusFreeze = Money(m.isurplusfreeze());
  r.chOrderType = static_cast<int32_t>(m.chordertype());
  r.szGoodsName = WireToText(m.szgoodsname());
}

// Converts one trade. It carries both its order number and its own trade number; the dispatcher
// files trades by the latter, so several trades of one order have separate keys.
void ConvertSlTrade(const QX::TRADE::OUTSTRUCT_PROTO::SLOutTrades& m, stuSlTrade& r) {
  const int d = static_cast<int>(m.imindecimal());
  r.chOrderType = static_cast<int32_t>(m.chordertype());
  r.iOrdersn = m.iordersn();
  r.iTradesn = m.itradesn();
  r.iMatchsn = m.imatchsn();
  r.szGoodsCode = WireToText(m.szgoodscode());
  r.iUid = m.iuid();
  r.eDirection = static_cast<int32_t>(m.edirection());
  r.iMinDecimal = m.imindecimal();
  r.szTradeTime = WireToText(m.sztradetime());
  r.dbTradeAmount = m.dbtradeamount();
  r.iTradePrice = Price(m.itradeprice(), d);
  r.iCharge = Money(m.icharge());
  r.iOperatorType = m.ioperatortype();
  r.iOperatorId = m.ioperatorid();
  r.szRemarkets = WireToText(m.szremarkets());
  r.iOpponentUid = m.iopponentuid();
  r.iExchshareCharge = Money(m.iexchsharecharge());
  r.iOpensn = m.iopensn();
  r.szOpenTime = WireToText(m.szopentime());
  // The opening price shares the decimals of the trade price, as both belong to the same goods.
  r.iOpenPrice = Price(m.iopenprice(), d);
  r.iPl = Money(m.ipl());
  r.chTradeType = static_cast<int32_t>(m.chtradetype());
  r.iWarehorseCharge = Money(m.iwarehorsecharge());
  r.iInsuranceCharge = Money(m.iinsurancecharge());
  r.iTrustCharge = Money(m.itrustcharge());
  r.szGoodsName = WireToText(m.szgoodsname());
}

// Converts one holding together with its list of amounts and prices. The dispatcher keys holdings
// by goods code, so that field must be filled.
void ConvertHoldDetail(const QX::TRADE::OUTSTRUCT_PROTO::SLOutHoldDetail& m, stuSlHoldDetail& r) {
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
  r.iHoldsn = m.iholdsn();
  r.dbAllowSellAmount = m.dballowsellamount();
  r.szGoodsName = WireToText(m.szgoodsname());
  r.iHoldPrice = Price(m.iholdprice(), d);
  r.dbAgreeUnit = m.dbagreeunit();
  // r may be a record used before; without the clear, push_back would add the new rows behind the
  // old ones.
  r.prices.clear();
  // The rows use the decimals of the holding, taken from the enclosing message.
  for (const auto& p : m.sloutamountprices())
    r.prices.push_back({WireToText(p.szgoodscode()), p.dballamount(), Price(p.iholdprice(), d)});
  // No current price is taken from the message, so each conversion resets it to 0, even if r
  // already held one.
  r.iCurPrice = 0;
}

void ConvertInOutFund(const QX::TRADE::OUTSTRUCT_PROTO::OutInOutFund& m, stuInOutFund& r) {
  r.szMda = WireToText(m.szmda());
  r.iUid = static_cast<int32_t>(m.iuid());
  r.ssUserAccount = WireToText(m.ssuseraccount());
  // The narrowing casts in this record keep only the low eight bits: character codes such as '1'
  // (49) fit, but a value of 256 or more would wrap.
  r.eInoutType = static_cast<uint8_t>(m.einouttype());
  r.eChannelId = static_cast<uint8_t>(m.echannelid());
  r.iAmount = Money(m.iamount());
  r.ssBankId = WireToText(m.ssbankid());
  r.ssBankAccount = WireToText(m.ssbankaccount());
  r.ssBankAccountName = WireToText(m.ssbankaccountname());
  r.ssIdCode = WireToText(m.ssidcode());
  r.eExchStatus = static_cast<uint8_t>(m.eexchstatus());
  r.ssApplyRemark = WireToText(m.ssapplyremark());
  r.iExchSn = m.iexchsn();
  r.ssApplyTime = WireToText(m.ssapplytime());
  r.ssAuditTime = WireToText(m.ssaudittime());
  // The code becomes a one-character text: 54 gives "6". A code of 0 gives a string of length one
  // holding a zero byte, so empty() is false for it.
  r.eAuditResult = std::string(1, static_cast<char>(m.eauditresult()));
  r.iInOutCharge = Money(m.iinoutcharge());
  r.ssAuditRemark = WireToText(m.ssauditremark());
  r.ssBankSn = WireToText(m.ssbanksn());
  r.ssBankMsg = WireToText(m.ssbankmsg());
  r.ssSignNo = WireToText(m.sssignno());
  r.ssUrlContent = WireToText(m.ssurlcontent());
}

// Converts a notice for the list. The dispatcher files it by iNoticeId. Type, system and status
// are narrowed to one byte, which is enough for character codes.
void ConvertNoticeTitle(const QX::TRADE::OUTSTRUCT_PROTO::OutUserNotice& m, stuNoticeTitle& r) {
  r.iNoticeId = m.inoticeid();
  r.ssCda = WireToText(m.sscda());
  r.eNoticetype = static_cast<uint8_t>(m.enoticetype());
  r.ssTitle = WireToText(m.sstitle());
  r.ssContent = m.sscontent();  // the page's own bytes, written as they came
  r.ssValidate = WireToText(m.ssvalidate());
  r.iCreatorid = static_cast<int32_t>(m.icreatorid());
  r.ssPublisher = WireToText(m.sspublisher());
  r.eEssystem = static_cast<uint8_t>(m.eessystem());
  r.eNoticeStatus = static_cast<uint8_t>(m.enoticestatus());
}
