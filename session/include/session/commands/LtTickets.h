// What the windows ask of the listing market, as session records; the
// session builds the wire messages from them. An empty optional does not go
// out; texts are program texts (UTF-8) unless a field says otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "session/commands/SpotTickets.h"

// A listing order: a new listing, taking up a listing, a cancel or an
// accepted counter-offer.
struct stuLtOrderTicket {
  int64_t iUid = 0;
  std::optional<std::string> szGoodsCode;
  std::optional<char> eDirection;
  std::optional<char> eTradeType;
  std::optional<char> eOrderMode;
  std::optional<int64_t> iOrdersn;
  std::optional<int64_t> iOrderPrice;
  std::optional<double> dbOrderAmount;
  std::optional<double> dbMinPerAmount;
  char eOperatorType = kOperatorPc;
  int64_t iOperatorId = 0;
  std::optional<int64_t> iOpponentOrderSn;
  std::optional<int64_t> iOpponentId;
  std::optional<char> eValidType;
  std::optional<std::string> szEndDate;  // "YYYY-MM-DD"
  std::optional<std::string> szAddressInfo;
  std::optional<std::string> szIdAttribute;  // the chosen quality attribute
  std::optional<bool> bChatPrice;            // counter-offers allowed
};

// A contact address, new (iID 0) or changed.
struct stuLtAddressTicket {
  int64_t iUserID = 0;
  int64_t iID = 0;
  std::optional<std::string> szContactPerson;
  std::optional<std::string> szTel;
  std::optional<std::string> szZipCode;
  std::optional<std::string> szAddress;
};

// An application for new goods.
struct stuLtGoodsApplication {
  std::string szUserAccount;
  std::string szUserName;
  int64_t iUid = 0;
  std::optional<std::string> szContactPerson;
  std::optional<std::string> szContactTel;
  std::optional<std::string> szGoodsName;
  std::optional<std::string> szGoodsDescription;
  std::optional<std::string> szGroupCode;  // wire bytes, as the store keeps it
};

// One step of a delivery order (payment, sending, receipt, invoices).
struct stuLtDeliveryStep {
  int64_t iDeliverysn = 0;
  int32_t chDeliveryStatus = 0;
};

// The search of the listing area: view 0 buy listings, 1 sell listings,
// 2 goods quotes; the goods code is wire bytes, as the store keeps it.
struct stuLtSearch {
  int iView = 0;
  std::optional<int64_t> iGroupId;
  std::optional<std::string> szGoodsCode;
};
