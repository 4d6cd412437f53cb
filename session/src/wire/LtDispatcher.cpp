/*
 * Takes trade frames for the LT market, turns their bodies into local records and refreshes the
 * grids, lists and dialogs that show them. OnTradeMessage selects a case by message id; query
 * answers mostly replace a map, while order answers and pushes merge into the maps. The Add and
 * Apply methods convert one wire record each and store it or pass it on for display. Order, trade,
 * holder, delivery, dicker and listing maps are locked by the caller, whereas the market and
 * address maps are locked inside these methods. Group, goods and account queries form a chain,
 * each answer starting the next request.
 */
#include <string>

#include "TradeFrame.h"
#include "TradeMsgId.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "qx_tradeserver_out_struct_lt.pb.h"
#include "session/DataProcess.h"
#include "session/LtCodeTexts.h"
#include "session/LtDataStore.h"
#include "session/LtWireRecords.h"
#include "session/WireRecords.h"
#include "session/WireText.h"

using namespace QX::TRADE::OUTSTRUCT_PROTO;

namespace {
bool Parse(const stuTradeFrame& frame, google::protobuf::MessageLite& msg) { return ParseTradeBody(frame, msg); }
}  // namespace

// --- Update operations ---

void CLtDataStore::ApplyUserFund(const OutUserFund& fund) {
  // An answer without a fund part reads as a default message with user id 0, so the stored fund
  // and the panel stay untouched.
  if (fund.iuid() <= 0) return;
  {
    std::lock_guard<CriticalSection> lock(m_csMarket);
    ConvertLtUserFund(fund, m_fund);
  }
  FillFundPanel();
}

void CLtDataStore::AddFundFlow(const OutUserFundFlow& flow) {
  stuFundFlow row;
  ConvertFundFlow(flow, row);
  AddFundFlowRow(row);
}

// Takes no lock: the caller holds m_csOrder for the whole batch. An order number already in the
// map is overwritten, which is how a changed order replaces its older state.
void CLtDataStore::AddOrder(const LTOutOrder& order) {
  stuLtOrder rec;
  ConvertLtOrder(order, rec);
  m_mapOrder[rec.iOrdersn] = std::move(rec);
}

// An order lives in one of the two maps after this call: it leaves m_mapOrder as it enters
// m_mapCounterOffer. The caller holds m_csOrder, which guards both.
void CLtDataStore::AddCounterOfferOrder(const LTOutOrder& order) {
  stuLtOrder rec;
  ConvertLtOrder(order, rec);
  m_mapOrder.erase(rec.iOrdersn);
  m_mapCounterOffer[rec.iOrdersn] = std::move(rec);
}

// The key is the trade number, not the order number, so several trades of one order are kept side
// by side. The caller holds m_csTrade.
void CLtDataStore::AddTrade(const LTOutOrder& order) {
  stuLtOrder rec;
  ConvertLtOrder(order, rec);
  m_mapTrade[rec.iTradesn] = std::move(rec);
}

// The key is the holder number, so one order can have several holder records. The caller holds
// m_csHolder.
void CLtDataStore::AddHolderDetail(const LTOutOrder& order) {
  stuLtOrder rec;
  ConvertLtOrder(order, rec);
  m_mapHolder[rec.iHoldersn] = std::move(rec);
}

void CLtDataStore::AddDelivery(const LTOutDelivery& delivery) {
  stuLtDelivery rec;
  ConvertLtDelivery(delivery, rec);
  m_mapDelivery[rec.iDeliverysn] = std::move(rec);
}

// The listing number comes from the caller, because it names the listing the offers were made on,
// while the inner key is the offer's own order number. A listing seen for the first time gets its
// inner map here. The caller holds m_csDicker.
void CLtDataStore::AddDickerOffer(const LTOutOrder& order, int64_t listingNumber) {
  stuLtOrder rec;
  ConvertLtOrder(order, rec);
  m_mapDicker[listingNumber][rec.iOrdersn] = std::move(rec);
}

void CLtDataStore::AddGoodsGroup(const LTOutGoodGroup& group) {
  stuLtGoodsGroup rec;
  ConvertLtGoodsGroup(group, rec);
  std::lock_guard<CriticalSection> lock(m_csMarket);
  m_mapGoodsGroup[rec.iGroupId] = std::move(rec);
}

