// The issue-market answers of the trade link: goods, labels, funds, orders,
// trades and positions, and the outcome of orders.
#include <string>

#include "TradeFrame.h"
#include "qx_tradeserver_out_struct_sl.pb.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/SlDataStore.h"
#include "session/WireRecords.h"
#include "SlStoreMaps.h"

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

using sl_store::Copy;
using sl_store::Refill;

void CSlDataStore::SetPages(std::shared_ptr<CSlPages> pages) {
  std::lock_guard<std::mutex> lock(m_cs);
  m_pPages = std::move(pages);
}

// Returns a shared pointer copied under the lock, so the pages stay alive for the caller even if
// SetPages replaces them meanwhile.
std::shared_ptr<CSlPages> CSlDataStore::Pages() {
  std::lock_guard<std::mutex> lock(m_cs);
  return m_pPages;
}

stuSlUserFund CSlDataStore::Fund() {
  std::lock_guard<std::mutex> lock(m_cs);
  return m_fund;
}

// Orders, trades and holdings each have their own mutex, so copying one list does not hold up the
// others.
std::vector<stuSlOrder> CSlDataStore::Orders() { return Copy(m_csOrder, m_mapOrder); }
std::vector<stuSlTrade> CSlDataStore::Trades() { return Copy(m_csTrade, m_mapTrade); }
std::vector<stuSlHoldDetail> CSlDataStore::HoldDetails() { return Copy(m_csHoldDetail, m_mapHoldDetail); }

// Replaces the goods list, then starts what depends on it. An unreadable body leaves the list
// empty, and without a chart neither the quote request nor the page updates follow.
void CSlDataStore::OnGoodsList(const uint8_t* body, size_t size) {
  {
    // The block ends the lock before the calls below; Pages() takes m_cs itself and would hang if
    // it were still held.
    std::lock_guard<std::mutex> lock(m_cs);
    m_mapGoods.clear();
  }
  proto::OutGetLTGoodsRes res;
  if (ParseBody(res, body, size))
    for (const auto& goods : res.outslgoods()) AddGoods(goods);
  auto chart = Chart();
  if (!chart) return;
  SendQuoteListRequest(*chart);
  RefreshAccountPages();
  if (auto pages = Pages()) pages->LoadPreOrders();
}

// Files the outcome of an order and words a note for it: 200043 is a cancellation, 200048 a fill,
// and the remaining id a newly placed order. Both numbers stay 0 if the body cannot be parsed.
void CSlDataStore::OnOrderResult(int32_t msgId, const uint8_t* body, size_t size) {
  proto::SLOutNewOrderRes res;
  int64_t lastOrder = 0, lastTrade = 0;
  if (ParseBody(res, body, size)) FileOrderResult(res, lastOrder, lastTrade);
  auto pages = Pages();
  std::string text;
  bool show = false;
  if (msgId == 200043) {
    text = "撤销委托单成功,委托单号:" + std::to_string(lastOrder);
    // Cancellations have their own switch for the note; fills and new orders share the other one.
    show = EntrustCancleBeforTip != 0;
  } else if (msgId == 200048) {
    text = "你有委托单成交,成交单号:" + std::to_string(lastTrade);
    show = EntrustResTip != 0;
  } else {
    text = "委托下单成功,委托单号:" + std::to_string(lastOrder);
    show = EntrustResTip != 0;
    // The sent pre-order is removed even when notes are switched off.
    if (pages) pages->RemoveSentPreOrder();
  }
  if (pages && show) pages->ShowNote(text);
  RefreshFundViews();
}

