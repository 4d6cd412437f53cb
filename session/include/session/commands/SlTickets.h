// What the issue-market pages ask, as session records; the session builds
// the wire messages from them. An empty optional does not go out; texts are
// program texts (UTF-8) unless a field says otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session/commands/SpotTickets.h"

// An order of the issue market, or the cancel of one (or of all).
struct stuSlOrderTicket {
  int64_t iUid = 0;
  std::optional<std::string> szGoodsCode;
  std::optional<char> eDirection;
  std::optional<int64_t> iOrdersn;
  std::optional<int64_t> iOrderPrice;
  std::optional<double> dbOrderAmount;
  char eOperatorType = kOperatorPc;
  int64_t iOperatorId = 0;
  std::optional<std::string> szSerialNumber;  // a parked order's number (ASCII)
};

// A subscription to an issue.
struct stuSlPurchaseTicket {
  std::optional<std::string> ssGoodsCode;
  std::optional<double> dbPurchasenum;
};

// The answer to one placement intention.
inline constexpr int32_t kPlacementSellConfirm = 'B';
inline constexpr int32_t kPlacementBuyConfirm = 'C';
inline constexpr int32_t kPlacementSellCancel = 'E';
inline constexpr int32_t kPlacementBuyCancel = 'F';
struct stuSlPlacementAnswer {
  int64_t iPlaceIntentionId = 0;
  int32_t iOperatorType = 0;
  std::optional<double> dbAmount;
};

// A span of days ("YYYY-MM-DD", ASCII); a current query leaves both empty.
struct stuSlDateRange {
  std::optional<std::string> ssBeginDate;
  std::optional<std::string> ssEndDate;
};

// A query of the user's records, current or of a span of days.
struct stuSlUserQuery {
  int64_t iUid = 0;
  stuSlDateRange dates;
};

// A delivery bill to print or to cancel.
struct stuSlDeliveryBill {
  int64_t iUid = 0;
  int64_t iDeliveryID = 0;
  char eOperatorType = kOperatorPc;
  int64_t iOperatorId = 0;
};

// A new delivery application.
struct stuSlDeliveryTicket {
  int64_t iUid = 0;
  std::optional<std::string> szGoodsCode;
  std::optional<int64_t> iWareHouseId;
  std::optional<int64_t> iDeliveryPiece;
  std::optional<std::string> szDeliveryDate;  // "YYYY-MM-DD"
  char eOperatorType = kOperatorPc;
  int64_t iOperatorId = 0;
};

// A custody application.
struct stuSlEntrustApplyTicket {
  int64_t iUid = 0;
  std::optional<std::string> ssBeginDate;
  std::optional<std::string> ssEndDate;
  std::optional<std::string> ssGoodsCode;
  std::optional<std::string> ssRemarks;
  std::optional<int64_t> iWareHouse;
  std::optional<double> dbApplyAmount;
};

// The query of custody applications.
struct stuSlEntrustApplyQuery {
  int64_t iUid = 0;
  std::optional<std::string> ssBeginDate;  // ASCII
  std::optional<std::string> ssEndDate;    // ASCII
  std::optional<std::string> ssGoodsCode;
  std::optional<int64_t> iWareHouse;
  std::optional<char> eApplyStatus;
};
