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

// The small tolerance keeps rounding noise from the divisions in CellOf from colouring a price
// that equals the previous close.
Color ByPrice(double v, double prevClose) {
  return v > prevClose + 1e-9 ? ChartColors::kRise : v < prevClose - 1e-9 ? ChartColors::kFall : kGrey;
}
Color BySign(double v) { return v > 1e-9 ? ChartColors::kRise : v < -1e-9 ? ChartColors::kFall : kGrey; }

// Gives the text and colour of one column. Draw paints the result and SortRows sorts by the same
// text, so a change of format here can also change the sort order.
Cell CellOf(const stuQuoteRow& r, int col) {
  const stuQuoteData& q = r.quote;
  double d = PriceDivisor(r.decimals);
  int dec = r.decimals;
  double prev = q.uiPreClose / d;
  auto price = [&](uint32_t v) -> Cell {
    // A zero price means there is none, so it gets the placeholder in grey rather than being
    // coloured as a fall.
    if (v == 0) return {"---", kGrey};
    return {ChartFormat::Value(v / d, dec, "---"), ByPrice(v / d, prev)};
  };
  auto qty = [&](double v) -> Cell { return {ChartFormat::Value(v, 0, "---"), kYellow}; };
  double bids = 0, asks = 0;
  // Volumes summed over the whole book on both sides, for the imbalance in column 20.
  for (int i = 0; i < kMaxDepthLevels; ++i) bids += BidLevel(q.depth, i).dbVolume, asks += AskLevel(q.depth, i).dbVolume;
  switch (col) {
    case 0: return {std::to_string(r.rowNumber), kGrey};
    case 1: return {r.code, kYellow};
    case 2: return {r.name, kYellow};
    case 3: return price(q.uiOpen);
    case 4: return price(q.uiLast);
    case 5: return qty(q.dbCurVolume);
    case 6:
      if (q.uiLast == 0) return {"---", kGrey};
      // Converting to double before subtracting matters: unsigned prices would wrap round when the
      // last price is below the previous close.
      return {ChartFormat::Value((double(q.uiLast) - q.uiPreClose) / d, dec, "0.00"), BySign(double(q.uiLast) - q.uiPreClose)};
    case 7:
      if (q.uiLast == 0 || q.uiPreClose == 0) return {"---", kGrey};
      // The divisor cancels out, so raw prices serve: 1050 against 1000 gives 50 * 100 / 1000 = 5
      // percent. The zero test above guards the division.
      return {ChartFormat::Value((double(q.uiLast) - q.uiPreClose) * 100 / q.uiPreClose, 2, "0.00"),
              BySign(double(q.uiLast) - q.uiPreClose)};
    case 8: return price(q.uiHigh);
    case 9: return price(q.uiLow);
    case 10: return {ChartFormat::Value(prev, dec, "---"), kGrey};
    case 11: return price(BidLevel(q.depth, 0).uiPrice);
    case 12: return qty(BidLevel(q.depth, 0).dbVolume);
    case 13: return price(AskLevel(q.depth, 0).uiPrice);
    case 14: return qty(AskLevel(q.depth, 0).dbVolume);
    case 15: return qty(q.dbVolume);
    case 16: return {ChartFormat::Value(double(q.iAmount) * 0.01, 2, "0.00"), kGrey};
    case 17: {
      if (r.status == '2' || q.dbVolume <= 0 || q.iAmount <= 0) return {"---", kGrey};
      // Average price is the amount, scaled from hundredths, per unit of volume and per agreeUnit.
      // An iAmount of 1000000 with volume 100 and unit 10 gives 10000 / 100 / 10 = 10. A unit near
      // zero counts as 1 to avoid dividing by it.
      double avg = double(q.iAmount) * 0.01 / q.dbVolume / (r.agreeUnit < 0.0001 ? 1.0 : r.agreeUnit);
      return {ChartFormat::Value(avg, dec, "---"), ByPrice(avg, prev)};
    }
    case 18: return {ChartFormat::Value(r.stock, 0, "---"), kGrey};
    case 19: {
      // Stored in hundredths, so 150 shows as 1.5; the colour turns at 1 rather than at 0.
      double v = q.uiVolRatio * 0.01;
      return {ChartFormat::Price(v, 2), v > 1.0 + 1e-9 ? ChartColors::kRise : v < 1.0 - 1e-9 ? ChartColors::kFall : kGrey};
    }
    case 20: {
      // Ranges from -100 to 100 for non-negative volumes: 300 bid against 100 asked gives 200 *
      // 100 / 400 = 50. An empty book gives 0 instead of a division by zero.
      double ratio = bids + asks > 0 ? (bids - asks) * 100 / (bids + asks) : 0;
      return {ChartFormat::Price(ratio, 2), BySign(ratio)};
    }
    case 21:
      if (r.stock <= 0) return {"---", kGrey};
      return {ChartFormat::Price(q.dbVolume * 100 / r.stock, 2), kGrey};
    default: return {"", kGrey};
  }
}

