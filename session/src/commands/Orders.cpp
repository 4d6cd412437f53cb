/*
 * Sends order tickets along one path: the public calls differ in message id, and Send converts the
 * ticket and passes it with the serial to the session.
 */
#include "session/commands/Orders.h"

#include "TradeMsgId.h"
#include "session/DataProcess.h"
#include "session/wire/TicketWire.h"

E_SendResult COrders::Send(int msgId, const stuOrderTicket& ticket, int32_t serial) {
  const auto request = ticket_wire::ToWire(ticket);
  return m_session.SendSessionRequest(msgId, &request, serial);
}

E_SendResult COrders::Place(const stuOrderTicket& ticket, int32_t serial) {
  return Send(E_Msg_NewOrder_Req, ticket, serial);
}

E_SendResult COrders::PlaceForClient(const stuOrderTicket& ticket, int32_t serial) {
  return Send(E_Msg_ProxyNewOrder_Req, ticket, serial);
}

E_SendResult COrders::Change(const stuOrderTicket& ticket, int32_t serial) {
  return Send(E_Msg_ChangeOrder_Req, ticket, serial);
}

E_SendResult COrders::DeletePending(const stuOrderTicket& ticket) {
  // The caller gives no serial for a deletion, so 0 is passed in its place.
  return Send(E_Msg_CancelOrder_Req, ticket, 0);
}
