// Several trading days of minute points, each day in its own column.
#include <algorithm>
#include <cmath>

#include "charts/TrendGraphs.h"

// Sorts minute points into trading days and draws the days side by side on one price scale.
// PushRecord stores points, FillFromTime closes the gaps between them, and Draw recomputes the
// range before painting the grid, the price lines and the volumes. Trade hours must be set before
// filling and drawing, because they give the start of a day and the horizontal place of each
// minute. Without sessions or days, Draw stops after the titles.
void CMultTDateGraph::Clear() {
  if (Data()) Data()->Reset();
}

void CMultTDateGraph::SetGoods(const stuChartGoods& goods) {
  if (Data()) Data()->goods = goods;
}

void CMultTDateGraph::SetTradeHours(const stuTradeHours& hours) {
  if (Data()) Data()->hours = hours;
}

void CMultTDateGraph::SetBasePrice(float price) {
  if (Data()) Data()->basePrice = price;
}

// A second quote for the same minute key replaces the first. With a day start of 20240104210000, a
// point at 20240105003000 is filed under 20240104, so a session running past midnight stays in one
// column.
void CMultTDateGraph::PushRecord(const stuChartQuote& quote, int) {
  CMultiDayData* d = Data();
  if (!d) return;
  stuTrendPoint p;
  p.FromQuote(quote, true);
  if (p.time == 0) return;
  // A day's points belong to the trading day that began at the quote's day start.
  uint64_t day = quote.dayStart ? ChartDay(quote.dayStart) : ChartDay(p.time);
  d->days[day][p.time] = p;
}

// The argument is unused: every day with points is filled. Filling adds to the inner maps only, so
// the loop over the days stays valid.
void CMultTDateGraph::FillFromTime(uint64_t) {
  CMultiDayData* d = Data();
  if (!d) return;
  for (auto& [day, pts] : d->days) {
    if (pts.empty()) continue;
    // The session start is a time of day as hhmmss: day 20240105 with 93000 gives 20240105093000.
    // Without sessions the day begins at midnight.
    uint64_t from = day * 1000000 + uint64_t(d->hours.SessionCount() ? d->hours.session[0].begin : 0);
    // An earlier first point moves the start forward to include it, and filling ends at the last
    // point, so no minutes are invented beyond the data received.
    d->FillDay(std::min(from, pts.begin()->first), std::prev(pts.end())->first);
  }
}

