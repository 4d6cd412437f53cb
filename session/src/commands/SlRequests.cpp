/*
 * Builds the issue market's requests and hands them to CSlDataStore::SendTradeRequest, whose
 * result goes back to the caller unchanged. Tickets and queries are converted by ticket_wire,
 * while small requests fill their message in place. Several queries come in a current and a dated
 * form, and the choice between them changes the message id as well as the body. A null body means
 * that the id alone makes the request.
 */
#include "session/commands/SlRequests.h"

#include "TradeMsgId.h"
#include "base/Gbk.h"
#include "session/SlDataStore.h"
#include "session/wire/TicketWire.h"

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {

// Works for messages that have a set_iuid and that ticket_wire::SetDates accepts; the id sent with
// the message decides whether it is a current or a historical query.
template <class Message>
Message Dated(const stuSlUserQuery& query) {
  Message m;
  m.set_iuid(query.iUid);
  ticket_wire::SetDates(m, query.dates);
  return m;
}

template <class Message>
E_SendResult SendSpan(CSlDataStore& store, int current, int span,
                      const std::optional<stuSlDateRange>& dates) {
  Message m;
  if (dates) ticket_wire::SetDates(m, *dates);
  // The presence of dates selects the id. QueryPurchases without a span sends
  // E_Msg_Sl_PurchaseQuery_Req with an empty message; with a span it sends
  // E_Msg_Sl_HisPurchase_Req with the dates set.
  return store.SendTradeRequest(dates ? span : current, &m);
}

}  // namespace

E_SendResult CSlRequests::SubmitOrder(const stuSlOrderTicket& ticket) {
  const auto request = ticket_wire::ToWire(ticket);
  return m_store.SendTradeRequest(E_Msg_Sl_NewOrder_Req, &request);
}

E_SendResult CSlRequests::CancelOrder(const stuSlOrderTicket& ticket) {
  const auto request = ticket_wire::ToWire(ticket);
  // An order number of 0 means every order, so a ticket whose iOrdersn was left unset cancels them
  // all. The body is converted the same way in both cases.
  return m_store.SendTradeRequest(
      ticket.iOrdersn ? E_Msg_Sl_CancelOrder_Req : E_Msg_Sl_CancelAllOrders_Req, &request);
}

E_SendResult CSlRequests::SendPreOrders(const std::vector<stuSlOrderTicket>& tickets) {
  // The tickets travel in one message, in the order given. An empty vector still sends a batch,
  // with no orders in it.
  proto::SLOutBatchNewOrderReq batch;
  for (const stuSlOrderTicket& ticket : tickets)
    *batch.add_sloutneworderreqs() = ticket_wire::ToWire(ticket);
  return m_store.SendTradeRequest(E_Msg_Sl_BatchNewOrder_Req, &batch);
}

E_SendResult CSlRequests::QueryRecords(E_SlRecordList list, const stuSlUserQuery& query,
                                       bool history) {
  // Each list has a current and a historical id, chosen by the history flag. The dates of the
  // query are put in the body for both forms, except for the current hold details.
  switch (list) {
    case SL_LIST_ORDERS: {
      const auto m = Dated<proto::SLOutGetUserOrderReq>(query);
      return m_store.SendTradeRequest(history ? E_Msg_Sl_HisUserOrder_Req : E_Msg_Sl_UserOrder_Req,
                                      &m);
    }
    case SL_LIST_TRADES: {
      const auto m = Dated<proto::SLOutGetUserTradesReq>(query);
      return m_store.SendTradeRequest(
          history ? E_Msg_Sl_HisUserTrades_Req : E_Msg_Sl_UserTrades_Req, &m);
    }
    case SL_LIST_HOLDS: {
      // Holds and hold details share this message type; only the id tells a summary from the
      // details.
      const auto m = Dated<proto::SLOutGetUserHoldDetailReq>(query);
      return m_store.SendTradeRequest(
          history ? E_Msg_Sl_HisHoldSummary_Req : E_Msg_Sl_HoldSummary_Req, &m);
    }
    case SL_LIST_HOLD_DETAILS: {
      // The current details go without a body.
      if (!history) return m_store.SendTradeRequest(E_Msg_Sl_HoldDetail_Req, nullptr);
      const auto m = Dated<proto::SLOutGetUserHoldDetailReq>(query);
      return m_store.SendTradeRequest(E_Msg_Sl_HisHoldDetail_Req, &m);
    }
  }
  // Reached only with a value outside the four lists; nothing has been sent then.
  return E_SendResult::NotBuilt;
}

