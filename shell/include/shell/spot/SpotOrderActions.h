// The commands that close positions or delete a pending order without a
// dialog of their own: each asks its confirmations as message boxes on the
// calling thread and sends one order request, and no command waits for the
// answer (the order grids apply it when it comes). A request that did not go
// out is told in a box, and the command reports false.
#pragma once

#include <cstdint>
#include <string>

class CDataProcess;
class CDlgBase;
struct stuOrderTicket;

// The user and operator a close request names: a client closes for himself,
// a member for his member id; a proxy operator ("Type" "1", "TypeD" "0")
// closes the client's positions as the member.
struct stuSenderIds {
  int64_t uid = 0;
  int64_t operatorId = 0;
};
stuSenderIds CloseSenderIds(const std::string& type, const std::string& typeD, int64_t userId, int64_t memberId);

class CSpotOrderActions {
 public:
  CSpotOrderActions(CDataProcess& session, CDlgBase* parent)
      : m_session(session), m_pParent(parent) {}

  // Every position: two confirmations, then 80005 with order number -1.
  bool CloseAll();
  // Every position of one goods: one confirmation, then 80005 with order number -2.
  bool CloseByGoods(const std::string& code);
  // Delivery of one position: two confirmations, then 80005 for delivery.
  // With the deployment's own delivery rules (custom) the boxes only tell the
  // user how to arrange it and nothing is sent.
  bool Deliver(const std::string& code, int64_t orderNumber, double quantity, bool custom);
  // One pending order: one confirmation, then 80009.
  bool DeleteLimitOrder(int64_t orderNumber);

 private:
  bool Confirm(const std::string& text);
  stuSenderIds Ids();

  CDataProcess& m_session;
  CDlgBase* m_pParent;
};
