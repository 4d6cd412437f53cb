// The issue-market store: goods, quote labels and the goods search index of
// the issue market, the subscription set, the time-share context, and the
// handlers of the issue-market packets of the quote link, which fill the
// chart registered as "SLChart". Its generic quote sender renames request
// types in compressed mode and marks a request as pending until the quote
// reader sees its answer.
//
// m_cs guards the maps, the subscription set, the time-share context and
// the registered chart and pages. Lookups hand out copies; the chart and
// the pages are called only after the lock is released.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/TickCount.h"
#include "session/SendResult.h"
#include "session/quote/QuoteRecords.h"

// The readers' results (session/quote/QuoteReaders.h, which brings the wire schema).
struct SQuoteListPage;
struct SDealDetails;
struct STickSeries;
struct SKLineSeries;
struct STrendSeries;
struct SMarketSetup;

namespace google::protobuf {
class MessageLite;
}
namespace QX::TRADE::OUTSTRUCT_PROTO {
class OutUserFund;
class SLOutNewOrderRes;
}  // namespace QX::TRADE::OUTSTRUCT_PROTO
#include "session/sl/SlAccountRecords.h"
#include "session/sl/SlChart.h"
#include "session/sl/SlPages.h"
#include "session/sl/SlRegister.h"
#include "session/sl/SlRecords.h"

class CClientComm;
class CClientConfig;

class CSlDataStore {
 public:
  // --- Quote requests ---
  // Sends {length, type, payload} on the quote link; in compressed mode the
  // type goes out as its compressed letter. 'h', 'i', 'l', 'p', 's' and 't'
  // mark a quote request as pending. Nothing is sent without a hub.
  E_SendResult SendQuoteRequest(int length, char type, const void* payload);
  // The quote reader saw a packet of this type: an answer to a request
  // clears the pending mark.
  void NoteQuoteAnswer(char type);
  // Whether real-time lists wait for an answer: a request the server never
  // answers stops blocking them after kQuotePendingTimeoutMs.
  bool QuotePending();
  static constexpr uint32_t kQuotePendingTimeoutMs = 10000;

  // --- Registry ---
  void SetChart(std::shared_ptr<CSlChart> chart);
  void SetOrderPages(std::shared_ptr<CSlOrderPages> pages);
  void SetPages(std::shared_ptr<CSlPages> pages);
  // The account-opening dialog while it is open; null when it closes.
  void SetRegistDialog(std::shared_ptr<CSlRegistDialog> dialog);

  // A request of the issue market on the trade link, under the session's user id.
  E_SendResult SendTradeRequest(int msgId, const google::protobuf::MessageLite* body) {
    return SendTradeHead(msgId, body);
  }

  // --- Trade answers ---
  // One answer or push of the issue-market ranges, whole (both heads). Ids
  // that it does not handle are ignored.
  void OnTradeMessage(const uint8_t* packet, size_t length);
  // The timer step: hands the lists changed since the last call to the
  // pages; positions are revalued and handed over also when forced.
  void RefreshDirtyLists(int force = 0);
  // The position details of page 11 (or of its history query), each priced
  // from the quote list; needs the chart.
  void FillHoldList(bool history);
  // Re-queries the account pages, in their order, then funds and notice titles.
  void RefreshAccountPages();
  void LoadOrderSettings();

  // --- Chart panel ---
  // The watch list "自选商品" (label id 1, order 1) from "CustomGoods".
  void LoadCustomGoods();
  void FillQuoteLabelTabs();
  void ShowQuoteLabel(int64_t labelId);
  void SetCustomGoods(const std::string& code, int add);
  void UpdateFundTotals();
  void UpdateFundTexts();
  void RefreshFundViews();
  stuSlUserFund Fund();
  std::vector<stuSlOrder> Orders();
  std::vector<stuSlTrade> Trades();
  std::vector<stuSlHoldDetail> HoldDetails();
  std::vector<stuFundFlow> FundFlows();
  std::vector<stuInOutFund> InOutFunds();
  std::vector<stuNoticeTitle> Notices();
  std::vector<stuSlPurchase> PlaceConfirms();
  std::vector<stuSlDelivery> Deliveries();
  std::vector<stuEntrustApply> ListingFees();
  // 1 when no stored notice title is unread.
  int AllNoticesRead();

  // Order-entry switches (configuration "Set").
  std::atomic<int> EntrustAfterClear{0};
  std::atomic<int> EntrustBeforTip{1};
  std::atomic<int> EntrustResTip{1};
  std::atomic<int> EntrustCancleBeforTip{1};
  std::atomic<int> LockTm{0};

