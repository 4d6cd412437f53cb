/*
 * Keeps goods, labels and related records, sends quote and trade requests, and dispatches incoming
 * quote packets by type. SendQuoteRequest marks a request as pending, OnQuotePacket clears the
 * mark when an answer type arrives, and real-time 'm' packets are dropped in between. Record
 * lookups return copies made under a lock, so callers hold no reference into the maps. m_cs guards
 * the maps, except for the holding details, which have their own mutex.
 */
#include "session/SlDataStore.h"
#include "session/quote/QuoteReaders.h"

#include <algorithm>
#include <charconv>

#include "TradeFrame.h"
#include "base/Gbk.h"
#include "base/TickCount.h"
#include "qx_tradeserver_out_struct_sl.pb.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/QuoteLogin.h"
#include "session/sl/Pinyin.h"

namespace {
// Bytes outside a to z pass unchanged whatever the locale; multi-byte UTF-8 characters use bytes
// from 0x80 up, so they stay whole.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}
}  // namespace

E_SendResult CSlDataStore::SendQuoteRequest(int length, char type, const void* payload) {
  if (MarksQuotePending(type)) {
    // The tick is stored before the flag is raised, so a newly raised flag is not measured against
    // an older request's tick.
    m_dwPendingTick = base::GetTickCount();
    m_bQuotePending = true;
  }
  if (m_pComm == nullptr) return E_SendResult::NoLink;
  // Must precede the cast below, where -1 would turn into 4294967295.
  if (length < 0) return E_SendResult::NotBuilt;
  return m_pComm->SendData(E_LinkId_Quote,
                           BuildSlQuoteRequest(type, static_cast<const uint8_t*>(payload),
                                               static_cast<uint32_t>(length), m_bCompressed));
}

void CSlDataStore::NoteQuoteAnswer(char type) {
  switch (type) {
    // The plain types stand above their compressed forms, paired as in BuildSlQuoteRequest. Any of
    // them clears the mark, whichever request set it.
    case 'i': case 'p': case 't': case 'l': case 's': case 'h':
    case 'I': case 'z': case 'T': case 'L': case 'S': case 'H':
      m_bQuotePending = false;
      break;
    default:
      break;
  }
}

bool CSlDataStore::QuotePending() {
  if (!m_bQuotePending) return false;
  if (base::GetTickCount() - m_dwPendingTick.load() < kQuotePendingTimeoutMs) return true;
  // After kQuotePendingTimeoutMs the query itself drops the mark, so a lost answer cannot hold
  // back real-time quotes for good.
  m_bQuotePending = false;
  return false;
}

void CSlDataStore::SetChart(std::shared_ptr<CSlChart> chart) {
  std::lock_guard<std::mutex> lock(m_cs);
  m_pChart = std::move(chart);
}

void CSlDataStore::SetOrderPages(std::shared_ptr<CSlOrderPages> pages) {
  std::lock_guard<std::mutex> lock(m_cs);
  m_pOrderPages = std::move(pages);
}

std::shared_ptr<CSlChart> CSlDataStore::Chart() {
  std::lock_guard<std::mutex> lock(m_cs);
  return m_pChart;
}

stuSlGoods CSlDataStore::AddGoods(const QX::TRADE::OUTSTRUCT_PROTO::OutSLGoods& msg) {
  stuSlGoods goods;
  ConvertSlGoods(msg, goods);
  std::lock_guard<std::mutex> lock(m_cs);
  m_mapGoods[goods.ssGoodsCode] = goods;
  // Goods of every status are stored, but just those with '5' enter the search index, under up to
  // three upper-case keys: name, code and initials. An equal key replaces the earlier entry.
  if (goods.cIssuestatus == '5') {
    const stuGoodsSearchKey key{goods.ssGoodsCode, goods.ssGoodsName, GetPinyinInitials(msg.ssgoodsname())};
    for (const std::string* text : {&key.strName, &key.strCode, &key.strInitials})
      if (!text->empty()) m_mapSearch[Upper(*text)] = key;
  }
  return goods;
}

void CSlDataStore::AddQuoteLabel(const QX::TRADE::OUTSTRUCT_PROTO::SLOutQuoteLabel& msg) {
  stuQuoteLabel label;
  ConvertQuoteLabel(msg, label);
  std::lock_guard<std::mutex> lock(m_cs);
  // Keying by iShowOrder and iLabelId together keeps labels with the same show order apart.
  m_mapQuoteLabel[{label.iShowOrder, label.iLabelId}] = std::move(label);
}

std::optional<stuSlGoods> CSlDataStore::FindGoods(const std::string& code, int kind) {
  // Kind 1 tries the issue goods first and kind 2 the entrust goods; both fall back to m_mapGoods,
  // the one map that kind 0 searches.
  if (code.empty() || kind < 0 || kind > 2) return std::nullopt;
  const std::string upper = Upper(code);
  auto scan = [&](const std::map<std::string, stuSlGoods>& map) -> std::optional<stuSlGoods> {
    // The exact lookup avoids the full scan and wins over a code that differs just in case.
    auto it = map.find(code);
    if (it != map.end()) return it->second;
    for (const auto& [key, goods] : map)
      if (Upper(key) == upper) return goods;
    return std::nullopt;
  };
  std::lock_guard<std::mutex> lock(m_cs);
  if (kind == 1)
    if (auto found = scan(m_mapIssueGoods)) return found;
  if (kind == 2)
    if (auto found = scan(m_mapEntrustGoods)) return found;
  return scan(m_mapGoods);
}

