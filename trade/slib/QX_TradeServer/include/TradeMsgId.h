#pragma once
// Message ids of the trade link: which request each frame carries, which answer
// pairs with it, what the server sends unasked, and who receives each answer.

#include <cstdint>
#include <span>

namespace google::protobuf {
class Descriptor;
}

// A plain set of signed 32-bit values. Every answer's id is its request's id
// plus one, so each request E_Msg_X_Req = n pairs with E_Msg_X_Res = n + 1.
enum E_TradeMsgId : int32_t {
  E_Msg_HisOrder_Req = 50001,
  E_Msg_HisOrder_Res = 50002,
  E_Msg_HisFundFlow_Req = 50003,
  E_Msg_HisFundFlow_Res = 50004,
  E_Msg_HisInOutFunds_Req = 50005,
  E_Msg_HisInOutFunds_Res = 50006,
  E_Msg_HisReport_Req = 50013,
  E_Msg_HisReport_Res = 50014,
  E_Msg_RegisterMessage_Req = 50017,
  E_Msg_RegisterMessage_Res = 50018,
  E_Msg_RegisterUser_Req = 50019,
  E_Msg_RegisterUser_Res = 50020,
  E_Msg_BranchBank_Req = 50021,
  E_Msg_BranchBank_Res = 50022,
  E_Msg_Login_Req = 60001,
  E_Msg_Login_Res = 60002,
  E_Msg_NewOrder_Req = 80005,
  E_Msg_NewOrder_Res = 80006,
  E_Msg_ChangeOrder_Req = 80007,
  E_Msg_ChangeOrder_Res = 80008,
  E_Msg_CancelOrder_Req = 80009,
  E_Msg_CancelOrder_Res = 80010,
  E_Msg_InOutFundsApply_Req = 80011,
  E_Msg_InOutFundsApply_Res = 80012,
  E_Msg_UserFund_Req = 80015,
  E_Msg_UserFund_Res = 80016,
  E_Msg_FundFlow_Req = 80017,
  E_Msg_FundFlow_Res = 80018,
  E_Msg_Goods_Req = 80019,
  E_Msg_Goods_Res = 80020,
  E_Msg_UserOrder_Req = 80021,
  E_Msg_UserOrder_Res = 80022,
  E_Msg_NoticeTitle_Req = 80025,
  E_Msg_NoticeTitle_Res = 80026,
  E_Msg_Notice_Req = 80027,
  E_Msg_Notice_Res = 80028,
  E_Msg_ModifyPwd_Req = 80029,
  E_Msg_ModifyPwd_Res = 80030,
  E_Msg_InOutFunds_Req = 80031,
  E_Msg_InOutFunds_Res = 80032,
  E_Msg_MemberPosition_Req = 80036,
  E_Msg_MemberPosition_Res = 80037,
  E_Msg_ProxyNewOrder_Req = 80038,
  E_Msg_ProxyNewOrder_Res = 80039,
  E_Msg_ProxyOrder_Req = 80040,
  E_Msg_ProxyOrder_Res = 80041,
  E_Msg_AllowFunds_Req = 80042,
  E_Msg_AllowFunds_Res = 80043,
  E_Msg_PCUserRegister_Req = 80060,
  E_Msg_PCUserRegister_Res = 80061,
  E_Msg_CheckUserAccount_Req = 80062,
  E_Msg_CheckUserAccount_Res = 80063,
  E_Msg_ZXBankFunds_Req = 80084,
  E_Msg_ZXBankFunds_Res = 80085,
  E_Msg_ShortMessage_Req = 80100,
  E_Msg_ShortMessage_Res = 80101,
  E_Msg_Lt_NewOrder_Req = 100001,
  E_Msg_Lt_NewOrder_Res = 100002,
  E_Msg_Lt_CancelOrder_Req = 100005,
  E_Msg_Lt_CancelOrder_Res = 100006,
  E_Msg_Lt_Dicker_Req = 100007,
  E_Msg_Lt_Dicker_Res = 100008,
  E_Msg_Lt_Delist_Req = 100009,
  E_Msg_Lt_Delist_Res = 100010,
  E_Msg_Lt_OrderQuery_Req = 100011,
  E_Msg_Lt_OrderQuery_Res = 100012,
  E_Msg_Lt_TradeQuery_Req = 100013,
  E_Msg_Lt_TradeQuery_Res = 100014,
  E_Msg_Lt_Holder_Req = 100015,
  E_Msg_Lt_Holder_Res = 100016,
  E_Msg_Lt_Goods_Req = 100017,
  E_Msg_Lt_Goods_Res = 100018,
  E_Msg_Lt_GoodsGroup_Req = 100019,
  E_Msg_Lt_GoodsGroup_Res = 100020,
  E_Msg_Lt_GoodsAttribute_Req = 100021,
  E_Msg_Lt_GoodsAttribute_Res = 100022,
  E_Msg_Lt_QueryAddress_Req = 100023,
  E_Msg_Lt_QueryAddress_Res = 100024,
  E_Msg_Lt_NewAddress_Req = 100025,
  E_Msg_Lt_NewAddress_Res = 100026,
  E_Msg_Lt_ChangeAddress_Req = 100027,
  E_Msg_Lt_ChangeAddress_Res = 100028,
  E_Msg_Lt_DeleteAddress_Req = 100029,
  E_Msg_Lt_DeleteAddress_Res = 100030,
  E_Msg_Lt_FundFlow_Req = 100031,
  E_Msg_Lt_FundFlow_Res = 100032,
  E_Msg_Lt_AllListing_Req = 100033,
  E_Msg_Lt_AllListing_Res = 100034,
  E_Msg_Lt_GoodsQuote_Req = 100035,
  E_Msg_Lt_GoodsQuote_Res = 100036,
  E_Msg_Lt_UserFund_Req = 100039,
  E_Msg_Lt_UserFund_Res = 100040,
  E_Msg_Lt_NewGoodsApply_Req = 100041,
  E_Msg_Lt_NewGoodsApply_Res = 100042,
  E_Msg_Lt_InOutFunds_Req = 100043,
  E_Msg_Lt_InOutFunds_Res = 100044,
  E_Msg_Lt_OrderDetail_Req = 100046,
  E_Msg_Lt_OrderDetail_Res = 100047,
  E_Msg_Lt_Delivery_Req = 100048,
  E_Msg_Lt_Delivery_Res = 100049,
  E_Msg_Lt_DeliveryOrders_Req = 100050,
  E_Msg_Lt_DeliveryOrders_Res = 100051,
  E_Msg_Lt_InOutFundsApply_Req = 100052,
  E_Msg_Lt_InOutFundsApply_Res = 100053,
  E_Msg_Lt_AllowFunds_Req = 100055,
  E_Msg_Lt_AllowFunds_Res = 100056,
  E_Msg_Lt_CounterOffers_Req = 100058,
  E_Msg_Lt_CounterOffers_Res = 100059,
  E_Msg_Lt_HisOrderQuery_Req = 600001,
  E_Msg_Lt_HisOrderQuery_Res = 600002,
  E_Msg_Lt_HisCounterOffers_Req = 600003,
  E_Msg_Lt_HisCounterOffers_Res = 600004,
  E_Msg_Lt_HisHolder_Req = 600005,
  E_Msg_Lt_HisHolder_Res = 600006,
  E_Msg_Lt_HisDeliveryOrders_Req = 600007,
  E_Msg_Lt_HisDeliveryOrders_Res = 600008,
  E_Msg_Lt_HisFundFlow_Req = 600009,
  E_Msg_Lt_HisFundFlow_Res = 600010,
  E_Msg_Lt_HisInOutFunds_Req = 600011,
  E_Msg_Lt_HisInOutFunds_Res = 600012,
  E_Msg_Sl_EntrustPlan_Req = 200001,
  E_Msg_Sl_EntrustPlan_Res = 200002,
  E_Msg_Sl_EntrustApply_Req = 200003,
  E_Msg_Sl_EntrustApply_Res = 200004,
  E_Msg_Sl_EntrustApplyCancel_Req = 200005,
  E_Msg_Sl_EntrustApplyCancel_Res = 200006,
  E_Msg_Sl_EntrustApplyQuery_Req = 200007,
  E_Msg_Sl_EntrustApplyQuery_Res = 200008,
  E_Msg_Sl_PayListingCharge_Req = 200011,
  E_Msg_Sl_PayListingCharge_Res = 200012,
  E_Msg_Sl_UnpayEntrustOrder_Req = 200015,
  E_Msg_Sl_UnpayEntrustOrder_Res = 200016,
  E_Msg_Sl_Goods_Req = 200017,
  E_Msg_Sl_Goods_Res = 200018,
  E_Msg_Sl_GoodsGroup_Req = 200019,
  E_Msg_Sl_GoodsGroup_Res = 200020,
  E_Msg_Sl_WareHouse_Req = 200021,
  E_Msg_Sl_WareHouse_Res = 200022,
  E_Msg_Sl_PurchaseGoods_Req = 200023,
  E_Msg_Sl_PurchaseGoods_Res = 200024,
  E_Msg_Sl_Purchase_Req = 200025,
  E_Msg_Sl_Purchase_Res = 200026,
  E_Msg_Sl_PurchaseCancel_Req = 200027,
  E_Msg_Sl_PurchaseCancel_Res = 200028,
  E_Msg_Sl_PurchaseQuery_Req = 200029,
  E_Msg_Sl_PurchaseQuery_Res = 200030,
  E_Msg_Sl_EntrustGoods_Req = 200031,
  E_Msg_Sl_EntrustGoods_Res = 200032,
  E_Msg_Sl_NewOrder_Req = 200035,
  E_Msg_Sl_NewOrder_Res = 200036,
  E_Msg_Sl_InOutFundsApply_Req = 200038,
  E_Msg_Sl_InOutFundsApply_Res = 200039,
  E_Msg_Sl_CancelOrder_Req = 200042,
  E_Msg_Sl_CancelOrder_Res = 200043,
  E_Msg_Sl_UserFund_Req = 200044,
  E_Msg_Sl_UserFund_Res = 200045,
  E_Msg_Sl_FundFlow_Req = 200046,
  E_Msg_Sl_FundFlow_Res = 200047,
  E_Msg_Sl_UserOrder_Req = 200049,
  E_Msg_Sl_UserOrder_Res = 200050,
  E_Msg_Sl_UserTrades_Req = 200051,
  E_Msg_Sl_UserTrades_Res = 200052,
  E_Msg_Sl_HoldSummary_Req = 200053,
  E_Msg_Sl_HoldSummary_Res = 200054,
  E_Msg_Sl_AllowFunds_Req = 200055,
  E_Msg_Sl_AllowFunds_Res = 200056,
  E_Msg_Sl_Placement_Req = 200057,
  E_Msg_Sl_Placement_Res = 200058,
  E_Msg_Sl_InOutFunds_Req = 200061,
  E_Msg_Sl_InOutFunds_Res = 200062,
  E_Msg_Sl_NoticeTitle_Req = 200063,
  E_Msg_Sl_NoticeTitle_Res = 200064,
  E_Msg_Sl_Notice_Req = 200065,
  E_Msg_Sl_Notice_Res = 200066,
  E_Msg_Sl_CancelAllOrders_Req = 200068,
  E_Msg_Sl_CancelAllOrders_Res = 200069,
  E_Msg_Sl_QuoteLabel_Req = 200070,
  E_Msg_Sl_QuoteLabel_Res = 200071,
  E_Msg_Sl_ZXBankFunds_Req = 200073,
  E_Msg_Sl_ZXBankFunds_Res = 200074,
  E_Msg_Sl_BatchNewOrder_Req = 200075,
  E_Msg_Sl_BatchNewOrder_Res = 200076,
  E_Msg_Sl_NewDelivery_Req = 200077,
  E_Msg_Sl_NewDelivery_Res = 200078,
  E_Msg_Sl_CancelDelivery_Req = 200079,
  E_Msg_Sl_CancelDelivery_Res = 200080,
  E_Msg_Sl_PrintDelivery_Req = 200081,
  E_Msg_Sl_PrintDelivery_Res = 200082,
  E_Msg_Sl_QueryDelivery_Req = 200083,
  E_Msg_Sl_QueryDelivery_Res = 200084,
  E_Msg_Sl_HoldDetail_Req = 200087,
  E_Msg_Sl_HoldDetail_Res = 200088,
  E_Msg_Sl_ConfirmPlaceIntention_Req = 200089,
  E_Msg_Sl_ConfirmPlaceIntention_Res = 200090,
  E_Msg_Sl_PlacementToConfirm_Req = 200091,
  E_Msg_Sl_PlacementToConfirm_Res = 200092,
  E_Msg_Sl_ShortMessage_Req = 200093,
  E_Msg_Sl_ShortMessage_Res = 200094,
  E_Msg_Sl_HisPlacement_Req = 500001,
  E_Msg_Sl_HisPlacement_Res = 500002,
  E_Msg_Sl_FilledPurchase_Req = 500003,
  E_Msg_Sl_FilledPurchase_Res = 500004,
  E_Msg_Sl_HisPurchase_Req = 500005,
  E_Msg_Sl_HisPurchase_Res = 500006,
  E_Msg_Sl_HisFundFlow_Req = 500007,
  E_Msg_Sl_HisFundFlow_Res = 500008,
  E_Msg_Sl_HisInOutFunds_Req = 500009,
  E_Msg_Sl_HisInOutFunds_Res = 500010,
  E_Msg_Sl_HisUserOrder_Req = 500011,
  E_Msg_Sl_HisUserOrder_Res = 500012,
  E_Msg_Sl_HisUserTrades_Req = 500013,
  E_Msg_Sl_HisUserTrades_Res = 500014,
  E_Msg_Sl_HisHoldSummary_Req = 500015,
  E_Msg_Sl_HisHoldSummary_Res = 500016,
  E_Msg_Sl_HisDelivery_Req = 500017,
  E_Msg_Sl_HisDelivery_Res = 500018,
  E_Msg_Sl_HisHoldDetail_Req = 500019,
  E_Msg_Sl_HisHoldDetail_Res = 500020,

