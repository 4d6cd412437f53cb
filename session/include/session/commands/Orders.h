// The spot market's order commands: each builds the order request from its
// ticket, frames it with the user id of the session's own senders (and the
// client order serial when one is given), hands it to the trade link, stamps
// the trade request tick and says at once whether it went out.
#pragma once

#include <cstdint>

#include "session/SendResult.h"
#include "session/commands/SpotTickets.h"

class CDataProcess;

class COrders {
 public:
  explicit COrders(CDataProcess& session) : m_session(session) {}

  // A new, close or delivery order of the trader himself (80005).
  E_SendResult Place(const stuOrderTicket& ticket, int32_t serial = 0);
  // The same by a member acting for a client (80038).
  E_SendResult PlaceForClient(const stuOrderTicket& ticket, int32_t serial = 0);
  // New stop-loss, take-profit or order prices of a position or pending order (80007).
  E_SendResult Change(const stuOrderTicket& ticket, int32_t serial = 0);
  // Deletes a pending order (80009).
  E_SendResult DeletePending(const stuOrderTicket& ticket);

 private:
  E_SendResult Send(int msgId, const stuOrderTicket& ticket, int32_t serial);

  CDataProcess& m_session;
};
