// The deal list: the day's single deals as a newspaper-style table of
// column groups of time, price, quantity and direction.
#include <algorithm>
#include <cmath>

#include "charts/PanelGraphs.h"

namespace {
using gfx::Color;
using gfx::RectF;
constexpr Color kTitle = Color::Rgb(255, 255, 0);
constexpr Color kBigVolume = Color::Rgb(192, 0, 192);
void Text(gfx::Canvas& g, const std::string& s, const gfx::Font& f, RectF r, gfx::HAlign h, Color c) {
  g.DrawText(s, f, r, {h, gfx::VAlign::Middle, false, false}, c);
}
// Formats seconds since the epoch as local time. Zero, negative and unconvertible times give the
// placeholder instead of a clock time near the epoch.
std::string DealTime(int64_t t) {
  if (t <= 0) return "--:--";
  time_t tt = time_t(t);
  struct tm tm {};
  if (!localtime_r(&tt, &tm)) return "--:--";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}
}  // namespace

ChartRect CQuoteDealDetails::SetRect(int left, int top, int right, int bottom) {
  CBaseGTT::SetRect(left, top, right, bottom);
  // Drawing and layout use this rectangle, inset by 5 pixels on each side; the caller gets
  // m_graphRect back, not the inset one.
  m_drawRect = {left + 5, top + 5, right - 5, bottom - 5};
  return m_graphRect;
}

void CQuoteDealDetails::Clear() {
  if (Data()) Data()->Reset();
}

void CQuoteDealDetails::SetGoods(const stuChartGoods& goods) {
  if (Data()) Data()->goods = goods;
}

void CQuoteDealDetails::SetBasePrice(float price) {
  if (Data()) Data()->basePrice = price;
}

void CQuoteDealDetails::AppendDeal(const stuPricePoint& deal, int onlyWithVolume) {
  if (!Data()) return;
  // Written as a negated comparison so that a NaN volume is dropped along with zero and negative
  // ones. With onlyWithVolume at 0 the deal is kept whatever its volume.
  if (onlyWithVolume && !(deal.volume > 0.0001f)) return;
  Data()->deals.push_back(deal);
}

// Both DrawFrame and Draw take their geometry from here, which keeps headers and cells aligned.
// For 950 by 500 pixels: 3 groups, each (950 - 900) / 3 + 300 = 316 wide, three columns of (316 -
// 30) / 3 = 95, and (500 - 40) / 22 = 20 rows.
CQuoteDealDetails::Layout CQuoteDealDetails::LayoutFor(int width, int height) {
  Layout l;
  // A list narrower than one group still shows one group, squeezed.
  l.groups = std::max(1, width / 300);
  l.groupWidth = width >= 300 ? (width - l.groups * 300) / l.groups + 300 : std::max(0, width);
  // The 30 pixels held back are the direction column, which Draw places after the three equal
  // ones.
  l.columnWidth = std::max(0, (l.groupWidth - 30) / 3);
  // The 40 pixels are the title bar and the column header bar, 20 each.
  l.rowsPerGroup = std::max(0, (height - 40) / 22);
  return l;
}

void CQuoteDealDetails::DrawFrame(gfx::Canvas& g) {
  CDealListData* d = Data();
  const ChartRect& r = m_drawRect;
  if (!d || r.Height() < 22 || r.Width() <= 0) return;
  gfx::Pen frame{ChartColors::kFrame, 1.0f, gfx::DashStyle::Solid};
  Layout l = LayoutFor(r.Width(), r.Height());
  g.DrawRect(frame, {float(r.left), float(r.top), float(r.Width()), float(r.Height())});
  g.DrawLine(frame, {float(r.left), float(r.top + 20)}, {float(r.right), float(r.top + 20)});
  g.DrawLine(frame, {float(r.left), float(r.top + 40)}, {float(r.right), float(r.top + 40)});
  gfx::Font f = MakeFont(m_fontSize > 0 ? m_fontSize : 12);
  Text(g, ChartFormat::GoodsTitle(d->goods), f, {float(r.left + 4), float(r.top), float(r.Width() - 8), 20},
       gfx::HAlign::Left, kTitle);
  for (int gi = 0; gi < l.groups; ++gi) {
    float x = float(r.left + gi * l.groupWidth);
    float y = float(r.top + 20);
    Text(g, "时间", f, {x + 4, y, float(l.columnWidth), 20}, gfx::HAlign::Left, ChartColors::kHeader);
    Text(g, "价格", f, {x + 4 + float(l.columnWidth), y, float(l.columnWidth), 20}, gfx::HAlign::Left, ChartColors::kHeader);
    Text(g, "成交", f, {x + 2 * float(l.columnWidth), y, float(l.columnWidth) - 4, 20}, gfx::HAlign::Right,
         ChartColors::kHeader);
    // The last group needs no divider, since the outer frame closes it.
    if (gi < l.groups - 1) {
      float sx = x + float(l.groupWidth);
      g.DrawLine(frame, {sx, float(r.top + 20)}, {sx, float(r.bottom)});
    }
  }
}