void CMultTDateGraph::Draw(gfx::Canvas& g) {
  CMultiDayData* d = Data();
  if (!CanDraw(&g) || !d) return;
  // The rows, labels and scales below read maxPrice, minPrice and maxVolume, so they must be fresh
  // before anything is laid out.
  d->ComputeRange();
  const ChartRect& R = m_graphRect;
  // The layout of the time-share graph: price axis left, percentages right, days along the bottom.
  ChartRect draw{R.left + m_axisWidth, R.top + 25, R.right - 60, R.bottom - 25};
  ChartRect A = draw;
  ChartRect vol;
  if (d->showVolume) {
    // Volume takes the bottom third: of 300 pixels, prices keep 200 and volume gets 100.
    A.bottom = draw.bottom - draw.Height() / 3;
    vol = {draw.left, A.bottom, draw.right, draw.bottom};
  }
  d->area = A;
  gfx::Pen frame{ChartColors::kFrame, 1.0f, gfx::DashStyle::Solid};
  gfx::Pen dim{gfx::Color::Rgb(90, 0, 0), 1.0f, gfx::DashStyle::Solid};
  gfx::Font f = MakeFont(12), tf = MakeFont(14);
  auto text = [&](const std::string& t, gfx::RectF r, gfx::HAlign h, gfx::Color c) {
    g.DrawText(t, f, r, {h, gfx::VAlign::Middle, false, false}, c);
  };
  g.DrawText(ChartFormat::GoodsTitle(d->goods), tf, {float(A.left + 4), float(R.top), 400, 24},
             {gfx::HAlign::Left, gfx::VAlign::Middle}, ChartColors::kLevel);
  g.DrawText("多日分时图", tf, {float(A.left), float(R.top), float(A.Width() - 4), 24},
             {gfx::HAlign::Right, gfx::VAlign::Middle}, ChartColors::kRise);
  int n = int(d->days.size());
  int total = d->hours.TotalMinutes();
  if (n == 0 || total < 1 || d->hours.SessionCount() < 1 || A.Width() <= 0 || A.Height() <= 0) return;
  // Price rows: 13, or 7 when a row would be under 30 pixels.
  float span = d->maxPrice - d->minPrice;
  int rows = 13;
  float step = span / 12;
  float rowH = span > 0 ? float(A.Height()) / 12 : 0;
  // At height 300, twelve gaps would be 25 pixels, so six gaps of 50 are used. A span of zero
  // leaves rowH at 0 and also ends up here, which still gives a grid.
  if (rowH < 30) {
    rows = 7;
    step = span / 6;
    rowH = float(A.Height()) / 6;
  }
  for (int r = 0; r < rows; ++r) {
    float y = float(A.top) + float(r) * rowH;
    float v = d->maxPrice - float(r) * step;
    gfx::Color c = GetRiseFallColor(v - d->basePrice);
    bool strong = r == rows - 1 || r == rows / 2;
    g.DrawLine(strong ? frame : dim, {float(A.left), y}, {float(A.right), y});
    // The price area's bottom is the volume strip's top, where the maximum volume is labelled, so
    // the two texts would overlap.
    if (r == rows - 1 && d->showVolume) continue;
    text(FormatPrice(v, d->goods.decimals), {float(A.left - 64), y - 10, 60, 20}, gfx::HAlign::Right, c);
    // Without a base price there is no percentage, and dashes avoid a division by zero.
    std::string pct = d->basePrice > 0.0001f ? ChartFormat::Price((v - d->basePrice) * 100 / d->basePrice, 2) + "%" : "---";
    text(pct, {float(A.right + 4), y - 10, 56, 20}, gfx::HAlign::Left, c);
  }
  float dayW = float(A.Width()) / float(n);
  int divisions = 2;
  float w = dayW / 2;
  // Splits a wide day further, always into an even number so that one line falls in the middle. A
  // day 800 wide goes from 2 parts of 400 to 4 of 200 and stops at 6 of 133.
  while (w > 150 && divisions <= 6) {
    divisions += 2;
    w = dayW / float(divisions);
  }
  float xStep = dayW / float(total);
  // The maximum lies at the top edge and the minimum at the bottom. A flat range puts all points
  // on the top edge instead of dividing by zero.
  auto Y = [&](float v) { return d->area.Height() > 0 && span > 0 ? float(A.top) + float(A.Height()) * (d->maxPrice - v) / span : float(A.top); };
  float volScale = d->showVolume && d->maxVolume > 0 ? float(vol.Height()) / float(d->maxVolume) : 0;
  double unit = d->goods.agreeUnit < 0.0001 ? 1.0 : d->goods.agreeUnit;
  int e = 0;
  for (const auto& [day, pts] : d->days) {
    float x0 = float(A.left) + dayW * float(e);
    text(FormatTime(day * 1000000 + 120000, 6), {x0 + 2, float(draw.bottom), 200, 20}, gfx::HAlign::Left, ChartColors::kRise);
    g.DrawLine(frame, {x0, float(A.top)}, {x0, float(draw.bottom)});
    for (int j = 1; j < divisions; ++j)
      g.DrawLine(j == divisions / 2 ? frame : dim, {x0 + float(j) * w, float(A.top)}, {x0 + float(j) * w, float(draw.bottom)});
    // Each day's close and average lines, and its minute volumes.
    std::vector<gfx::PointF> close, avg;
    // The sums start again for each day, so the average line is that day's amount so far divided
    // by its volume so far and the unit.
    double sv = 0, sa = 0;
    for (const auto& [key, p] : pts) {
      // The place comes from trading minutes, not clock time, so breaks take no width. Points
      // outside the sessions are neither drawn nor summed.
      int off = d->hours.MinuteOffset(ChartTimeOfDay(key));
      if (off < 0) continue;
      float x = x0 + float(off) * xStep;
      close.push_back({x, Y(p.close)});
      sv += p.volume;
      sa += p.amount;
      if (sv > 0.0001 && d->goods.status != '2') avg.push_back({x, Y(float(sa / sv / unit))});
      if (volScale > 0)
        g.DrawLine({p.close >= p.open ? ChartColors::kRise : gfx::Color::Rgb(0, 255, 0), 1.0f, gfx::DashStyle::Solid},
                   {x, float(vol.bottom)}, {x, float(vol.bottom) - float(p.volume) * volScale});
    }
    g.SetAntialias(true);
    if (close.size() > 1) g.DrawPolyline({ChartColors::kLevel, 1.0f, gfx::DashStyle::Solid}, close);
    if (avg.size() > 1) g.DrawPolyline({gfx::Color::Rgb(255, 255, 47), 1.0f, gfx::DashStyle::Solid}, avg);
    g.SetAntialias(false);
    ++e;
  }
  // The loop draws only the left border of each day, so the last right border is added here.
  g.DrawLine(frame, {float(A.left) + dayW * float(n), float(A.top)}, {float(A.left) + dayW * float(n), float(draw.bottom)});
  g.DrawLine(frame, {float(A.left), float(draw.bottom)}, {float(A.right), float(draw.bottom)});
  g.DrawLine(frame, {float(A.left), float(R.top)}, {float(A.right), float(R.top)});
  if (d->showVolume) {
    for (int j = 0; j < 3; ++j) {
      float y = float(vol.top) + float(vol.Height()) * float(j) / 3;
      g.DrawLine(dim, {float(vol.left), y}, {float(vol.right), y});
      // Labels run down from the top: a maximum of 900 shows 900, 600 and 300.
      text(ChartFormat::Price(d->maxVolume * double(3 - j) / 3, 0), {float(vol.left - 64), y - 10, 60, 20},
           gfx::HAlign::Right, gfx::Color::Rgb(255, 255, 64));
    }
  }
}
