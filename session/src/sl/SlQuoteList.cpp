// The quote list of the issue market: market set-up, goods updates, list
// pages and whole lists, real-time quotes and depth, and the requests.
#include <algorithm>

#include "TradeMsgId.h"
#include "base/Gbk.h"
#include "base/TickCount.h"
#include "base/Trace.h"
#include "session/SlDataStore.h"
#include "session/quote/QuoteReaders.h"
#include "session/quote/QuoteRequests.h"

namespace {
// A list row's sort key: the show order, or a falling counter for goods of
// type '2'; the code keeps goods with equal keys apart.
using RowKey = std::pair<int64_t, std::string>;

// Cuts the code to the length its wire field can hold, so a subscribed key is spelled as the field
// carries it. The cut is made in GBK bytes, where a Chinese character takes two, and not in UTF-8,
// where it takes three.
std::string SubscribeKey(const std::string& code) {
  std::string wire = base::Utf8ToGbk(code);
  if (wire.size() > kCodeFieldSize) wire.resize(kCodeFieldSize);
  return base::GbkToUtf8(wire);
}
}  // namespace

// Fills the part of a row that comes from the goods alone. The quote gets only its code and depth
// level count, so callers set iRow and, where they have one, the quote. It takes no lock; goods
// that live in m_mapGoods must be passed with m_cs held.
stuSlQuoteRow CSlDataStore::RowOf(const stuSlGoods& goods) const {
  stuSlQuoteRow row;
  row.strCode = goods.ssGoodsCode;
  row.strName = goods.ssGoodsName;
  row.cDecimals = static_cast<uint8_t>(goods.iMinDecimal);
  row.dbStock = static_cast<double>(goods.iBalanceAmount);
  row.dbAgreeUnit = goods.dbAgreeUnit;
  row.iGoodType = goods.chGoodType;
  row.quote.strCode = goods.ssGoodsCode;
  row.quote.iDepthLevels = kMaxDepthLevels;
  return row;
}

// Redraws the list from the stored goods with no quotes in it. Rows are gathered under m_cs and
// handed to the chart after the lock is released.
void CSlDataStore::RebuildQuoteList() {
  std::map<RowKey, stuSlQuoteRow> rows;
  {
    std::lock_guard<std::mutex> lock(m_cs);
    int64_t counter = -1;
    for (const auto& [code, goods] : m_mapGoods) {
      if (goods.cIssuestatus != '5') continue;
      // Type '2' goods count down in code order: the first gets -1, the next -2, so the later code
      // sorts first and both stand before goods with a show order of 0 or more.
      const int64_t key = goods.chGoodType == '2' ? counter-- : goods.iShowOrder;
      rows[{key, code}] = RowOf(goods);
    }
  }
  auto chart = Chart();
  if (!chart) return;
  chart->ClearQuoteList();
  chart->SetQuoteListSortColumn(1);
  chart->ResetQuoteListColumns();
  int number = 1;
  for (auto& [key, row] : rows) {
    row.iRow = number++;
    chart->UpdateQuoteRow(row);
  }
  chart->Repaint();
}

// Joins received quotes with the stored goods and returns them sorted by key. Records whose goods
// are unknown or not in status '5' are dropped. Row numbers are left to the caller.
std::vector<stuSlQuoteRow> CSlDataStore::ListRows(const std::vector<stuQuoteData>& records, bool counterKeys,
                                                std::map<int, std::string>* indexToCode) {
  std::map<RowKey, stuSlQuoteRow> rows;
  {
    std::lock_guard<std::mutex> lock(m_cs);
    int64_t counter = -1;
    for (size_t k = 0; k < records.size(); ++k) {
      auto it = m_mapGoods.find(records[k].strCode);
      if (it == m_mapGoods.end() || it->second.cIssuestatus != '5') continue;
      const stuSlGoods& goods = it->second;
      // Here the counter follows the order of the records, so the first type '2' record gets -1
      // and ends up last among its kind.
      const int64_t key = counterKeys && goods.chGoodType == '2' ? counter-- : goods.iShowOrder;
      stuSlQuoteRow row = RowOf(goods);
      // Replaces the whole quote, including the depth level count that RowOf had set.
      row.quote = records[k];
      rows[{key, goods.ssGoodsCode}] = std::move(row);
      // The index is the record's place in the answer, counted from 0 before dropping and sorting,
      // so it is not the row's place in the result.
      if (indexToCode != nullptr) (*indexToCode)[static_cast<int>(k)] = records[k].strCode;
    }
  }
  std::vector<stuSlQuoteRow> ordered;
  ordered.reserve(rows.size());
  for (auto& [key, row] : rows) ordered.push_back(std::move(row));
  return ordered;
}

