/*
 * Builds close, delivery and delete orders, asks the user to confirm them and hands them to
 * COrders. Each action returns false when a prompt is refused, and otherwise returns what
 * TellUnsent makes of the send. The order number field has special values: -1 closes everything
 * and -2 closes one goods.
 */
#include "shell/spot/SpotOrderActions.h"


#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "session/commands/Orders.h"
#include "toolkit/UnsentBox.h"

// A client with typeD "0" sends as the user with the member as operator; other clients use the
// user id for both. A non-client sends as the member with the user as operator.
stuSenderIds CloseSenderIds(const std::string& type, const std::string& typeD, int64_t userId, int64_t memberId) {
  const bool client = type == "1";
  return {client ? userId : memberId, client && typeD == "0" ? memberId : userId};
}

bool CSpotOrderActions::Confirm(const std::string& text) {
  return DuiSystem::MessageBox(m_pParent, text, "", MB_YESNO) == IDYES;
}

stuSenderIds CSpotOrderActions::Ids() {
  const stuSessionUser who = m_session.UserCopy();
  return CloseSenderIds(who.strType, who.strTypeD, m_session.SessionUserId(), who.iMemberId);
}

bool CSpotOrderActions::CloseAll() {
  stuOrderTicket ticket;
  const stuSenderIds ids = Ids();
  ticket.iUid = ids.uid;
  ticket.eTradeType = kTradeClose;
  ticket.iOrdersn = -1;
  ticket.eOperatorType = kOperatorPc;
  ticket.iOperatorId = ids.operatorId;
  // Refusing the first prompt skips the second, and nothing is sent unless both are accepted.
  if (!Confirm("你确认全部平仓吗?") || !Confirm("请再次确认是否全部平仓?")) return false;
  return TellUnsent(COrders(m_session).Place(ticket), m_pParent);
}

bool CSpotOrderActions::CloseByGoods(const std::string& code) {
  stuOrderTicket ticket;
  const stuSenderIds ids = Ids();
  ticket.iUid = ids.uid;
  ticket.szGoodsCode = code;
  ticket.eTradeType = kTradeClose;
  // With -2 the goods code set above selects what is closed, in place of an order number.
  ticket.iOrdersn = -2;
  ticket.eOperatorType = kOperatorPc;
  ticket.iOperatorId = ids.operatorId;
  // The skin's prompt is plain text: the code is appended, never formatted into it.
  if (!Confirm(DuiSystem::ExpandStringRefs("[ClosePrompt1]") + "：" + code)) return false;
  return TellUnsent(COrders(m_session).Place(ticket), m_pParent);
}

bool CSpotOrderActions::Deliver(const std::string& code, int64_t orderNumber, double quantity, bool custom) {
  const std::string number = std::to_string(orderNumber);
  // The custom path only shows messages: it places no order and returns false whatever the user
  // answers.
  if (custom) {
    if (DuiSystem::MessageBox(m_pParent, DuiSystem::ExpandStringRefs("[900]"), "", MB_YESNO) != IDYES) return false;
    const std::string ask = "单号：" + number + "\r\n" + DuiSystem::ExpandStringRefs("[901]");
    if (!Confirm(ask)) return false;
    DuiSystem::MessageBox(m_pParent, "再次确认" + ask + DuiSystem::ExpandStringRefs("[902]"), "", MB_OK);
    return false;
  }
  // Delivery uses the session user as both sender and operator, whatever the user type, unlike the
  // closing actions, which go through Ids().
  const int64_t user = m_session.SessionUserId();
  stuOrderTicket ticket;
  ticket.iUid = user;
  ticket.szGoodsCode = code;
  ticket.eTradeType = kTradeDelivery;
  ticket.iOrdersn = orderNumber;
  ticket.dbOrderAmount = quantity;
  ticket.eOperatorType = kOperatorPc;
  ticket.iOperatorId = user;
  if (!Confirm("你确认需要交收吗?\n\r单号：" + number) || !Confirm("你确认真的需要交收吗?请再次确认\n\r单号：" + number))
    return false;
  return TellUnsent(COrders(m_session).Place(ticket), m_pParent);
}

bool CSpotOrderActions::DeleteLimitOrder(int64_t orderNumber) {
  if (!Confirm("你确认删除订单吗？单号：" + std::to_string(orderNumber))) return false;
  const int64_t user = m_session.SessionUserId();
  stuOrderTicket ticket;
  ticket.iUid = user;
  ticket.eTradeType = kTradeOther;
  ticket.iOrdersn = orderNumber;
  ticket.eOperatorType = kOperatorPc;
  ticket.iOperatorId = user;
  // A pending order is removed through DeletePending, not Place, and is found by its order number.
  return TellUnsent(COrders(m_session).DeletePending(ticket), m_pParent);
}