  // Sent by the server without a request of this client.
  E_Msg_LoggedInElsewhere_Push = 60004,
  E_Msg_MustRelogin_Push = 60008,
  E_Msg_Notice_Push = 80033,
  E_Msg_LimitOrderFilled_Push = 80034,
  E_Msg_InOutFunds_Push = 80035,
  E_Msg_FundChanged_Push = 80045,
  E_Msg_GoodsChanged_Push = 80046,
  E_Msg_DataReload_Push = 80047,
  E_Msg_Lt_OrderChanged_Push = 100045,
  E_Msg_Lt_InOutFunds_Push = 100054,
  E_Msg_Sl_EntrustApply_Push = 200010,
  E_Msg_Sl_InOutFunds_Push = 200037,
  E_Msg_Sl_OrderFilled_Push = 200048,
  E_Msg_Sl_Notice_Push = 200067,
};

// What the client reads behind the head of an answer.
enum E_TradeAnswer : uint8_t {
  E_TradeAnswer_Message,    // the body, parsed into szResMsg
  E_TradeAnswer_NoBody,     // the id alone is the answer; nothing after the head is read
  E_TradeAnswer_Unhandled,  // the client handles no answer to this request
};

// One request and its answer. Message names are those of the schema's
// QX.TRADE.OUTSTRUCT_PROTO package; an empty request name is a head-only
// request, an empty answer name an answer whose body is never read.
struct stuTradeMsgPair {
  E_TradeMsgId eReqId;
  const char* szReqMsg;
  E_TradeMsgId eResId;
  const char* szResMsg;
  E_TradeAnswer eAnswer;
};

