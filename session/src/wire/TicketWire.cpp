/*
 * Turns the program's ticket structs into protobuf requests, one function for each kind of
 * message. Plain members are set on every call, while an empty std::optional leaves its field
 * unset, so the receiver can be sent less than the full message. Text that goes through Ansi
 * leaves as GBK; text given straight to a setter keeps its bytes, as passwords do. Codes become
 * protocol enums through As. The functions share no state and send nothing: they return the
 * message by value for a sender to frame.
 */
#include "session/wire/TicketWire.h"

#include "base/Gbk.h"

namespace ticket_wire {

namespace {

// A program text in the wire's code page.
std::string Ansi(const std::string& text) { return base::Utf8ToGbk(text); }

// Tests whether a value is present, not whether it is zero: an optional holding 0 still calls the
// setter, an empty one does not. A caller who wants a field left out must therefore leave the
// optional empty rather than assign 0.
template <class T, class Set>
void SetIf(const std::optional<T>& value, Set set) {
  if (value) set(*value);
}

// The same presence test as SetIf, with the text converted to GBK on the way. The setter gets a
// fresh string, which is why the lambdas below take it by value and can move it into the message.
template <class Set>
void SetAnsiIf(const std::optional<std::string>& value, Set set) {
  if (value) set(Ansi(*value));
}

// A bare cast with no range check. A character code keeps its character value, so '1' becomes the
// enum value 49 and not 1; the ticket must hold the code in the form the protocol enum uses.
template <class Enum>
Enum As(int value) {
  return static_cast<Enum>(value);
}

}  // namespace

// User, trade type and operator are set on every ticket. Prices, amounts and modes travel only
// when the ticket holds them, so an order price of 0 that was filled in is sent as 0, while a
// missing one stays unset.
proto::OutNewOrderReq ToWire(const stuOrderTicket& t) {
  proto::OutNewOrderReq m;
  m.set_iuid(t.iUid);
  SetAnsiIf(t.szGoodsCode, [&](std::string v) { m.set_szgoodscode(std::move(v)); });
  SetIf(t.eDirection, [&](char v) { m.set_edirection(As<proto::E_OrderDirection>(v)); });
  m.set_etradetype(As<proto::E_TradeType>(t.eTradeType));
  SetIf(t.eOrderMode, [&](char v) { m.set_eordermode(As<proto::E_OrderMode>(v)); });
  SetIf(t.iOrdersn, [&](int64_t v) { m.set_iordersn(v); });
  SetIf(t.iOrderPrice, [&](int64_t v) { m.set_iorderprice(v); });
  SetIf(t.iClientPrice, [&](int64_t v) { m.set_iclientprice(v); });
  SetIf(t.iTpPrice, [&](int64_t v) { m.set_itpprice(v); });
  SetIf(t.iSlPrice, [&](int64_t v) { m.set_islprice(v); });
  SetIf(t.dbOrderAmount, [&](double v) { m.set_dborderamount(v); });
  SetIf(t.iDifferpt, [&](int64_t v) { m.set_idifferpt(v); });
  SetIf(t.eFillPollcy, [&](char v) { m.set_efillpollcy(As<proto::E_FillPollcy>(v)); });
  SetIf(t.eValidType, [&](char v) { m.set_evalidtype(As<proto::E_ValidateType>(v)); });
  m.set_eoperatortype(As<proto::E_OpType>(t.eOperatorType));
  m.set_ioperatorid(t.iOperatorId);
  SetIf(t.dbBackhandAmount, [&](double v) { m.set_dbbackhandamount(v); });
  return m;
}

// Either date may be missing on its own, in which case only the other one is sent.
proto::OutGetHisReq ToWire(const stuHistoryQuery& q) {
  proto::OutGetHisReq m;
  m.set_iuid(q.iUid);
  SetAnsiIf(q.szStartTradingDay, [&](std::string v) { m.set_szstarttradingday(std::move(v)); });
  SetAnsiIf(q.szEndTradingDay, [&](std::string v) { m.set_szendtradingday(std::move(v)); });
  return m;
}

// Unlike the history query above, the dates here are plain strings, so both fields are set even
// when the caller left them empty.
proto::OutGetHisReportReq ToWire(const stuReportQuery& q) {
  proto::OutGetHisReportReq m;
  m.set_iuid(q.iUid);
  m.set_szbegindate(Ansi(q.szBeginDate));
  m.set_szenddate(Ansi(q.szEndDate));
  m.set_ishowterm(q.iShowTerm);
  return m;
}

// Both passwords are copied byte for byte, without the GBK step, so they must already be in the
// form that is to go out. Converting them here would change any byte outside ASCII.
proto::OutModifyPwd ToWire(const stuPasswordChange& c) {
  proto::OutModifyPwd m;
  m.set_iuid(c.iUid);
  m.set_szoldloginpwd(c.szOldLoginPwd);
  m.set_sznewloginpwd(c.szNewLoginPwd);
  SetIf(c.ePwdType, [&](char v) { m.set_epwdtype(As<proto::E_PwdType>(v)); });
  return m;
}

// The applicant's id is set apart from the account's id, so the caller has to fill both. The money
// password goes out unconverted while the account, id code, remark and auth code are turned into
// GBK.
proto::OutInOutFundsApplyReq ToWire(const stuFundsApply& a) {
  proto::OutInOutFundsApplyReq m;
  m.set_iuid(a.iUid);
  m.set_einoutfundstype(As<proto::E_InOut_Funds_Type>(a.eInOutFundsType));
  SetIf(a.iAmount, [&](int64_t v) { m.set_iamount(v); });
  SetAnsiIf(a.szBankAccount, [&](std::string v) { m.set_szbankaccount(std::move(v)); });
  SetAnsiIf(a.szIdCode, [&](std::string v) { m.set_szidcode(std::move(v)); });
  m.set_iapplyuid(a.iApplyUid);
  SetIf(a.szMoneyPwd, [&](const std::string& v) { m.set_szmoneypwd(v); });
  SetAnsiIf(a.szRemark, [&](std::string v) { m.set_szremark(std::move(v)); });
  m.set_echannel(As<proto::E_Channel>(a.eChannel));
  SetAnsiIf(a.szAuthcode, [&](std::string v) { m.set_szauthcode(std::move(v)); });
  return m;
}

proto::OutQueryZXBankFundsReq ToWire(const stuBankFundsQuery& q) {
  proto::OutQueryZXBankFundsReq m;
  m.set_iuid(q.iUid);
  m.set_szsignno("");
  m.set_echannel(As<proto::E_Channel>(q.eChannel));
  return m;
}

// Channel and funds type use the same enums as ToWire for stuFundsApply, so a code request and the
// application it belongs to should be filled from the same values. The amount is left unset when
// there is none.
proto::OutShortMessageReq ToWire(const stuSmsCodeRequest& r) {
  proto::OutShortMessageReq m;
  m.set_iuid(r.iUid);
  m.set_echannel(As<proto::E_Channel>(r.eChannel));
  m.set_szsignno("");
  m.set_einoutfundstype(As<proto::E_InOut_Funds_Type>(r.eInOutFundsType));
  SetIf(r.iAmount, [&](int64_t v) { m.set_iamount(v); });
  return m;
}

// The id type is set even when no id code is given. Password and sex keep their bytes; the other
// texts are converted.
proto::OutPCUserRegisterReq ToWire(const stuPcRegistration& r) {
  proto::OutPCUserRegisterReq m;
  SetAnsiIf(r.szUserAccount, [&](std::string v) { m.set_szuseraccount(std::move(v)); });
  SetIf(r.szLoginPwd, [&](const std::string& v) { m.set_szloginpwd(v); });
  SetAnsiIf(r.szUserName, [&](std::string v) { m.set_szusername(std::move(v)); });
  m.set_eidtype(As<proto::E_ID_Type>(r.eIdType));
  SetAnsiIf(r.szIdCode, [&](std::string v) { m.set_szidcode(std::move(v)); });
  SetIf(r.szSex, [&](const std::string& v) { m.set_szsex(v); });
  SetAnsiIf(r.szEmaile, [&](std::string v) { m.set_szemaile(std::move(v)); });
  SetAnsiIf(r.szMobile, [&](std::string v) { m.set_szmobile(std::move(v)); });
  SetAnsiIf(r.szTel, [&](std::string v) { m.set_sztel(std::move(v)); });
  return m;
}

// Mixes three treatments: optional texts converted to GBK, optional numbers set as they are, and
// answers and images copied without conversion. When adding a field, choose by how its bytes must
// arrive.
proto::OutRegisterUserReq ToWire(const stuUserRegistration& r) {
  proto::OutRegisterUserReq m;
  SetAnsiIf(r.ssAgent, [&](std::string v) { m.set_ssagent(std::move(v)); });
  SetAnsiIf(r.ssUserName, [&](std::string v) { m.set_ssusername(std::move(v)); });
  SetAnsiIf(r.ssMobile, [&](std::string v) { m.set_ssmobile(std::move(v)); });
  SetIf(r.iIdType, [&](int32_t v) { m.set_iidtype(v); });
  SetAnsiIf(r.ssIdCode, [&](std::string v) { m.set_ssidcode(std::move(v)); });
  SetIf(r.iSex, [&](int32_t v) { m.set_isex(v); });
  SetAnsiIf(r.szEmail, [&](std::string v) { m.set_szemail(std::move(v)); });
  SetAnsiIf(r.szPostcode, [&](std::string v) { m.set_szpostcode(std::move(v)); });
  SetAnsiIf(r.szAddress, [&](std::string v) { m.set_szaddress(std::move(v)); });
  // Appends in order and keeps duplicates, so the position of an answer in the vector is its
  // position in the message. An empty vector adds nothing.
  for (const std::string& answer : r.answers) m.add_answers(answer);
  // The one channel that is checked before the cast: a number the enum does not know leaves the
  // field unset, just as an empty optional does.
  if (r.eChannel && proto::E_Channel_IsValid(*r.eChannel))
    m.set_echannel(As<proto::E_Channel>(*r.eChannel));
  SetAnsiIf(r.ssBanksCode, [&](std::string v) { m.set_ssbankscode(std::move(v)); });
  SetAnsiIf(r.szBank, [&](std::string v) { m.set_szbank(std::move(v)); });
  SetAnsiIf(r.szBankprovince, [&](std::string v) { m.set_szbankprovince(std::move(v)); });
  SetAnsiIf(r.szBankcityname, [&](std::string v) { m.set_szbankcityname(std::move(v)); });
  SetAnsiIf(r.szBankdeposit, [&](std::string v) { m.set_szbankdeposit(std::move(v)); });
  SetAnsiIf(r.szBankAccount, [&](std::string v) { m.set_szbankaccount(std::move(v)); });
  SetAnsiIf(r.szBankaccountname, [&](std::string v) { m.set_szbankaccountname(std::move(v)); });
  SetIf(r.iBankdeposittype, [&](int32_t v) { m.set_ibankdeposittype(v); });
  // These four are set on every call, empty or not, and must not go through Ansi, as a code page
  // conversion would damage binary content.
  m.set_ssavatar(r.ssAvatar);
  m.set_ssidfrontimage(r.ssIdfrontimage);
  m.set_ssidreverseimage(r.ssIdreverseimage);
  m.set_ssbankfrontimage(r.ssBankfrontimage);
  return m;
}

// Trade type is optional here, whereas stuOrderTicket sends it every time. The end date is passed
// on unconverted, unlike the address and attribute texts.
proto::LTOutNewOrderReq ToWire(const stuLtOrderTicket& t) {
  proto::LTOutNewOrderReq m;
  m.set_iuid(t.iUid);
  SetAnsiIf(t.szGoodsCode, [&](std::string v) { m.set_szgoodscode(std::move(v)); });
  SetIf(t.eDirection, [&](char v) { m.set_edirection(As<proto::E_OrderDirection>(v)); });
  SetIf(t.eTradeType, [&](char v) { m.set_etradetype(As<proto::E_TradeType>(v)); });
  SetIf(t.eOrderMode, [&](char v) { m.set_eordermode(As<proto::E_OrderMode>(v)); });
  SetIf(t.iOrdersn, [&](int64_t v) { m.set_iordersn(v); });
  SetIf(t.iOrderPrice, [&](int64_t v) { m.set_iorderprice(v); });
  SetIf(t.dbOrderAmount, [&](double v) { m.set_dborderamount(v); });
  SetIf(t.dbMinPerAmount, [&](double v) { m.set_dbminperamount(v); });
  m.set_eoperatortype(As<proto::E_OpType>(t.eOperatorType));
  m.set_ioperatorid(t.iOperatorId);
  SetIf(t.iOpponentOrderSn, [&](int64_t v) { m.set_iopponentordersn(v); });
  SetIf(t.iOpponentId, [&](int64_t v) { m.set_iopponentid(v); });
  SetIf(t.eValidType, [&](char v) { m.set_evalidtype(As<proto::E_ValidateType>(v)); });
  SetIf(t.szEndDate, [&](const std::string& v) { m.set_szenddate(v); });
  SetAnsiIf(t.szAddressInfo, [&](std::string v) { m.set_szaddressinfo(std::move(v)); });
  SetAnsiIf(t.szIdAttribute, [&](std::string v) { m.set_szidattribute(std::move(v)); });
  // The bool is mapped to the protocol's own yes and no values instead of being cast. A false is
  // sent as E_Bool_No; only an empty optional leaves the field out.
  SetIf(t.bChatPrice, [&](bool v) { m.set_bchatprice(v ? proto::E_Bool_Yes : proto::E_Bool_No); });
  return m;
}

// The contact details sit in a nested message, while the user id stays on the outer one.
proto::LTOutNewAddressReq ToWire(const stuLtAddressTicket& a) {
  proto::LTOutNewAddressReq m;
  m.set_iuserid(a.iUserID);
  // Creates the nested message inside m, which owns it, so it is present even if none of the
  // optional texts is. The pointer must not be used once m is gone.
  proto::LTAddress* address = m.mutable_ltaddress();
  SetAnsiIf(a.szContactPerson, [&](std::string v) { address->set_szcontactperson(std::move(v)); });
  SetAnsiIf(a.szTel, [&](std::string v) { address->set_sztel(std::move(v)); });
  SetAnsiIf(a.szZipCode, [&](std::string v) { address->set_szzipcode(std::move(v)); });
  SetAnsiIf(a.szAddress, [&](std::string v) { address->set_szaddress(std::move(v)); });
  address->set_iid(a.iID);
  return m;
}

// Account and user name are converted and set on every call; the contact and goods texts only when
// present. The group code keeps its bytes.
proto::LTOutNewGoodsApplyReq ToWire(const stuLtGoodsApplication& a) {
  proto::LTOutNewGoodsApplyReq m;
  m.set_szuseraccount(Ansi(a.szUserAccount));
  m.set_szusername(Ansi(a.szUserName));
  m.set_iuid(a.iUid);
  SetAnsiIf(a.szContactPerson, [&](std::string v) { m.set_szcontactperson(std::move(v)); });
  SetAnsiIf(a.szContactTel, [&](std::string v) { m.set_szcontacttel(std::move(v)); });
  SetAnsiIf(a.szGoodsName, [&](std::string v) { m.set_szgoodsname(std::move(v)); });
  SetAnsiIf(a.szGoodsDescription, [&](std::string v) { m.set_szgoodsdescription(std::move(v)); });
  SetIf(a.szGroupCode, [&](const std::string& v) { m.set_szgroupcode(v); });
  return m;
}

// The status is handed over without As, so the number in the ticket is the number sent.
proto::LTOutDeliveryReq ToWire(const stuLtDeliveryStep& s) {
  proto::LTOutDeliveryReq m;
  m.set_ideliverysn(s.iDeliverysn);
  m.set_chdeliverystatus(s.chDeliveryStatus);
  return m;
}

// Has neither trade type nor order mode, unlike the other two order tickets. The serial number is
// copied unconverted.
proto::SLOutNewOrderReq ToWire(const stuSlOrderTicket& t) {
  proto::SLOutNewOrderReq m;
  m.set_iuid(t.iUid);
  SetAnsiIf(t.szGoodsCode, [&](std::string v) { m.set_szgoodscode(std::move(v)); });
  SetIf(t.eDirection, [&](char v) { m.set_edirection(As<proto::E_OrderDirection>(v)); });
  SetIf(t.iOrdersn, [&](int64_t v) { m.set_iordersn(v); });
  SetIf(t.iOrderPrice, [&](int64_t v) { m.set_iorderprice(v); });
  SetIf(t.dbOrderAmount, [&](double v) { m.set_dborderamount(v); });
  m.set_eoperatortype(As<proto::E_OpType>(t.eOperatorType));
  m.set_ioperatorid(t.iOperatorId);
  SetIf(t.szSerialNumber, [&](const std::string& v) { m.set_szserialnumber(v); });
  return m;
}

// No user id is set in this body, so the id given to SendTrade for the frame head is the one that
// goes with the request.
proto::SLOutPurchaseReq ToWire(const stuSlPurchaseTicket& t) {
  proto::SLOutPurchaseReq m;
  SetAnsiIf(t.ssGoodsCode, [&](std::string v) { m.set_ssgoodscode(std::move(v)); });
  SetIf(t.dbPurchasenum, [&](double v) { m.set_dbpurchasenum(v); });
  return m;
}

// The operator type is set without As here, unlike in the order tickets. An answer without an
// amount leaves that field unset, which is not the same as an amount of 0.
proto::SLOutConfirmPlaceIntentionReq ToWire(const stuSlPlacementAnswer& a) {
  proto::SLOutConfirmPlaceIntentionReq m;
  m.set_iplaceintentionid(a.iPlaceIntentionId);
  m.set_ioperatortype(a.iOperatorType);
  SetIf(a.dbAmount, [&](double v) { m.set_dbamount(v); });
  return m;
}

namespace {
// Print and cancel requests have the same four fields, so one template fills both. The setters are
// looked up when it is instantiated: a message type lacking one of them fails to compile. The type
// appears only in the return value, so callers must name it.
template <class Message>
Message BillWire(const stuSlDeliveryBill& b) {
  Message m;
  m.set_iuid(b.iUid);
  m.set_ideliveryid(b.iDeliveryID);
  m.set_eoperatortype(As<proto::E_OpType>(b.eOperatorType));
  m.set_ioperatorid(b.iOperatorId);
  return m;
}
}  // namespace

// Needs its own name, as does ToCancelWire: both take the same struct, and overloads cannot differ
// by return type alone.
proto::SLOutPrintDeliveryReq ToPrintWire(const stuSlDeliveryBill& b) {
  return BillWire<proto::SLOutPrintDeliveryReq>(b);
}

proto::SLOutCancelDeliveryReq ToCancelWire(const stuSlDeliveryBill& b) {
  return BillWire<proto::SLOutCancelDeliveryReq>(b);
}

// Warehouse, piece count and date are sent only when chosen. The date is copied as it stands,
// while the goods code is converted.
proto::SLOutNewDeliveryReq ToWire(const stuSlDeliveryTicket& t) {
  proto::SLOutNewDeliveryReq m;
  m.set_iuid(t.iUid);
  m.set_ioperatorid(t.iOperatorId);
  m.set_eoperatortype(As<proto::E_OpType>(t.eOperatorType));
  SetAnsiIf(t.szGoodsCode, [&](std::string v) { m.set_szgoodscode(std::move(v)); });
  SetIf(t.iWareHouseId, [&](int64_t v) { m.set_iwarehouseid(v); });
  SetIf(t.iDeliveryPiece, [&](int64_t v) { m.set_ideliverypiece(v); });
  SetIf(t.szDeliveryDate, [&](const std::string& v) { m.set_szdeliverydate(v); });
  return m;
}

// The dates are converted here but not in the query below. For dates in plain ASCII the bytes are
// the same either way, since GBK keeps ASCII unchanged.
proto::SLOutEntrutApplyReq ToWire(const stuSlEntrustApplyTicket& t) {
  proto::SLOutEntrutApplyReq m;
  m.set_iuid(t.iUid);
  SetAnsiIf(t.ssBeginDate, [&](std::string v) { m.set_ssbegindate(std::move(v)); });
  SetAnsiIf(t.ssEndDate, [&](std::string v) { m.set_ssenddate(std::move(v)); });
  SetAnsiIf(t.ssGoodsCode, [&](std::string v) { m.set_ssgoodscode(std::move(v)); });
  SetAnsiIf(t.ssRemarks, [&](std::string v) { m.set_ssremarks(std::move(v)); });
  SetIf(t.iWareHouse, [&](int64_t v) { m.set_iwarehouse(v); });
  SetIf(t.dbApplyAmount, [&](double v) { m.set_dbapplyamount(v); });
  return m;
}

// Every member except the user id is an optional filter; leaving one empty keeps it out of the
// request instead of sending a blank or zero to match against.
proto::SLOutEntrutApplyQueryReq ToWire(const stuSlEntrustApplyQuery& q) {
  proto::SLOutEntrutApplyQueryReq m;
  m.set_iuid(q.iUid);
  SetAnsiIf(q.ssGoodsCode, [&](std::string v) { m.set_ssgoodscode(std::move(v)); });
  SetIf(q.iWareHouse, [&](int64_t v) { m.set_iwarehouse(v); });
  SetIf(q.eApplyStatus, [&](char v) { m.set_eapplystatus(As<proto::E_EntrustApplyState>(v)); });
  SetIf(q.ssBeginDate, [&](const std::string& v) { m.set_ssbegindate(v); });
  SetIf(q.ssEndDate, [&](const std::string& v) { m.set_ssenddate(v); });
  return m;
}

}  // namespace ticket_wire
