// The chart's quote-list and deal-list operations. Every one takes the chart
// lock; lookups hand out copies.
#include <algorithm>

#include "charts/DuiTradeChart.h"
#include "session/ShellServices.h"

// Applies incoming quotes, deals and row settings to the chart's lists, and answers questions
// about them. A change is made under the lock, which is released before Invalidate wakes the
// render thread, as that thread needs the same lock to draw. A quote can touch the list, the right
// panel and the live bar together, and the goods of the k-line graph decide whether the last two
// are concerned. Where the owner must be asked, that happens outside the lock.
void CDuiTradeChart::ClearQuoteList() {
  {
    std::lock_guard lk(m_lock);
    m_quoteList.Clear();
  }
  Invalidate();
}

void CDuiTradeChart::SetQuoteListFirstRow(int first) {
  {
    std::lock_guard lk(m_lock);
    // A negative value keeps the present first row, and one too large for the 16-bit field is
    // capped: 70000 becomes 65535. The selection is dropped in either case.
    if (first >= 0) m_listData.firstRow = uint16_t(std::min(first, 0xFFFF));
    m_listData.selected = 0;
  }
  Invalidate();
}

void CDuiTradeChart::SelectQuoteLabel(int id) {
  {
    std::lock_guard lk(m_lock);
    m_listData.labelSelected = id;
  }
  Invalidate();
}

void CDuiTradeChart::UpdateQuoteRow(const stuQuoteRow& row, int refreshPanel, int) {
  {
    std::lock_guard lk(m_lock);
    m_quoteList.UpdateRow(row);
    // The panel follows only when the caller asks for it and the row is of the goods in the k-line
    // graph.
    if (refreshPanel && SameCode(row.code, m_kline.GetGoods().code)) m_right.SetQuote(row);
  }
  Invalidate();
}

void CDuiTradeChart::OnGoodsQuote(const stuQuoteRow& row) {
  {
    std::lock_guard lk(m_lock);
    const stuQuoteRow* stored = m_quoteList.FindRow(row.code);
    // Goods not in the list are ignored, not added.
    if (!stored) return;
    stuQuoteRow updated = *stored;
    // Assigning through the base type replaces only the goods part; the rest of the row stays as
    // stored.
    static_cast<stuChartGoods&>(updated) = row.Goods();
    // The row number is the key in m_listData.rows, so the stored one must survive the assignment
    // above.
    updated.rowNumber = stored->rowNumber;
    m_listData.rows[stored->rowNumber] = updated;
    int view = m_view;
    if ((view == 1 || view == 2 || view == 3) && SameCode(row.code, m_kline.GetGoods().code)) m_right.SetQuote(updated);
  }
  Invalidate();
}

void CDuiTradeChart::OnRealtimeQuote(const stuQuoteRow& row) {
  stuQuoteRow ownerRow;
  // Fetched before the lock is taken, and only when m_gpMK is 1.
  bool haveOwnerRow = m_gpMK == 1 && FetchOwnerGoods(row.code, ownerRow);
  {
    std::lock_guard lk(m_lock);
    if (SameCode(row.code, m_kline.GetGoods().code)) {
      m_right.SetQuote(row);
      double prevAmount = 0, prevVolume = 0;
      // Quotes carry running totals, so the tick is the difference from the stored row: 1200
      // before and 1250 now make a volume of 50. This must be read before UpdateRow below
      // overwrites it. Without a stored row the whole total counts as the tick.
      if (const stuQuoteRow* stored = m_quoteList.FindRow(row.code)) {
        prevAmount = double(stored->quote.iAmount);
        prevVolume = stored->quote.dbVolume;
      }
      stuChartQuote q;
      q.code = row.code;
      q.name = row.name;
      q.decimals = row.decimals;
      // With no last price yet, the previous close stands in for it.
      uint32_t price = row.quote.uiLast ? row.quote.uiLast : row.quote.uiPreClose;
      q.open = q.high = q.low = q.close = price;
      q.time = int32_t(row.quote.iTime);
      q.direction = row.quote.cTickKind;
      // Totals that went backwards (a new day, a corrected snapshot) make no negative tick.
      q.amount = std::max<int64_t>(0, row.quote.iAmount - int64_t(prevAmount));
      q.volume = std::max(0.0, row.quote.dbVolume - prevVolume);
      // A quote without a time cannot be placed on the chart, but it still updates the panel and
      // the list.
      if (q.time != 0) PushRealtimeLocked(q, haveOwnerRow ? &ownerRow : nullptr);
    }
    m_quoteList.UpdateRow(row);
  }
  Invalidate();
}