void CLtDataStore::AddGoods(const LTOutGoods& goods) {
  stuLtGoods rec;
  ConvertLtGoods(goods, rec);
  {
    std::lock_guard<CriticalSection> lock(m_csMarket);
    // The record is copied, not moved, because its code, name and group id are still needed for
    // the group entry and the grid row.
    m_mapGoods[rec.ssGoodsCode] = rec;
    auto group = m_mapGoodsGroup.find(rec.iGroupId);
    // The goods name is added only to a group that is already loaded; goods of an unknown group
    // are still kept in m_mapGoods.
    if (group != m_mapGoodsGroup.end()) group->second.mapGoods[rec.ssGoodsCode] = rec.ssGoodsName;
  }
  AddGoodsRow(rec);
}

void CLtDataStore::AddAttribute(const LTOutAttribute& attribute) {
  stuLtAttribute rec;
  ConvertLtAttribute(attribute, rec);
  std::lock_guard<CriticalSection> lock(m_csMarket);
  // Attributes are keyed by name, so a later one with the same name replaces the earlier one.
  m_mapAttribute[rec.szName] = std::move(rec);
}

// A store value of 1 inserts or replaces the address, 0 removes it, and other values change
// nothing. The address query calls this while it already holds m_csStore, so that lock has to be
// one the same thread can take again.
void CLtDataStore::ApplyAddress(const LTAddress& address, int store) {
  stuLtAddress rec;
  ConvertLtAddress(address, rec);
  std::lock_guard<CriticalSection> lock(m_csStore);
  if (store == 1)
    m_mapAddress[static_cast<uint64_t>(rec.iID)] = std::move(rec);
  else if (store == 0)
    m_mapAddress.erase(static_cast<uint64_t>(rec.iID));
}

// Runs under the caller's m_csListing. The record is copied into the map because the grid row is
// filled from it afterwards.
void CLtDataStore::AddBuyListing(const LTOutListOrder& listing) {
  stuLtListOrder rec;
  ConvertLtListOrder(listing, rec);
  m_mapBuyListing[rec.iOrderSn] = rec;
  FillListingRow(rec);
}

void CLtDataStore::AddSellListing(const LTOutListOrder& listing) {
  stuLtListOrder rec;
  ConvertLtListOrder(listing, rec);
  m_mapSellListing[rec.iOrderSn] = rec;
  FillListingRow(rec);
}

// The quote goes only to the grid, at the row given by its position in the answer; no map keeps it
// here.
void CLtDataStore::AddGoodsQuote(const LTGoodsQuote& quote, int index) {
  stuLtGoodsQuote rec;
  ConvertLtGoodsQuote(quote, rec);
  FillGoodsQuoteRow(index, rec);
}

// Fills out for the caller as well as the map, so OnBankAnswer can build its message from the same
// converted record.
void CLtDataStore::AddInOutFund(const OutInOutFund& record, stuLtInOutFund& out) {
  ConvertLtInOutFund(record, out);
  bool known;
  {
    std::lock_guard<CriticalSection> lock(m_csMarket);
    // This must be asked before the assignment below, which creates the entry. It decides whether
    // an existing row is updated or a new one added, so a push for a known serial number does not
    // add a second row.
    known = m_mapInOutFund.count(out.iExchSn) != 0;
    m_mapInOutFund[out.iExchSn] = out;
  }
  if (known)
    UpdateInOutRow(out);
  else
    AddInOutRow(out);
}

// --- The dispatcher ---

