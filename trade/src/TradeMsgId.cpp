/*
 * Holds the fixed tables that tie message ids to protobuf message names, and answers lookups on
 * them. A received id goes through TradeBodyDescriptor, which searches the answers, then the
 * pushes, and hands the name it finds to TradeMessageDescriptor for the schema class.
 * RouteTradeMsg works apart from the tables: it picks the handler from the number alone. A new
 * message therefore needs a row here and also an id that falls in the right routing range. The
 * tables are constant, so lookups share no changing state and need no call order.
 */
#include "TradeMsgId.h"

#include <google/protobuf/descriptor.h>

#include <string>

namespace {

// Rows are filled by position: request id, request message, answer id, answer message, kind of
// answer. Both ids have one type and both names another, so swapped entries still compile. A row
// without its last entry would silently become E_TradeAnswer_Message, the enumerator with value 0.
// Names can't be derived from the ids: 200054, the HoldSummary answer, carries
// SLOutGetUserHoldDetailRes, while 200088, the HoldDetail answer, carries SLOutGetUserHoldRes.
// Spellings such as "Entrut" are lookup keys that have to match the schema letter for letter, and
// a mismatch shows only at run time as a null descriptor.
constexpr stuTradeMsgPair kPairs[] = {
    {E_Msg_HisOrder_Req, "OutGetHisReq", E_Msg_HisOrder_Res, "OutGetHisUserOrderRes", E_TradeAnswer_Message},
    {E_Msg_HisFundFlow_Req, "OutGetHisReq", E_Msg_HisFundFlow_Res, "OutGetHisUserFundFlowRes", E_TradeAnswer_Message},
    {E_Msg_HisInOutFunds_Req, "OutGetHisReq", E_Msg_HisInOutFunds_Res, "OutGetHisUserInOutFundsRes", E_TradeAnswer_Message},
    {E_Msg_HisReport_Req, "OutGetHisReportReq", E_Msg_HisReport_Res, "OutGetHisReportRes", E_TradeAnswer_Message},
    {E_Msg_RegisterMessage_Req, "OutRegisterMessageReq", E_Msg_RegisterMessage_Res, "OutRegisterMessageRes", E_TradeAnswer_Message},
    {E_Msg_RegisterUser_Req, "OutRegisterUserReq", E_Msg_RegisterUser_Res, "OutRegisterUserRes", E_TradeAnswer_Message},
    {E_Msg_BranchBank_Req, "OutBranchBankMessageReq", E_Msg_BranchBank_Res, "OutBranchBankMessageRes", E_TradeAnswer_Message},
    {E_Msg_Login_Req, "OutLoginReq", E_Msg_Login_Res, "OutLoginRes", E_TradeAnswer_Message},
    {E_Msg_NewOrder_Req, "OutNewOrderReq", E_Msg_NewOrder_Res, "OutNewOrderRes", E_TradeAnswer_Message},
    {E_Msg_ChangeOrder_Req, "OutNewOrderReq", E_Msg_ChangeOrder_Res, "OutNewOrderRes", E_TradeAnswer_Message},
    {E_Msg_CancelOrder_Req, "OutNewOrderReq", E_Msg_CancelOrder_Res, "OutNewOrderRes", E_TradeAnswer_Message},
    {E_Msg_InOutFundsApply_Req, "OutInOutFundsApplyReq", E_Msg_InOutFundsApply_Res, "OutInOutFundsApplyRes", E_TradeAnswer_Message},
    {E_Msg_UserFund_Req, "", E_Msg_UserFund_Res, "OutGetUserFundRes", E_TradeAnswer_Message},
    {E_Msg_FundFlow_Req, "", E_Msg_FundFlow_Res, "OutGetUserFundFlowRes", E_TradeAnswer_Message},
    {E_Msg_Goods_Req, "", E_Msg_Goods_Res, "OutGetGoodsRes", E_TradeAnswer_Message},
    {E_Msg_UserOrder_Req, "", E_Msg_UserOrder_Res, "OutGetUserOrderRes", E_TradeAnswer_Message},
    {E_Msg_NoticeTitle_Req, "", E_Msg_NoticeTitle_Res, "OutGetUserNoticeTitleRes", E_TradeAnswer_Message},
    {E_Msg_Notice_Req, "OutGetUserNoticeReq", E_Msg_Notice_Res, "OutUserNotice", E_TradeAnswer_Message},
    {E_Msg_ModifyPwd_Req, "OutModifyPwd", E_Msg_ModifyPwd_Res, "", E_TradeAnswer_NoBody},
    {E_Msg_InOutFunds_Req, "", E_Msg_InOutFunds_Res, "OutGetUserInOutFundsRes", E_TradeAnswer_Message},
    {E_Msg_MemberPosition_Req, "OutMontorMemberPositionReq", E_Msg_MemberPosition_Res, "OutMontorMemberPositionRes", E_TradeAnswer_Message},
    {E_Msg_ProxyNewOrder_Req, "OutNewOrderReq", E_Msg_ProxyNewOrder_Res, "OutNewOrderRes", E_TradeAnswer_Message},
    {E_Msg_ProxyOrder_Req, "OutGetProxyOrderReq", E_Msg_ProxyOrder_Res, "OutGetUserOrderRes", E_TradeAnswer_Message},
    {E_Msg_AllowFunds_Req, "", E_Msg_AllowFunds_Res, "OutAllowFundsRes", E_TradeAnswer_Message},
    {E_Msg_PCUserRegister_Req, "OutPCUserRegisterReq", E_Msg_PCUserRegister_Res, "", E_TradeAnswer_NoBody},
    {E_Msg_CheckUserAccount_Req, "OutCheckUserAccountReq", E_Msg_CheckUserAccount_Res, "", E_TradeAnswer_NoBody},
    {E_Msg_ZXBankFunds_Req, "OutQueryZXBankFundsReq", E_Msg_ZXBankFunds_Res, "OutQueryZXBankFundsRes", E_TradeAnswer_Message},
    {E_Msg_ShortMessage_Req, "OutShortMessageReq", E_Msg_ShortMessage_Res, "OutShortMessageRes", E_TradeAnswer_Message},
    {E_Msg_Lt_NewOrder_Req, "LTOutNewOrderReq", E_Msg_Lt_NewOrder_Res, "LTOutNewOrderRes", E_TradeAnswer_Message},
    {E_Msg_Lt_CancelOrder_Req, "LTOutNewOrderReq", E_Msg_Lt_CancelOrder_Res, "LTOutNewOrderRes", E_TradeAnswer_Message},
    {E_Msg_Lt_Dicker_Req, "LTOutGetDickerReq", E_Msg_Lt_Dicker_Res, "LTOutGetDickerRes", E_TradeAnswer_Message},
    {E_Msg_Lt_Delist_Req, "LTOutNewOrderReq", E_Msg_Lt_Delist_Res, "LTOutNewOrderRes", E_TradeAnswer_Message},
    {E_Msg_Lt_OrderQuery_Req, "", E_Msg_Lt_OrderQuery_Res, "LTOutLtOrderQueryRes", E_TradeAnswer_Message},
    {E_Msg_Lt_TradeQuery_Req, "", E_Msg_Lt_TradeQuery_Res, "LTOutLtTradeOrderQueryRes", E_TradeAnswer_Message},
    {E_Msg_Lt_Holder_Req, "", E_Msg_Lt_Holder_Res, "LTOutHolderDetails", E_TradeAnswer_Message},
    {E_Msg_Lt_Goods_Req, "", E_Msg_Lt_Goods_Res, "LTOutGetGoodsRes", E_TradeAnswer_Message},
    {E_Msg_Lt_GoodsGroup_Req, "", E_Msg_Lt_GoodsGroup_Res, "LTOutGoodGroupRes", E_TradeAnswer_Message},
    {E_Msg_Lt_GoodsAttribute_Req, "", E_Msg_Lt_GoodsAttribute_Res, "LTGoodsAttributeRes", E_TradeAnswer_Message},
    {E_Msg_Lt_QueryAddress_Req, "LTOutQueryAddressReq", E_Msg_Lt_QueryAddress_Res, "LTOutQueryAddressRes", E_TradeAnswer_Message},
    {E_Msg_Lt_NewAddress_Req, "LTOutNewAddressReq", E_Msg_Lt_NewAddress_Res, "LTOutNewAddressRes", E_TradeAnswer_Message},
    {E_Msg_Lt_ChangeAddress_Req, "LTOutNewAddressReq", E_Msg_Lt_ChangeAddress_Res, "LTOutNewAddressRes", E_TradeAnswer_Message},
    {E_Msg_Lt_DeleteAddress_Req, "LTOutDeleteAddressReq", E_Msg_Lt_DeleteAddress_Res, "LTOutDeleteAddressRes", E_TradeAnswer_Message},
    {E_Msg_Lt_FundFlow_Req, "", E_Msg_Lt_FundFlow_Res, "OutGetUserFundFlowRes", E_TradeAnswer_Message},
    {E_Msg_Lt_AllListing_Req, "LTOutGetAlListingOrderReq", E_Msg_Lt_AllListing_Res, "LTOutGetAlListingOrderRes", E_TradeAnswer_Message},
    {E_Msg_Lt_GoodsQuote_Req, "LTOutGetGoodsQuoteReq", E_Msg_Lt_GoodsQuote_Res, "LTOutGetGoodsQuoteRes", E_TradeAnswer_Message},
    {E_Msg_Lt_UserFund_Req, "", E_Msg_Lt_UserFund_Res, "OutGetUserFundRes", E_TradeAnswer_Message},
    {E_Msg_Lt_NewGoodsApply_Req, "LTOutNewGoodsApplyReq", E_Msg_Lt_NewGoodsApply_Res, "LTOutNewGoodsApplyRes", E_TradeAnswer_Message},
    {E_Msg_Lt_InOutFunds_Req, "", E_Msg_Lt_InOutFunds_Res, "", E_TradeAnswer_Unhandled},
    {E_Msg_Lt_OrderDetail_Req, "LTOutNewOrderReq", E_Msg_Lt_OrderDetail_Res, "LTOutNewOrderRes", E_TradeAnswer_Message},
    {E_Msg_Lt_Delivery_Req, "LTOutDeliveryReq", E_Msg_Lt_Delivery_Res, "LTOutNewOrderRes", E_TradeAnswer_Message},
    {E_Msg_Lt_DeliveryOrders_Req, "", E_Msg_Lt_DeliveryOrders_Res, "LTOutDeliveryOrders", E_TradeAnswer_Message},
    {E_Msg_Lt_InOutFundsApply_Req, "OutInOutFundsApplyReq", E_Msg_Lt_InOutFundsApply_Res, "OutInOutFundsApplyRes", E_TradeAnswer_Message},
    {E_Msg_Lt_AllowFunds_Req, "", E_Msg_Lt_AllowFunds_Res, "OutAllowFundsRes", E_TradeAnswer_Message},
    {E_Msg_Lt_CounterOffers_Req, "", E_Msg_Lt_CounterOffers_Res, "LTOutLtOrderQueryRes", E_TradeAnswer_Message},
    {E_Msg_Lt_HisOrderQuery_Req, "LTOutLtOrderQueryReq", E_Msg_Lt_HisOrderQuery_Res, "", E_TradeAnswer_Unhandled},
    {E_Msg_Lt_HisCounterOffers_Req, "LTOutLtOrderQueryReq", E_Msg_Lt_HisCounterOffers_Res, "", E_TradeAnswer_Unhandled},
    {E_Msg_Lt_HisHolder_Req, "LTOutLtOrderQueryReq", E_Msg_Lt_HisHolder_Res, "", E_TradeAnswer_Unhandled},
    {E_Msg_Lt_HisDeliveryOrders_Req, "LTOutLtOrderQueryReq", E_Msg_Lt_HisDeliveryOrders_Res, "", E_TradeAnswer_Unhandled},
    {E_Msg_Lt_HisFundFlow_Req, "LTOutLtOrderQueryReq", E_Msg_Lt_HisFundFlow_Res, "", E_TradeAnswer_Unhandled},
    {E_Msg_Lt_HisInOutFunds_Req, "LTOutLtOrderQueryReq", E_Msg_Lt_HisInOutFunds_Res, "", E_TradeAnswer_Unhandled},
    {E_Msg_Sl_EntrustPlan_Req, "SLOutEntrutPlanReq", E_Msg_Sl_EntrustPlan_Res, "SLOutEntrutPlanRes", E_TradeAnswer_Message},
    {E_Msg_Sl_EntrustApply_Req, "SLOutEntrutApplyReq", E_Msg_Sl_EntrustApply_Res, "SLOutEntrutApplyRes", E_TradeAnswer_Message},
    {E_Msg_Sl_EntrustApplyCancel_Req, "SLOutEntrutApplyCancelReq", E_Msg_Sl_EntrustApplyCancel_Res, "SLOutEntrutApplyQueryRes", E_TradeAnswer_Message},
    {E_Msg_Sl_EntrustApplyQuery_Req, "SLOutEntrutApplyQueryReq", E_Msg_Sl_EntrustApplyQuery_Res, "SLOutEntrutApplyQueryRes", E_TradeAnswer_Message},
    {E_Msg_Sl_PayListingCharge_Req, "SLOutPayLisingChargeReq", E_Msg_Sl_PayListingCharge_Res, "SLOutPayLisingChargeRes", E_TradeAnswer_Message},
    {E_Msg_Sl_UnpayEntrustOrder_Req, "SLOutUnpayEntrutOrderQueryReq", E_Msg_Sl_UnpayEntrustOrder_Res, "SLOutEntrutApplyQueryRes", E_TradeAnswer_Message},
    {E_Msg_Sl_Goods_Req, "", E_Msg_Sl_Goods_Res, "OutGetLTGoodsRes", E_TradeAnswer_Message},
    {E_Msg_Sl_GoodsGroup_Req, "", E_Msg_Sl_GoodsGroup_Res, "OutGetLTGoodsGroupRes", E_TradeAnswer_Message},
    {E_Msg_Sl_WareHouse_Req, "", E_Msg_Sl_WareHouse_Res, "SLOutWareHouseRes", E_TradeAnswer_Message},
    {E_Msg_Sl_PurchaseGoods_Req, "", E_Msg_Sl_PurchaseGoods_Res, "OutGetLTGoodsRes", E_TradeAnswer_Message},
    {E_Msg_Sl_Purchase_Req, "SLOutPurchaseReq", E_Msg_Sl_Purchase_Res, "SLOutPurchaseRes", E_TradeAnswer_Message},
    {E_Msg_Sl_PurchaseCancel_Req, "SLOutPurchaseCancelReq", E_Msg_Sl_PurchaseCancel_Res, "SLOutPurchaseCancelRes", E_TradeAnswer_Message},
    {E_Msg_Sl_PurchaseQuery_Req, "SLOutPurchaseQueryReq", E_Msg_Sl_PurchaseQuery_Res, "SLOutPurchaseQueryRes", E_TradeAnswer_Message},
    {E_Msg_Sl_EntrustGoods_Req, "", E_Msg_Sl_EntrustGoods_Res, "OutGetLTGoodsRes", E_TradeAnswer_Message},
    {E_Msg_Sl_NewOrder_Req, "SLOutNewOrderReq", E_Msg_Sl_NewOrder_Res, "SLOutNewOrderRes", E_TradeAnswer_Message},
    {E_Msg_Sl_InOutFundsApply_Req, "OutInOutFundsApplyReq", E_Msg_Sl_InOutFundsApply_Res, "OutInOutFundsApplyRes", E_TradeAnswer_Message},
    {E_Msg_Sl_CancelOrder_Req, "SLOutNewOrderReq", E_Msg_Sl_CancelOrder_Res, "SLOutNewOrderRes", E_TradeAnswer_Message},
    {E_Msg_Sl_UserFund_Req, "", E_Msg_Sl_UserFund_Res, "SLOutGetUserFundRes", E_TradeAnswer_Message},
    {E_Msg_Sl_FundFlow_Req, "", E_Msg_Sl_FundFlow_Res, "SLOutGetUserFundFlowRes", E_TradeAnswer_Message},
    {E_Msg_Sl_UserOrder_Req, "SLOutGetUserOrderReq", E_Msg_Sl_UserOrder_Res, "SLOutGetUserOrderRes", E_TradeAnswer_Message},
    {E_Msg_Sl_UserTrades_Req, "SLOutGetUserTradesReq", E_Msg_Sl_UserTrades_Res, "SLOutGetUserTradesRes", E_TradeAnswer_Message},
    {E_Msg_Sl_HoldSummary_Req, "SLOutGetUserHoldDetailReq", E_Msg_Sl_HoldSummary_Res, "SLOutGetUserHoldDetailRes", E_TradeAnswer_Message},
    {E_Msg_Sl_AllowFunds_Req, "", E_Msg_Sl_AllowFunds_Res, "OutAllowFundsRes", E_TradeAnswer_Message},
    {E_Msg_Sl_Placement_Req, "SLOutPlacementQueryReq", E_Msg_Sl_Placement_Res, "SLOutPlacementQueryRes", E_TradeAnswer_Message},
    {E_Msg_Sl_InOutFunds_Req, "", E_Msg_Sl_InOutFunds_Res, "OutGetUserInOutFundsRes", E_TradeAnswer_Message},
    {E_Msg_Sl_NoticeTitle_Req, "", E_Msg_Sl_NoticeTitle_Res, "OutGetUserNoticeTitleRes", E_TradeAnswer_Message},
    {E_Msg_Sl_Notice_Req, "OutGetUserNoticeReq", E_Msg_Sl_Notice_Res, "OutUserNotice", E_TradeAnswer_Message},
    {E_Msg_Sl_CancelAllOrders_Req, "SLOutNewOrderReq", E_Msg_Sl_CancelAllOrders_Res, "", E_TradeAnswer_NoBody},
    {E_Msg_Sl_QuoteLabel_Req, "", E_Msg_Sl_QuoteLabel_Res, "SLOutQuoteLabelRes", E_TradeAnswer_Message},
    {E_Msg_Sl_ZXBankFunds_Req, "OutQueryZXBankFundsReq", E_Msg_Sl_ZXBankFunds_Res, "OutQueryZXBankFundsRes", E_TradeAnswer_Message},
    {E_Msg_Sl_BatchNewOrder_Req, "SLOutBatchNewOrderReq", E_Msg_Sl_BatchNewOrder_Res, "SLOutNewOrderRes", E_TradeAnswer_Message},
    {E_Msg_Sl_NewDelivery_Req, "SLOutNewDeliveryReq", E_Msg_Sl_NewDelivery_Res, "SLOutNewDeliveryRes", E_TradeAnswer_Message},
    {E_Msg_Sl_CancelDelivery_Req, "SLOutCancelDeliveryReq", E_Msg_Sl_CancelDelivery_Res, "SLOutCancelDeliveryRes", E_TradeAnswer_Message},
    {E_Msg_Sl_PrintDelivery_Req, "SLOutPrintDeliveryReq", E_Msg_Sl_PrintDelivery_Res, "SLOutPrintDeliveryRes", E_TradeAnswer_Message},
    {E_Msg_Sl_QueryDelivery_Req, "SLOutQueryDeliveryReq", E_Msg_Sl_QueryDelivery_Res, "SLOutQueryDeliveryRes", E_TradeAnswer_Message},
    {E_Msg_Sl_HoldDetail_Req, "", E_Msg_Sl_HoldDetail_Res, "SLOutGetUserHoldRes", E_TradeAnswer_Message},
    {E_Msg_Sl_ConfirmPlaceIntention_Req, "SLOutBatchConfirmPlaceIntentionReq", E_Msg_Sl_ConfirmPlaceIntention_Res, "SLOutConfirmPlaceIntentionRes", E_TradeAnswer_Message},
    {E_Msg_Sl_PlacementToConfirm_Req, "", E_Msg_Sl_PlacementToConfirm_Res, "SLOutPlacementQueryRes", E_TradeAnswer_Message},
    {E_Msg_Sl_ShortMessage_Req, "OutShortMessageReq", E_Msg_Sl_ShortMessage_Res, "OutShortMessageRes", E_TradeAnswer_Message},
    {E_Msg_Sl_HisPlacement_Req, "SLOutPlacementQueryReq", E_Msg_Sl_HisPlacement_Res, "SLOutPlacementQueryRes", E_TradeAnswer_Message},
    {E_Msg_Sl_FilledPurchase_Req, "SLOutPurchaseQueryReq", E_Msg_Sl_FilledPurchase_Res, "SLOutPurchaseQueryRes", E_TradeAnswer_Message},
    {E_Msg_Sl_HisPurchase_Req, "SLOutPurchaseQueryReq", E_Msg_Sl_HisPurchase_Res, "SLOutPurchaseQueryRes", E_TradeAnswer_Message},
    {E_Msg_Sl_HisFundFlow_Req, "OutGetHisReq", E_Msg_Sl_HisFundFlow_Res, "SLOutGetUserFundFlowRes", E_TradeAnswer_Message},
    {E_Msg_Sl_HisInOutFunds_Req, "OutGetHisReq", E_Msg_Sl_HisInOutFunds_Res, "OutGetUserInOutFundsRes", E_TradeAnswer_Message},
    {E_Msg_Sl_HisUserOrder_Req, "SLOutGetUserOrderReq", E_Msg_Sl_HisUserOrder_Res, "SLOutGetUserOrderRes", E_TradeAnswer_Message},
    {E_Msg_Sl_HisUserTrades_Req, "SLOutGetUserTradesReq", E_Msg_Sl_HisUserTrades_Res, "SLOutGetUserTradesRes", E_TradeAnswer_Message},
    {E_Msg_Sl_HisHoldSummary_Req, "SLOutGetUserHoldDetailReq", E_Msg_Sl_HisHoldSummary_Res, "SLOutGetUserHoldDetailRes", E_TradeAnswer_Message},
    {E_Msg_Sl_HisDelivery_Req, "SLOutQueryHisDeliveryReq", E_Msg_Sl_HisDelivery_Res, "SLOutQueryHisDeliveryRes", E_TradeAnswer_Message},
    {E_Msg_Sl_HisHoldDetail_Req, "SLOutGetUserHoldDetailReq", E_Msg_Sl_HisHoldDetail_Res, "SLOutGetUserHoldRes", E_TradeAnswer_Message},
};

// No id here is also an answer id in kPairs, and that has to stay so: TradeBodyDescriptor searches
// the answers first, so a push with an answer's id would be parsed as that answer. Several pushes
// reuse the message of an ordinary answer. For example, 100045 carries LTOutNewOrderRes just as
// 100002 does, so the class alone does not tell which frame arrived.
constexpr stuTradePush kPushes[] = {
    {E_Msg_LoggedInElsewhere_Push, ""},
    {E_Msg_MustRelogin_Push, ""},
    {E_Msg_Notice_Push, "OutUserNotice"},
    {E_Msg_LimitOrderFilled_Push, "OutNewOrderRes"},
    {E_Msg_InOutFunds_Push, "OutInOutFundsNotice"},
    {E_Msg_FundChanged_Push, ""},
    {E_Msg_GoodsChanged_Push, ""},
    {E_Msg_DataReload_Push, ""},
    {E_Msg_Lt_OrderChanged_Push, "LTOutNewOrderRes"},
    {E_Msg_Lt_InOutFunds_Push, "OutInOutFundsApplyRes"},
    {E_Msg_Sl_EntrustApply_Push, "SLOutEntrutApplyQueryRes"},
    {E_Msg_Sl_InOutFunds_Push, "OutInOutFundsNotice"},
    {E_Msg_Sl_OrderFilled_Push, "SLOutNewOrderRes"},
    {E_Msg_Sl_Notice_Push, "OutUserNotice"},
};

// The closing dot belongs to the prefix, because message names are appended to it directly. The
// protobuf pool expects full names without a leading dot.
constexpr char kTradePackage[] = "QX.TRADE.OUTSTRUCT_PROTO.";

}  // namespace