// Routes one trade packet by its message id. Unreadable frames are dropped, and a frame with an
// error code never reaches the handlers.
void CSlDataStore::OnTradeMessage(const uint8_t* packet, size_t length) {
  auto frame = ReadTradeFrame(packet, length);
  if (!frame) return;
  auto pages = Pages();
  if (frame->iErrorCode != 0) {
    // The session reports server errors itself and forwards only answers
    // without one; this is a guard.
    if (pages && m_pComm != nullptr && m_pComm->Session() != nullptr)
      pages->ShowBox(m_pComm->Session()->FormatErrorText(frame->iErrorCode), true);
    return;
  }
  const uint8_t* body = frame->pBody;
  const size_t size = frame->nBodySize;
  switch (frame->iMsgId) {
    case 200018:
      OnGoodsList(body, size);
      break;
    case 200036: case 200043: case 200048:
      OnOrderResult(frame->iMsgId, body, size);
      break;
    case 200045: {
      proto::SLOutGetUserFundRes res;
      if (ParseBody(res, body, size)) {
        // Fund and bank channels are replaced only after a good parse, whereas the views are
        // refreshed either way.
        SetFundFrom(res.outuserfund());
        if (m_pComm != nullptr && m_pComm->Session() != nullptr) {
          std::vector<stuUserChannel> channels;
          for (const auto& channel : res.outuserchannels()) channels.push_back(ConvertUserChannel(channel));
          m_pComm->Session()->ReplaceBankChannels(2, std::move(channels));
        }
      }
      RefreshFundViews();
      break;
    }
    // Both ids bring the same kind of order rows and share one refill, keyed by order number.
    case 200050: case 500012: {
      proto::SLOutGetUserOrderRes res;
      Refill(m_csOrder, m_mapOrder, ParseBody(res, body, size), res.sloutorders(), ConvertSlOrder,
             [](const stuSlOrder& r) { return r.iOrdersn; });
      // Orders, trades and holdings only raise a flag here, while fund flows, transfers and
      // notices are handed to the pages at once.
      m_bOrderDirty = true;
      break;
    }
    case 200052: case 500014: {
      proto::SLOutGetUserTradesRes res;
      Refill(m_csTrade, m_mapTrade, ParseBody(res, body, size), res.slouttraders(), ConvertSlTrade,
             [](const stuSlTrade& r) { return r.iTradesn; });
      m_bTradeDirty = true;
      break;
    }
    case 200054: {
      proto::SLOutGetUserHoldDetailRes res;
      Refill(m_csHoldDetail, m_mapHoldDetail, ParseBody(res, body, size), res.sloutholddetails(), ConvertHoldDetail,
             [](const stuSlHoldDetail& r) { return r.szGoodsCode; });
      m_bHoldDetailDirty = true;
      break;
    }
    case 200037: case 200039:
      OnFundsNotice(frame->iMsgId, body, size);
      break;
    case 200047: case 500008: {
      proto::SLOutGetUserFundFlowRes res;
      Refill(m_cs, m_mapFundFlow, ParseBody(res, body, size), res.outuserfundflows(), ConvertFundFlow,
             [](const stuFundFlow& r) { return r.iId; });
      // FundFlows() is read after Refill has returned, so the page gets the newly stored rows.
      if (pages) pages->FillFundFlowList(FundFlows());
      break;
    }
    case 200062: case 500010: {
      proto::OutGetUserInOutFundsRes res;
      Refill(m_cs, m_mapInOutFund, ParseBody(res, body, size), res.outinoutfunds(),
             [](const proto::OutInOutFund& m, stuInOutFund& r) { ConvertInOutFund(m, r); },
             [](const stuInOutFund& r) { return r.iExchSn; });
      if (pages) pages->FillInOutFundList(InOutFunds());
      break;
    }
    case 200064: {
      proto::OutGetUserNoticeTitleRes res;
      Refill(m_cs, m_mapNotice, ParseBody(res, body, size), res.outusernotices(), ConvertNoticeTitle,
             [](const stuNoticeTitle& r) { return r.iNoticeId; });
      if (pages) pages->FillNoticeList(Notices());
      break;
    }
    case 200066: case 200067:
      OnNotice(body, size);
      break;
    case 200069: {
      {
        // List and flag change under one lock, which is released before the box appears, so an
        // open box does not block Orders().
        std::lock_guard<std::mutex> lock(m_csOrder);
        m_mapOrder.clear();
        m_bOrderDirty = true;
      }
      if (pages) pages->ShowBox("撤销全部委托单成功.", true);
      break;
    }
    case 200071: {
      {
        std::lock_guard<std::mutex> lock(m_cs);
        m_mapQuoteLabel.clear();
      }
      proto::SLOutQuoteLabelRes res;
      if (ParseBody(res, body, size))
        for (const auto& label : res.outquotelabel()) AddQuoteLabel(label);
      // Custom goods are loaded after the server's labels, since the map was just cleared, and the
      // tabs are filled last so that both steps are done by then.
      LoadCustomGoods();
      FillQuoteLabelTabs();
      break;
    }
    default:
      // The handlers are tried in turn: the first that returns true ends the chain, and
      // OnRegisterAnswer gets what the other two declined.
      if (!OnListAnswer(frame->iMsgId, body, size) && !OnActionAnswer(frame->iMsgId, body, size))
        OnRegisterAnswer(frame->iMsgId, body, size);
      break;
  }
}
