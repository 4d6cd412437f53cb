// The time-share graph: minute points merged from real-time quotes, the
// missing minutes filled, drawn with its volume pane, average line and axes.
#include <algorithm>
#include <cmath>

#include "charts/TrendGraphs.h"

namespace {
using gfx::Color;
using gfx::PointF;
using gfx::RectF;
constexpr Color kGrid = Color::Rgb(161, 0, 0);
constexpr Color kGridDim = Color::Rgb(90, 0, 0);  // inner grid lines, as the K-line
gfx::Pen P(Color c, gfx::DashStyle dash = gfx::DashStyle::Solid) { return {c, 1.0f, dash}; }
void Text(gfx::Canvas& g, const std::string& s, const gfx::Font& f, RectF r, gfx::HAlign h, Color c) {
  g.DrawText(s, f, r, {h, gfx::VAlign::Middle, false, false}, c);
}
}  // namespace

// Lays out the panes around the plot: m_axisWidth on the left, 60 on the right for percentages, 25
// above for the titles and 25 below for times. With volume shown the lower third goes to
// m_subRect2, so a height of 300 splits into 200 and 100. The rectangles must be set again after
// showVolume changes.
ChartRect CTimeTrendGraph::SetRect(int left, int top, int right, int bottom) {
  CBaseGTT::SetRect(left, top, right, bottom);
  CTimeTrendData* d = Data();
  if (!d) return m_graphRect;
  m_drawRect = {left + m_axisWidth, top + 25, right - 60, bottom - 25};
  m_paneRect[2] = {left, m_drawRect.top, left + m_axisWidth, bottom};
  m_paneRect[0] = {m_drawRect.left, m_drawRect.bottom, m_drawRect.right, bottom};
  m_paneRect[1] = {m_drawRect.left, top, m_drawRect.right, m_drawRect.top};
  if (d->showVolume) {
    int h = m_drawRect.Height();
    d->area = {m_drawRect.left, m_drawRect.top, m_drawRect.right, m_drawRect.bottom - h / 3};
    m_subRect2 = {m_drawRect.left, m_drawRect.bottom - h / 3, m_drawRect.right, m_drawRect.bottom};
  } else {
    d->area = m_drawRect;
    m_subRect2 = {};
  }
  return m_graphRect;
}

// Passing false keeps goods and showVolume, while the points, the range and basePrice are dropped.
void CTimeTrendGraph::Clear() {
  if (Data()) Data()->ResetRange(false);
}

void CTimeTrendGraph::SetGoods(const stuChartGoods& goods) {
  if (Data()) Data()->goods = goods;
}

void CTimeTrendGraph::SetTradeHours(const stuTradeHours& hours) {
  if (Data()) Data()->hours = hours;
}

void CTimeTrendGraph::SetBasePrice(float price) {
  if (Data()) Data()->SetBasePrice(price);
}

void CTimeTrendGraph::RecalcRange() {
  if (Data()) Data()->ComputeRange();
}

// Without merge, or as the first point, the record is stored as it comes. With merge it joins the
// last minute when its slot is not later, and otherwise opens a new one. The range is not touched
// here; DrawHeading computes it before painting.
void CTimeTrendGraph::PushRecord(const stuChartQuote& quote, int merge) {
  CTimeTrendData* d = Data();
  if (!d) return;
  stuTrendPoint p;
  p.FromQuote(quote, true);
  if (!merge || d->points.empty()) {
    d->points[p.time] = p;
    return;
  }
  auto lastIt = std::prev(d->points.end());
  stuTrendPoint& L = lastIt->second;
  uint64_t lastSlot = MinuteKey(L.time), newSlot = MinuteKey(p.time);
  if (!HasValidDate(lastSlot)) return;
  uint64_t next = AddChartMinutes(lastSlot, 1);
  if (newSlot < next) {
    if (p.high > L.high)
      L.high = p.high;
    else if (p.low < L.low)
      L.low = p.low;
    L.close = p.close;
    // Volume and amount are summed, so each merged record must carry its own share, not the day's
    // total.
    L.volume += p.volume;
    L.amount += p.amount;
    return;
  }
  // A tick of the next trading day (or a clock out of step with the history)
  // would otherwise repeat the close across that day's minutes.
  if (!d->OnShownDay(newSlot)) return;
  uint64_t lastTime = L.time;
  // Stored before the filling, so that FillMinutes finds this slot taken and keeps it. After 09:31
  // a record of 09:34 gets 09:32 and 09:33 put in between.
  d->points[newSlot] = p;
  if (newSlot > next) d->FillMinutes(lastTime, newSlot);
}

