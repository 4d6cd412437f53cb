// The quote list: one row per goods, 22 columns, sorted by a header column,
// paged by the wheel.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "charts/PanelGraphs.h"

namespace {
using gfx::Color;
using gfx::RectF;
constexpr Color kGrey = Color::Rgb(201, 201, 201);
constexpr Color kYellow = Color::Rgb(255, 255, 64);

struct Cell {
  std::string text;
  Color color;
};

Color ByPrice(double v, double prevClose) {
  return v > prevClose + 1e-9 ? ChartColors::kRise : v < prevClose - 1e-9 ? ChartColors::kFall : kGrey;
}
Color BySign(double v) { return v > 1e-9 ? ChartColors::kRise : v < -1e-9 ? ChartColors::kFall : kGrey; }

Cell CellOf(const stuQuoteRow& r, int col) {
  const stuQuoteData& q = r.quote;
  double d = PriceDivisor(r.decimals);
  int dec = r.decimals;
  double prev = q.prevClose / d;
  auto price = [&](uint32_t v) -> Cell {
    if (v == 0) return {"---", kGrey};
    return {ChartFormat::Value(v / d, dec, "---"), ByPrice(v / d, prev)};
  };
  auto qty = [&](double v) -> Cell { return {ChartFormat::Value(v, 0, "---"), kYellow}; };
  double bids = 0, asks = 0;
  for (const auto& l : q.level) bids += l.bidVolume, asks += l.askVolume;
  switch (col) {
    case 0: return {std::to_string(r.rowNumber), kGrey};
    case 1: return {r.code, kYellow};
    case 2: return {r.name, kYellow};
    case 3: return price(q.open);
    case 4: return price(q.last);
    case 5: return qty(q.currentVolume);
    case 6:
      if (q.last == 0) return {"---", kGrey};
      return {ChartFormat::Value((double(q.last) - q.prevClose) / d, dec, "0.00"), BySign(double(q.last) - q.prevClose)};
    case 7:
      if (q.last == 0 || q.prevClose == 0) return {"---", kGrey};
      return {ChartFormat::Value((double(q.last) - q.prevClose) * 100 / q.prevClose, 2, "0.00"),
              BySign(double(q.last) - q.prevClose)};
    case 8: return price(q.high);
    case 9: return price(q.low);
    case 10: return {ChartFormat::Value(prev, dec, "---"), kGrey};
    case 11: return price(q.level[0].bidPrice);
    case 12: return qty(q.level[0].bidVolume);
    case 13: return price(q.level[0].askPrice);
    case 14: return qty(q.level[0].askVolume);
    case 15: return qty(q.volume);
    case 16: return {ChartFormat::Value(double(q.amount) * 0.01, 2, "0.00"), kGrey};
    case 17: {
      if (r.status == '2' || q.volume <= 0 || q.amount <= 0) return {"---", kGrey};
      double avg = double(q.amount) * 0.01 / q.volume / (r.agreeUnit < 0.0001 ? 1.0 : r.agreeUnit);
      return {ChartFormat::Value(avg, dec, "---"), ByPrice(avg, prev)};
    }
    case 18: return {ChartFormat::Value(r.stock, 0, "---"), kGrey};
    case 19: {
      double v = q.volumeRatio * 0.01;
      return {ChartFormat::Price(v, 2), v > 1.0 + 1e-9 ? ChartColors::kRise : v < 1.0 - 1e-9 ? ChartColors::kFall : kGrey};
    }
    case 20: {
      double ratio = bids + asks > 0 ? (bids - asks) * 100 / (bids + asks) : 0;
      return {ChartFormat::Price(ratio, 2), BySign(ratio)};
    }
    case 21:
      if (r.stock <= 0) return {"---", kGrey};
      return {ChartFormat::Price(q.volume * 100 / r.stock, 2), kGrey};
    default: return {"", kGrey};
  }
}

double NumberOf(const std::string& s) {
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && std::isfinite(v) ? v : 0;
}

}  // namespace

ChartRect CQuoteLstGraph::SetRect(int left, int top, int right, int bottom) {
  CBaseGTT::SetRect(left, top, right, bottom);
  m_drawRect = {left + 5, top + 5, right - 5, bottom - 5};
  return m_graphRect;
}

void CQuoteLstGraph::Clear() {
  if (!Data()) return;
  Data()->rows.clear();
  Data()->visible.clear();
}

