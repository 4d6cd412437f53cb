// The listing market's commands: each builds its request from a ticket in
// the session, sends it through the listing store (stores' user id, request
// tick stamped) and says at once whether it went out.
#pragma once

#include <cstdint>
#include <string>

#include "session/SendResult.h"
#include "session/commands/LtTickets.h"

class CLtDataStore;

class CLtRequests {
 public:
  explicit CLtRequests(CLtDataStore& store) : m_store(store) {}

  // A new listing (100001).
  E_SendResult SubmitListing(const stuLtOrderTicket& ticket);
  // Taking up a listing (100009).
  E_SendResult SubmitDelist(const stuLtOrderTicket& ticket);
  // Accepting a counter-offer of one's own listing (100046).
  E_SendResult AcceptCounterOffer(const stuLtOrderTicket& ticket);
  // The cancel of an own order or counter-offer (100005): a client (type "1")
  // sends its user id in 32 bits, a member its member id.
  E_SendResult CancelListingOrder(int64_t orderNumber, const std::string& clientType);
  // A new address (id 0) or a changed one.
  E_SendResult SubmitAddress(const stuLtAddressTicket& address);
  E_SendResult DeleteAddress(const stuLtAddressTicket& address);
  // An application for new goods (100041).
  E_SendResult SubmitApplication(const stuLtGoodsApplication& application);
  // One step of a delivery order (100048).
  E_SendResult ConfirmStep(const stuLtDeliveryStep& step);
  // The listing area's search; nothing is sent (and Sent said) for an unknown view.
  E_SendResult Search(const stuLtSearch& search);
  // The goods groups, attributes, fund flow and funds the listing area shows.
  E_SendResult RequestAreaLists();

 private:
  CLtDataStore& m_store;
};