  // --- Records and lookups ---
  // Stores the goods under its code (replacing), enters a listed goods into
  // the search index under name, code and initials; a copy of the stored record.
  stuSlGoods AddGoods(const QX::TRADE::OUTSTRUCT_PROTO::OutSLGoods& msg);
  void AddQuoteLabel(const QX::TRADE::OUTSTRUCT_PROTO::SLOutQuoteLabel& msg);
  // The goods of a code, letter case ignored: kind 0 all goods, 1 goods open
  // for subscription, 2 goods that can go into custody; kinds 1 and 2 fall
  // back to all goods. Nothing for an empty code or another kind.
  std::optional<stuSlGoods> FindGoods(const std::string& code, int kind = 0);
  // The name of a custody goods of exactly that code; "" when there is none.
  std::string GetGoodsName(const std::string& code);
  // The quantity of the goods the user may sell; 0 without a position.
  double GetHoldAmount(const std::string& code);
  std::optional<stuEntrustApply> FindEntrustApply(int64_t applyId);  // among the listing fees
  std::optional<stuSlPurchase> FindPlacement(int64_t purchaseId);     // among those to confirm
  std::optional<stuSlDelivery> FindDelivery(int64_t deliveryId);
  // Mode 0: the text's leading decimal number as the id; mode 1: the name,
  // letter case ignored. Nothing for other modes.
  std::optional<stuWareHouse> FindWareHouse(const std::string& text, int mode);
  size_t GoodsCount();
  std::vector<stuQuoteLabel> QuoteLabels();
  // Every search entry whose key begins with the text, letter case ignored, in key order.
  std::vector<stuGoodsSearchKey> Search(const std::string& text);
  std::set<std::string> Subscriptions();
  stuTrendInfo TrendInfo();

  // --- Quote link packets ---
  // One issue-market packet of the quote link, whole: clears the pending
  // mark for answers, then runs its handler. 'u' returns 1 when the
  // time-share context was filled.
  int OnQuotePacket(QuoteBytes packet);

  void OnInitMarket(QuoteBytes body);     // 'p'
  void OnInitMarketZip(QuoteBytes body);  // 'z'
  void OnGoodsUpdate(QuoteBytes body);    // 'q'
  void OnQuoteList(QuoteBytes body);      // 'i'
  void OnQuoteListZip(QuoteBytes body);   // 'I'
  void OnQuoteListFull(QuoteBytes body);  // 'o', 'r'
  void OnRealQuote(QuoteBytes body);      // 'm'
  void OnDepthUpdate(QuoteBytes body);    // 'x'
  void OnQuoteDetail(QuoteBytes body);    // 's'
  void OnQuoteDetailZip(QuoteBytes body); // 'S'
  void OnTickData(QuoteBytes body);       // 'h'
  void OnTickDataZip(QuoteBytes body);    // 'H'
  void OnKLine(QuoteBytes body);          // 'l'
  void OnKLineZip(QuoteBytes body);       // 'L'
  void OnTrend(QuoteBytes body);          // 't'
  void OnTrendZip(QuoteBytes body);       // 'T'
  int OnTrendData(QuoteBytes body);       // 'u'
  void OnMultiDayTrend(QuoteBytes body);  // 'v'

  // --- Quote list and requests ---
  void RebuildQuoteList();
  void RequestBoard();
  void InitMarket();
  void SendSubscription();
  void UpdateSubscription();
  void PushQuoteToOrderPage(const std::string& code, int resubscribe);

  CClientComm* m_pComm = nullptr;
  std::shared_ptr<CClientConfig> m_pConfig;  // "CustomGoods" and the order-entry switches
  std::atomic<bool> m_bCompressed{false};   // skin value "SLZip"
  std::atomic<bool> m_bQuotePending{true};  // until the first list answer
  std::atomic<bool> m_bFilterGoods{false};  // skin value "SLFilterGoods"
  std::atomic<bool> m_bQuoteMode{false};