// Replaces goods and labels as a whole. The list is rebuilt after the goods are stored because it
// reads them from m_mapGoods.
void CSlDataStore::ApplyMarketSetup(const SMarketSetup& setup) {
  {
    std::lock_guard<std::mutex> lock(m_cs);
    m_mapGoods.clear();
    m_mapQuoteLabel.clear();
  }
  // A set-up that did not parse leaves both maps empty, and the rebuild below then clears the
  // list.
  if (setup.bParsed) {
    for (const auto& goods : setup.goods.outslgoods()) AddGoods(goods);
    for (const auto& label : setup.goods.outquotelabel()) AddQuoteLabel(label);
  }
  RebuildQuoteList();
  LoadCustomGoods();
  FillQuoteLabelTabs();
}

// Asks for the chart's current range as two 32-bit numbers, low byte first: 300 goes out as the
// bytes 2C 01 00 00.
void CSlDataStore::SendQuoteListRequest(CSlChart& chart) {
  uint32_t range[2] = {0, 0};
  chart.GetQuoteListRange(range);
  uint8_t body[8];
  for (int i = 0; i < 4; ++i) {
    body[i] = static_cast<uint8_t>(range[0] >> (8 * i));
    body[4 + i] = static_cast<uint8_t>(range[1] >> (8 * i));
  }
  SendQuoteRequest(sizeof body, 'i', body);
}

// The set-up is applied even when it did not parse or no chart is present; only the request for
// the list depends on the chart.
void CSlDataStore::OnInitMarket(QuoteBytes body) {
  auto setup = ReadMarketSetup(body);
  ApplyMarketSetup(setup.value);
  if (auto chart = Chart()) SendQuoteListRequest(*chart);
}

// Unlike the plain form, a missing chart or an unreadable body returns before anything is cleared,
// so the earlier goods stay.
void CSlDataStore::OnInitMarketZip(QuoteBytes body) {
  auto chart = Chart();
  if (!chart) return;
  auto setup = ReadMarketSetupZip(body);
  if (!setup) return;
  ApplyMarketSetup(setup.value);
  SendQuoteListRequest(*chart);
}

// Adds to the stored goods without clearing the others. Rows go to the chart with number -1, since
// their place in the list is not worked out here, and with no status check.
void CSlDataStore::OnGoodsUpdate(QuoteBytes body) {
  auto chart = Chart();
  if (!chart) return;
  auto update = ReadMarketSetup(body);
  if (!update.value.bParsed) return;
  for (const auto& msg : update.value.goods.outslgoods()) {
    stuSlQuoteRow row = RowOf(AddGoods(msg));
    row.iRow = -1;
    chart->OnGoodsQuote(row);
  }
}

// Updates one page and leaves the other rows alone, as the list is not cleared. With a first row
// of 21 the sorted rows become 21, 22 and so on; dropped records leave no gaps.
void CSlDataStore::ApplyListPage(const SQuoteListPage& page) {
  auto chart = Chart();
  if (!chart) return;
  std::map<int, std::string> indexToCode;
  std::vector<stuSlQuoteRow> rows = ListRows(page.rows, true, &indexToCode);
  chart->SetRowStates(indexToCode, 1);
  chart->SetQuoteListSortColumn(page.uiFirstRow);
  chart->ResetQuoteListColumns();
  int number = page.uiFirstRow;
  for (stuSlQuoteRow& row : rows) {
    row.iRow = number++;
    chart->UpdateQuoteRow(row);
  }
  UpdateFundTotals();
}

void CSlDataStore::OnQuoteList(QuoteBytes body) {
  // The traced size adds back the five bytes of the packet head, which the body no longer
  // includes.
  base::OutputDebugString("AnalyQuoteLstDate:" + std::to_string(body.size() + 5) + " - 5 - 8 - 218\n");
  if (auto page = ReadQuoteList(body)) ApplyListPage(page.value);
}

void CSlDataStore::OnQuoteListZip(QuoteBytes body) {
  base::OutputDebugString("AnalyQuoteLstDateUnZip:" + std::to_string(body.size() + 5) + " - 5 - 8 - 218\n");
  if (auto page = ReadQuoteListZip(body)) ApplyListPage(page.value);
}

// Replaces the whole list, numbering from 1. Type '2' goods sort by their show order here, not by
// the falling counter, and an answer without usable records leaves the list empty.
void CSlDataStore::OnQuoteListFull(QuoteBytes body) {
  auto chart = Chart();
  if (!chart) return;
  auto records = ReadQuoteRecords(body);
  base::OutputDebugString("AnalyQuoteLstDate1:" + std::to_string(body.size() + 5) + " - 5 - " +
                          std::to_string(records.value.size()) + " - 218\n");
  std::vector<stuSlQuoteRow> rows = ListRows(records.value, false, nullptr);
  chart->ClearQuoteList();
  chart->SetQuoteListSortColumn(1);
  chart->ResetQuoteListColumns();
  int number = 1;
  for (stuSlQuoteRow& row : rows) {
    row.iRow = number++;
    chart->UpdateQuoteRow(row);
  }
  UpdateFundTotals();
}

