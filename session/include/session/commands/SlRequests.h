// The issue market's commands: each builds its request from a ticket in the
// session, sends it through the issue-market store (the stores' user id) and
// says at once whether it went out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session/SendResult.h"
#include "session/commands/SlTickets.h"

class CSlDataStore;

// The user's record lists, current or of a span of days.
enum E_SlRecordList { SL_LIST_ORDERS, SL_LIST_TRADES, SL_LIST_HOLDS, SL_LIST_HOLD_DETAILS };

class CSlRequests {
 public:
  explicit CSlRequests(CSlDataStore& store) : m_store(store) {}

  // --- Orders ---
  // A buy or sell order (200035).
  E_SendResult SubmitOrder(const stuSlOrderTicket& ticket);
  // One order (200042) when the ticket names it, else every order (200068).
  E_SendResult CancelOrder(const stuSlOrderTicket& ticket);
  // Parked orders, all in one request (200075).
  E_SendResult SendPreOrders(const std::vector<stuSlOrderTicket>& tickets);
  // A record list; history asks for the span in the query.
  E_SendResult QueryRecords(E_SlRecordList list, const stuSlUserQuery& query, bool history);

  // --- Funds and notices ---
  E_SendResult RequestFund();
  E_SendResult QueryFundFlow(const stuHistoryQuery& query);
  // The current bank transfers without a query, else those of the span.
  E_SendResult QueryInOut(const std::optional<stuHistoryQuery>& history);
  E_SendResult RequestNoticeText(int64_t noticeId);

  // --- Subscription and placement ---
  E_SendResult Subscribe(const stuSlPurchaseTicket& ticket);
  E_SendResult CancelPurchase(int64_t purchaseId);
  // The current subscriptions without a span, else those of the span.
  E_SendResult QueryPurchases(const std::optional<stuSlDateRange>& span);
  E_SendResult QueryFilledPurchases(const stuSlDateRange& span);
  E_SendResult QueryPlacements(const std::optional<stuSlDateRange>& span);
  E_SendResult RequestPlacementsToConfirm();
  E_SendResult SubmitPlacement(const stuSlPlacementAnswer& answer);

  // --- Delivery ---
  E_SendResult NewDelivery(const stuSlDeliveryTicket& ticket);
  E_SendResult PrintDelivery(const stuSlDeliveryBill& bill);
  E_SendResult CancelDelivery(const stuSlDeliveryBill& bill);
  // The user's current delivery bills, or (history) every bill of the span.
  E_SendResult QueryDeliveries(int64_t uid);
  E_SendResult QueryHisDeliveries(const stuSlDateRange& span);

  // --- Custody and listing fees ---
  // The custody plans of a goods (empty: of all goods).
  E_SendResult QueryPlan(const std::string& goodsCode);
  E_SendResult ApplyEntrust(const stuSlEntrustApplyTicket& ticket);
  E_SendResult QueryEntrustApplies(const stuSlEntrustApplyQuery& query);
  E_SendResult CancelApply(int64_t applyId);
  // The unpaid custody orders of a goods (empty: of all goods).
  E_SendResult QueryUnpaid(const std::string& goodsCode);
  E_SendResult PayListingFee(int64_t uid, int64_t orderId);

 private:
  CSlDataStore& m_store;
};
