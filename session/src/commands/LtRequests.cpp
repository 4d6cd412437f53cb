/*
 * Sends the listing market's requests through the CLtDataStore it is given. Where a ticket maps
 * straight to a message, the local Send template converts it and passes it on; the cancel, address
 * deletion and search build their bodies separately. RequestAreaLists sends heads without a body.
 * The result reflects the sending, not the server's answer.
 */
#include "session/commands/LtRequests.h"

#include "TradeMsgId.h"
#include "session/DataProcess.h"
#include "session/LtDataStore.h"
#include "session/wire/LtAreaRequests.h"
#include "session/wire/TicketWire.h"

namespace {
// The ticket's type selects the ToWire overload, so the message id passed in must belong to that
// same body type.
template <class Ticket>
E_SendResult Send(CLtDataStore& store, int msgId, const Ticket& ticket) {
  const auto request = ticket_wire::ToWire(ticket);
  return store.SendTradeRequest(msgId, &request);
}
}  // namespace

E_SendResult CLtRequests::SubmitListing(const stuLtOrderTicket& ticket) {
  return Send(m_store, E_Msg_Lt_NewOrder_Req, ticket);
}

E_SendResult CLtRequests::SubmitDelist(const stuLtOrderTicket& ticket) {
  return Send(m_store, E_Msg_Lt_Delist_Req, ticket);
}

E_SendResult CLtRequests::AcceptCounterOffer(const stuLtOrderTicket& ticket) {
  return Send(m_store, E_Msg_Lt_OrderDetail_Req, ticket);
}

E_SendResult CLtRequests::CancelListingOrder(int64_t orderNumber, const std::string& clientType) {
  CDataProcess& session = m_store.Session();
  std::string userId;
  int64_t memberId;
  {
    // Both identity fields are copied under one lock so that they match each other; the lock is
    // gone before the request is built and sent.
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    userId = session.m_strUserId;
    memberId = session.m_iMemberId;
  }
  const auto request = BuildListingCancel(orderNumber, clientType, userId, memberId);
  return m_store.SendTradeRequest(E_Msg_Lt_CancelOrder_Req, &request);
}

E_SendResult CLtRequests::SubmitAddress(const stuLtAddressTicket& address) {
  // An iID of 0 marks an address that is not stored yet and asks for a new one; another value
  // changes the address with that id.
  return Send(m_store, address.iID != 0 ? E_Msg_Lt_ChangeAddress_Req : E_Msg_Lt_NewAddress_Req,
              address);
}

E_SendResult CLtRequests::DeleteAddress(const stuLtAddressTicket& address) {
  QX::TRADE::OUTSTRUCT_PROTO::LTOutDeleteAddressReq request;
  // Only the user id and the address id are filled in; the rest of the ticket is not sent.
  request.set_iuserid(address.iUserID);
  request.mutable_ltaddress()->set_iid(address.iID);
  return m_store.SendTradeRequest(E_Msg_Lt_DeleteAddress_Req, &request);
}

E_SendResult CLtRequests::SubmitApplication(const stuLtGoodsApplication& application) {
  return Send(m_store, E_Msg_Lt_NewGoodsApply_Req, application);
}

E_SendResult CLtRequests::ConfirmStep(const stuLtDeliveryStep& step) {
  return Send(m_store, E_Msg_Lt_Delivery_Req, step);
}

E_SendResult CLtRequests::Search(const stuLtSearch& search) {
  const auto built = BuildListingSearch(search.iView, search.iGroupId, search.szGoodsCode);
  // A search that yields no request sends nothing and still reports Sent, so the caller sees no
  // failure.
  if (!built) return E_SendResult::Sent;
  // iMsgId also tells which of the two bodies was filled, so the id and the body must be picked
  // together.
  if (built->iMsgId == E_Msg_Lt_GoodsQuote_Req)
    return m_store.SendTradeRequest(built->iMsgId, &built->quotes);
  return m_store.SendTradeRequest(built->iMsgId, &built->listings);
}

E_SendResult CLtRequests::RequestAreaLists() {
  E_SendResult first = E_SendResult::Sent;
  for (int msg : {E_Msg_Lt_GoodsGroup_Req, E_Msg_Lt_GoodsAttribute_Req, E_Msg_Lt_FundFlow_Req,
                  E_Msg_Lt_UserFund_Req}) {
    // A failed request does not stop the later ones. The first failure is what comes back: if the
    // second head gives LinkDown and the others go out, the result is LinkDown.
    const E_SendResult result = m_store.SendTradeHead(msg);
    if (IsSent(first)) first = result;
  }
  return first;
}
