/*
 * Applies two kinds of quote packet to the goods records: a board packet with open, high, low and
 * last prices, and real-time packets with single ticks. A board packet is stored first and waits
 * if no goods are known yet; ticks are applied at once and returned as an event holding copies of
 * the changed records. Where both locks are held, m_csQuoteApply is taken before m_csData, and the
 * goods watch is raised after both are free. Codes that were quoted collect in a list until
 * TakeQuotedGoods starts a new round.
 */
#include <cstdio>
#include <ctime>
#include <unordered_set>

#include "session/DataProcess.h"
#include "session/PriceFunctions.h"
#include "session/QuoteBytes.h"

namespace {

void TimeText(std::string& out, int h, int m, int s) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
  out = buf;
}

// The hh:mm:ss texts of one packet's timestamps. Entries of a packet nearly always
// share one timestamp, whose text is made once. When a second one turns up, the
// local day of the first is taken, if its UTC offset holds all day: a time within
// it is then its distance from that midnight, with no further localtime_r.
class QuoteClock {
 public:
  // The returned reference is to text_, which the next call may overwrite.
  const std::string& Text(int64_t seconds) {
    if (have_ && seconds == last_) return text_;
    if (haveDay_ && seconds >= midnight_ && seconds < midnight_ + 86400) {
      const int into = static_cast<int>(seconds - midnight_);
      // For example, 3725 seconds into the day give 1, 2 and 5, written as 01:02:05.
      const int parts[3] = {into / 3600, into / 60 % 60, into % 60};
      char buf[8] = {0, 0, ':', 0, 0, ':', 0, 0};
      for (int k = 0; k < 3; ++k) {
        buf[3 * k] = static_cast<char>('0' + parts[k] / 10);
        buf[3 * k + 1] = static_cast<char>('0' + parts[k] % 10);
      }
      text_.assign(buf, sizeof buf);
    } else {
      std::tm tm{};
      const bool ok = Local(seconds, tm);
      if (ok) {
        TimeText(text_, tm.tm_hour, tm.tm_min, tm.tm_sec);
      } else {
        // A time that cannot be converted reads "-1:-1:-1".
        TimeText(text_, -1, -1, -1);
      }
      // The day is tried once per clock, and only at a second timestamp, since the extra
      // conversions would not pay for a single one.
      if (ok && have_ && !triedDay_) TakeDay(seconds, tm);
    }
    have_ = true;
    last_ = seconds;
    return text_;
  }

 private:
  static bool Local(int64_t seconds, std::tm& tm) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    return localtime_r(&t, &tm) != nullptr;
  }

  void TakeDay(int64_t seconds, const std::tm& tm) {
    triedDay_ = true;
    // Subtracting the wall clock time finds midnight only if the offset did not change in between,
    // which the checks below establish.
    const int64_t midnight = seconds - (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec);
    std::tm start{}, end{}, next{};
    if (!Local(midnight, start) || !Local(midnight + 86399, end) || !Local(midnight + 86400, next)) return;
    // A day on which the clocks change fails here, and each new timestamp then goes through
    // localtime_r as before.
    const bool steady = start.tm_gmtoff == tm.tm_gmtoff && end.tm_gmtoff == tm.tm_gmtoff && start.tm_hour == 0 &&
                        start.tm_min == 0 && start.tm_sec == 0 && end.tm_hour == 23 && end.tm_min == 59 &&
                        end.tm_sec == 59 && next.tm_hour == 0 && next.tm_min == 0 && next.tm_sec == 0;
    if (!steady) return;
    haveDay_ = true;
    midnight_ = midnight;
  }

  bool have_ = false;
  int64_t last_ = 0;
  std::string text_;
  bool triedDay_ = false;
  bool haveDay_ = false;
  int64_t midnight_ = 0;
};

// Last, buy and sell prices from the last count; the spread sums wrap as unsigned 32-bit.
void SetPrices(stuCodeInfo& goods, uint32_t last, int decimals) {
  goods.dbLast = TicksToPrice(last, decimals);
  // The wrap makes negative points work: a last count of 100 with iBuyPt -5 gives 95.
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
  // With no goods loaded the board stays pending, and a later call of ApplyBoardData can still use
  // it.
  if (haveGoods) ApplyBoardData();
}

void CDataProcess::ApplyBoardData() {
  {
    std::lock_guard<CriticalSection> quoteLock(m_csQuoteApply);
    // With nothing to apply, the watchers are not raised either.
    if (!m_bBoardPending || m_vecBoard.empty()) return;
    // The division drops an incomplete entry at the end.
    const size_t count = m_vecBoard.size() / kBoardItemSize;
    for (size_t i = 0; i < count; ++i) {
      // The data lock is taken anew for each entry, so other threads can reach the goods during a
      // long board.
      std::lock_guard<CriticalSection> dataLock(m_csData);
      ApplyBoardEntry(m_vecBoard.data() + i * kBoardItemSize);
    }
    m_vecBoard.clear();
    m_vecBoard.shrink_to_fit();
    m_bBoardPending = false;
  }
  {
    std::lock_guard<CriticalSection> dataLock(m_csData);
    m_iBoardApplied = 1;
  }
  m_goodsWatch.RaiseAll();
}

