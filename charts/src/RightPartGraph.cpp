// The right information panel: the goods with its neighbour arrows, the
// order-book levels and day figures, and the latest deals.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "charts/PanelGraphs.h"

namespace {
using gfx::Color;
using gfx::RectF;
constexpr Color kCyan = Color::Rgb(0, 255, 255);
constexpr Color kYellow = Color::Rgb(255, 255, 0);
constexpr Color kWhite = Color::Rgb(255, 255, 255);

void Text(gfx::Canvas& g, const std::string& s, const gfx::Font& f, RectF r, gfx::HAlign h, Color c) {
  g.DrawText(s, f, r, {h, gfx::VAlign::Middle, false, true}, c);
}

// Shifts the value down by 1e-8 before formatting, so an exact half falls just below the rounding
// boundary: 2.5 is passed on as 2.49999999.
std::string Fixed(double v, int decimals) { return ChartFormat::Price(v - 1e-8, decimals); }

// Red above the reference, green below, white when equal.
Color Against(double v, double ref) {
  // Both values are narrowed to float first, so differences beyond float precision do not affect
  // the colour.
  switch (ChartFormat::CompareFloat(float(v), float(ref))) {
    case 1: return ChartColors::kRise;
    case 2: return ChartColors::kFall;
    default: return kWhite;
  }
}

struct Cell {
  std::string label;
  std::string text;
  Color color = kWhite;
};

}  // namespace

ChartRect CRightPartGraph::SetRect(int left, int top, int right, int bottom) {
  CBaseGTT::SetRect(left, top, right, bottom);
  if (Data()) m_drawRect = {left + 5, top + 5, right - 5, bottom - 5};
  return m_graphRect;
}

void CRightPartGraph::Clear() {
  if (Data()) Data()->Reset();
}

void CRightPartGraph::SetGoods(const stuChartGoods& goods) {
  if (Data()) Data()->goods = goods;
}

void CRightPartGraph::SetQuote(const stuQuoteRow& row) {
  if (Data()) Data()->SetQuote(row);
}

void CRightPartGraph::AddTick(const stuPricePoint& deal, int positiveOnly) {
  if (!Data()) return;
  // The negated comparison also drops a NaN volume. Without positiveOnly, deals of no volume are
  // kept.
  if (positiveOnly && !(deal.volume > 0.0001f)) return;
  Data()->ticks.deals.push_back(deal);
}

// The row counts must match what DrawLevels builds: 5 rows in mode 1; 1 ratio row, 6 levels and 8
// figures, so 15, in mode 3; and 1 + 10 + 8 = 19 otherwise. A row added there without a change
// here would be clipped.
int CRightPartGraph::LevelsHeight() const {
  int rows = m_levelMode == 3 ? 15 : m_levelMode == 1 ? 5 : 19;
  return m_rowHeight * rows;
}

void CRightPartGraph::DrawFrame(gfx::Canvas& g) {
  const ChartRect& D = m_drawRect;
  gfx::Pen frame{ChartColors::kFrame, 1.0f, gfx::DashStyle::Solid};
  g.DrawRect(frame, {float(D.left), float(D.top + 30), float(D.Width()), float(D.Height() - 30)});
  float y = float(D.top + 30 + LevelsHeight());
  g.DrawLine(frame, {float(D.left), y}, {float(D.right), y});
}

// Divides the panel from top to bottom into a 30-pixel header, the levels and the deals. The
// rectangles are stored in the data as they are drawn, and the mouse handlers test against those,
// so clicks match the last picture.
void CRightPartGraph::Draw(gfx::Canvas& g) {
  CRightPanelData* d = Data();
  if (!CanDraw(&g) || !d || m_drawRect.Empty()) return;
  DrawBackground(g);
  DrawFrame(g);
  const ChartRect& D = m_drawRect;
  d->headerRect = {D.left, D.top, D.right, D.top + 30};
  DrawHeader(g);
  // On a short panel the levels are cut at the bottom edge; the deals area below then has no
  // height and DrawDeals returns early.
  ChartRect L{D.left, D.top + 30, D.right, std::min(D.bottom, D.top + 30 + LevelsHeight())};
  g.Save();
  // Rows are painted in full without checking the space left, so the clip keeps them out of the
  // deals. Save and Restore keep it from applying to what follows.
  g.IntersectClip({float(L.left), float(L.top), float(L.Width()), float(L.Height())});
  DrawLevels(g, L);
  g.Restore();
  ChartRect T{D.left, L.bottom, D.right, D.bottom};
  d->ticks.area = T;
  g.Save();
  g.IntersectClip({float(T.left), float(T.top), float(T.Width()), float(T.Height())});
  DrawDeals(g, T);
  g.Restore();
}