// ComputeRange goes first because FillMinutes reads the basePrice and baseGuessed that it settles.
// Filling stops at the last point, so no minutes are invented ahead of the data. A zero dayStart
// updates the range alone.
void CTimeTrendGraph::FillFromTime(uint64_t dayStart) {
  CTimeTrendData* d = Data();
  if (!d) return;
  d->ComputeRange();
  if (!d->points.empty() && dayStart) d->FillMinutes(dayStart, std::prev(d->points.end())->first);
}

// Counts trading minutes, so breaks between sessions take no width. A time on another day than the
// first point is tried again with 240000 added, for sessions past midnight. Returns -1 outside the
// sessions, which callers must skip. The data must exist and hold at least one point.
float CTimeTrendGraph::SlotX(uint64_t key, float xStep) const {
  const CTimeTrendData* d = Data();
  int offset = d->hours.MinuteOffset(ChartTimeOfDay(key));
  if (offset < 0 && ChartDay(key) != ChartDay(d->points.begin()->first))
    offset = d->hours.MinuteOffset(ChartTimeOfDay(key) + 240000);
  if (offset < 0) return -1;
  return float(d->area.left) + float(offset) * xStep;
}

void CTimeTrendGraph::DrawFrame(gfx::Canvas& g) {
  CTimeTrendData* d = Data();
  int total = d ? d->hours.TotalMinutes() : 0;
  if (!d || total < 1) return;
  const ChartRect& A = d->area;
  gfx::Font f = MakeFont(12);
  float span = d->maxPrice - d->minPrice;
  int rows = 13;
  float step = span / 12;
  float rowH = A.Height() > 0 && span > 0 ? float(A.Height()) / span * step : 0;
  if (rowH < 20) {
    rows = 7;
    step = span / 6;
    rowH = float(A.Height()) / 6;
  }
  for (int r = 0; r < rows; ++r) {
    float y = float(A.top) + float(r) * rowH;
    float v = d->maxPrice - float(r) * step;
    Color c = GetRiseFallColor(v - d->basePrice);
    // Both row counts are odd, so rows / 2 is the exact middle, row 6 of 13 or 3 of 7, where
    // basePrice lies in a range centred on it.
    bool strong = r == rows - 1 || r == rows / 2;
    g.DrawLine(P(strong ? kGrid : kGridDim), {float(A.left), y}, {float(A.right), y});
    // This height is also the top of the volume pane, whose largest volume is written in the same
    // place.
    if (r == rows - 1 && d->showVolume) continue;
    Text(g, FormatPrice(v, d->goods.decimals), f, {float(A.left - 64), y - 10, 60, 20}, gfx::HAlign::Right, c);
    std::string pct = d->basePrice > 0.0001f ? ChartFormat::Price((v - d->basePrice) * 100 / d->basePrice, 2) + "%" : "---";
    Text(g, pct, f, {float(A.right + 4), y - 10, 56, 20}, gfx::HAlign::Left, c);
  }
  g.DrawLine(P(kGrid), {float(A.left), float(m_drawRect.bottom)}, {float(A.left), float(m_graphRect.top)});
  g.DrawLine(P(kGrid), {float(A.right), float(m_drawRect.bottom)}, {float(A.right), float(m_graphRect.top)});
  g.DrawLine(P(kGrid), {float(A.left), float(m_drawRect.bottom)}, {float(A.right), float(m_drawRect.bottom)});
  g.DrawLine(P(kGrid), {float(m_paneRect[1].left), float(m_graphRect.top)}, {float(m_paneRect[1].right), float(m_graphRect.top)});
  if (d->showVolume && !m_subRect2.Empty()) {
    int k = 4;
    // Four lines cut the pane into thirds: a maxVolume of 900 is labelled 900, 600 and 300 from
    // the top, and the bottom line has no number.
    for (int j = 0; j < k; ++j) {
      float y = float(m_subRect2.top) + float(m_subRect2.Height()) * float(j) / float(k - 1);
      g.DrawLine(P(kGridDim), {float(m_subRect2.left), y}, {float(m_subRect2.right), y});
      if (j == k - 1) continue;
      std::string s = ChartFormat::Price(d->maxVolume * double(k - 1 - j) / (k - 1), 0);
      Text(g, s, f, {float(m_subRect2.left - 64), y - 10, 60, 20}, gfx::HAlign::Right, Color::Rgb(255, 255, 64));
    }
  }
  // Time axis: half hours, the session change written "11:30/13:30".
  float xStep = float(A.Width()) / float(total);
  int sessions = d->hours.SessionCount();
  // Labels need 50 pixels each. At 1 pixel per minute half an hour takes only 30, so gStep becomes
  // 2 and the labels stand an hour apart.
  int gStep = 1;
  while (xStep * 30 * float(gStep) < 50 && gStep <= 10) ++gStep;
  int s = 0, minuteInSession = 0, offset = 0;
  Text(g, FormatHourMinute(d->hours.session[0].begin), f, {float(A.left), float(m_drawRect.bottom), 120, 20},
       gfx::HAlign::Left, ChartColors::kRise);
  // offset counts trading minutes from the left edge, minuteInSession those since the start of
  // session s. For 09:30-11:30 and 13:00-15:00 with gStep 3, the second step reaches 180: 120 come
  // off for the first session, and the remaining 60 give 14:00. Only when exactly 0 remains does
  // the label show both end and start.
  while (true) {
    offset += 30 * gStep;
    minuteInSession += 30 * gStep;
    if (offset >= total) break;
    auto len = [&](int i) {
      // Turns hhmmss into minutes before subtracting: 113000 gives 11 * 60 + 30 = 690.
      auto m = [](int t) { return t / 10000 * 60 + t % 10000 / 100; };
      return m(d->hours.session[i].end) - m(d->hours.session[i].begin);
    };
    std::string label;
    if (s < sessions - 1 && minuteInSession >= len(s)) {
      label = FormatHourMinute(d->hours.session[s].end) + "/" + FormatHourMinute(d->hours.session[s + 1].begin);
      minuteInSession -= len(s);
      ++s;
      if (minuteInSession > 0) label = FormatHourMinute(AddHalfHours(d->hours.session[s].begin, minuteInSession / 30));
    } else {
      label = FormatHourMinute(AddHalfHours(d->hours.session[s].begin, minuteInSession / 30));
    }
    float x = float(A.left) + float(offset) * xStep;
    g.DrawLine(P(kGridDim), {x, float(A.top)}, {x, float(m_drawRect.bottom)});
    Text(g, label, f, {x - 60, float(m_drawRect.bottom), 120, 20}, gfx::HAlign::Center, ChartColors::kRise);
  }
  // The loop stops short of the right edge, so the closing time is written here, aligned to end at
  // that edge.
  Text(g, FormatHourMinute(d->hours.session[std::max(0, sessions - 1)].end), f,
       {float(A.right - 120), float(m_drawRect.bottom), 120, 20}, gfx::HAlign::Right, ChartColors::kRise);
}