void CQuoteLstGraph::UpdateRow(const stuQuoteRow& in) {
  CQuoteListData* d = Data();
  if (!d) return;
  stuQuoteRow row = in;
  int n = row.rowNumber;
  const stuQuoteRow* stored = FindRow(row.code);
  bool visible = true;
  if (n < 0 && stored) {
    n = stored->rowNumber;
    visible = d->visible[n];
    row.quote.currentVolume = stored->quote.currentVolume;
    if (row.quote.volume - stored->quote.volume > 0.0001) row.quote.currentVolume = row.quote.volume - stored->quote.volume;
  }
  if (n < 0) return;
  row.rowNumber = n;
  d->rows[n] = row;
  d->visible[n] = visible;
  if (d->selected == 0) d->selected = n;
}

const stuQuoteRow* CQuoteLstGraph::FindRow(const std::string& code) const {
  CQuoteListData* d = Data();
  if (!d || code.empty()) return nullptr;
  for (const auto& [n, r] : d->rows)
    if (SameCode(r.code, code)) return &r;
  return nullptr;
}

std::string CQuoteLstGraph::SelectedCode() const {
  CQuoteListData* d = Data();
  if (!d) return {};
  auto it = d->rows.find(d->selected);
  return it == d->rows.end() ? std::string() : it->second.code;
}

std::string CQuoteLstGraph::NextCode(const std::string& code, int direction) const {
  CQuoteListData* d = Data();
  if (!d || code.empty() || d->rows.empty()) return {};
  const stuQuoteRow* r = FindRow(code);
  if (!r) return direction == 1 ? d->rows.begin()->second.code : std::prev(d->rows.end())->second.code;
  auto it = d->rows.find(r->rowNumber);
  if (direction == 1) {
    ++it;
    if (it == d->rows.end()) it = d->rows.begin();
  } else {
    if (it == d->rows.begin()) it = d->rows.end();
    --it;
  }
  return it->second.code;
}

void CQuoteLstGraph::PageBlock(uint8_t out[8]) const {
  std::memset(out, 0, 8);
  CQuoteListData* d = Data();
  uint16_t first = d ? d->firstRow : 1, count = d ? d->rowCount : 1000;
  out[4] = uint8_t(first & 0xFF);
  out[5] = uint8_t(first >> 8);
  out[6] = uint8_t(count & 0xFF);
  out[7] = uint8_t(count >> 8);
}

std::vector<int> CQuoteLstGraph::OrderedRows() const {
  CQuoteListData* d = Data();
  std::vector<int> order;
  if (!d) return order;
  for (const auto& [n, r] : d->rows)
    if (d->visible[n]) order.push_back(n);
  int col = std::min(d->sortColumn, kQuoteListColumns - 1);
  if (col <= 0) return order;
  std::vector<std::pair<int, std::string>> keyed;
  for (int n : order) keyed.emplace_back(n, CellOf(d->rows.at(n), col).text);
  std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
    bool less = col == 2 ? a.second < b.second : NumberOf(a.second) < NumberOf(b.second);
    bool greater = col == 2 ? b.second < a.second : NumberOf(b.second) < NumberOf(a.second);
    return d->ascending ? less : greater;
  });
  order.clear();
  for (auto& k : keyed) order.push_back(k.first);
  return order;
}