void CRightPartGraph::DrawHeader(gfx::Canvas& g) {
  CRightPanelData* d = Data();
  const ChartRect& H = d->headerRect;
  d->leftArrowBox = {H.left, H.top, H.left + 20, H.bottom};
  d->rightArrowBox = {H.right - 20, H.top, H.right, H.bottom};
  // The name ends 4 pixels left of the middle of this inner box and the code starts 4 pixels right
  // of it, which keeps the pair centred between the arrows.
  ChartRect I{H.left + 20, H.top, H.right - 20, H.bottom};
  gfx::Font f = MakeFont(16);
  f.bold = true;
  Text(g, d->goods.name, f, {float(I.left), float(H.top + 5), float(I.Width() / 2 - 4), float(I.Height() - 10)},
       gfx::HAlign::Right, kYellow);
  Text(g, d->goods.code, f, {float(I.left + I.Width() / 2 + 4), float(H.top + 5), float(I.Width() / 2 - 4), float(I.Height() - 10)},
       gfx::HAlign::Left, kCyan);
  if (m_levelMode == 1) return;
  const ChartRect& B = d->leftArrowBox;
  const ChartRect& C = d->rightArrowBox;
  float bm = float(B.top + B.bottom) / 2;
  g.SetAntialias(true);
  g.FillPolygon(gfx::Brush::Solid(kWhite), {{float(B.left + 5), bm}, {float(B.right), float(B.top + 5)}, {float(B.right), float(B.bottom - 5)}});
  g.FillPolygon(gfx::Brush::Solid(kWhite), {{float(C.right - 5), bm}, {float(C.left), float(C.top + 5)}, {float(C.left), float(C.bottom - 5)}});
  g.SetAntialias(false);
}