// Reads the number at the start of a cell's text. Text that does not start with one, such as
// "---", counts as 0, so rows without a value sort among the zeros. Infinities and NaN also become
// 0, because NaN would break the ordering std::stable_sort relies on.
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

// Stores a row under its number. A negative number means an update by code: the row takes over the
// place, visibility and current volume of the stored row with that code, and is dropped if there
// is none. A number of 0 or more replaces whatever is at that position and makes it visible.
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
    row.quote.dbCurVolume = stored->quote.dbCurVolume;
    // The current volume is the growth of the total: from 1000 to 1200 it becomes 200. If the
    // total did not grow, the value copied above stays, so an update without a trade does not
    // erase it.
    if (row.quote.dbVolume - stored->quote.dbVolume > 0.0001) row.quote.dbCurVolume = row.quote.dbVolume - stored->quote.dbVolume;
  }
  if (n < 0) return;
  row.rowNumber = n;
  d->rows[n] = row;
  d->visible[n] = visible;
  // Selection 0 means none, so the first row to arrive gets selected.
  if (d->selected == 0) d->selected = n;
}

// Searches all rows in turn, because the map is keyed by row number and not by code. The pointer
// refers into the map: SortRows and Clear can invalidate it, so use it at once.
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

// Steps to the neighbouring row in number order, hidden rows included, and wraps at both ends.
// Direction 1 goes forward, any other value back. An unknown code starts at the first row going
// forward or the last going back.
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
    // The first element has no predecessor; moving to end() first makes the decrement land on the
    // last row.
    if (it == d->rows.begin()) it = d->rows.end();
    --it;
  }
  return it->second.code;
}

// Fills the caller's 8 bytes: four zeros, then the first row and the row count as 16-bit
// little-endian numbers. A count of 1000, which is 0x03E8, gives out[6] = 0xE8 and out[7] = 0x03.
void CQuoteLstGraph::PageBlock(uint8_t out[8]) const {
  std::memset(out, 0, 8);
  CQuoteListData* d = Data();
  uint16_t first = d ? d->firstRow : 1, count = d ? d->rowCount : 1000;
  out[4] = uint8_t(first & 0xFF);
  out[5] = uint8_t(first >> 8);
  out[6] = uint8_t(count & 0xFF);
  out[7] = uint8_t(count >> 8);
}

// Lists the visible row numbers in ascending order, as the map yields them. A row without an entry
// in the visible map counts as hidden.
std::vector<int> CQuoteLstGraph::OrderedRows() const {
  CQuoteListData* d = Data();
  std::vector<int> order;
  if (!d) return order;
  for (const auto& [n, r] : d->rows)
    if (d->visible[n]) order.push_back(n);
  return order;
}

