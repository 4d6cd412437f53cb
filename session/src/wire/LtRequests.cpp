/*
 * Sends the LT store's requests through the shared session helpers, stamping the trade tick with
 * each. RequestAccountLists runs after the goods answer and asks for everything the account views
 * show, with the answers handled by OnTradeMessage.
 */
#include "TradeFrame.h"
#include "TradeMsgId.h"
#include "qx_tradeserver_out_struct_lt.pb.h"
#include "session/DataProcess.h"
#include "session/LtDataStore.h"
#include "session/LtHistoryQueries.h"

using namespace QX::TRADE::OUTSTRUCT_PROTO;

E_SendResult CLtDataStore::SendTradeHead(int msgId) { return SendLtTradeHead(m_session, msgId); }

E_SendResult CLtDataStore::SendTradeRequest(int msgId, const google::protobuf::MessageLite* body) {
  return SendStoreTradeRequest(m_session, msgId, body, true);
}

void CLtDataStore::RequestDicker(int64_t listingNumber) {
  LTOutGetDickerReq request;
  request.set_iordersn(listingNumber);
  SendTradeRequest(E_Msg_Lt_Dicker_Req, &request);
}

void CLtDataStore::RequestAccountLists() {
  // These requests carry no body. Orders are asked for before counter-offers, whose answer takes
  // its orders out of m_mapOrder.
  for (int id : {E_Msg_Lt_OrderQuery_Req, E_Msg_Lt_CounterOffers_Req, E_Msg_Lt_TradeQuery_Req, E_Msg_Lt_Holder_Req,
                 E_Msg_Lt_DeliveryOrders_Req})
    SendTradeHead(id);

  LTOutGetGoodsQuoteReq quotes;
  quotes.set_istartid(0);
  quotes.set_icount(1000);
  SendTradeRequest(E_Msg_Lt_GoodsQuote_Req, &quotes);

  LTOutGetAlListingOrderReq listings;
  listings.set_istartid(0);
  listings.set_icount(1000);
  // Only buy listings are asked for here; an answer of that direction refills the buy map alone.
  listings.set_eorderdirection(E_Order_Buy);
  SendTradeRequest(E_Msg_Lt_AllListing_Req, &listings);

  LTOutQueryAddressReq addresses;
  {
    // The lock covers just the reading of the session's type and ids and is released before the
    // send.
    std::lock_guard<base::CriticalSection> lock(m_session.m_csData);
    // A member asks with its member id; a client with its own user id, read
    // as the session keeps it (32 bits, sign-extended).
    addresses.set_iuserid(m_session.m_strType != "1"
                              ? m_session.m_iMemberId
                              : static_cast<int32_t>(static_cast<uint32_t>(ParseTradeUserId(m_session.m_strUserId))));
  }
  SendTradeRequest(E_Msg_Lt_QueryAddress_Req, &addresses);
}