void CLtDataStore::OnTradeMessage(const uint8_t* packet, std::size_t length) {
  const std::optional<stuTradeFrame> read = ReadTradeFrame(packet, length);
  // A frame with an error code is dropped before any case runs, so it neither empties a map nor
  // starts the next query.
  if (!read || read->iErrorCode != 0) return;
  const stuTradeFrame& frame = *read;
  switch (frame.iMsgId) {
    case E_Msg_Lt_NewOrder_Res:
    case E_Msg_Lt_CancelOrder_Res:
    case E_Msg_Lt_Delist_Res:
    case E_Msg_Lt_OrderChanged_Push:
    case E_Msg_Lt_OrderDetail_Res:
    case E_Msg_Lt_Delivery_Res:
      OnOrderAnswer(frame.iMsgId, frame);
      break;
    case E_Msg_Lt_Dicker_Res:
      OnDickerAnswer(frame);
      break;
    case E_Msg_Lt_OrderQuery_Res: {
      LTOutLtOrderQueryRes answer;
      if (!Parse(frame, answer)) break;
      {
        // Clearing and refilling share one lock, so no other holder of m_csOrder sees a
        // half-filled map. The grid is filled after the lock is released.
        std::lock_guard<CriticalSection> lock(m_csOrder);
        m_mapOrder.clear();
        for (const LTOutOrder& o : answer.ltoutorders()) AddOrder(o);
      }
      FillOrderGrid();
      break;
    }
    // No grid is filled here; the trade grid is redrawn when holder details arrive.
    case E_Msg_Lt_TradeQuery_Res: {
      LTOutLtTradeOrderQueryRes answer;
      if (!Parse(frame, answer)) break;
      std::lock_guard<CriticalSection> lock(m_csTrade);
      m_mapTrade.clear();
      for (const LTOutOrder& o : answer.ltouttrades()) AddTrade(o);
      break;
    }
    case E_Msg_Lt_Holder_Res: {
      LTOutHolderDetails answer;
      if (!Parse(frame, answer)) break;
      {
        std::lock_guard<CriticalSection> lock(m_csHolder);
        m_mapHolder.clear();
        for (const LTOutOrder& o : answer.ltholderdetails()) AddHolderDetail(o);
      }
      FillTradeGrid();
      break;
    }
    case E_Msg_Lt_Goods_Res: {
      LTOutGetGoodsRes answer;
      if (Parse(frame, answer)) {
        {
          // The lock covers the clearing alone, since AddGoods takes m_csMarket for each record
          // and then draws its row outside it.
          std::lock_guard<CriticalSection> lock(m_csMarket);
          m_mapGoods.clear();
        }
        for (const LTOutGoods& g : answer.outgoods()) AddGoods(g);
      }
      // Sent even when the goods body could not be read, so the account lists are still requested.
      RequestAccountLists();
      break;
    }
    case E_Msg_Lt_GoodsGroup_Res: {
      LTOutGoodGroupRes answer;
      if (Parse(frame, answer)) {
        {
          std::lock_guard<CriticalSection> lock(m_csMarket);
          m_mapGoodsGroup.clear();
        }
        for (const LTOutGoodGroup& g : answer.ltoutgoodgroups()) AddGoodsGroup(g);
      }
      // Goods are asked for only after the groups are stored, because AddGoods looks up the group
      // to add its name. The request goes out even if the group body was unreadable.
      SendTradeHead(E_Msg_Lt_Goods_Req);
      FillGroupFilter();
      break;
    }
    case E_Msg_Lt_GoodsAttribute_Res: {
      LTGoodsAttributeRes answer;
      if (!Parse(frame, answer)) break;
      {
        std::lock_guard<CriticalSection> lock(m_csMarket);
        m_mapAttribute.clear();
      }
      for (const LTOutAttribute& a : answer.ltattribute()) AddAttribute(a);
      break;
    }
    case E_Msg_Lt_QueryAddress_Res: {
      LTOutQueryAddressRes answer;
      if (!Parse(frame, answer)) break;
      {
        // Addresses the answer leaves out stay.
        std::lock_guard<CriticalSection> lock(m_csStore);
        for (const LTAddress& a : answer.ltaddress()) ApplyAddress(a, 1);
      }
      FillAddressList();
      break;
    }
    case E_Msg_Lt_NewAddress_Res:
    case E_Msg_Lt_ChangeAddress_Res: {
      LTOutNewAddressRes answer;
      if (!Parse(frame, answer)) break;
      ApplyAddress(answer.ltaddress(), 1);
      FillAddressList();
      break;
    }
    case E_Msg_Lt_DeleteAddress_Res: {
      LTOutDeleteAddressRes answer;
      if (!Parse(frame, answer)) break;
      ApplyAddress(answer.ltaddress(), 0);
      FillAddressList();
      break;
    }
    case E_Msg_Lt_FundFlow_Res: {
      // The grid is emptied before the body is read, so an unreadable answer leaves it empty.
      ClearGrid("Order5_GP");
      OutGetUserFundFlowRes answer;
      if (!Parse(frame, answer)) break;
      for (const OutUserFundFlow& f : answer.outuserfundflows()) AddFundFlow(f);
      break;
    }
    case E_Msg_Lt_AllListing_Res:
      OnListingAnswer(frame);
      break;
    case E_Msg_Lt_GoodsQuote_Res: {
      LTOutGetGoodsQuoteRes answer;
      if (!Parse(frame, answer)) break;
      ResetQuoteGrid("GP_QuoteS");
      // The index becomes the row number, so the grid keeps the order of the answer.
      for (int i = 0; i < answer.outgoodsquote_size(); ++i) AddGoodsQuote(answer.outgoodsquote(i), i);
      break;
    }
    case E_Msg_Lt_UserFund_Res: {
      OutGetUserFundRes answer;
      if (!Parse(frame, answer)) break;
      ApplyUserFund(answer.outuserfund());
      std::vector<stuUserChannel> channels;
      // An answer without channels passes on an empty list.
      for (const OutUserChannel& c : answer.outuserchannels()) channels.push_back(ConvertUserChannel(c));
      m_session.ReplaceBankChannels(1, std::move(channels));
      break;
    }
    case E_Msg_Lt_NewGoodsApply_Res: {
      // No field of this answer is used; reading it only confirms that the body is well formed
      // before the dialog reports success.
      LTOutNewGoodsApplyRes answer;
      if (!Parse(frame, answer)) break;
      PostToDialog("dlg_SymbolGpReq", [](CLtDialog& d) { d.ShowApplyDone(); });
      break;
    }
    case E_Msg_Lt_DeliveryOrders_Res: {
      LTOutDeliveryOrders answer;
      if (!Parse(frame, answer)) break;
      {
        std::lock_guard<CriticalSection> lock(m_csDelivery);
        m_mapDelivery.clear();
        for (const LTOutDelivery& d : answer.ltdeliveryorders()) AddDelivery(d);
      }
      FillDeliveryGrid();
      break;
    }
    case E_Msg_Lt_InOutFundsApply_Res:
    case E_Msg_Lt_InOutFunds_Push:
      OnBankAnswer(frame.iMsgId, frame);
      break;
    case E_Msg_Lt_AllowFunds_Res: {
      OutAllowFundsRes answer;
      if (!Parse(frame, answer)) break;
      {
        // The value and its received flag change under one lock, and the signal is raised after
        // both, so a woken waiter finds them set.
        std::lock_guard<CriticalSection> lock(m_session.m_csData);
        m_session.m_iAllowFunds = answer.iallowoutfunds();
        m_session.m_iAllowFundsRecv = 1;
      }
      m_session.m_allowFundsSignal.Raise();
      break;
    }
    case E_Msg_Lt_CounterOffers_Res: {
      LTOutLtOrderQueryRes answer;
      if (!Parse(frame, answer)) break;
      {
        // This lock guards both order maps, and AddCounterOfferOrder changes both.
        std::lock_guard<CriticalSection> lock(m_csOrder);
        m_mapCounterOffer.clear();
        for (const LTOutOrder& o : answer.ltoutorders()) AddCounterOfferOrder(o);
      }
      FillCounterOfferGrid();
      break;
    }
    default:
      break;
  }
}