std::string CSlDataStore::GetGoodsName(const std::string& code) {
  std::lock_guard<std::mutex> lock(m_cs);
  auto it = m_mapEntrustGoods.find(code);
  return it != m_mapEntrustGoods.end() ? it->second.ssGoodsName : std::string();
}

double CSlDataStore::GetHoldAmount(const std::string& code) {
  std::lock_guard<std::mutex> lock(m_csHoldDetail);
  auto it = m_mapHoldDetail.find(code);
  return it != m_mapHoldDetail.end() ? it->second.dbAllowSellAmount : 0;
}

namespace {
// The caller must pass the mutex that guards the given map; the map is read, and the value copied,
// while it is held.
template <class Map>
std::optional<typename Map::mapped_type> Lookup(std::mutex& mutex, const Map& map, const typename Map::key_type& key) {
  std::lock_guard<std::mutex> lock(mutex);
  auto it = map.find(key);
  if (it == map.end()) return std::nullopt;
  return it->second;
}
}  // namespace

std::optional<stuEntrustApply> CSlDataStore::FindEntrustApply(int64_t applyId) {
  return Lookup(m_cs, m_mapListingFee, applyId);
}
std::optional<stuSlPurchase> CSlDataStore::FindPlacement(int64_t purchaseId) {
  return Lookup(m_cs, m_mapPlaceConfirm, purchaseId);
}
std::optional<stuSlDelivery> CSlDataStore::FindDelivery(int64_t deliveryId) {
  return Lookup(m_cs, m_mapDelivery, deliveryId);
}

std::optional<stuWareHouse> CSlDataStore::FindWareHouse(const std::string& text, int mode) {
  if (mode != 0 && mode != 1) return std::nullopt;
  int64_t id = 0;
  // Leading digits are enough, so "12ab" gives 12; text without a leading number leaves id at 0.
  if (mode == 0) std::from_chars(text.data(), text.data() + text.size(), id);
  const std::string upper = Upper(text);
  std::lock_guard<std::mutex> lock(m_cs);
  for (const auto& [key, house] : m_mapWareHouse)
    if (mode == 0 ? house.iWareHouseId == id : Upper(house.ssWareHouseName) == upper) return house;
  return std::nullopt;
}

size_t CSlDataStore::GoodsCount() {
  std::lock_guard<std::mutex> lock(m_cs);
  return m_mapGoods.size();
}

std::vector<stuQuoteLabel> CSlDataStore::QuoteLabels() {
  std::lock_guard<std::mutex> lock(m_cs);
  std::vector<stuQuoteLabel> labels;
  for (const auto& [key, label] : m_mapQuoteLabel) labels.push_back(label);
  return labels;
}

std::vector<stuGoodsSearchKey> CSlDataStore::Search(const std::string& text) {
  const std::string prefix = Upper(text);
  std::vector<stuGoodsSearchKey> found;
  std::lock_guard<std::mutex> lock(m_cs);
  // Keys are sorted, so those sharing a prefix lie together: "AB" finds "AB" and "ABX" and stops
  // at "AC". Goods matching under several keys appear once for each, and an empty text returns the
  // whole index.
  for (auto it = m_mapSearch.lower_bound(prefix); it != m_mapSearch.end() && it->first.starts_with(prefix); ++it)
    found.push_back(it->second);
  return found;
}

std::set<std::string> CSlDataStore::Subscriptions() {
  std::lock_guard<std::mutex> lock(m_cs);
  return m_mapSubscribe;
}

stuTrendInfo CSlDataStore::TrendInfo() {
  std::lock_guard<std::mutex> lock(m_cs);
  return m_trend;
}

E_SendResult CSlDataStore::SendTradeHead(int msgId, const google::protobuf::MessageLite* body) {
  // The session supplies the user id for the frame, so it is checked along with the link.
  if (m_pComm == nullptr || m_pComm->Session() == nullptr) return E_SendResult::NoLink;
  CDataProcess& session = *m_pComm->Session();
  return m_pComm->SendData(E_LinkId_Trade, BuildTradeFrame(msgId, session.StoreUserId(), body));
}

int CSlDataStore::OnQuotePacket(QuoteBytes packet) {
  auto split = SplitQuotePacket(packet);
  // A packet that cannot be split is ignored and leaves the pending mark as it was.
  if (!split) return 0;
  const char type = split.value.type;
  const QuoteBytes body = split.value.body;
  NoteQuoteAnswer(type);
  switch (type) {
    case 'p': OnInitMarket(body); break;
    case 'z': OnInitMarketZip(body); break;
    case 'q': OnGoodsUpdate(body); break;
    case 'i': OnQuoteList(body); break;
    case 'I': OnQuoteListZip(body); break;
    case 'o': case 'r': OnQuoteListFull(body); break;
    case 'm':
      // Dropped, not queued, while a request is pending; quotes flow again after an answer or the
      // timeout.
      if (!QuotePending()) OnRealQuote(body);
      break;
    case 'x': OnDepthUpdate(body); break;
    case 's': OnQuoteDetail(body); break;
    case 'S': OnQuoteDetailZip(body); break;
    case 'h': OnTickData(body); break;
    case 'H': OnTickDataZip(body); break;
    case 'l': OnKLine(body); break;
    case 'L': OnKLineZip(body); break;
    case 't': OnTrend(body); break;
    case 'T': OnTrendZip(body); break;
    // The one type whose handler result is returned; the others end in 0.
    case 'u': return OnTrendData(body);
    case 'v': OnMultiDayTrend(body); break;
    default: break;
  }
  if (type == 'i' || type == 'I' || type == 'o' || type == 'r')
    if (auto chart = Chart()) chart->SetChartType(4);
  return 0;
}