// The common start of painting, also used by CTimeImmedGraph::Draw. The range must be computed
// before DrawFrame, which takes its labels from it. A null result tells the caller to draw nothing
// more.
CTimeTrendData* CTimeTrendGraph::DrawHeading(gfx::Canvas& g) {
  CTimeTrendData* d = Data();
  if (!CanDraw(&g) || !d) return nullptr;
  d->ComputeRange();
  DrawBackground(g);
  DrawFrame(g);
  gfx::Font f = MakeFont(14);
  Text(g, ChartFormat::GoodsTitle(d->goods), f, {float(m_paneRect[1].left + 4), float(m_paneRect[1].top), 400, 24},
       gfx::HAlign::Left, ChartColors::kLevel);
  Text(g, Title(), f, {float(m_paneRect[1].left), float(m_paneRect[1].top), float(m_paneRect[1].Width() - 4), 24},
       gfx::HAlign::Right, ChartColors::kRise);
  return d;
}

// One pass over the points collects both lines and draws the volume bars. The average is
// cumulative, so it depends on the time order of the map. With volume shown it is also written
// back into each point, where DrawOverlay reads it.
void CTimeTrendGraph::Draw(gfx::Canvas& g) {
  CTimeTrendData* d = DrawHeading(g);
  if (!d) return;
  int total = d->hours.TotalMinutes();
  if (d->points.empty() || total < 1 || d->hours.SessionCount() < 1) return;
  const ChartRect& A = d->area;
  float xStep = float(A.Width()) / float(total);
  float volScale = d->maxVolume > 0 ? float(m_subRect2.Height()) / float(d->maxVolume) : 0;
  double unit = d->goods.agreeUnit < 0.0001 ? 1.0 : d->goods.agreeUnit;
  double sumVolume = 0, sumAmount = 0;
  std::vector<PointF> line, avg;
  bool first = true;
  float avgY = -1;
  for (auto& [key, p] : d->points) {
    float x = SlotX(key, xStep);
    if (x < 0 || x > float(A.right) + 0.0001f) continue;
    sumVolume += p.volume;
    sumAmount += p.amount;
    // The line starts at the previous close when that is known, so its first stretch shows the
    // move away from it.
    float y = d->PriceToY(first && d->goods.prevClose > 0.0001 ? float(d->goods.prevClose) : p.close);
    first = false;
    line.push_back({x, y});
    if (d->showVolume) {
      Color c = p.close - p.open > 0.0001f ? ChartColors::kRise
                : p.close - p.open < -0.0001f ? Color::Rgb(0, 255, 0) : Color::Rgb(255, 255, 65);
      // With maxVolume 1000 in a pane 100 high, a volume of 250 starts 75 below the top and gives
      // a bar of 25 pixels.
      g.DrawLine(P(c), {x, float(m_subRect2.bottom)}, {x, float(m_subRect2.top) + float(d->maxVolume - p.volume) * volScale});
      if (sumVolume > 0.0001) {
        p.average = float(sumAmount / sumVolume / unit);
        avgY = d->PriceToY(p.average);
      } else if (avgY > 0) {
        p.average = p.close;
      } else {
        avgY = d->PriceToY(d->basePrice);
        p.average = d->basePrice;
      }
      avg.push_back({x, avgY});
    }
  }
  g.SetAntialias(true);
  if (line.size() > 1) g.DrawPolyline(P(ChartColors::kLevel), line);
  if (d->showVolume && d->goods.status == '1' && avg.size() > 1) g.DrawPolyline(P(Color::Rgb(255, 255, 47)), avg);
  g.SetAntialias(false);
  if (d->showVolume && line.size() > 1) {
    // Two bottom corners close the line into an area, whose gradient fades to transparent at the
    // bottom edge.
    std::vector<PointF> area = line;
    area.push_back({line.back().x, float(A.bottom)});
    area.push_back({float(A.left), float(A.bottom)});
    g.FillPolygon(gfx::Brush::Linear({0, float(A.top)}, {0, float(A.bottom)}, Color::Argb(80, 0, 0, 120),
                                     Color::Argb(0, 0, 0, 0)),
                  area);
  }
}