// Passes on quotes for known goods. In chart type 4 each of them is shown; in other types only
// subscribed codes are.
void CSlDataStore::OnRealQuote(QuoteBytes body) {
  auto chart = Chart();
  if (!chart) return;
  const uint32_t start = base::GetTickCount();
  auto records = ReadQuoteRecords(body);
  const std::set<std::string> subscribed = Subscriptions();
  const bool listView = chart->GetChartType() == 4;
  std::vector<stuSlQuoteRow> rows;
  {
    std::lock_guard<std::mutex> lock(m_cs);
    for (stuQuoteData& record : records.value) {
      auto it = m_mapGoods.find(record.strCode);
      if (it == m_mapGoods.end()) continue;
      if (!listView && subscribed.count(record.strCode) == 0) continue;
      stuSlQuoteRow row = RowOf(it->second);
      row.iRow = -1;
      // The record is moved only after its code has served both lookups; nothing reads it
      // afterwards.
      row.quote = std::move(record);
      rows.push_back(std::move(row));
    }
  }
  for (const stuSlQuoteRow& row : rows) chart->OnRealtimeQuote(row, 0);
  UpdateFundTotals();
  chart->Repaint();
  base::OutputDebugString("AnalyRealQuoteDate<<<<<<<<<<<<<<<<<<+++++==" + std::to_string(base::GetTickCount() - start) +
                          "\r\n");
}

// Starts from the row the chart already holds and swaps in the depth, so the other quote values
// survive. Codes the chart has no record of are skipped.
void CSlDataStore::OnDepthUpdate(QuoteBytes body) {
  auto chart = Chart();
  if (!chart) return;
  for (const stuQuoteDepth& depth : ReadDepthRecords(body).value) {
    stuSlQuoteRow row;
    if (!chart->GetGoodsRecord(depth.strCode, row)) continue;
    row.quote.iDepthLevels = depth.iDepthLevels;
    row.quote.depth = depth.depth;
    chart->OnRealtimeQuote(row, 0);
  }
  UpdateFundTotals();
}

// Without goods the request is pointless, since ListRows would drop every record of the answer.
void CSlDataStore::RequestBoard() {
  auto chart = Chart();
  if (!chart || GoodsCount() == 0) return;
  SendQuoteListRequest(*chart);
}

// Outside quote mode the market is loaded by five trade requests; in quote mode a single 'p'
// request asks for the set-up.
void CSlDataStore::InitMarket() {
  if (!m_bQuoteMode) {
    for (int id : {200070, 200019, 200021, 200046, 200061}) SendTradeHead(id);
    return;
  }
  const auto body = MarketSetupRequestBody();
  SendQuoteRequest(static_cast<int>(body.size()), 'p', body.data());
}

void CSlDataStore::SendSubscription() {
  const std::set<std::string> set = Subscriptions();
  const std::vector<uint8_t> body = SubscriptionBody({set.begin(), set.end()});
  if (!body.empty()) SendQuoteRequest(static_cast<int>(body.size()), 'y', body.data());
}

// Makes the subscription match what the chart and the order page show now. Clearing and refilling
// share one lock, so a reader holding m_cs never finds the set half filled.
void CSlDataStore::UpdateSubscription() {
  auto chart = Chart();
  if (!chart) return;
  // The codes are collected before the lock: the chart and the page take their own.
  std::set<std::string> codes;
  chart->FillOrderCode(codes);
  std::shared_ptr<CSlOrderPages> pages;
  {
    std::lock_guard<std::mutex> lock(m_cs);
    // The shared pointer is copied so that the page stays alive for the call below, even if the
    // member is replaced meanwhile.
    pages = m_pOrderPages;
  }
  if (pages) codes.insert(pages->GetCurCode());
  {
    std::lock_guard<std::mutex> lock(m_cs);
    m_mapSubscribe.clear();
    for (const std::string& code : codes)
      if (!code.empty()) m_mapSubscribe.insert(SubscribeKey(code));
  }
  // Sent after the lock's scope has ended; SendSubscription reads the set again through
  // Subscriptions.
  if (m_bFilterGoods) SendSubscription();
}

// A code the chart has no record of skips the push but still resubscribes when asked; an empty
// code or a missing chart skips both.
void CSlDataStore::PushQuoteToOrderPage(const std::string& code, int resubscribe) {
  auto chart = Chart();
  if (!chart || code.empty()) return;
  stuSlQuoteRow row;
  if (chart->GetGoodsRecord(code, row)) {
    std::shared_ptr<CSlOrderPages> pages;
    {
      std::lock_guard<std::mutex> lock(m_cs);
      pages = m_pOrderPages;
    }
    if (pages) pages->OnQuote(row);
  }
  if (resubscribe) UpdateSubscription();
}