E_SendResult CSlRequests::RequestFund() {
  return m_store.SendTradeRequest(E_Msg_Sl_UserFund_Req, nullptr);
}

E_SendResult CSlRequests::QueryFundFlow(const stuHistoryQuery& query) {
  const auto request = ticket_wire::ToWire(query);
  return m_store.SendTradeRequest(E_Msg_Sl_HisFundFlow_Req, &request);
}

E_SendResult CSlRequests::QueryInOut(const std::optional<stuHistoryQuery>& history) {
  // No history query means the current records, asked for without a body; a query switches to the
  // historical id and carries its contents.
  if (!history) return m_store.SendTradeRequest(E_Msg_Sl_InOutFunds_Req, nullptr);
  const auto request = ticket_wire::ToWire(*history);
  return m_store.SendTradeRequest(E_Msg_Sl_HisInOutFunds_Req, &request);
}

E_SendResult CSlRequests::RequestNoticeText(int64_t noticeId) {
  proto::OutGetUserNoticeReq request;
  request.set_inoticeid(noticeId);
  return m_store.SendTradeRequest(E_Msg_Sl_Notice_Req, &request);
}

E_SendResult CSlRequests::Subscribe(const stuSlPurchaseTicket& ticket) {
  const auto request = ticket_wire::ToWire(ticket);
  return m_store.SendTradeRequest(E_Msg_Sl_Purchase_Req, &request);
}

E_SendResult CSlRequests::CancelPurchase(int64_t purchaseId) {
  proto::SLOutPurchaseCancelReq request;
  request.set_ipurchaseid(purchaseId);
  return m_store.SendTradeRequest(E_Msg_Sl_PurchaseCancel_Req, &request);
}

E_SendResult CSlRequests::QueryPurchases(const std::optional<stuSlDateRange>& span) {
  return SendSpan<proto::SLOutPurchaseQueryReq>(m_store, E_Msg_Sl_PurchaseQuery_Req,
                                                E_Msg_Sl_HisPurchase_Req, span);
}

E_SendResult CSlRequests::QueryFilledPurchases(const stuSlDateRange& span) {
  // The span is required here, so SendSpan always sets the dates; the same id is given twice
  // because there is no separate current form.
  return SendSpan<proto::SLOutPurchaseQueryReq>(m_store, E_Msg_Sl_FilledPurchase_Req,
                                                E_Msg_Sl_FilledPurchase_Req, span);
}

E_SendResult CSlRequests::QueryPlacements(const std::optional<stuSlDateRange>& span) {
  // Follows QueryPurchases: without a span the current placements are asked for, with one the
  // historical placements of those dates.
  return SendSpan<proto::SLOutPlacementQueryReq>(m_store, E_Msg_Sl_Placement_Req,
                                                 E_Msg_Sl_HisPlacement_Req, span);
}

E_SendResult CSlRequests::RequestPlacementsToConfirm() {
  return m_store.SendTradeRequest(E_Msg_Sl_PlacementToConfirm_Req, nullptr);
}

E_SendResult CSlRequests::SubmitPlacement(const stuSlPlacementAnswer& answer) {
  // The message takes a list of answers, but one call sends exactly one, so confirming several
  // placements takes several requests.
  proto::SLOutBatchConfirmPlaceIntentionReq request;
  *request.add_confirmplaceintentionreq() = ticket_wire::ToWire(answer);
  return m_store.SendTradeRequest(E_Msg_Sl_ConfirmPlaceIntention_Req, &request);
}

