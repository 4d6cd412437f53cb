// Several trading days of minute points, each day in its own column.
#include <algorithm>
#include <cmath>

#include "charts/TrendGraphs.h"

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

void CMultTDateGraph::FillFromTime(uint64_t) {
  CMultiDayData* d = Data();
  if (!d) return;
  for (auto& [day, pts] : d->days) {
    if (pts.empty()) continue;
    uint64_t from = day * 1000000 + uint64_t(d->hours.SessionCount() ? d->hours.session[0].begin : 0);
    d->FillDay(std::min(from, pts.begin()->first), std::prev(pts.end())->first);
  }
}

void CMultTDateGraph::Draw(gfx::Canvas& g) {
  CMultiDayData* d = Data();
  if (!CanDraw(&g) || !d) return;
  d->ComputeRange();
  const ChartRect& R = m_graphRect;
  ChartRect A{R.left + m_axisWidth, R.top + 25, R.right - 60, R.bottom - 25};
  d->area = A;
  gfx::Pen frame{ChartColors::kFrame, 1.0f, gfx::DashStyle::Solid};
  g.DrawRect(frame, {float(A.left), float(A.top), float(A.Width()), float(A.Height())});
  gfx::Font f = MakeFont(14);
  g.DrawText(ChartFormat::GoodsTitle(d->goods), f, {float(A.left + 4), float(R.top), 400, 24},
             {gfx::HAlign::Left, gfx::VAlign::Middle}, ChartColors::kLevel);
  g.DrawText("多日分时图", f, {float(A.left), float(R.top), float(A.Width() - 4), 24},
             {gfx::HAlign::Right, gfx::VAlign::Middle}, ChartColors::kRise);
  int n = int(d->days.size());
  int total = d->hours.TotalMinutes();
  if (n == 0 || total < 1 || A.Width() <= 0) return;
  float dayW = float(A.Width()) / float(n);
  float xStep = dayW / float(total);
  float span = d->maxPrice - d->minPrice;
  auto Y = [&](float v) {
    if (!std::isfinite(v) || span <= 0) return float(A.top);
    return float(A.top) + float(A.Height()) * (d->maxPrice - v) / span;
  };
  float baseY = Y(d->basePrice);
  g.DrawLine(frame, {float(A.left), baseY}, {float(A.right), baseY});
  gfx::Font small = MakeFont(12);
  int i = 0;
  for (const auto& [day, pts] : d->days) {
    float x0 = float(A.left) + dayW * float(i);
    if (i > 0) g.DrawLine(frame, {x0, float(A.top)}, {x0, float(A.bottom)});
    std::string label = std::to_string(day / 100 % 100) + "/" + std::to_string(day % 100);
    g.DrawText(label, small, {x0, float(A.bottom), dayW, 20}, {gfx::HAlign::Center, gfx::VAlign::Middle},
               ChartColors::kRise);
    std::vector<gfx::PointF> close, avg;
    double sv = 0, sa = 0;
    for (const auto& [key, p] : pts) {
      int off = d->hours.MinuteOffset(ChartTimeOfDay(key));
      if (off < 0) continue;
      float x = x0 + float(off) * xStep;
      close.push_back({x, Y(p.close)});
      sv += p.volume;
      sa += p.amount;
      if (sv > 0.0001) avg.push_back({x, Y(float(sa / sv / std::max(0.0001, d->goods.agreeUnit)))});
    }
    if (close.size() > 1) g.DrawPolyline({ChartColors::kLevel, 1.0f, gfx::DashStyle::Solid}, close);
    if (avg.size() > 1) g.DrawPolyline({gfx::Color::Rgb(255, 255, 47), 1.0f, gfx::DashStyle::Solid}, avg);
    ++i;
  }
}