// Collects the rows as pairs of cells for the left and right halves, then paints them in one pass.
// Positions follow from the row index alone, so separators and the click area have to be adjusted
// whenever rows are added or moved.
void CRightPartGraph::DrawLevels(gfx::Canvas& g, const ChartRect& L) {
  CRightPanelData* d = Data();
  if (L.Empty()) return;
  const int dec = d->goods.decimals;
  // Any mode other than 1 and 3 gives the five-level book, which also shows quantities with two
  // decimals instead of none.
  const bool five = m_levelMode != 3 && m_levelMode != 1;
  auto priceText = [&](double v) { return ChartFormat::Value(v, dec, "0.00"); };
  // The price rule: a price against the previous close, "---" for none.
  auto price = [&](const char* label, double v) -> Cell {
    if (v > 0.0001) return {label, priceText(v), Against(v, d->prevClose)};
    return {label, "---", kWhite};
  };
  // A change means something only with both a last price and a previous close. The smaller modes
  // show "---" without them, while the five-level book prints the stored figure.
  bool haveChange = d->last > 0.0001f && d->prevClose > 0.0001f;
  auto change = [&](const char* label, const std::string& text, double v) -> Cell {
    if (!five && !haveChange) return {label, "---", kWhite};
    return {label, text, Against(v, 1e-13)};
  };
  auto qty = [&](const char* label, double v) -> Cell { return {label, Fixed(v, five ? 2 : 0), kYellow}; };
  auto level = [&](const char* label, double p, double v) -> std::pair<Cell, Cell> {
    Cell left = five ? Cell{label, p > 0.0001 ? priceText(p) : "---", Against(p, d->prevClose)} : price(label, p);
    Cell right{"", v > 0.0001 ? Fixed(v, five ? 2 : 0) : "---", kYellow};
    return {left, right};
  };
  std::vector<std::pair<Cell, Cell>> rows;
  std::vector<int> separators;
  Cell ratio{"委比", Fixed(d->orderRatio, 2) + "%", Against(d->orderRatio, 1e-13)};
  Cell diff{"委差", Fixed(d->orderDiff, five ? 2 : 0), ratio.color};
  static const char* const kAsk[5] = {"卖一", "卖二", "卖三", "卖四", "卖五"};
  static const char* const kBid[5] = {"买一", "买二", "买三", "买四", "买五"};
  auto stats = [&] {
    auto anyPrice = [&](const char* label, double v) -> Cell {
      return five ? Cell{label, priceText(v), Against(v, d->prevClose)} : price(label, v);
    };
    rows.push_back({anyPrice("最新价", d->last), anyPrice("均价", d->average)});
    rows.push_back({change("涨跌", priceText(d->change), d->change), anyPrice("开盘价", d->open)});
    rows.push_back({change("幅度", Fixed(d->changePercent, 2) + "%", d->changePercent), anyPrice("最高价", d->high)});
    rows.push_back({qty("现量", d->currentVolume), anyPrice("最低价", d->low)});
    rows.push_back({qty("总量", d->volume), {"量比", Fixed(d->volumeRatio, 2), kYellow}});
    rows.push_back({{"成交额", Fixed(d->amount, 2), kYellow}, {"换手率", Fixed(d->turnoverRate, 2) + (five ? "" : "%"), kYellow}});
    rows.push_back({{"昨收", d->prevClose > 0.0001f ? priceText(d->prevClose) : "---", kWhite}, {}});
    rows.push_back({qty("内盘", d->innerVolume), qty("外盘", d->outerVolume)});
  };
  if (m_levelMode == 1) {
    rows.push_back({price("卖出", d->level[0].askPrice), price("买入", d->level[0].bidPrice)});
    rows.push_back({price("最高", d->high), price("最低", d->low)});
    rows.push_back({price("最新", d->last), price("开盘", d->open)});
    rows.push_back({change("涨跌", priceText(d->change), d->change), change("幅度", Fixed(d->changePercent, 2) + "%", d->changePercent)});
    rows.push_back({{"昨收", d->prevClose > 0.0001f ? priceText(d->prevClose) : "---", kWhite}, price("昨结", d->prevSettle)});
    separators = {0};
    // The click area is the single ask and bid row, so HitTest answers 1 anywhere in it.
    d->levelsHitArea = {L.left, L.top, L.right, L.top + m_rowHeight};
  } else {
    int n = five ? 5 : 3;
    rows.push_back({ratio, diff});
    // Asks run from the farthest level down to the first and bids from the first outwards, so 卖一
    // and 买一 meet in the middle.
    for (int i = n - 1; i >= 0; --i) rows.push_back(level(kAsk[i], d->level[i].askPrice, d->level[i].askVolume));
    for (int i = 0; i < n; ++i) rows.push_back(level(kBid[i], d->level[i].bidPrice, d->level[i].bidVolume));
    stats();
    // Each number is the row above a line. With five levels: 0 is the ratio, 5 the last ask, 10
    // the last bid and 17 the previous close, leaving 内盘 and 外盘 below the final line. Two levels
    // fewer on each side give 0, 3, 6 and 13.
    separators = five ? std::vector<int>{0, 5, 10, 17} : std::vector<int>{0, 3, 6, 13};
    // Clicks on 卖三 to 买三 answer 1 to 6 in both blocks.
    int first = five ? 3 : 1;
    // With five levels, rows 1 and 2 hold 卖五 and 卖四, so the six clickable rows begin at row 3;
    // with three they begin right below the ratio.
    d->levelsHitArea = {L.left, L.top + first * m_rowHeight, L.right, L.top + (first + 6) * m_rowHeight};
  }
  gfx::Font f = MakeFont(m_fontSize > 0 ? m_fontSize : 13);
  float half = float(L.Width()) / 2;
  for (size_t i = 0; i < rows.size(); ++i) {
    float y = float(L.top) + float(i) * float(m_rowHeight);
    // Empty strings are skipped, so the blank cell beside 昨收 and the missing labels of the level
    // volumes draw nothing.
    auto cell = [&](const Cell& c, float x) {
      if (!c.label.empty()) Text(g, c.label, f, {x + 2, y, half - 4, float(m_rowHeight)}, gfx::HAlign::Left, kCyan);
      if (!c.text.empty()) Text(g, c.text, f, {x + 2, y, half - 6, float(m_rowHeight)}, gfx::HAlign::Right, c.color);
    };
    cell(rows[i].first, float(L.left));
    cell(rows[i].second, float(L.left) + half);
  }
  gfx::Pen frame{ChartColors::kFrame, 1.0f, gfx::DashStyle::Solid};
  for (int s : separators) {
    float y = float(L.top + (s + 1) * m_rowHeight);
    g.DrawLine(frame, {float(L.left), y}, {float(L.right), y});
  }
}