// Sorts by renumbering: the rows are rebuilt with keys 1, 2, ... in sorted order, so row numbers
// held from before may afterwards name other goods. Column 0 holds the row number itself and means
// no sorting.
void CQuoteLstGraph::SortRows() {
  CQuoteListData* d = Data();
  if (!d || d->sortColumn <= 0 || d->rows.empty()) return;
  int col = std::min(d->sortColumn, kQuoteListColumns - 1);
  struct Keyed {
    std::string text;  // the cell's text
    double number;     // and its number, read once rather than per comparison
    int old;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(d->rows.size());
  for (const auto& [n, r] : d->rows) {
    std::string text = CellOf(r, col).text;
    // The name column compares as text and the others by number, codes included.
    double number = col == 2 ? 0 : NumberOf(text);
    keyed.push_back({std::move(text), number, n});
  }
  // Stability keeps rows with equal keys in their present order, so repeated draws do not make
  // them swap places. Descending order swaps the operands rather than negating the result, since
  // negation would make equal keys compare as less.
  std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
    if (col == 2) return d->ascending ? a.text < b.text : b.text < a.text;
    return d->ascending ? a.number < b.number : b.number < a.number;
  });
  // Numbered 1, 2, ... in this order already: nothing to move.
  bool same = true;
  for (size_t i = 0; i < keyed.size() && same; ++i) same = keyed[i].old == int(i + 1);
  if (same) return;
  // New maps are built aside because old and new numbers overlap: writing row 1 in place could
  // overwrite one that has yet to be moved.
  std::map<int, stuQuoteRow> rows;
  std::map<int, bool> visible;
  int selected = 0, n = 0;
  for (const auto& [text, number, old] : keyed) {
    stuQuoteRow r = d->rows.at(old);
    r.rowNumber = ++n;
    rows[n] = std::move(r);
    visible[n] = d->visible[old];
    // The selection follows the goods to its new number; if the old number matched no row, it ends
    // as 0, none.
    if (old == d->selected) selected = n;
  }
  d->rows = std::move(rows);
  d->visible = std::move(visible);
  d->selected = selected;
}

// Places the columns and the scroll thumb for the present rectangle. Columns up to lastFixed are
// kept at the left, then come those from firstScrolled on while they fit. Drawing, hit tests and
// scrolling all use what is stored here, so it has to run before them.
void CQuoteLstGraph::LayoutColumns() {
  CQuoteListData* d = Data();
  const ChartRect& r = m_drawRect;
  m_header = {r.left, r.top, r.right, r.top + 20};
  m_labels = {r.left, r.bottom - 16, std::max(r.left, r.right - 300), r.bottom};
  m_scroll = {std::max(r.left, r.right - 300), r.bottom - 16, r.right, r.bottom};
  m_rows = {r.left, m_header.bottom, r.right, r.bottom - 16};
  std::vector<int> widths = d->widths;
  if (widths.size() < size_t(kQuoteListColumns)) widths.assign(kQuoteListColumns, 80);
  // The scrolled part must begin after the fixed columns, or a column would appear twice.
  if (d->lastFixed >= d->firstScrolled) d->firstScrolled = d->lastFixed + 1;
  std::vector<int> shown;
  int used = 0;
  for (int c = 0; c <= d->lastFixed && c < kQuoteListColumns; ++c) shown.push_back(c), used += widths[size_t(c)];
  // Stops at the first column that does not fit, even if a later, narrower one would, so the
  // columns shown stay consecutive.
  for (int c = d->firstScrolled; c < kQuoteListColumns && used + widths[size_t(c)] <= m_rows.Width(); ++c)
    shown.push_back(c), used += widths[size_t(c)];
  d->visibleColumns = std::max(1, int(shown.size()));
  // Spare width is shared out evenly: 120 pixels over 11 columns gives 10 each, and the remainder
  // stays empty.
  d->extraWidth = std::max(0, m_rows.Width() - used) / d->visibleColumns;
  // A share above 50 drops to 20, so a few columns in a wide list leave empty space instead of
  // being stretched.
  if (d->extraWidth > 50) d->extraWidth = 20;
  m_columns.clear();
  int x = r.left;
  for (int c : shown) {
    m_columns.emplace_back(c, x);
    x += widths[size_t(c)] + d->extraWidth;
  }
  d->scrollable = kQuoteListColumns - d->lastFixed - 1;
  d->visibleScrollable = d->visibleColumns - d->lastFixed - 1;
  int a = d->arrowWidth;
  // Track pixels per scrollable column, rounded down. A 300-pixel bar with 16-pixel arrows and 19
  // scrollable columns gives 268 / 19 = 14. OnMouseMove computes the same step, so dragging keeps
  // pace with the thumb.
  int step = d->scrollable > 0 ? (m_scroll.Width() - 2 * a) / d->scrollable : 0;
  d->thumbStart = a + (d->firstScrolled - d->lastFixed - 1) * step;
  d->thumbEnd = d->thumbStart + std::max(0, d->visibleScrollable) * step;
  // A thumb that would run over the right arrow is shifted left by the excess, keeping its length;
  // the clamp below then keeps it off the left arrow.
  if (d->thumbEnd > m_scroll.Width() - a) {
    d->thumbStart -= d->thumbEnd - (m_scroll.Width() - a);
    d->thumbEnd = m_scroll.Width() - a;
  }
  d->thumbStart = std::max(d->thumbStart, a);
}