E_SendResult CSlRequests::NewDelivery(const stuSlDeliveryTicket& ticket) {
  const auto request = ticket_wire::ToWire(ticket);
  return m_store.SendTradeRequest(E_Msg_Sl_NewDelivery_Req, &request);
}

E_SendResult CSlRequests::PrintDelivery(const stuSlDeliveryBill& bill) {
  // The same bill has two wire forms: this one for printing and ToCancelWire for cancelling. Each
  // must go with its own message id.
  const auto request = ticket_wire::ToPrintWire(bill);
  return m_store.SendTradeRequest(E_Msg_Sl_PrintDelivery_Req, &request);
}

E_SendResult CSlRequests::CancelDelivery(const stuSlDeliveryBill& bill) {
  const auto request = ticket_wire::ToCancelWire(bill);
  return m_store.SendTradeRequest(E_Msg_Sl_CancelDelivery_Req, &request);
}

// Names the user but no dates, whereas QueryHisDeliveries below sends dates and no user id.
E_SendResult CSlRequests::QueryDeliveries(int64_t uid) {
  proto::SLOutQueryDeliveryReq request;
  request.set_iuid(uid);
  return m_store.SendTradeRequest(E_Msg_Sl_QueryDelivery_Req, &request);
}

E_SendResult CSlRequests::QueryHisDeliveries(const stuSlDateRange& span) {
  proto::SLOutQueryHisDeliveryReq request;
  ticket_wire::SetDates(request, span);
  return m_store.SendTradeRequest(E_Msg_Sl_HisDelivery_Req, &request);
}

E_SendResult CSlRequests::QueryPlan(const std::string& goodsCode) {
  proto::SLOutEntrutPlanReq request;
  // Goods codes are held as UTF-8 and converted to GBK before they enter the message; QueryUnpaid
  // does the same.
  request.set_ssgoodscode(base::Utf8ToGbk(goodsCode));
  return m_store.SendTradeRequest(E_Msg_Sl_EntrustPlan_Req, &request);
}

E_SendResult CSlRequests::ApplyEntrust(const stuSlEntrustApplyTicket& ticket) {
  const auto request = ticket_wire::ToWire(ticket);
  return m_store.SendTradeRequest(E_Msg_Sl_EntrustApply_Req, &request);
}

E_SendResult CSlRequests::QueryEntrustApplies(const stuSlEntrustApplyQuery& query) {
  const auto request = ticket_wire::ToWire(query);
  return m_store.SendTradeRequest(E_Msg_Sl_EntrustApplyQuery_Req, &request);
}

// Needs only the id of the application; the rest of the ticket that ApplyEntrust sent is not
// repeated.
E_SendResult CSlRequests::CancelApply(int64_t applyId) {
  proto::SLOutEntrutApplyCancelReq request;
  request.set_ientrustapplyid(applyId);
  return m_store.SendTradeRequest(E_Msg_Sl_EntrustApplyCancel_Req, &request);
}

E_SendResult CSlRequests::QueryUnpaid(const std::string& goodsCode) {
  proto::SLOutUnpayEntrutOrderQueryReq request;
  request.set_ssgoodscode(base::Utf8ToGbk(goodsCode));
  return m_store.SendTradeRequest(E_Msg_Sl_UnpayEntrustOrder_Req, &request);
}

E_SendResult CSlRequests::PayListingFee(int64_t uid, int64_t orderId) {
  proto::SLOutPayLisingChargeReq request;
  // The user id and the order id are both sent as the caller gave them; neither is checked for 0
  // here.
  request.set_iuid(uid);
  request.set_iorderid(orderId);
  return m_store.SendTradeRequest(E_Msg_Sl_PayListingCharge_Req, &request);
}