// Shows the newest deals that fit, oldest at the top, without a scroll position. Times, prices and
// quantities share the width less 30 pixels, which are kept for the side.
void CRightPartGraph::DrawDeals(gfx::Canvas& g, const ChartRect& T) {
  CRightPanelData* d = Data();
  if (T.Empty() || T.Height() < 22) return;
  int rows = T.Height() / 22;
  d->ticks.pageSize = rows;
  int colW = (T.Width() - 30) / 3;
  gfx::Font f = MakeFont(m_fontSize > 0 ? m_fontSize : 13);
  const auto& deals = d->ticks.deals;
  // With 50 deals and room for 20 rows the list starts at deal 30; a shorter list starts at 0, and
  // the test avoids an unsigned wrap.
  size_t start = deals.size() > size_t(rows) ? deals.size() - size_t(rows) : 0;
  for (size_t i = start; i < deals.size(); ++i) {
    const stuPricePoint& p = deals[i];
    float y = float(T.top + int(i - start) * 22);
    char hms[16] = "--:--";
    time_t t = time_t(p.time);
    struct tm tm {};
    // The placeholder stays in the buffer when the time is missing or cannot be converted.
    if (p.time > 0 && localtime_r(&t, &tm)) std::snprintf(hms, sizeof hms, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    Text(g, hms, f, {float(T.left), y, float(colW), 22}, gfx::HAlign::Center, kWhite);
    std::string priceText = ChartFormat::Value(p.price, d->goods.decimals, "0.00");
    Color pc = Against(p.price, d->prevClose);
    if (d->showVolume) {
      Text(g, priceText, f, {float(T.left + colW), y, float(colW), 22}, gfx::HAlign::Left, pc);
      Text(g, Fixed(p.volume, 0), f, {float(T.left + 2 * colW), y, float(T.right - 30 - (T.left + 2 * colW)), 22},
           gfx::HAlign::Right, kYellow);
      const char* side = p.direction == 'b' ? "B" : p.direction == 's' ? "S" : "--";
      Color sc = p.direction == 'b' ? ChartColors::kRise : p.direction == 's' ? ChartColors::kFall : kWhite;
      Text(g, side, f, {float(T.right - 30), y, 30, 22}, gfx::HAlign::Center, sc);
    } else {
      // Without quantity and side, the price is centred over the width of both of those columns
      // and its own.
      Text(g, priceText, f, {float(T.left + colW), y, float(2 * colW + 30), 22}, gfx::HAlign::Center, pc);
    }
  }
}

// Kind 1 is the header, with 1 for the left arrow, 3 for the right and 0 between them; kind 2 is a
// level row, numbered from 1. It changes nothing, and callers check first that there is data.
bool CRightPartGraph::HitTest(int x, int y, int& kind, int64_t& value) const {
  CRightPanelData* d = Data();
  if (d->headerRect.Contains(x, y)) {
    kind = 1;
    value = d->leftArrowBox.Contains(x, y) ? 1 : d->rightArrowBox.Contains(x, y) ? 3 : 0;
    return true;
  }
  if (d->levelsHitArea.Contains(x, y)) {
    kind = 2;
    // The row is counted from the top of the click area, not of the panel: with 20-pixel rows, 45
    // pixels down is row 2 and answers 3.
    int row = (y - d->levelsHitArea.top) / m_rowHeight;
    value = row >= 0 && row <= 5 ? row + 1 : 0;
    return true;
  }
  return false;
}

int CRightPartGraph::OnLButtonDown(unsigned, int x, int y, int& kind, int64_t& value) {
  return Data() && HitTest(x, y, kind, value) ? 1 : 0;
}

// Accepts double clicks in the deals area as last drawn.
int CRightPartGraph::OnLButtonDblClk(unsigned, int x, int y) { return Data() && Data()->ticks.area.Contains(x, y) ? 1 : 0; }

// Right clicks count on level rows alone; those on the header are refused, though kind and value
// have then been written.
int CRightPartGraph::OnRButtonUp(unsigned, int x, int y, int& kind, int64_t& value) {
  return Data() && HitTest(x, y, kind, value) && kind == 2 && value != 0 ? 1 : 0;
}