void CQuoteLstGraph::ScrollColumns(int dir) {
  CQuoteListData* d = Data();
  if (dir < 0 && d->firstScrolled > d->lastFixed + 1) --d->firstScrolled;
  // The right limit uses the number of scrolled columns that fitted at the last layout, so
  // scrolling ends once the last column is in view.
  if (dir > 0 && d->firstScrolled + d->visibleScrollable < kQuoteListColumns) ++d->firstScrolled;
}

void CQuoteLstGraph::Draw(gfx::Canvas& g) {
  CQuoteListData* d = Data();
  if (!CanDraw(&g) || !d) return;
  // Sorting has to come first, as it renumbers the rows that are listed below, and the layout must
  // precede any use of m_columns.
  SortRows();
  LayoutColumns();
  const ChartRect& r = m_drawRect;
  gfx::Font f = MakeFont(m_fontSize > 0 ? m_fontSize : 13);
  gfx::Font hf = MakeFont(16);
  gfx::Pen frame{ChartColors::kFrame, 1.0f, gfx::DashStyle::Solid};
  std::vector<int> widths = d->widths;
  // The same fallback as in LayoutColumns; with other widths the cells would not match the x
  // positions stored there.
  if (widths.size() < size_t(kQuoteListColumns)) widths.assign(kQuoteListColumns, 80);
  auto align = [&](int c) {
    int al = size_t(c) < d->aligns.size() ? d->aligns[size_t(c)] : 2;
    return al == 0 ? gfx::HAlign::Left : al == 1 ? gfx::HAlign::Center : gfx::HAlign::Right;
  };
  g.DrawRect(frame, {float(r.left), float(r.top), float(r.Width() - 1), float(r.Height() - 1)});
  g.FillRect(gfx::Brush::Solid(Color::Rgb(40, 40, 40)),
             {float(m_header.left + 1), float(m_header.top + 1), float(m_header.Width() - 2), float(m_header.Height() - 1)});
  g.DrawLine(frame, {float(m_header.left), float(m_header.bottom)}, {float(m_header.right), float(m_header.bottom)});
  for (auto [c, x] : m_columns) {
    std::string title = QuoteListTitles()[size_t(c)];
    Color color = ChartColors::kHeader;
    if (c == d->sortColumn && c > 0) {
      title += d->ascending ? "↑" : "↓";
      color = d->ascending ? ChartColors::kRise : ChartColors::kFall;
    }
    float w = float(widths[size_t(c)] + d->extraWidth);
    g.DrawText(title, hf, {float(x + 3), float(m_header.top), w - 6, float(m_header.Height())},
               {align(c), gfx::VAlign::Middle, false, true}, color);
  }
  const int rowH = 25;
  int inView = std::max(0, m_rows.Height() / rowH);
  // OnScroll uses this count as its page, so paging follows the height last drawn.
  d->inView = inView;
  // Rebuilt on each draw, since RowAt and the arrow keys work on the rows actually on screen.
  m_rowRects.clear();
  int shown = 0;
  for (int n : OrderedRows()) {
    // firstRow is compared with row numbers, not positions, so hidden rows take up numbers but no
    // space on screen.
    if (n < d->firstRow) continue;
    if (shown >= inView) break;
    int y = m_rows.top + shown * rowH;
    const stuQuoteRow& row = d->rows.at(n);
    if (n == d->selected)
      g.FillRect(gfx::Brush::Solid(Color::Rgb(42, 62, 122)), {float(r.left + 1), float(y), float(r.Width() - 2), float(rowH)});
    for (auto [c, x] : m_columns) {
      Cell cell = CellOf(row, c);
      float w = float(widths[size_t(c)] + d->extraWidth);
      g.DrawText(cell.text, f, {float(x + 3), float(y), w - 6, float(rowH)}, {align(c), gfx::VAlign::Middle, false, true},
                 cell.color);
    }
    m_rowRects.push_back({n, {r.left, y, r.right, y + rowH}});
    ++shown;
  }
  DrawTabs(g, f);
  DrawScrollBar(g);
}