// Handles the answers and the push that share one body: funds and flows first, then the four
// record maps, then the dialog of the request, and last the grids. The message id matters only for
// choosing the dialog; an order change or cancel answer notifies none.
void CLtDataStore::OnOrderAnswer(int id, const stuTradeFrame& frame) {
  LTOutNewOrderRes answer;
  if (!Parse(frame, answer)) return;
  ApplyUserFund(answer.outuserfund());
  for (const OutUserFundFlow& f : answer.outuserfundflow()) AddFundFlow(f);
  // The answer merges into the maps: nothing is emptied first.
  {
    // Each map is merged under its own lock and no two of these locks are held together, so no
    // lock order has to be kept here.
    std::lock_guard<CriticalSection> lock(m_csOrder);
    for (const LTOutOrder& o : answer.ltoutorders()) AddOrder(o);
  }
  {
    std::lock_guard<CriticalSection> lock(m_csTrade);
    for (const LTOutOrder& o : answer.ltouttrades()) AddTrade(o);
  }
  {
    std::lock_guard<CriticalSection> lock(m_csDelivery);
    for (const LTOutDelivery& d : answer.ltoutdeliverys()) AddDelivery(d);
  }
  {
    std::lock_guard<CriticalSection> lock(m_csHolder);
    for (const LTOutOrder& o : answer.ltholderdetails()) AddHolderDetail(o);
  }
  switch (id) {
    case E_Msg_Lt_NewOrder_Res:
      PostToDialog("dlg_OrderGpReq", [](CLtDialog& d) { d.ShowRequestDone(); });
      break;
    case E_Msg_Lt_Delist_Res:
      PostToDialog("dlg_OrderDelistReq", [](CLtDialog& d) { d.ShowRequestDone(); });
      break;
    case E_Msg_Lt_Delivery_Res:
      PostToDialog("dlg_DeliveryPayment", [](CLtDialog& d) { d.ShowStepDone(); });
      break;
    case E_Msg_Lt_OrderDetail_Res:
      // The counter-offers of the listing the detail dialog shows, asked for on its thread.
      PostToDialog("dlg_OrderGpDetail", [this](CLtDialog& d) {
        // If the dialog shows no listing by then, nothing is requested.
        if (const std::optional<stuLtShownListing> shown = d.ShownListing()) RequestDicker(shown->iOrderSn);
      });
      break;
    default:
      break;
  }
  // Only the grids whose records came with the answer are redrawn. With one order and no holders
  // or deliveries, the two order grids are filled and the others stay.
  if (answer.ltoutorders_size() > 0) {
    FillOrderGrid();
    FillCounterOfferGrid();
  }
  if (answer.ltholderdetails_size() > 0) FillTradeGrid();
  if (answer.ltoutdeliverys_size() > 0) FillDeliveryGrid();
}