// The span views the static table, so it stays valid for the whole run and its rows can be kept by
// pointer.
std::span<const stuTradeMsgPair> TradeMsgPairs() { return kPairs; }

std::span<const stuTradePush> TradePushes() { return kPushes; }

// Matches request ids only: 60001 finds the login row, while its answer id 60002 gives null. The
// result points into the static table, so the caller must not free it.
const stuTradeMsgPair* FindTradeRequest(int32_t iReqId) {
  // A linear scan, so rows may stand in any order. If an id were entered twice, the first row
  // would win.
  for (const auto& p : kPairs)
    if (p.eReqId == iReqId) return &p;
  return nullptr;
}

// A non-null result does not mean that a body can be read. Rows marked NoBody or Unhandled are
// found too, both with an empty szResMsg, so eAnswer is what tells them apart. Push ids such as
// 80033 give null here.
const stuTradeMsgPair* FindTradeAnswer(int32_t iResId) {
  for (const auto& p : kPairs)
    if (p.eResId == iResId) return &p;
  return nullptr;
}

// Null has two causes: no name was given, or the pool has no message of that name. Callers that
// must tell them apart have to check the name themselves.
const google::protobuf::Descriptor* TradeMessageDescriptor(const char* szName) {
  if (szName == nullptr || *szName == '\0') return nullptr;
  // "OutLoginRes" is looked up as "QX.TRADE.OUTSTRUCT_PROTO.OutLoginRes". The generated pool knows
  // only message types whose generated code is linked into the program. It owns the descriptor, so
  // callers must not delete it.
  return google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(
      std::string(kTradePackage) + szName);
}

