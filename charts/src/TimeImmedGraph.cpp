// The tick trend graph: the single deals of the current goods as a line.
#include <algorithm>
#include <cmath>

#include "charts/TrendGraphs.h"

namespace {
using gfx::Color;
using gfx::RectF;
gfx::Pen P(Color c, gfx::DashStyle dash = gfx::DashStyle::Solid) { return {c, 1.0f, dash}; }
void Text(gfx::Canvas& g, const std::string& s, const gfx::Font& f, RectF r, gfx::HAlign h, Color c) {
  g.DrawText(s, f, r, {h, gfx::VAlign::Middle, false, false}, c);
}
}  // namespace

// Stores one deal under its own time instead of merging it into a minute, as
// CTimeTrendGraph::PushRecord does. The time is the map key, so a later record with an equal time
// replaces the earlier one.
void CTimeImmedGraph::PushRecord(const stuChartQuote& quote, int merge) {
  CTimeTrendData* d = Data();
  if (!d) return;
  stuTrendPoint p;
  p.FromQuote(quote, false);
  d->points[p.time] = p;
  // The window moves before the range is computed, because ComputeRange starts reading at
  // startKey.
  UpdateWindow();
  if (merge) d->ComputeRange();
}

// Single deals have no empty minutes to fill, so the start time is ignored and only the window and
// the range are brought up to date.
void CTimeImmedGraph::FillFromTime(uint64_t) {
  UpdateWindow();
  if (Data()) Data()->ComputeRange();
}

// Chooses startKey, the first deal to draw, from how many deals fit the width at tickPitch pixels
// each. While they fit, the start stays put; then it moves on by a third of the capacity, which
// leaves room for new deals instead of scrolling at each one. At 600 pixels and a pitch of 5 the
// capacity is 120: deal 121 moves the start by 40 and leaves 81.
void CTimeImmedGraph::UpdateWindow() {
  CTimeTrendData* d = Data();
  if (!d) return;
  if (d->points.empty()) {
    d->startKey = 0;
    return;
  }
  auto start = d->points.find(d->startKey);
  // A zero or vanished key falls back to the oldest deal.
  if (start == d->points.end()) start = d->points.begin();
  size_t count = size_t(std::distance(start, d->points.end()));
  if (d->tickPitch <= 0) d->tickPitch = 1;
  size_t capacity = size_t(std::max(0, m_drawRect.Width()) / d->tickPitch);
  if (count <= capacity) {
    d->startKey = start->first;
    return;
  }
  size_t jump = capacity / 3;
  if (jump >= count) return;
  d->startKey = std::next(start, ptrdiff_t(jump))->first;
}

void CTimeImmedGraph::DrawFrame(gfx::Canvas& g) {
  CTimeTrendData* d = Data();
  if (!d) return;
  const ChartRect& D = m_drawRect;
  gfx::Font f = MakeFont(12);
  float span = d->maxPrice - d->minPrice;
  int rows = 13;
  float step = span / 12;
  float rowH = D.Height() > 0 && span > 0 ? float(D.Height()) / span * step : 0;
  // A label is 20 pixels high. At a height of 230 each of 12 steps would get 19.2, so the grid
  // drops to 7 rows, 38.3 apart. A zero span gives rowH 0 and comes here too.
  if (rowH < 20) {
    rows = 7;
    step = span / 6;
    rowH = float(D.Height()) / 6;
  }
  Color solid = Color::Rgb(111, 111, 111), dashed = Color::Rgb(122, 122, 122);
  for (int r = 0; r < rows; ++r) {
    float y = float(D.top) + float(r) * rowH;
    float v = d->maxPrice - float(r) * step;
    Color c = GetRiseFallColor(v - d->basePrice);
    g.DrawLine(P(solid), {float(D.left), y}, {float(D.right), y});
    Text(g, FormatPrice(v, d->goods.decimals), f, {float(D.left - 64), y - 10, 60, 20}, gfx::HAlign::Right, c);
    std::string pct = d->basePrice > 0.0001f ? ChartFormat::Price((v - d->basePrice) * 100 / d->basePrice, 2) + "%" : "---";
    Text(g, pct, f, {float(D.right + 4), y - 10, 56, 20}, gfx::HAlign::Left, c);
  }
  float lastY = float(int(float(D.top) + float(rows - 1) * rowH));
  g.DrawLine(P(solid), {float(D.left), lastY}, {float(D.left), float(m_graphRect.top)});
  g.DrawLine(P(solid), {float(D.right), lastY}, {float(D.right), float(m_graphRect.top)});
  g.DrawLine(P(solid), {float(m_paneRect[1].left), float(m_graphRect.top)}, {float(m_paneRect[1].right), float(m_graphRect.top)});
  int divisions = 10, spacing = D.Width() / 10, tries = 1;
  // These lines follow the width, not the time. A width of 400 gives 40 pixels for 10 divisions
  // and 44 for 9, and stops at 8 with 50. At most five divisions are taken away, so narrow panes
  // keep a closer spacing.
  while (spacing < 50 && tries <= 5 && divisions > 1) {
    ++tries;
    --divisions;
    spacing = D.Width() / divisions;
  }
  for (int j = 0; j < divisions - 1; ++j) {
    float x = float(D.left + (j + 1) * spacing);
    g.DrawLine(P(dashed, gfx::DashStyle::Dash), {x, float(D.top)}, {x, lastY + 3});
  }
  g.DrawLine(P(ChartColors::kRise), {float(m_paneRect[0].left), float(m_paneRect[0].top)},
             {float(m_paneRect[0].left), float(m_paneRect[0].top + 2)});
  Text(g, FormatTime(d->startKey, 5), f, {float(m_paneRect[0].left), float(m_paneRect[0].top + 2), float(2 * m_axisWidth), 20},
       gfx::HAlign::Left, ChartColors::kRise);
}

