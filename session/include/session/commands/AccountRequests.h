// The account services' commands: bank business, the history and report
// queries, the password change, the notice text and the account sign-up.
// Each builds its request in the session, sends it and says at once whether
// it went out.
#pragma once

#include <cstdint>
#include <string>

#include "session/SendResult.h"
#include "session/commands/SlTickets.h"
#include "session/commands/SpotTickets.h"

class CDataProcess;

// The markets of the account dialogs' market choice.
enum E_AccountMarket {
  ACCOUNT_MARKET_SPOT = 0,
  ACCOUNT_MARKET_LISTING = 1,
  ACCOUNT_MARKET_ISSUE = 2
};

class CAccountRequests {
 public:
  explicit CAccountRequests(CDataProcess& session) : m_session(session) {}

  // --- Bank business, per market: refused (LinkDown) while the session
  // knows the trade link to be down, so that nothing waits on a dead link ---
  // Money in or out, a contract signed or ended; stamps the trade request tick.
  E_SendResult SendApply(int market, const stuFundsApply& apply);
  // The amount that may go out (or in).
  E_SendResult QueryAllowedFunds(int market);
  // The bank's balance of a channel (spot or issue market).
  E_SendResult QueryBankFunds(int market, const stuBankFundsQuery& query);
  // The bank's text-message code (spot or issue market).
  E_SendResult SendSmsCode(int market, const stuSmsCodeRequest& request);

  // --- History, reports, delivery orders (the stores' user id) ---
  E_SendResult QueryHistory(E_HistoryKind kind, const stuHistoryQuery& query);
  E_SendResult QueryReport(const stuReportQuery& query);
  // The delivery order of the issue market, for printing.
  E_SendResult PrintDelivery(const stuSlDeliveryBill& bill);

  // --- The session's own senders ---
  E_SendResult ChangePassword(const stuPasswordChange& change);

  // --- The demo sign-up on the registration link, which the session does not track ---
  E_SendResult CheckUserAccount(const std::string& account);
  E_SendResult SendRegister(const stuPcRegistration& registration);

 private:
  CDataProcess& m_session;
};
