#include <cstdio>
#include <ctime>

#include "session/DataProcess.h"
#include "session/PriceFunctions.h"
#include "session/QuoteBytes.h"

namespace {

std::string QuoteTimeText(int64_t seconds) {
  int h = -1, m = -1, s = -1;
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  if (localtime_r(&t, &tm) != nullptr) {
    h = tm.tm_hour;
    m = tm.tm_min;
    s = tm.tm_sec;
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
  return buf;
}

// Last, buy and sell prices from the last count; the spread sums wrap as unsigned 32-bit.
void SetPrices(stuCodeInfo& goods, uint32_t last, int decimals) {
  goods.dbLast = TicksToPrice(last, decimals);
  goods.dbBuy = TicksToPrice(last + static_cast<uint32_t>(goods.iBuyPt), decimals);
  goods.dbSell = TicksToPrice(last + static_cast<uint32_t>(goods.iSellPt), decimals);
}

}  // namespace

void CDataProcess::OnLastData(int length, const uint8_t* payload) {
  {
    std::lock_guard<CriticalSection> lock(m_csQuoteApply);
    if (payload != nullptr && length > 0)
      m_vecBoard.assign(payload, payload + length);
    else
      m_vecBoard.clear();
    m_bBoardPending = true;
  }
  bool haveGoods;
  {
    std::lock_guard<CriticalSection> lock(m_csData);
    haveGoods = !m_mapCodeInfo.empty();
  }
  if (haveGoods) ApplyBoardData();
}

void CDataProcess::ApplyBoardData() {
  {
    std::lock_guard<CriticalSection> quoteLock(m_csQuoteApply);
    if (!m_bBoardPending || m_vecBoard.empty()) return;
    const size_t count = m_vecBoard.size() / kBoardItemSize;
    for (size_t i = 0; i < count; ++i) {
      std::lock_guard<CriticalSection> dataLock(m_csData);
      ApplyBoardEntry(m_vecBoard.data() + i * kBoardItemSize);
    }
    m_vecBoard.clear();
    m_vecBoard.shrink_to_fit();
    m_bBoardPending = false;
  }
  std::lock_guard<CriticalSection> dataLock(m_csData);
  m_iBoardApplied = 1;
}

void CDataProcess::ApplyBoardEntry(const uint8_t* entry) {
  auto it = m_mapCodeInfo.find(LoadCodeText(entry));
  if (it == m_mapCodeInfo.end()) return;
  const uint32_t last = LoadU32(entry + 22);
  if (last == 0) return;
  const int d = LoadI8(entry + 9);
  if (!IsPriceDecimals(d)) return;
  stuCodeInfo& goods = *it->second;
  const uint32_t open = LoadU32(entry + 10);
  const uint32_t high = LoadU32(entry + 14);
  const uint32_t low = LoadU32(entry + 18);
  SetPrices(goods, last, d);
  goods.dbOpen = TicksToPrice(open, d);
  goods.dbHigh = TicksToPrice(high, d);
  goods.strHigh = high != 0 ? FormatTicks("0.00", high, d) : "-";
  goods.dbLow = TicksToPrice(low, d);
  goods.strLow = low != 0 ? FormatTicks("0.00", low, d) : "-";
  goods.strSell = FormatDecimal(true, goods.dbSell, d);
  goods.strBuy = FormatDecimal(true, goods.dbBuy, d);
  goods.strQuoteTime = "--:--:--";
}

void CDataProcess::ApplyRealQuote(const uint8_t* packet, int length) {
  if (packet == nullptr || length < static_cast<int>(kPkgHeadSize)) return;
  const size_t count = (static_cast<size_t>(length) - kPkgHeadSize) / kRealItemSize;
  std::lock_guard<CriticalSection> quoteLock(m_csQuoteApply);
  std::lock_guard<CriticalSection> dataLock(m_csData);
  for (size_t i = 0; i < count; ++i) ApplyRealEntry(packet + kPkgHeadSize + i * kRealItemSize);
}

void CDataProcess::ApplyRealEntry(const uint8_t* entry) {
  const uint32_t last = LoadU32(entry + 10);
  const int d = LoadI8(entry + 9);
  if (last == 0 || !IsPriceDecimals(d)) return;
  std::string code = LoadCodeText(entry);
  auto it = m_mapCodeInfo.find(code);
  if (it == m_mapCodeInfo.end()) return;
  stuCodeInfo& goods = *it->second;
  SetPrices(goods, last, d);
  if (goods.dbLast > goods.dbHigh) {
    goods.dbHigh = goods.dbLast;
    goods.strHigh = FormatDecimal(true, goods.dbHigh, d);
  }
  if (goods.dbLow == kNoLow) goods.strLow.clear();
  if (goods.dbLow == kNoValue || goods.dbLow == 0) {
    goods.strLow.clear();
    goods.dbLow = kNoLow;
  }
  if (goods.dbLast < goods.dbLow) {
    goods.dbLow = goods.dbLast;
    goods.strLow = FormatDecimal(true, goods.dbLow, d);
  }
  goods.strSell = FormatDecimal(true, goods.dbSell, d);
  goods.strBuy = FormatDecimal(true, goods.dbBuy, d);
  goods.strQuoteTime = QuoteTimeText(LoadI64(entry + 14));
  if (goods.uLastRaw != 0) goods.iTickDir = last > goods.uLastRaw ? 0 : last < goods.uLastRaw ? 1 : 2;
  goods.uLastRaw = last;
  if (code == m_strOrderCode) m_iOrderCodeQuoted = 1;
  if (m_setQuotedGoods.insert(code).second) m_lstQuotedGoods.push_back(std::move(code));
}

std::vector<std::string> CDataProcess::TakeQuotedGoods() {
  std::lock_guard<CriticalSection> lock(m_csData);
  std::vector<std::string> codes;
  codes.swap(m_lstQuotedGoods);
  m_setQuotedGoods.clear();
  return codes;
}
