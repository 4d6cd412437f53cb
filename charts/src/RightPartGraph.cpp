// The right information panel: the goods, five bid and ask levels, the
// day's figures and the latest deals.
#include <algorithm>
#include <cmath>

#include "charts/PanelGraphs.h"

namespace {
using gfx::Color;
using gfx::RectF;
void Text(gfx::Canvas& g, const std::string& s, const gfx::Font& f, RectF r, gfx::HAlign h, Color c) {
  g.DrawText(s, f, r, {h, gfx::VAlign::Middle, false, false}, c);
}
}  // namespace

void CRightPartGraph::Clear() {
  if (Data()) Data()->Reset();
}

void CRightPartGraph::SetGoods(const stuChartGoods& goods) {
  if (Data()) Data()->goods = goods;
}

void CRightPartGraph::SetQuote(const stuQuoteRow& row) {
  if (Data()) Data()->SetQuote(row);
}

void CRightPartGraph::AddTick(const stuChartQuote& quote) {
  if (!Data()) return;
  stuPricePoint p;
  p.FromQuote(quote);
  if (p.volume > 0.0001f) Data()->ticks.deals.push_back(p);
}

void CRightPartGraph::Draw(gfx::Canvas& g) {
  CRightPanelData* d = Data();
  if (!CanDraw(&g) || !d) return;
  const ChartRect& R = m_graphRect;
  gfx::Pen frame{ChartColors::kFrame, 1.0f, gfx::DashStyle::Solid};
  g.DrawRect(frame, {float(R.left), float(R.top), float(R.Width() - 1), float(R.Height() - 1)});
  gfx::Font big = MakeFont(16), f = MakeFont(13);
  int dec = d->goods.decimals;
  float x = float(R.left + 6), w = float(R.Width() - 12);
  d->headerRect = {R.left, R.top, R.right, R.top + 28};
  d->leftArrowBox = {R.left, R.top, R.left + 24, R.top + 28};
  d->rightArrowBox = {R.right - 24, R.top, R.right, R.top + 28};
  Text(g, "◀", f, {float(R.left + 4), float(R.top), 20, 28}, gfx::HAlign::Left, ChartColors::kHeader);
  Text(g, "▶", f, {float(R.right - 24), float(R.top), 20, 28}, gfx::HAlign::Right, ChartColors::kHeader);
  Text(g, d->goods.code + " " + d->goods.name, big, {float(R.left), float(R.top), float(R.Width()), 28},
       gfx::HAlign::Center, ChartColors::kYellow);
  float y = float(R.top + 28);
  g.DrawLine(frame, {float(R.left), y}, {float(R.right), y});
  Text(g, "委比", f, {x, y, w / 2, 22}, gfx::HAlign::Left, ChartColors::kHeader);
  Text(g, ChartFormat::Price(d->orderRatio, 2) + "%", f, {x, y, w / 2 - 4, 22}, gfx::HAlign::Right,
       ChartFormat::RiseFall(d->orderRatio));
  Text(g, "委差", f, {x + w / 2 + 4, y, w / 2, 22}, gfx::HAlign::Left, ChartColors::kHeader);
  Text(g, ChartFormat::Price(d->orderDiff, 0), f, {x + w / 2, y, w / 2, 22}, gfx::HAlign::Right,
       ChartFormat::RiseFall(d->orderDiff));
  y += 22;
  g.DrawLine(frame, {float(R.left), y}, {float(R.right), y});
  auto priceColor = [&](double p) { return ChartFormat::RiseFall(float(p - d->prevClose)); };
  static const char* const kAsk[5] = {"卖一", "卖二", "卖三", "卖四", "卖五"};
  static const char* const kBid[5] = {"买一", "买二", "买三", "买四", "买五"};
  int top = int(y);
  for (int i = 4; i >= 0; --i, y += 22) {
    Text(g, kAsk[i], f, {x, y, 50, 22}, gfx::HAlign::Left, ChartColors::kHeader);
    Text(g, ChartFormat::Value(d->level[i].askPrice, dec, "---"), f, {x + 40, y, w * 0.45f, 22}, gfx::HAlign::Right,
         priceColor(d->level[i].askPrice));
    Text(g, ChartFormat::Value(d->level[i].askVolume, 0, "---"), f, {x, y, w, 22}, gfx::HAlign::Right, ChartColors::kYellow);
    d->level[i].askRect = {R.left, int(y), R.right, int(y) + 22};
  }
  g.DrawLine(frame, {float(R.left), y}, {float(R.right), y});
  for (int i = 0; i < 5; ++i, y += 22) {
    Text(g, kBid[i], f, {x, y, 50, 22}, gfx::HAlign::Left, ChartColors::kHeader);
    Text(g, ChartFormat::Value(d->level[i].bidPrice, dec, "---"), f, {x + 40, y, w * 0.45f, 22}, gfx::HAlign::Right,
         priceColor(d->level[i].bidPrice));
    Text(g, ChartFormat::Value(d->level[i].bidVolume, 0, "---"), f, {x, y, w, 22}, gfx::HAlign::Right, ChartColors::kYellow);
    d->level[i].bidRect = {R.left, int(y), R.right, int(y) + 22};
  }
  d->levelsHitArea = {R.left, top, R.right, int(y)};
  g.DrawLine(frame, {float(R.left), y}, {float(R.right), y});
  struct Stat {
    const char* label;
    std::string text;
    Color color;
  };
  Stat stats[] = {
      {"最新", ChartFormat::Value(d->last, dec, "---"), priceColor(d->last)},
      {"均价", ChartFormat::Value(d->average, dec, "---"), priceColor(d->average)},
      {"涨跌", ChartFormat::Price(d->change, dec), ChartFormat::RiseFall(d->change)},
      {"开盘", ChartFormat::Value(d->open, dec, "---"), priceColor(d->open)},
      {"幅度", ChartFormat::Price(d->changePercent, 2) + "%", ChartFormat::RiseFall(d->changePercent)},
      {"最高", ChartFormat::Value(d->high, dec, "---"), priceColor(d->high)},
      {"现量", ChartFormat::Price(d->currentVolume, 0), ChartColors::kYellow},
      {"最低", ChartFormat::Value(d->low, dec, "---"), priceColor(d->low)},
      {"总量", ChartFormat::Price(d->volume, 0), ChartColors::kYellow},
      {"量比", ChartFormat::Price(d->volumeRatio, 2), ChartColors::kLevel},
      {"外盘", ChartFormat::Price(d->outerVolume, 0), ChartColors::kRise},
      {"内盘", ChartFormat::Price(d->innerVolume, 0), ChartColors::kFall},
      {"金额", ChartFormat::Price(d->amount, 2), ChartColors::kYellow},
      {"换手", ChartFormat::Price(d->turnoverRate, 2) + "%", ChartColors::kLevel},
      {"昨收", ChartFormat::Value(d->prevClose, dec, "---"), ChartColors::kLevel},
      {"昨结", ChartFormat::Value(d->prevSettle, dec, "---"), ChartColors::kLevel},
  };
  for (size_t i = 0; i < std::size(stats); ++i) {
    float cx = i % 2 ? x + w / 2 + 4 : x;
    Text(g, stats[i].label, f, {cx, y, w / 2, 22}, gfx::HAlign::Left, ChartColors::kHeader);
    Text(g, stats[i].text, f, {cx, y, w / 2 - 6, 22}, gfx::HAlign::Right, stats[i].color);
    if (i % 2) y += 22;
  }
  g.DrawLine(frame, {float(R.left), y}, {float(R.right), y});
  // The latest deals, newest at the bottom.
  d->ticks.area = {R.left, int(y), R.right, R.bottom};
  int rows = std::max(0, (R.bottom - int(y) - 4) / 20);
  d->ticks.pageSize = rows;
  size_t n = d->ticks.deals.size();
  size_t start = n > size_t(rows) ? n - size_t(rows) : 0;
  for (size_t i = start; i < n; ++i, y += 20) {
    const stuPricePoint& p = d->ticks.deals[i];
    time_t t = time_t(p.time);
    struct tm tm {};
    char hm[16] = "--:--";
    if (p.time > 0 && localtime_r(&t, &tm)) std::snprintf(hm, sizeof hm, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    Text(g, hm, f, {x, y, w / 3, 20}, gfx::HAlign::Left, ChartColors::kHeader);
    Text(g, ChartFormat::Price(p.price, dec), f, {x + w / 3, y, w / 3, 20}, gfx::HAlign::Right, priceColor(p.price));
    Text(g, ChartFormat::Price(p.volume, 0), f, {x, y, w - 16, 20}, gfx::HAlign::Right, ChartColors::kYellow);
    const char* dir = p.direction == 'b' ? "B" : p.direction == 's' ? "S" : "";
    Text(g, dir, f, {x, y, w, 20}, gfx::HAlign::Right, p.direction == 'b' ? ChartColors::kRise : ChartColors::kFall);
  }
}

int CRightPartGraph::OnLButtonDown(unsigned, int x, int y, int& kind, int64_t& value) {
  CRightPanelData* d = Data();
  if (!d || !m_graphRect.Contains(x, y)) return 0;
  if (d->leftArrowBox.Contains(x, y) || d->rightArrowBox.Contains(x, y)) {
    kind = 1;
    value = d->leftArrowBox.Contains(x, y) ? 1 : 3;
    return 1;
  }
  if (d->levelsHitArea.Contains(x, y)) {
    kind = 2;
    value = (y - d->levelsHitArea.top) / 22;
    return 1;
  }
  return 0;
}

int CRightPartGraph::OnLButtonDblClk(unsigned, int x, int y) { return Data() && m_graphRect.Contains(x, y) ? 1 : 0; }

int CRightPartGraph::OnRButtonUp(unsigned, int x, int y, int& kind, int64_t& value) {
  if (!Data() || !m_graphRect.Contains(x, y)) return 0;
  kind = 2;
  value = 0;
  return 1;
}