// A cursor of -1 means none. Leaving the plot returns 1 once, for clearing the cursor, and further
// moves outside return 0, so the caller can tell whether anything changed.
int CTimeTrendGraph::OnMouseMove(unsigned, int x, int y) {
  if (!Data()) return 0;
  if (!m_drawRect.Contains(x, y)) {
    if (m_cursorX < 0 && m_cursorY < 0) return 0;
    m_cursorX = m_cursorY = -1;
    return 1;
  }
  m_cursorX = x;
  m_cursorY = y;
  return 1;
}

// The chart asks the owner for the goods before or after, after its lock.
int CTimeTrendGraph::OnScroll(unsigned, int direction, int, int) { return Data() && (direction == 0 || direction == 1) ? 1 : 0; }

// Only reports whether the key concerns this graph; no state changes here.
int CTimeTrendGraph::OnKeyDown(unsigned key, unsigned, unsigned) { return Data() && (key == 33 || key == 34) ? 1 : 0; }

// kind and value are written only when the result is 1; otherwise the caller's values stay.
int CTimeTrendGraph::OnRButtonUp(unsigned, int x, int y, int& kind, int64_t& value) {
  if (!Data() || !m_drawRect.Contains(x, y)) return 0;
  // Value 1 is what opens the several-days menu of the owner.
  kind = 1;
  value = 1;
  return 1;
}