// The caller holds m_csData. An entry has its code at offset 0, decimals at 9, and the open, high,
// low and last counts at 10, 14, 18 and 22.
void CDataProcess::ApplyBoardEntry(const uint8_t* entry) {
  auto it = m_mapCodeInfo.find(LoadCodeText(entry));
  if (it == m_mapCodeInfo.end()) return;
  const uint32_t last = LoadU32(entry + 22);
  // An entry without a last price, or with decimals out of range, leaves the record as it was.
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
  // The texts were written here without noting their counts, so this mark makes the next tick
  // write them again.
  goods.iTextDecimals = kNoTextDecimals;
  goods.strQuoteTime = "--:--:--";
}

stuQuoteEvent CDataProcess::ApplyRealQuote(const uint8_t* packet, int length) {
  stuQuoteEvent event;
  // A packet shorter than its head would make the unsigned subtraction below wrap to a huge count.
  if (packet == nullptr || length < static_cast<int>(kPkgHeadSize)) return event;
  const size_t count = (static_cast<size_t>(length) - kPkgHeadSize) / kRealItemSize;
  // Each entry is read once, here; the windows take what it said from the event.
  event.vecTicks.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* entry = packet + kPkgHeadSize + i * kRealItemSize;
    event.vecTicks.push_back({LoadCodeText(entry), LoadI8(entry + 9), LoadU32(entry + 10), LoadI64(entry + 14)});
  }
  QuoteClock clock;
  // Each changed record once, in order of its first entry.
  std::vector<const stuCodeInfo*> changed;
  std::unordered_set<const stuCodeInfo*> seen;
  {
    std::lock_guard<CriticalSection> quoteLock(m_csQuoteApply);
    std::lock_guard<CriticalSection> dataLock(m_csData);
    for (const stuQuoteTick& tick : event.vecTicks) {
      if (tick.uPrice == 0) continue;
      const stuCodeInfo* goods = ApplyRealEntry(tick, clock.Text(tick.iTime));
      // The pointers stay usable because m_csData is held until the records have been copied.
      if (goods != nullptr && seen.insert(goods).second) changed.push_back(goods);
    }
    event.vecRows.reserve(changed.size());
    // The copies are made after the last tick, so each row shows the record's final state for this
    // packet.
    for (const stuCodeInfo* goods : changed) event.vecRows.push_back(*goods);
  }
  // The windows that follow these goods look again, once the locks are free.
  for (const stuCodeInfo& row : event.vecRows) m_goodsWatch.Raise(row.strCode);
  return event;
}

// The caller holds m_csData. The result is the changed record, or null when the tick was not
// applied.
const stuCodeInfo* CDataProcess::ApplyRealEntry(const stuQuoteTick& tick, const std::string& timeText) {
  const uint32_t last = tick.uPrice;
  const int d = tick.iDecimals;
  if (last == 0 || !IsPriceDecimals(d)) return nullptr;
  const std::string& code = tick.strCode;
  auto it = m_mapCodeInfo.find(code);
  if (it == m_mapCodeInfo.end()) return nullptr;
  stuCodeInfo& goods = *it->second;
  SetPrices(goods, last, d);
  if (goods.dbLast > goods.dbHigh) {
    goods.dbHigh = goods.dbLast;
    WritePriceText(goods.strHigh, last, d);
  }
  if (goods.dbLow == kNoLow) goods.strLow.clear();
  // A low of 0 would never lie above a price, so an unset low becomes kNoLow before the comparison
  // below.
  if (goods.dbLow == kNoValue || goods.dbLow == 0) {
    goods.strLow.clear();
    goods.dbLow = kNoLow;
  }
  if (goods.dbLast < goods.dbLow) {
    goods.dbLow = goods.dbLast;
    WritePriceText(goods.strLow, last, d);
  }
  const uint32_t sell = last + static_cast<uint32_t>(goods.iSellPt);
  const uint32_t buy = last + static_cast<uint32_t>(goods.iBuyPt);
  const bool sameDecimals = goods.iTextDecimals == d;
  // A text is written again only if its count or the decimals changed, which saves formatting for
  // repeated prices.
  if (!sameDecimals || goods.uSellTextTicks != sell) WritePriceText(goods.strSell, sell, d);
  if (!sameDecimals || goods.uBuyTextTicks != buy) WritePriceText(goods.strBuy, buy, d);
  goods.uSellTextTicks = sell;
  goods.uBuyTextTicks = buy;
  goods.iTextDecimals = d;
  goods.strQuoteTime = timeText;
  // 0 means up, 1 down and 2 unchanged: 100 followed by 101 gives 0. The first tick has nothing to
  // compare with and leaves the direction alone.
  if (goods.uLastRaw != 0) goods.iTickDir = last > goods.uLastRaw ? 0 : last < goods.uLastRaw ? 1 : 2;
  goods.uLastRaw = last;
  if (code == m_strOrderCode) m_iOrderCodeQuoted = 1;
  // The round number stored in the record lets its code enter the list once per round, without a
  // search.
  if (goods.uQuotedRound != m_uQuotedRound) {
    goods.uQuotedRound = m_uQuotedRound;
    m_lstQuotedGoods.push_back(code);
  }
  return &goods;
}

std::vector<std::string> CDataProcess::TakeQuotedGoods() {
  std::lock_guard<CriticalSection> lock(m_csData);
  std::vector<std::string> codes;
  codes.swap(m_lstQuotedGoods);
  // The new number makes every record count as not yet listed, so no record has to be reset.
  ++m_uQuotedRound;
  // A goods record replaced within the round may have put its code in twice.
  std::unordered_set<std::string> seen;
  // The first occurrence of a code stays and later ones go, so the order of first quotes is kept.
  std::erase_if(codes, [&](const std::string& code) { return !seen.insert(code).second; });
  return codes;
}
