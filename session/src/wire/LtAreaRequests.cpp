/*
 * Fills request bodies for listing searches and listing cancels and leaves the sending to the
 * caller.
 */
#include "session/wire/LtAreaRequests.h"

#include "TradeFrame.h"

using namespace QX::TRADE::OUTSTRUCT_PROTO;

std::optional<stuListingSearch> BuildListingSearch(int view, std::optional<int64_t> groupId,
                                                   const std::optional<std::string>& goodsCode) {
  // Views 0 and 1 search listings and view 2 searches quotes; any other view yields no request. A
  // filter that is not given stays unset in the message.
  if (view < 0 || view > 2) return std::nullopt;
  stuListingSearch search;
  if (view == 2) {
    search.iMsgId = 100035;
    if (groupId) search.quotes.set_igroupid(*groupId);
    if (goodsCode) search.quotes.set_szgoodscode(*goodsCode);
    search.quotes.set_istartid(0);
    search.quotes.set_icount(1000);
    return search;
  }
  search.iMsgId = 100033;
  if (groupId) search.listings.set_igroupid(*groupId);
  if (goodsCode) search.listings.set_szgoodscode(*goodsCode);
  search.listings.set_istartid(0);
  search.listings.set_icount(1000);
  search.listings.set_eorderdirection(view == 0 ? E_Order_Buy : E_Order_Sell);
  return search;
}

LTOutNewOrderReq BuildListingCancel(int64_t orderNumber, const std::string& clientType,
                                    const std::string& userId, int64_t memberId) {
  const int64_t user = ParseTradeUserId(userId);
  LTOutNewOrderReq request;
  // A client of type "1" cancels under its own id, cut to 32 bits and sign-extended; others use
  // the member id. The operator id below keeps the full parsed value.
  request.set_iuid(clientType == "1" ? static_cast<int32_t>(static_cast<uint32_t>(user))
                                     : memberId);
  request.set_iordersn(orderNumber);
  request.set_eoperatortype(E_OpType_Pc);
  request.set_ioperatorid(user);
  return request;
}