// Moves the cursor by whole minutes and wraps around at both ends. The pixel is rounded to a
// minute index and back: at 500 pixels for 240 minutes, pixel 100 is minute 48, and one step leads
// to minute 49 at pixel 102.
int CTimeTrendGraph::CursorStep(int step) {
  CTimeTrendData* d = Data();
  int total = d ? d->hours.TotalMinutes() : 0;
  if (total < 1 || d->area.Width() <= 0) return m_cursorX;
  // The float step: integer pixels per minute drift on wide panes.
  float xStep = float(d->area.Width()) / float(total);
  int idx = m_cursorX < 0 ? 0 : int(float(m_cursorX - d->area.left) / xStep + 0.5f);
  idx += step;
  if (idx < 0) idx = total - 1;
  if (idx >= total) idx = 0;
  m_cursorX = d->area.left + int(float(idx) * xStep + 0.5f);
  // DrawOverlay shows the value tag only for a height of at least 0, so a cursor without one gets
  // the middle of the price area.
  if (m_cursorY < 0) m_cursorY = (d->area.top + d->area.bottom) / 2;
  return m_cursorX;
}

void CTimeTrendGraph::DrawOverlay(gfx::Canvas& g) {
  CTimeTrendData* d = Data();
  if (!d || m_cursorX < 0 || d->points.empty() || d->hours.TotalMinutes() < 1) return;
  float xStep = float(d->area.Width()) / float(d->hours.TotalMinutes());
  // The minute under the cursor: the last point whose slot is not right of it.
  const stuTrendPoint* best = nullptr;
  float bestX = 0;
  for (const auto& [key, p] : d->points) {
    float x = SlotX(key, xStep);
    if (x < 0) continue;
    // Half a slot of tolerance picks the nearest minute: with 4 pixels per slot and points at 100
    // and 104, cursor 103 takes 104 and cursor 101 takes 100. Stopping here relies on later keys
    // lying further right.
    if (x > float(m_cursorX) + xStep / 2) break;
    best = &p;
    bestX = x;
  }
  if (!best) return;
  const stuChartGoods& goods = d->goods;
  int dec = goods.decimals;
  float prev = float(goods.prevClose);
  gfx::Font f = MakeFont(12);
  Color cyan = ChartColors::kFallCandle;
  if (m_cursorMode) {
    // The horizontal line snaps to the close of the found minute and does not follow the mouse
    // height.
    float cy = d->PriceToY(best->close);
    g.DrawLine(P(ChartColors::kLevel), {bestX, float(m_drawRect.top)}, {bestX, float(m_drawRect.bottom)});
    g.DrawLine(P(ChartColors::kLevel), {float(m_drawRect.left), cy}, {float(m_drawRect.right), cy});
    struct Item {
      const char* label;
      std::string text;
      Color color;
    };
    std::vector<Item> items{{"最新价", FormatPrice(best->close, dec), GetRiseFallColor(best->close - prev)}};
    if (d->showVolume) {
      bool withPrev = prev > 0.0001f;
      items.push_back({"均价", FormatPrice(best->average, dec), GetRiseFallColor(best->average - prev)});
      items.push_back({"成交量", FormatPrice(best->volume, 0), Color::Rgb(255, 255, 74)});
      items.push_back({"成交额", FormatPrice(best->amount, 2), ChartColors::kRise});
      items.push_back({"涨跌幅", withPrev ? FormatPrice((best->close - prev) / prev * 100, 2) + "%" : "---",
                       withPrev ? GetRiseFallColor((best->close - prev) / prev) : ChartColors::kLevel});
      items.push_back({"换手率", goods.stock > 0.0001 ? FormatPrice(best->volume / goods.stock * 100, 2) + "%" : "---",
                       ChartColors::kLevel});
    }
    // Each item takes 40 pixels for two text lines, and the extra one holds time and date: six
    // items with volume give 280, the single one without gives 80.
    RectF box{float(m_paneRect[2].left), float(m_paneRect[2].top), float(m_paneRect[2].Width() - 1),
              float(40 * (items.size() + 1))};
    g.FillRect(gfx::Brush::Solid(Color::Argb(250, 0, 0, 0)), box);
    g.DrawRect(P(Color::Rgb(190, 190, 190)), box);
    Text(g, "时间", f, {box.x + 3, box.y, box.w - 6, 20}, gfx::HAlign::Left, cyan);
    Text(g, FormatTime(best->time, 0), f, {box.x + 3, box.y, box.w - 6, 20}, gfx::HAlign::Right, cyan);
    // The date alone: date and time together do not fit the axis column; the time stands above.
    Text(g, FormatTime(best->time, 1), f, {box.x + 3, box.y + 20, box.w - 6, 20}, gfx::HAlign::Right, cyan);
    float y = box.y + 40;
    for (const auto& it : items) {
      Text(g, it.label, f, {box.x + 3, y, box.w - 6, 20}, gfx::HAlign::Left, cyan);
      Text(g, it.text, f, {box.x + 3, y + 20, box.w - 6, 20}, gfx::HAlign::Right, it.color);
      y += 40;
    }
  } else if (m_cursorY >= 0) {
    // In the volume pane the tag reads a volume: with maxVolume 900 and a height of 90, 30 pixels
    // above the bottom means 300. Elsewhere YToPrice turns the height into a price.
    std::string value = d->showVolume && m_subRect2.Contains(m_cursorX, m_cursorY) && m_subRect2.Height() > 0
                            ? FormatPrice(d->maxVolume * double(m_subRect2.bottom - m_cursorY) / m_subRect2.Height(), 0)
                            : FormatPrice(d->YToPrice(float(m_cursorY)), dec);
    RectF tag{float(m_paneRect[2].right - 75), float(m_cursorY - 8), 75, 16};
    g.FillRect(gfx::Brush::Solid(Color::Rgb(0, 0, 255)), tag);
    Text(g, value, f, tag, gfx::HAlign::Center, ChartColors::kLevel);
  }
  // The tag is 150 wide, so its left edge stops 150 before the pane's right edge and the time
  // stays readable there.
  float tx = std::min(float(m_cursorX), float(m_paneRect[0].right - 150));
  RectF tag{tx, float(m_paneRect[0].top + 2), 150, 16};
  g.FillRect(gfx::Brush::Solid(Color::Rgb(0, 0, 255)), tag);
  Text(g, FormatTime(best->time, 2), f, tag, gfx::HAlign::Center, ChartColors::kLevel);
}