// Lays out and paints the tabs, storing each rectangle for HitTest. The selected tab is held back
// and drawn last, so that it lies over both neighbours.
void CQuoteLstGraph::DrawTabs(gfx::Canvas& g, const gfx::Font& f) {
  CQuoteListData* d = Data();
  int x = m_labels.left;
  const CQuoteListData::LabelTab* selected = nullptr;
  auto draw = [&](const CQuoteListData::LabelTab& t, bool isSelected) {
    const ChartRect& rc = t.rect;
    std::vector<gfx::PointF> pts{{float(rc.left), float(rc.top)}, {float(rc.right), float(rc.top)},
                                 {float(rc.right - 10), float(rc.bottom)}, {float(rc.left + 10), float(rc.bottom)}};
    Color edge = isSelected ? Color::Rgb(0, 0, 0) : Color::Rgb(66, 66, 66);
    g.FillPolygon(gfx::Brush::FourCorner(edge, edge, edge, edge).WithCenter(Color::Rgb(110, 110, 110)), pts);
    g.DrawPolygon({ChartColors::kFrame, 1.0f, gfx::DashStyle::Solid}, pts);
    g.DrawText(t.name, f, {float(rc.left), float(rc.top), float(rc.Width()), float(rc.Height())},
               {gfx::HAlign::Center, gfx::VAlign::Middle, false, true},
               isSelected ? ChartColors::kFallCandle : Color::Rgb(240, 240, 240));
  };
  for (auto& [pos, t] : d->tabs) {
    t.rect = {x, m_labels.top, x + t.width, m_labels.bottom};
    // Neighbours overlap by the 10-pixel slant: two 80-pixel tabs starting at 5 cover 5 to 85 and
    // 75 to 155.
    x += t.width - 10;
    if (t.id == d->labelSelected)
      selected = &t;
    else
      draw(t, false);
  }
  if (selected) draw(*selected, true);
}