void CQuoteLstGraph::Draw(gfx::Canvas& g) {
  CQuoteListData* d = Data();
  if (!CanDraw(&g) || !d) return;
  const ChartRect& r = m_drawRect;
  gfx::Font f = MakeFont(m_fontSize > 0 ? m_fontSize : 13);
  gfx::Pen frame{ChartColors::kFrame, 1.0f, gfx::DashStyle::Solid};
  const int headerH = 20, rowH = 25;
  std::vector<int> widths = d->widths;
  if (widths.size() < size_t(kQuoteListColumns)) widths.assign(kQuoteListColumns, 80);
  std::vector<int> xs;
  int x = r.left;
  // Only whole columns are shown.
  for (int c = 0; c < kQuoteListColumns && x + widths[size_t(c)] <= r.right; ++c) {
    xs.push_back(x);
    x += widths[size_t(c)];
  }
  for (size_t c = 0; c < xs.size(); ++c) {
    int al = c < d->aligns.size() ? d->aligns[c] : 2;
    gfx::HAlign h = al == 0 ? gfx::HAlign::Left : al == 1 ? gfx::HAlign::Center : gfx::HAlign::Right;
    std::string title = QuoteListTitles()[c];
    if (int(c) == d->sortColumn && c > 0) title += d->ascending ? "↑" : "↓";
    g.DrawText(title, f, {float(xs[c] + 3), float(r.top), float(widths[c] - 6), float(headerH)},
               {h, gfx::VAlign::Middle, false, true}, ChartColors::kHeader);
  }
  g.DrawLine(frame, {float(r.left), float(r.top + headerH)}, {float(r.right), float(r.top + headerH)});
  int inView = std::max(0, (r.Height() - headerH - 16) / rowH);
  d->inView = inView;
  m_rowRects.clear();
  std::vector<int> order = OrderedRows();
  int shown = 0;
  for (int n : order) {
    if (n < d->firstRow) continue;
    if (shown >= inView) break;
    int y = r.top + headerH + shown * rowH;
    const stuQuoteRow& row = d->rows.at(n);
    if (n == d->selected)
      g.FillRect(gfx::Brush::Solid(Color::Rgb(40, 40, 90)), {float(r.left), float(y), float(r.Width()), float(rowH)});
    for (size_t c = 0; c < xs.size(); ++c) {
      Cell cell = CellOf(row, int(c));
      int al = c < d->aligns.size() ? d->aligns[c] : 2;
      gfx::HAlign h = al == 0 ? gfx::HAlign::Left : al == 1 ? gfx::HAlign::Center : gfx::HAlign::Right;
      g.DrawText(cell.text, f, {float(xs[c] + 3), float(y), float(widths[c] - 6), float(rowH)},
                 {h, gfx::VAlign::Middle, false, true}, cell.color);
    }
    m_rowRects.push_back({n, {r.left, y, r.right, y + rowH}});
    ++shown;
  }
  g.DrawLine(frame, {float(r.left), float(r.bottom - 16)}, {float(r.right), float(r.bottom - 16)});
  g.DrawText("所有商品", f, {float(r.left + 4), float(r.bottom - 16), 90, 16}, {gfx::HAlign::Center, gfx::VAlign::Middle},
             d->labelSelected == 0 ? ChartColors::kYellow : ChartColors::kHeader);
}

int CQuoteLstGraph::RowAt(int x, int y) const {
  for (const auto& [n, rc] : m_rowRects)
    if (rc.Contains(x, y)) return n;
  return 0;
}

int CQuoteLstGraph::OnScroll(unsigned, int direction, int, int) {
  CQuoteListData* d = Data();
  if (!d || (direction != 0 && direction != 1)) return 0;
  int page = std::max(1, d->inView);
  if (direction == 0) {
    d->firstRow = uint16_t(std::max(1, int(d->firstRow) - page));
  } else if (int(d->firstRow) + page <= (d->rows.empty() ? 0 : d->rows.rbegin()->first)) {
    d->firstRow = uint16_t(d->firstRow + page);
  }
  return 1;
}

int CQuoteLstGraph::OnLButtonDown(unsigned, int x, int y, int& kind, int64_t& value) {
  CQuoteListData* d = Data();
  if (!d) return 0;
  const ChartRect& r = m_drawRect;
  if (y >= r.top && y < r.top + 20) {
    // A header click sorts by that column; a second click turns the order round.
    std::vector<int> widths = d->widths.size() >= size_t(kQuoteListColumns) ? d->widths : std::vector<int>(kQuoteListColumns, 80);
    int cx = r.left;
    for (int c = 0; c < kQuoteListColumns; ++c) {
      if (x >= cx && x < cx + widths[size_t(c)]) {
        if (d->sortColumn == c) d->ascending = !d->ascending;
        d->sortColumn = c;
        kind = 3;
        value = c;
        return 1;
      }
      cx += widths[size_t(c)];
    }
    return 0;
  }
  int n = RowAt(x, y);
  if (n == 0) return 0;
  d->selected = n;
  kind = 0;
  value = n;
  return 1;
}

int CQuoteLstGraph::OnLButtonDblClk(unsigned, int x, int y) {
  int n = RowAt(x, y);
  if (n == 0 || !Data()) return 0;
  Data()->selected = n;
  return 1;
}

int CQuoteLstGraph::OnRButtonUp(unsigned, int x, int y, int& kind, int64_t& value) {
  int n = RowAt(x, y);
  if (n == 0 || !Data()) return 0;
  Data()->selected = n;
  kind = 0;
  value = n;
  return 1;
}