// Each deal takes the next tickPitch pixels, whatever time lies between two deals. DrawHeading
// must come first: it computes the range that the heights use and paints the background.
void CTimeImmedGraph::Draw(gfx::Canvas& g) {
  CTimeTrendData* d = DrawHeading(g);
  if (!d) return;
  if (d->points.empty()) return;
  const ChartRect& D = m_drawRect;
  float span = d->maxPrice - d->minPrice;
  int pitch = std::max(1, d->tickPitch);
  auto it = d->points.find(d->startKey);
  if (it == d->points.end()) it = d->points.begin();
  std::vector<gfx::PointF> line;
  for (int i = 0; it != d->points.end(); ++it, ++i) {
    float x = float(D.left + i * pitch);
    if (x > float(D.right)) break;
    // A zero span or a non-finite result puts the point on the top edge, so the polyline gets no
    // invalid coordinate.
    float y = span > 0 ? float(D.top) + (d->maxPrice - it->second.close) * float(D.Height()) / span : float(D.top);
    line.push_back({x, std::isfinite(y) ? y : float(D.top)});
  }
  g.SetAntialias(true);
  if (line.size() > 1) g.DrawPolyline(P(ChartColors::kLevel), line);
  g.SetAntialias(false);
}

// Finds the deal by the same start and pitch as Draw, so both must change together. With a pitch
// of 5, a cursor 12 pixels from the left gives index 2, and the vertical line snaps to pixel 10.
void CTimeImmedGraph::DrawOverlay(gfx::Canvas& g) {
  CTimeTrendData* d = Data();
  if (!d || d->points.empty() || m_cursorX < 0) return;
  int pitch = std::max(1, d->tickPitch);
  int idx = (m_cursorX - m_paneRect[0].left) / pitch;
  if (idx < 0) return;
  auto it = d->points.find(d->startKey);
  if (it == d->points.end()) it = d->points.begin();
  int left = int(std::distance(it, d->points.end())) - 1;
  // Right of the newest deal the cursor holds on to that deal; without the limit, advance would
  // run past the end of the map.
  idx = std::min(idx, left);
  std::advance(it, idx);
  const stuTrendPoint& p = it->second;
  float cx = float(m_drawRect.left + idx * pitch);
  gfx::Font f = MakeFont(12);
  Color cyan = ChartColors::kFallCandle;
  if (m_cursorMode) {
    g.DrawLine(P(ChartColors::kLevel), {cx, float(m_drawRect.top)}, {cx, float(m_drawRect.bottom)});
    g.DrawLine(P(ChartColors::kLevel), {float(m_drawRect.left), float(m_cursorY)}, {float(m_drawRect.right), float(m_cursorY)});
    RectF box{float(m_paneRect[2].left), float(m_paneRect[2].top), float(m_paneRect[2].Width() - 1), 80};
    g.FillRect(gfx::Brush::Solid(Color::Argb(150, 0, 0, 0)), box);
    g.DrawRect(P(Color::Rgb(190, 190, 190)), box);
    Text(g, "时间", f, {box.x + 3, box.y, box.w - 6, 20}, gfx::HAlign::Left, cyan);
    Text(g, FormatTime(p.time, 4), f, {box.x + 3, box.y, box.w - 6, 20}, gfx::HAlign::Right, cyan);
    Text(g, FormatTime(p.time, 1), f, {box.x + 3, box.y + 20, box.w - 6, 20}, gfx::HAlign::Right, cyan);
    Text(g, "价格", f, {box.x + 3, box.y + 40, box.w - 6, 20}, gfx::HAlign::Left, cyan);
    Text(g, FormatPrice(p.close, d->goods.decimals), f, {box.x + 3, box.y + 60, box.w - 6, 20}, gfx::HAlign::Right,
         ChartColors::kLevel);
  }
  float tx = std::min(float(m_cursorX), float(m_paneRect[0].right - 150));
  RectF tag{tx, float(m_paneRect[0].top + 2), 150, 16};
  g.FillRect(gfx::Brush::Solid(Color::Rgb(0, 0, 255)), tag);
  Text(g, FormatTime(p.time, 5), f, tag, gfx::HAlign::Center, ChartColors::kLevel);
}