void CDuiTradeChart::SetRowState(const std::string& code, int visible) {
  std::lock_guard lk(m_lock);
  if (const stuQuoteRow* r = m_quoteList.FindRow(code)) {
    m_listData.visible[r->rowNumber] = visible != 0;
    // Row 0 means no selection, so the first row found takes it and later ones leave it alone.
    if (m_listData.selected == 0) m_listData.selected = r->rowNumber;
  }
}

// Hides all known rows, then applies visible to the given codes. With the selection reset to 0,
// the first code found, in the order of the map's keys, becomes selected. SetRowState takes the
// chart lock again while it is held here, so that lock has to be recursive.
void CDuiTradeChart::SetRowStates(const std::map<int, std::string>& codes, int visible) {
  {
    std::lock_guard lk(m_lock);
    for (auto& [n, v] : m_listData.visible) v = false;
    m_listData.firstRow = 1;
    m_listData.selected = 0;
    for (const auto& [n, code] : codes) SetRowState(code, visible);
  }
  Invalidate();
}

void CDuiTradeChart::GetQuoteListTotals(double& volume, int64_t& amount, double& stock) {
  std::lock_guard lk(m_lock);
  volume = 0;
  amount = 0;
  stock = 0;
  for (const auto& [n, r] : m_listData.rows) {
    // Rows with status '2' are left out of all three totals.
    if (r.status == '2') continue;
    volume += r.quote.dbVolume;
    amount += r.quote.iAmount;
    stock += r.stock;
  }
}

void CDuiTradeChart::GetQuoteListRange(uint8_t out[8]) {
  std::lock_guard lk(m_lock);
  m_quoteList.PageBlock(out);
}

std::string CDuiTradeChart::GetSelectedCode() {
  std::lock_guard lk(m_lock);
  return m_quoteList.SelectedCode();
}

std::string CDuiTradeChart::GetNextCode(const std::string& code) {
  std::lock_guard lk(m_lock);
  // The second argument gives the direction: 1 for the next code, 0 for the previous one.
  return m_quoteList.NextCode(code, 1);
}

std::string CDuiTradeChart::GetPrevCode(const std::string& code) {
  std::lock_guard lk(m_lock);
  return m_quoteList.NextCode(code, 0);
}

bool CDuiTradeChart::GetGoodsRecord(const std::string& code, stuQuoteRow& out) {
  stuQuoteRow ownerRow;
  bool haveOwnerRow = m_gpMK == 1 && FetchOwnerGoods(code, ownerRow);
  std::lock_guard lk(m_lock);
  return FindGoodsLocked(code, haveOwnerRow ? &ownerRow : nullptr, out);
}

bool CDuiTradeChart::GetRightPanelGoods(stuQuoteRow& out) {
  std::lock_guard lk(m_lock);
  const stuQuoteRow* r = m_quoteList.FindRow(m_rightData.goods.code);
  // When the panel's goods is not in the list, out is left as it was.
  if (!r) return false;
  out = *r;
  return true;
}

std::string CDuiTradeChart::GetCurrentCode() {
  std::lock_guard lk(m_lock);
  // Outside the quote list the k-line's goods is the answer, whichever graph is shown.
  return m_view == 4 ? m_quoteList.SelectedCode() : m_kline.GetGoods().code;
}

void CDuiTradeChart::ShowGoods(const std::string& code) {
  bool found = false;
  {
    std::lock_guard lk(m_lock);
    if (const stuQuoteRow* r = m_quoteList.FindRow(code)) {
      found = true;
      m_right.SetQuote(*r);
    }
  }
  // An unknown code changes nothing and does not reach the owner.
  if (!found) return;
  const int flag = m_view == 2 ? 1 : 0;
  // Passes -1 as the direction, where the keys and the wheel's neighbours use 0 and 1: the code
  // itself is wanted.
  m_sink.Call([&](CEventHandlerY* sink) { sink->ShowAdjacentGoods(code, -1, flag); });
  Invalidate();
}

void CDuiTradeChart::ClearDealDetails() {
  {
    std::lock_guard lk(m_lock);
    // A new list of the day's deals is of the same goods: its previous close still colours the prices.
    stuChartGoods goods = m_dealData.goods;
    float base = m_dealData.basePrice;
    m_deals.Clear();
    m_dealData.goods = goods;
    m_dealData.basePrice = base;
  }
  Invalidate();
}

void CDuiTradeChart::AddDealDetails(const std::vector<stuPricePoint>& deals) {
  {
    std::lock_guard lk(m_lock);
    // The whole batch goes in under one lock with one repaint after it, so no frame shows it half
    // added.
    for (const auto& d : deals) m_deals.AppendDeal(d, 1);
  }
  Invalidate();
}
