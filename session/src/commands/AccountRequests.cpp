/*
 * Turns account requests into trade messages: a method picks the message id, builds a body where
 * one is needed and returns the result of the send. Bank requests pass through SendBankRequest,
 * which refuses while the trade link is down. History, report and print queries use
 * SendStoreTradeRequest, the password change uses SendSessionRequest, and the account check and
 * registration call SendTrade themselves and then stamp the trade tick.
 */
#include "session/commands/AccountRequests.h"

#include "TradeMsgId.h"
#include "session/DataProcess.h"
#include "session/LtHistoryQueries.h"
#include "session/wire/TicketWire.h"

namespace {

// A market that is neither listing nor issue gets the id without a market prefix, so an unknown
// value is not refused here.
int ApplyId(int market) {
  return market == ACCOUNT_MARKET_LISTING ? E_Msg_Lt_InOutFundsApply_Req
         : market == ACCOUNT_MARKET_ISSUE ? E_Msg_Sl_InOutFundsApply_Req
                                          : E_Msg_InOutFundsApply_Req;
}

int AllowId(int market) {
  return market == ACCOUNT_MARKET_LISTING ? E_Msg_Lt_AllowFunds_Req
         : market == ACCOUNT_MARKET_ISSUE ? E_Msg_Sl_AllowFunds_Req
                                          : E_Msg_AllowFunds_Req;
}

// The bank's requests go out only while the session knows the link to be up.
E_SendResult SendBankRequest(CDataProcess& session, int msgId,
                             const google::protobuf::MessageLite* body, bool stampTick) {
  {
    // The lock covers just the flag read and is released before SendTrade, so the send does not
    // run under m_csData.
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    if (session.m_iTradeLinkDown != 0) return E_SendResult::LinkDown;
  }
  const E_SendResult result = session.SendTrade(msgId, session.StoreUserId(), body);
  // The tick is stamped whatever the send returned, but not after the LinkDown return above.
  if (stampTick) session.StampTradeTick();
  return result;
}

}  // namespace

E_SendResult CAccountRequests::SendApply(int market, const stuFundsApply& apply) {
  const auto request = ticket_wire::ToWire(apply);
  return SendBankRequest(m_session, ApplyId(market), &request, true);
}

E_SendResult CAccountRequests::QueryAllowedFunds(int market) {
  // The market is told by the message id alone; the request has no body and leaves the trade tick
  // as it was.
  return SendBankRequest(m_session, AllowId(market), nullptr, false);
}

E_SendResult CAccountRequests::QueryBankFunds(int market, const stuBankFundsQuery& query) {
  const auto request = ticket_wire::ToWire(query);
  // Only the issue market has its own id here: the listing market shares the plain one, unlike in
  // ApplyId.
  return SendBankRequest(
      m_session, market == ACCOUNT_MARKET_ISSUE ? E_Msg_Sl_ZXBankFunds_Req : E_Msg_ZXBankFunds_Req,
      &request, false);
}

E_SendResult CAccountRequests::SendSmsCode(int market, const stuSmsCodeRequest& request) {
  const auto message = ticket_wire::ToWire(request);
  return SendBankRequest(
      m_session,
      market == ACCOUNT_MARKET_ISSUE ? E_Msg_Sl_ShortMessage_Req : E_Msg_ShortMessage_Req, &message,
      false);
}

E_SendResult CAccountRequests::QueryHistory(E_HistoryKind kind, const stuHistoryQuery& query) {
  // A kind other than orders or fund flow is sent as the in and out funds query.
  const int msgId = kind == HISTORY_ORDERS      ? E_Msg_HisOrder_Req
                    : kind == HISTORY_FUND_FLOW ? E_Msg_HisFundFlow_Req
                                                : E_Msg_HisInOutFunds_Req;
  const auto request = ticket_wire::ToWire(query);
  return SendStoreTradeRequest(m_session, msgId, &request, true);
}

E_SendResult CAccountRequests::QueryReport(const stuReportQuery& query) {
  const auto request = ticket_wire::ToWire(query);
  return SendStoreTradeRequest(m_session, E_Msg_HisReport_Req, &request, true);
}

E_SendResult CAccountRequests::PrintDelivery(const stuSlDeliveryBill& bill) {
  const auto request = ticket_wire::ToPrintWire(bill);
  return SendStoreTradeRequest(m_session, E_Msg_Sl_PrintDelivery_Req, &request, true);
}

E_SendResult CAccountRequests::ChangePassword(const stuPasswordChange& change) {
  const auto request = ticket_wire::ToWire(change);
  return m_session.SendSessionRequest(E_Msg_ModifyPwd_Req, &request);
}

E_SendResult CAccountRequests::CheckUserAccount(const std::string& account) {
  QX::TRADE::OUTSTRUCT_PROTO::OutCheckUserAccountReq request;
  // The account text is UTF-8 in memory and GBK on the wire.
  request.set_szuseraccount(base::Utf8ToGbk(account));
  const E_SendResult result =
      m_session.SendTrade(E_Msg_CheckUserAccount_Req, m_session.StoreUserId(), &request);
  m_session.StampTradeTick();
  return result;
}

E_SendResult CAccountRequests::SendRegister(const stuPcRegistration& registration) {
  const auto request = ticket_wire::ToWire(registration);
  const E_SendResult result =
      m_session.SendTrade(E_Msg_PCUserRegister_Req, m_session.StoreUserId(), &request);
  // Stamped after the send even when it failed, as in CheckUserAccount.
  m_session.StampTradeTick();
  return result;
}
