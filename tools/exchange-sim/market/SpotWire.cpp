/*
 * Copies the spot account's records into the protobuf messages sent to clients. The book's type,
 * status and mode characters are the numeric values of the protocol's enums, so they are cast
 * directly and a new code must match on both sides. Amounts of money and prices pass through as
 * the integers the book holds. Each function only sets fields on the message it is given, so the
 * caller supplies a fresh one.
 */
#include "exchange_sim/SpotWire.h"

#include "base/Gbk.h"
#include "qx_tradeserver_out_struct.pb.h"

namespace exsim {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {
// The exchange's bail-call and stop-out levels, in percent of the used margin.
constexpr double kBailCallLevel = 100;
constexpr double kStopOutLevel = 50;
}  // namespace

void FillSpotOrder(proto::OutOrder& out, int64_t uid, const SpotRecord& r) {
  out.set_iuid(uid);
  out.set_szgoodscode(r.code);
  out.set_edirection(static_cast<proto::E_OrderDirection>(r.direction));
  out.set_eordermode(static_cast<proto::E_OrderMode>(r.mode));
  out.set_etradetype(static_cast<proto::E_TradeType>(r.tradeType));
  out.set_eorderstatus(static_cast<proto::E_OrderStatus>(r.status));
  out.set_imindecimal(r.decimals);
  out.set_iopensn(r.opensn);
  out.set_dborderamount(r.orderAmount);
  out.set_iorderprice(r.orderPrice);
  out.set_iclientprice(r.orderPrice);
  out.set_islprice(r.slPrice);
  out.set_itpprice(r.tpPrice);
  out.set_ibail(r.bail);
  out.set_szordertime(r.orderTime);
  out.set_efillpollcy(proto::E_FillPollcy_All_Or_Null);
  out.set_evalidtype(proto::E_ValidateType_Forever);
  out.set_eopenoperatortype(proto::E_OpType_Pc);
  // Status '2' marks a record that has been opened. Orders still waiting ('1') or cancelled ('3')
  // go out without these fields.
  if (r.status == '2') {
    out.set_dbopenamount(r.openAmount);
    out.set_iopenprice(r.openPrice);
    out.set_iholderprice(r.holdPrice);
    out.set_iopencharge(r.openCharge);
    out.set_szopentime(r.openTime);
  }
  // An open position has trade type '1' and gets no closing fields. A closing record has status
  // '2' and another trade type, so it carries both the opening and the closing group.
  if (r.tradeType != '1') {
    out.set_iclosesn(r.closeSn);
    out.set_dbcloseamount(r.closeAmount);
    out.set_icloseprice(r.closePrice);
    out.set_iclosecharge(r.closeCharge);
    out.set_ipl(r.pl);
    out.set_szclosetime(r.closeTime);
    out.set_ecloseoperatortype(proto::E_OpType_Pc);
  }
  // Deliveries add their own group to the closing one; the close time also serves as the
  // confirmation time.
  if (r.tradeType == '3') {
    out.set_edeliverystatus(proto::E_Delivery_Status_End);
    out.set_ideliveryfunds(r.deliveryFunds);
    out.set_ideliverycharge(r.deliveryCharge);
    out.set_szdeliveryconfirmtime(r.closeTime);
  }
}

void FillSpotFund(proto::OutUserFund& out, int64_t uid, const SpotFunds& f) {
  out.set_iuid(uid);
  out.set_ibalance(f.balance);
  out.set_ifreeze(f.freeze);
  out.set_iused(f.used);
  out.set_inetworth(f.NetWorth());
  out.set_icharge(f.charge);
  out.set_ipl(f.pl);
  out.set_ifpl(f.fpl);
  out.set_iinfunds(f.inFunds);
  out.set_ioutfunds(f.outFunds);
  out.set_iopenbalance(f.openBalance);
  out.set_ideliveryfunds(f.deliveryFunds);
  out.set_ideliverycharge(f.deliveryCharge);
  // The balance holds only free money, so the margins set aside for orders and positions are added
  // back.
  out.set_itodaybalance(f.balance + f.freeze + f.used);
  // Net worth in percent of the used margin: 150000 against 50000 gives 300. Without open
  // positions there is no margin to divide by, and the rate is sent as 0.
  out.set_dbriskrate(
      f.used > 0 ? static_cast<double>(f.NetWorth()) * 100.0 / static_cast<double>(f.used) : 0);
  out.set_dbcustomerbailcalllevel(kBailCallLevel);
  out.set_dbcustomerstopoutlevel(kStopOutLevel);
  out.set_euserstatus(proto::E_UserStatus_Normal);
}

void FillSpotFlow(proto::OutUserFundFlow& out, int64_t uid, const SpotFundFlow& f) {
  out.set_iid(f.id);
  out.set_iuid(uid);
  out.set_szchangetime(f.time);
  out.set_efundflowtype(static_cast<proto::E_FundsFlowType>(f.type));
  out.set_ichangefund(f.change);
  // The book keeps one number per flow, which fills both id fields.
  out.set_ichangesn(f.id);
  out.set_ioperatorid(uid);
  out.set_ibalance(f.balance);
  // Remarks are UTF-8 in the book and GBK in the message.
  out.set_szremark(base::Utf8ToGbk(f.remark));
}

void FillSpotTransfer(proto::OutInOutFund& out, int64_t uid, const SpotTransfer& t) {
  out.set_iuid(uid);
  out.set_einouttype(static_cast<proto::E_InOut_Funds_Type>(t.type));
  out.set_echannelid(static_cast<proto::E_Channel>(t.channel));
  out.set_iamount(t.amount);
  out.set_iexchsn(t.serial);
  // The book carries out a transfer at once or refuses it without a record, so what arrives here
  // has succeeded and its two times are equal.
  out.set_eexchstatus(proto::E_InOutFundsExchStatus_Success);
  out.set_ssapplytime(t.time);
  out.set_ssaudittime(t.time);
}

}  // namespace exsim