void CLtDataStore::OnDickerAnswer(const stuTradeFrame& frame) {
  LTOutGetDickerRes answer;
  if (!Parse(frame, answer)) return;
  {
    std::lock_guard<CriticalSection> lock(m_csDicker);
    // The answer names its listing in a separate order record, so the listing is known even when
    // the list of offers is empty.
    const int64_t listing = answer.ltouttrade().iordersn();
    auto it = m_mapDicker.find(listing);
    // Looking the listing up with find avoids creating an entry just to empty it. With three old
    // offers and two in the answer, only the two remain.
    if (it != m_mapDicker.end()) it->second.clear();
    for (const LTOutOrder& o : answer.ltouttrades()) AddDickerOffer(o, listing);
  }
  FillDickerList();
}

void CLtDataStore::OnListingAnswer(const stuTradeFrame& frame) {
  LTOutGetAlListingOrderRes answer;
  if (!Parse(frame, answer)) return;
  // The lock is held through the refill, as the two Add methods expect, and also while the rows
  // are drawn.
  std::lock_guard<CriticalSection> lock(m_csListing);
  // Buy and sell listings share this grid, so it is emptied before the direction is checked. Only
  // the map of the answered direction is replaced; the other keeps its records.
  ResetQuoteGrid("GP_QuoteL");
  if (answer.eorderdirection() == E_Order_Buy) {
    m_mapBuyListing.clear();
    for (const LTOutListOrder& l : answer.ltoutlistorders()) AddBuyListing(l);
  } else if (answer.eorderdirection() == E_Order_Sell) {
    m_mapSellListing.clear();
    for (const LTOutListOrder& l : answer.ltoutlistorders()) AddSellListing(l);
  }
}

void CLtDataStore::OnBankAnswer(int id, const stuTradeFrame& frame) {
  OutInOutFundsApplyRes answer;
  if (!Parse(frame, answer)) {
    // Unlike other answers, an unreadable one is reported to the user here.
    m_session.QueueText("银行业务申请失败!");
    return;
  }
  {
    std::lock_guard<CriticalSection> lock(m_session.m_csData);
    // The stored bank message is dropped once a readable answer arrives.
    m_session.m_strBankMsg.clear();
  }
  stuLtInOutFund record;
  AddInOutFund(answer.outinoutfunds(), record);
  ApplyUserFund(answer.outuserfund());
  for (const OutUserFundFlow& f : answer.outuserfundflows()) AddFundFlow(f);
  // Only the answer to an application opens an address, and then no text is queued. A push with an
  // address still goes on to the text below.
  if (id == E_Msg_Lt_InOutFundsApply_Res && !record.ssUrlContent.empty()) {
    // The browser launcher opens only http and https addresses.
    m_session.OpenUrl(record.ssUrlContent);
    return;
  }
  // The text joins the kind of transfer, its status and the serial number; serial number 42 ends
  // it with "流水号：42" on a line of its own.
  const std::string text = GetLtInOutTypeMessage(record.eInoutType, m_session.m_pShell) + "业务申请" +
                           GetLtInOutStatusMessage(record.eExchStatus) + "!\n流水号：" +
                           std::to_string(record.iExchSn) + "\n";
  m_session.QueueText(text);
}