void CQuoteDealDetails::Draw(gfx::Canvas& g) {
  CDealListData* d = Data();
  if (!CanDraw(&g) || !d) return;
  DrawBackground(g);
  DrawFrame(g);
  const ChartRect& r = m_drawRect;
  // One 22-pixel row must fit below the 40 pixels of title and header, so a list under 62 pixels
  // high shows its frame without deals.
  if (r.Height() - 40 < 22 || r.Width() <= 0) return;
  Layout l = LayoutFor(r.Width(), r.Height());
  // OnScroll pages by this number, so it is refreshed on each full draw to follow a resize.
  d->pageSize = l.rowsPerGroup * l.groups;
  gfx::Font f = MakeFont(m_fontSize > 0 ? m_fontSize : 12);
  for (int gi = 0; gi < l.groups; ++gi)
    for (int row = 0; row < l.rowsPerGroup; ++row) {
      // Groups fill downwards first, then to the right: with 20 rows per group, row 3 of group 2
      // shows the deal at firstIndex + 43.
      size_t i = size_t(d->firstIndex) + size_t(gi * l.rowsPerGroup + row);
      // Indices rise through both loops, so once one is past the end no later cell can hold a
      // deal.
      if (i >= d->deals.size()) return;
      const stuPricePoint& p = d->deals[i];
      float x = float(r.left + gi * l.groupWidth), y = float(r.top + 40 + row * 22);
      float cw = float(l.columnWidth);
      Text(g, DealTime(p.time), f, {x + 4, y, cw, 22}, gfx::HAlign::Left, ChartColors::kLevel);
      Color pc = p.price > d->basePrice ? ChartColors::kRise : p.price < d->basePrice ? ChartColors::kFall : ChartColors::kLevel;
      Text(g, ChartFormat::Price(p.price, 2), f, {x + 4 + cw, y, cw, 22}, gfx::HAlign::Left, pc);
      Text(g, ChartFormat::Price(p.volume, 0), f, {x + 2 * cw, y, cw - 4, 22}, gfx::HAlign::Right,
           p.volume >= 500 ? kBigVolume : kTitle);
      const char* dir = p.direction == 'b' ? "B" : p.direction == 's' ? "S" : "--";
      Color dc = p.direction == 'b' ? ChartColors::kRise : p.direction == 's' ? ChartColors::kFall : ChartColors::kLevel;
      Text(g, dir, f, {x + 3 * cw, y, 30, 22}, gfx::HAlign::Center, dc);
    }
}

// Direction 0 pages back and 1 pages forward; other values are refused. The result tells the
// caller whether the scroll was handled, even if firstIndex stayed the same.
int CQuoteDealDetails::OnScroll(unsigned, int direction, int, int) {
  CDealListData* d = Data();
  if (!d || (direction != 0 && direction != 1)) return 0;
  int count = int(d->deals.size());
  if (direction == 0) {
    d->firstIndex = std::max(0, d->firstIndex - d->pageSize);
  } else {
    int rest = count - d->pageSize;
    // The forward limit keeps the last page full. With 100 deals and a page of 60, scrolling from
    // 0 stops at 40 rather than 60; if everything fits on one page, the list returns to 0.
    d->firstIndex = rest > 0 ? std::min(d->firstIndex + d->pageSize, rest) : 0;
  }
  return 1;
}