void CQuoteLstGraph::DrawScrollBar(gfx::Canvas& g) {
  CQuoteListData* d = Data();
  float x = float(m_scroll.left), y = float(m_scroll.top), w = float(m_scroll.Width()), h = float(m_scroll.Height());
  float a = float(d->arrowWidth);
  // With no room between the two arrows nothing is drawn, not even the background.
  if (w <= 2 * a || h <= 2) return;
  g.FillRect(gfx::Brush::Solid(Color::Rgb(31, 34, 41)), {x, y, w, h});
  auto button = [&](float bx, Color outer, Color inner, float bw) {
    g.FillRect(gfx::Brush::Solid(Color::Rgb(42, 43, 45)), {bx, y, bw, h});
    g.DrawRect({outer, 1.0f, gfx::DashStyle::Solid}, {bx, y, bw - 1, h - 1});
    g.DrawRect({inner, 1.0f, gfx::DashStyle::Solid}, {bx + 1, y + 1, bw - 3, h - 3});
  };
  gfx::Pen chevron{Color::Argb(199, 188, 188, 188), 2.0f, gfx::DashStyle::Solid};
  button(x, Color::Rgb(55, 55, 55), Color::Rgb(9, 9, 9), a);
  g.DrawPolyline(chevron, {{x + a - 6, y + 4}, {x + 6, y + h / 2}, {x + a - 6, y + h - 4}});
  // Thumb positions are relative to the bar's left edge, as HitTest also assumes.
  float t0 = x + float(d->thumbStart), t1 = x + float(d->thumbEnd);
  if (t1 > t0) {
    g.FillRect(gfx::Brush::Solid(Color::Rgb(42, 43, 52)), {t0, y + 1, t1 - t0, h - 2});
    g.DrawRect({Color::Rgb(9, 9, 9), 1.0f, gfx::DashStyle::Solid}, {t0, y + 1, t1 - t0 - 1, h - 3});
    g.DrawRect({Color::Rgb(55, 55, 55), 1.0f, gfx::DashStyle::Solid}, {t0 + 1, y + 2, t1 - t0 - 3, h - 5});
  }
  button(x + w - a, Color::Rgb(55, 55, 55), Color::Rgb(9, 9, 9), a);
  g.DrawPolyline(chevron, {{x + w - a + 6, y + 4}, {x + w - 6, y + h / 2}, {x + w - a + 6, y + h - 4}});
}

int CQuoteLstGraph::RowAt(int x, int y) const {
  for (const auto& [n, rc] : m_rowRects)
    if (rc.Contains(x, y)) return n;
  return 0;
}

// Finds what lies under a point and also acts on it: it selects a row, sets the sort, switches the
// tab or scrolls a column. The kind is 1 for rows and header, 3 for tabs and 4 for the scroll bar.
// For kind 1 the value is the row number, or 0 for the header and empty space. Callers must have
// checked that there is data.
bool CQuoteLstGraph::HitTest(int x, int y, int& kind, int64_t& value) {
  CQuoteListData* d = Data();
  if (m_rows.Contains(x, y)) {
    kind = 1;
    value = RowAt(x, y);
    if (value) d->selected = int(value);
    return true;
  }
  if (m_header.Contains(x, y)) {
    std::vector<int> widths = d->widths;
    if (widths.size() < size_t(kQuoteListColumns)) widths.assign(kQuoteListColumns, 80);
    for (auto [c, cx] : m_columns) {
      if (x < cx || x >= cx + widths[size_t(c)] + d->extraWidth) continue;
      d->sortColumn = c;
      // The order flips on each header hit, also when the column changes; the rows move at the
      // next draw, when SortRows runs.
      d->ascending = !d->ascending;
      kind = 1;
      value = 0;
      return true;
    }
    return false;
  }
  if (m_labels.Contains(x, y)) {
    for (auto& [pos, t] : d->tabs)
      if (t.rect.Contains(x, y)) {
        d->labelSelected = t.id;
        kind = 3;
        value = t.id;
        return true;
      }
    return false;
  }
  if (m_scroll.Contains(x, y)) {
    int rel = x - m_scroll.left;
    kind = 4;
    // Left of the thumb, arrow included, is 1 and right of it is 3, each moving one column; the
    // thumb itself is 2 and moves nothing until it is dragged.
    if (rel < d->thumbStart) {
      value = 1;
      ScrollColumns(-1);
    } else if (rel >= d->thumbEnd) {
      value = 3;
      ScrollColumns(1);
    } else {
      value = 2;
    }
    return true;
  }
  return false;
}