// Request ids are not looked up here, so 80005 gives null although its row names a request
// message. For 80033 the answer search fails and the push table supplies OutUserNotice.
const google::protobuf::Descriptor* TradeBodyDescriptor(int32_t iMsgId) {
  // A matching answer ends the search even when its name is empty. For 80030, the answer to a
  // password change, the empty name gives null without a look at the pushes.
  if (const auto* p = FindTradeAnswer(iMsgId)) return TradeMessageDescriptor(p->szResMsg);
  // Pushes that carry no body, such as 60004, match here and still come out as null.
  for (const auto& p : kPushes)
    if (p.eId == iMsgId) return TradeMessageDescriptor(p.szMsg);
  return nullptr;
}

// Answers and pushes are routed by the same ranges: the push 200048 goes to the same store as the
// answer 200036. The tables are not consulted, so an id without a row, such as 150000, still gets
// a store. The ranges do not overlap, so the order of the tests does not matter.
E_TradeRoute RouteTradeMsg(int32_t iMsgId) {
  // The bounds are inclusive, and 100000, 199999 and 200000 lie outside both this range and the
  // next.
  if (iMsgId >= 100001 && iMsgId <= 199998) return E_TradeRoute_ListingStore;
  // The three registration and bank answers have to be named one by one, because they lie among
  // 50001 to 50022 with ids that belong to the session. So 50018 goes to the issue store, but
  // 50014 falls through.
  if ((iMsgId >= 200001 && iMsgId <= 299998) || (iMsgId >= 500001 && iMsgId <= 599998) ||
      iMsgId == E_Msg_RegisterMessage_Res || iMsgId == E_Msg_RegisterUser_Res ||
      iMsgId == E_Msg_BranchBank_Res)
    return E_TradeRoute_IssueStore;
  // This is also the fallback for unknown ids. The Lt history answers, such as 600002, end here
  // rather than in the listing store, since they lie above its range; their rows are marked
  // Unhandled.
  return E_TradeRoute_Session;
}