// A frame the server sends unasked; an empty name means no body is read.
struct stuTradePush {
  E_TradeMsgId eId;
  const char* szMsg;
};

// Every request the client sends, with its answer.
std::span<const stuTradeMsgPair> TradeMsgPairs();
// Every frame the server sends unasked that the client handles.
std::span<const stuTradePush> TradePushes();

const stuTradeMsgPair* FindTradeRequest(int32_t iReqId);
const stuTradeMsgPair* FindTradeAnswer(int32_t iResId);

// The schema class of the body of a received frame (an answer or a push);
// null when the client reads no body for that id or knows no such id.
const google::protobuf::Descriptor* TradeBodyDescriptor(int32_t iMsgId);
// The class of a message name of the tables above; null for an empty name.
const google::protobuf::Descriptor* TradeMessageDescriptor(const char* szName);

// Who handles a received frame whose error code is 0.
enum E_TradeRoute : uint8_t {
  E_TradeRoute_Session,       // CDataProcess itself: its own cases, else its steps for every frame
  E_TradeRoute_ListingStore,  // CLtDataStore: 100001..199998
  E_TradeRoute_IssueStore,    // CSlDataStore: 200001..299998, 500001..599998, 50018, 50020, 50022
};

E_TradeRoute RouteTradeMsg(int32_t iMsgId);