int CQuoteLstGraph::OnScroll(unsigned, int direction, int, int) {
  CQuoteListData* d = Data();
  if (!d || (direction != 0 && direction != 1)) return 0;
  // The view count is 0 before the first draw, so a page is at least one row.
  int page = std::max(1, d->inView);
  int first = d->firstRow;
  if (direction == 0 && first > 1) first = std::max(1, first - page);
  // Advances while the next page has a row to show. With 60 rows and a page of 20, the first row
  // goes 1, 21, 41 and stays there, as 61 would be past the end.
  if (direction == 1 && int(d->rows.size()) >= first + page) first += page;
  d->firstRow = uint16_t(first);
  // With paging by the server, the count that PageBlock reports shrinks to what fits on screen.
  if (d->serverPaging) d->rowCount = uint16_t(page);
  return 1;
}

int CQuoteLstGraph::OnLButtonDown(unsigned, int x, int y, int& kind, int64_t& value) {
  CQuoteListData* d = Data();
  if (!d || !HitTest(x, y, kind, value)) return 0;
  // Pressing on the thumb starts a drag: mode 4 lets OnMouseMove scroll until the button is
  // released.
  if (kind == 4 && value == 2) {
    d->mode = 4;
    m_lastX = x;
    m_lastY = y;
  }
  if (kind == 3 && value == 0) {
    // The all-goods tab asks the server for the whole list again.
    d->mode = 0;
    d->rows.clear();
    d->visible.clear();
    // With the selection back at 0, UpdateRow selects the first row of the new list.
    d->selected = 0;
    d->firstRow = 1;
    d->inView = 0;
  }
  return 1;
}

// Drags the thumb one column at a time. m_lastX moves on after a completed step, so small
// movements add up until they reach one. A fast move still scrolls one column per event.
int CQuoteLstGraph::OnMouseMove(unsigned, int x, int) {
  CQuoteListData* d = Data();
  if (!d || d->mode != 4 || d->scrollable <= 0) return 0;
  int step = (m_scroll.Width() - 2 * d->arrowWidth) / d->scrollable;
  if (step <= 0) return 0;
  if (x - m_lastX <= -step) {
    ScrollColumns(-1);
    m_lastX = x;
    return 1;
  }
  if (x - m_lastX >= step) {
    ScrollColumns(1);
    m_lastX = x;
    return 1;
  }
  return 0;
}

int CQuoteLstGraph::OnLButtonUp(unsigned, int, int) {
  if (!Data()) return 0;
  Data()->mode = 0;
  return 1;
}

// Returns 1 for a double click on a real row. The hit test keeps its side effects, so that row is
// selected as well.
int CQuoteLstGraph::OnLButtonDblClk(unsigned, int x, int y) {
  CQuoteListData* d = Data();
  if (!d) return 0;
  d->mode = 0;
  int kind = 0;
  int64_t value = 0;
  return HitTest(x, y, kind, value) && kind == 1 && value != 0 ? 1 : 0;
}

// A right click selects the row under it through HitTest before 1 is returned, so SelectedCode
// then names the clicked goods.
int CQuoteLstGraph::OnRButtonUp(unsigned, int x, int y, int& kind, int64_t& value) {
  if (!Data()) return 0;
  return HitTest(x, y, kind, value) && kind == 1 && value != 0 ? 1 : 0;
}

// Keys 37 and 39, left and right, scroll the columns; 38 and 40, up and down, move the selection
// through the rows last drawn, wrapping at the ends. The view does not scroll along.
int CQuoteLstGraph::OnKeyDown(unsigned key, unsigned, unsigned) {
  CQuoteListData* d = Data();
  if (!d) return 0;
  if (key == 37 || key == 39) {
    ScrollColumns(key == 37 ? -1 : 1);
    return 1;
  }
  if (key != 38 && key != 40) return 0;
  std::vector<int> inView;
  for (const auto& [n, rc] : m_rowRects) inView.push_back(n);
  auto it = std::find(inView.begin(), inView.end(), d->selected);
  // A selection outside the view is left as it is; this also covers an empty list, so the index
  // arithmetic below has at least one row.
  if (it == inView.end()) return 0;
  size_t i = size_t(it - inView.begin());
  i = key == 38 ? (i == 0 ? inView.size() - 1 : i - 1) : (i + 1 == inView.size() ? 0 : i + 1);
  d->selected = inView[i];
  return 1;
}