 private:
  std::shared_ptr<CSlChart> Chart();
  stuSlQuoteRow RowOf(const stuSlGoods& goods) const;
  // Rows for the records whose goods is listed, in list order; with
  // counterKeys, goods of type '2' come first, the last one met first.
  std::vector<stuSlQuoteRow> ListRows(const std::vector<stuQuoteData>& records, bool counterKeys,
                                    std::map<int, std::string>* indexToCode);
  void ApplyListPage(const SQuoteListPage& page);
  void ApplyDeals(const SDealDetails& deals);
  void ApplyTicks(const STickSeries& ticks);
  void ApplyKLines(const SKLineSeries& series);
  void ApplyTrend(const STrendSeries& trend);
  void ApplyMarketSetup(const SMarketSetup& setup);
  void SendQuoteListRequest(CSlChart& chart);
  E_SendResult SendTradeHead(int msgId, const google::protobuf::MessageLite* body = nullptr);
  std::shared_ptr<CSlPages> Pages();
  void OnGoodsList(const uint8_t* body, size_t size);
  void OnOrderResult(int32_t msgId, const uint8_t* body, size_t size);
  void OnFundsNotice(int32_t msgId, const uint8_t* body, size_t size);
  void OnNotice(const uint8_t* body, size_t size);
  // The list answers and the action answers of custody, subscription,
  // placement, delivery and position details; false for other ids.
  bool OnListAnswer(int32_t msgId, const uint8_t* body, size_t size);
  bool OnActionAnswer(int32_t msgId, const uint8_t* body, size_t size);
  bool OnRegisterAnswer(int32_t msgId, const uint8_t* body, size_t size);
  void SetFundFrom(const QX::TRADE::OUTSTRUCT_PROTO::OutUserFund& msg);
  void FileOrderResult(const QX::TRADE::OUTSTRUCT_PROTO::SLOutNewOrderRes& res, int64_t& lastOrder,
                       int64_t& lastTrade);
  // A schema body from the server; required fields are checked here rather
  // than by the library, which would log every malformed message.
  template <class Res>
  static bool ParseBody(Res& msg, const uint8_t* body, size_t size) {
    return msg.ParsePartialFromArray(body, static_cast<int>(size)) && msg.IsInitialized();
  }

  std::mutex m_cs;
  std::map<std::string, stuSlGoods> m_mapGoods;                           // by code
  std::map<std::pair<int64_t, int64_t>, stuQuoteLabel> m_mapQuoteLabel;  // by show order, then id
  std::map<std::string, stuGoodsSearchKey> m_mapSearch;                   // by upper-case key
  std::set<std::string> m_mapSubscribe;  // codes, at most 9 wire bytes each
  stuTrendInfo m_trend;
  std::shared_ptr<CSlChart> m_pChart;
  std::shared_ptr<CSlOrderPages> m_pOrderPages;
  std::shared_ptr<CSlPages> m_pPages;
  std::shared_ptr<CSlRegistDialog> m_pRegistDialog;
  stuSlUserFund m_fund;
  std::map<int64_t, stuFundFlow> m_mapFundFlow;     // by flow id
  std::map<int64_t, stuInOutFund> m_mapInOutFund;   // by bank serial
  std::map<int64_t, stuNoticeTitle> m_mapNotice;    // by notice id
  std::map<int64_t, stuEntrustPlan> m_mapEntrustPlan;    // by plan id
  std::map<int64_t, stuEntrustApply> m_mapEntrustApply;  // by application id
  std::map<int64_t, stuEntrustApply> m_mapListingFee;    // by application id
  std::map<int64_t, stuSlGoodsGroup> m_mapGoodsGroup;    // by group id
  std::map<int64_t, stuWareHouse> m_mapWareHouse;        // by warehouse id
  std::map<std::string, stuSlGoods> m_mapIssueGoods;     // by code
  std::map<std::string, stuSlGoods> m_mapEntrustGoods;   // by code
  std::map<int64_t, stuSlPurchase> m_mapPurchase;        // by purchase id
  std::map<int64_t, stuSlPurchase> m_mapTradedPurchase;
  std::map<int64_t, stuSlPurchase> m_mapPlacement;
  std::map<int64_t, stuSlPurchase> m_mapPlaceConfirm;
  std::map<int64_t, stuSlDelivery> m_mapDelivery;        // by delivery id
  std::map<int64_t, stuSlDelivery> m_mapHisDelivery;
  std::map<int64_t, stuSlHold> m_mapHold;                // by hold number
  std::map<int64_t, stuSlHold> m_mapHisHold;
  std::map<std::string, stuSlHoldDetail> m_mapHisHoldDetail;  // by code

  // The three lists the pages refresh on a timer, each under its own lock.
  std::mutex m_csOrder;
  std::map<int64_t, stuSlOrder> m_mapOrder;
  std::atomic<bool> m_bOrderDirty{false};
  std::mutex m_csTrade;
  std::map<int64_t, stuSlTrade> m_mapTrade;
  std::atomic<bool> m_bTradeDirty{false};
  std::mutex m_csHoldDetail;
  std::map<std::string, stuSlHoldDetail> m_mapHoldDetail;
  std::atomic<bool> m_bHoldDetailDirty{false};
  std::atomic<uint32_t> m_dwPendingTick{base::GetTickCount()};
};
