// The wire messages of the windows' tickets. Only the session (and tests)
// include this: the windows hand over tickets and never see the schema.
#pragma once

#include "qx_tradeserver_out_struct.pb.h"
#include "qx_tradeserver_out_struct_lt.pb.h"
#include "qx_tradeserver_out_struct_sl.pb.h"
#include "session/commands/LtTickets.h"
#include "session/commands/SlTickets.h"
#include "session/commands/SpotTickets.h"

namespace ticket_wire {

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

proto::OutNewOrderReq ToWire(const stuOrderTicket& t);
proto::OutGetHisReq ToWire(const stuHistoryQuery& q);
proto::OutGetHisReportReq ToWire(const stuReportQuery& q);
proto::OutModifyPwd ToWire(const stuPasswordChange& c);
proto::OutInOutFundsApplyReq ToWire(const stuFundsApply& a);
proto::OutQueryZXBankFundsReq ToWire(const stuBankFundsQuery& q);
proto::OutShortMessageReq ToWire(const stuSmsCodeRequest& r);
proto::OutPCUserRegisterReq ToWire(const stuPcRegistration& r);
proto::OutRegisterUserReq ToWire(const stuUserRegistration& r);

proto::LTOutNewOrderReq ToWire(const stuLtOrderTicket& t);
proto::LTOutNewAddressReq ToWire(const stuLtAddressTicket& a);
proto::LTOutNewGoodsApplyReq ToWire(const stuLtGoodsApplication& a);
proto::LTOutDeliveryReq ToWire(const stuLtDeliveryStep& s);

proto::SLOutNewOrderReq ToWire(const stuSlOrderTicket& t);
proto::SLOutPurchaseReq ToWire(const stuSlPurchaseTicket& t);
proto::SLOutConfirmPlaceIntentionReq ToWire(const stuSlPlacementAnswer& a);
proto::SLOutPrintDeliveryReq ToPrintWire(const stuSlDeliveryBill& b);
proto::SLOutCancelDeliveryReq ToCancelWire(const stuSlDeliveryBill& b);
proto::SLOutNewDeliveryReq ToWire(const stuSlDeliveryTicket& t);
proto::SLOutEntrutApplyReq ToWire(const stuSlEntrustApplyTicket& t);
proto::SLOutEntrutApplyQueryReq ToWire(const stuSlEntrustApplyQuery& q);

// The span of a dated query into any message with the two date fields.
template <class Message>
void SetDates(Message& m, const stuSlDateRange& dates) {
  if (dates.ssBeginDate) m.set_ssbegindate(*dates.ssBeginDate);
  if (dates.ssEndDate) m.set_ssenddate(*dates.ssEndDate);
}

}  // namespace ticket_wire
