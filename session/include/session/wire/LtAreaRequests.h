// The listing area's search and cancel requests as wire messages; the
// listing commands send them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "qx_tradeserver_out_struct_lt.pb.h"

// The search of the listing area: view 0 asks for the buy listings and 1 for
// the sell listings (100033), 2 for the goods quotes (100035), with the
// group's id and the goods code when the search names them.
struct stuListingSearch {
  int iMsgId = 0;
  QX::TRADE::OUTSTRUCT_PROTO::LTOutGetAlListingOrderReq listings;
  QX::TRADE::OUTSTRUCT_PROTO::LTOutGetGoodsQuoteReq quotes;
};
std::optional<stuListingSearch> BuildListingSearch(int view, std::optional<int64_t> groupId,
                                                   const std::optional<std::string>& goodsCode);

// The cancel of an own order or counter-offer (100005): a client (type "1")
// sends its user id in 32 bits, a member its member id; the operator is the
// user, at a PC.
QX::TRADE::OUTSTRUCT_PROTO::LTOutNewOrderReq BuildListingCancel(int64_t orderNumber,
                                                                const std::string& clientType,
                                                                const std::string& userId,
                                                                int64_t memberId);
