// How the K-line draws: scales, candles, indicator lines and titles into the
// static layer; legends, cross, information box and time box as the overlay.
#include <algorithm>
#include <cmath>

#include "charts/KLineGraph.h"

namespace {

using gfx::Color;
using gfx::PointF;
using gfx::RectF;

constexpr Color kGrid = Color::Argb(255, 161, 0, 0);
// Inner grid lines: solid and darker than the frame, which reads as the dotted
// grid of a terminal and strokes far faster than dashes.
constexpr Color kGridDim = Color::Argb(255, 90, 0, 0);
constexpr Color kAxisText = Color::Rgb(210, 210, 210);
constexpr Color kMarker = Color::Rgb(222, 222, 222);
constexpr Color kBlue = Color::Rgb(0, 0, 255);
constexpr Color kSelectorText = Color::Rgb(233, 233, 233);
constexpr Color kSelectorLine = Color::Rgb(200, 200, 200);

// Turns edge coordinates into origin and size.
RectF R(const ChartRect& r) { return {float(r.left), float(r.top), float(r.Width()), float(r.Height())}; }
gfx::Pen P(Color c, gfx::DashStyle dash = gfx::DashStyle::Solid) { return {c, 1.0f, dash}; }
bool IsValue(float v) { return v != kNoValue && std::isfinite(v); }

void Text(gfx::Canvas& g, const std::string& s, const gfx::Font& f, RectF r, gfx::HAlign h, Color c,
          gfx::VAlign v = gfx::VAlign::Middle) {
  g.DrawText(s, f, r, {h, v, false, false}, c);
}

// The candles, sticks and bars of a pane gathered by colour, so that a
// thousand bars cost a few paths instead of thousands of calls. Rising shapes
// go first: only a rising outline one pixel wide reaches into the next bar's
// column, and the next bar, drawn after it, still covers it there as it did
// when each bar was drawn on its own.
struct BarPaths {
  gfx::Path riseLines, fallLines, fallFills, levelLines;

  // Paints what has been gathered and empties the paths, so it can be called in mid-loop to fix
  // the drawing order and gathering goes on afterwards.
  void Flush(gfx::Canvas& g) {
    g.StrokePath(P(ChartColors::kRise), riseLines);
    g.StrokePath(P(ChartColors::kFallCandle), fallLines);
    g.FillPath(gfx::Brush::Solid(ChartColors::kFallCandle), fallFills);
    g.StrokePath(P(ChartColors::kLevel), levelLines);
    for (gfx::Path* p : {&riseLines, &fallLines, &fallFills, &levelLines}) p->Clear();
  }
};

}  // namespace

void CKLineGraph::Draw(gfx::Canvas& g) {
  CKLineData* d = Data();
  if (!CanDraw(&g) || !d) return;
  // Comes before visibleKeys is read, so that the bars gathered below belong to the current view.
  Refit();
  // Pointers to the bars in view, at the same index as their key; a missing bar leaves a null so
  // that later bars keep their column. They point into d->bars and are therefore gathered anew for
  // each draw.
  m_visibleBars.clear();
  for (uint64_t key : d->visibleKeys) {
    auto it = d->bars.find(key);
    m_visibleBars.push_back(it == d->bars.end() ? nullptr : &it->second);
  }
  // The order is the stacking order: the grid lies under the candles, and indicator lines run over
  // them.
  DrawBackground(g);
  DrawFrame(g);
  DrawBars(g);
  DrawIndicator(g, d->FindIndicatorById(d->mainId), m_main);
  if (d->showVolume) DrawIndicator(g, d->FindIndicatorByName("VOL"), m_volume);
  DrawIndicator(g, d->FindIndicatorById(d->subId), m_lower);
  DrawMain(g);
  DrawSelector(g);
}

void CKLineGraph::DrawPaneScale(gfx::Canvas& g, const ChartRect& pane, float max, float min, int levels) {
  // Fewer than two levels would make the division by levels - 1 below a division by zero.
  if (pane.Height() <= 0 || levels < 2) return;
  CKLineData* d = Data();
  gfx::Font f = MakeFont(12);
  for (int i = 0; i < levels; ++i) {
    float y = float(pane.top) + float(pane.Height()) * float(i) / float(levels - 1);
    if (i > 0 && i < levels - 1)
      g.DrawLine(P(kGridDim), {float(m_area.left), y}, {float(m_area.right), y});
    // Values fall evenly from max to min: three levels over a range of 10 to 20 are labelled 20,
    // 15 and 10. The outer two get a label but no grid line.
    float v = max - (max - min) * float(i) / float(levels - 1);
    Text(g, FormatPrice(v, d->goods.decimals), f, {float(m_axis.left), y - 10, float(m_axis.Width() - 6), 20},
         gfx::HAlign::Right, kAxisText);
  }
}

void CKLineGraph::DrawFrame(gfx::Canvas& g) {
  CKLineData* d = Data();
  if (!d) return;
  gfx::Font f = MakeFont(12);
  // Outline, pane separators and the axis column's edge.
  g.DrawRect(P(kGrid), {float(m_area.left), float(m_mainTitle.top), float(m_area.Width()),
                        float(m_area.bottom - m_mainTitle.top)});
  g.DrawLine(P(kGrid), {float(m_area.left), float(m_main.top)}, {float(m_area.right), float(m_main.top)});
  // An empty title rectangle means its pane is not laid out, so it gets no separators.
  for (const ChartRect* t : {&m_volumeTitle, &m_lowerTitle}) {
    if (t->Empty()) continue;
    g.DrawLine(P(kGrid), {float(m_area.left), float(t->top)}, {float(m_area.right), float(t->top)});
    g.DrawLine(P(kGrid), {float(m_area.left), float(t->bottom)}, {float(m_area.right), float(t->bottom)});
  }
  g.DrawLine(P(kGrid), {float(m_area.left), float(m_timeRow.bottom)}, {float(m_area.right), float(m_timeRow.bottom)});

  // Main pane: 13 levels, 7 when they would stand closer than 20 pixels.
  int levels = m_main.Height() / 12 < 20 ? 7 : 13;
  DrawPaneScale(g, m_main, d->maxValue, d->minValue, levels);

  if (stuIndexDesc* vol = d->FindIndicatorByName("VOL"); vol && d->showVolume && m_volume.Height() > 0) {
    float half = float(m_volume.top + m_volume.bottom) / 2;
    g.DrawLine(P(kGridDim), {float(m_area.left), half}, {float(m_area.right), half});
    Text(g, FormatPrice(vol->maxValue / 2, 0), f, {float(m_axis.left), half - 10, float(m_axis.Width() - 6), 20},
         gfx::HAlign::Right, kAxisText);
    Text(g, FormatPrice(vol->maxValue, 0), f,
         {float(m_axis.left), float(m_volume.top), float(m_axis.Width() - 6), 20}, gfx::HAlign::Right, kAxisText);
  }

  if (stuIndexDesc* sub = d->FindIndicatorById(d->subId); sub && m_lower.Height() > 0) {
    DrawPaneScale(g, m_lower, sub->maxValue, sub->minValue, 3);
    std::vector<float> refs;
    if (sub->name == "KDJ" || sub->name == "RSI")
      refs = {85, 50, 20};
    else if (sub->name == "CCI")
      refs = {100, -100};
    else if (sub->name != "MACD" && sub->name != "VOL")
      refs = {50};
    for (float r : refs) {
      // ValueToY clamps to the pane, so a level outside the range would otherwise appear on the
      // pane's edge as if it were in it.
      if (r > sub->maxValue || r < sub->minValue) continue;
      float y = float(CKLineData::ValueToY(m_lower.top, m_lower.bottom, r, sub->maxValue, sub->minValue));
      g.DrawLine(P(Color::Rgb(120, 120, 120), gfx::DashStyle::Dash), {float(m_lower.left), y},
                 {float(m_lower.right), y});
      Text(g, FormatPrice(r, 0), f, {float(m_lower.left) + 2, y - 14, 40, 14}, gfx::HAlign::Left,
           Color::Rgb(120, 120, 120));
    }
  }
}

void CKLineGraph::DrawBars(gfx::Canvas& g) {
  CKLineData* d = Data();
  int pitch = std::max(1, d->barPitch);
  int w = std::max(1, d->bodyWidth);
  gfx::Font f = MakeFont(12);
  bool highMarked = false, lowMarked = false;
  // Far enough to the left that the 150-pixel distance does not hold back the first label.
  int lastLabelX = -1000;
  // Markers and dates go over the candles drawn before them, under those after.
  BarPaths paths;
  for (size_t i = 0; i < m_visibleBars.size(); ++i) {
    if (!m_visibleBars[i]) continue;
    const stuKLineBar& b = *m_visibleBars[i];
    int x = d->area.left + int(i) * pitch;
    auto Y = [&](float v) { return float(CKLineData::ValueToY(m_main.top, m_main.bottom, v, d->maxValue, d->minValue)); };
    float yo = Y(b.open), yc = Y(b.close), yh = Y(b.high), yl = Y(b.low);
    gfx::Path& lines = b.close > b.open ? paths.riseLines : b.close < b.open ? paths.fallLines : paths.levelLines;
    float mid = float(x + w / 2);
    float top = std::min(yo, yc), bottom = std::max(yo, yc);
    // The wick is drawn in two pieces around the body, because a rising body is just an outline
    // and a line through it would show.
    lines.AddLine({mid, yh}, {mid, top});
    lines.AddLine({mid, bottom}, {mid, yl});
    if (b.close > b.open) {
      // The outline is w - 1 wide because its one-pixel stroke adds a pixel, which makes it as
      // wide as a falling body's fill of w. The height is at least 1, so a tiny change still
      // shows.
      lines.AddRect({float(x), top, float(std::max(1, w - 1)), std::max(1.0f, bottom - top)});
    } else if (b.close < b.open) {
      paths.fallFills.AddRect({float(x), top, float(w), std::max(1.0f, bottom - top + 1)});
    } else {
      // Open equals close, so the body is a single horizontal stroke.
      lines.AddLine({float(x), top}, {float(x + w - 1), top});
    }
    // The highest and lowest price in view, once each.
    auto marker = [&](float value, float y, bool above) {
      // The bars gathered so far have to be on the canvas first, or the later flush would paint
      // them over the marker.
      paths.Flush(g);
      // The high's mark goes 5 pixels below its price and the low's 5 pixels above, so both marks
      // lie inside the bars' range.
      float ly = above ? y - 5 : y + 5;
      // With fewer than 60 pixels to the pane's right edge the mark and its text turn to the left
      // of the bar, since the text box alone is 60 wide.
      bool left = m_main.right - x < 60;
      float x0 = left ? mid - 15 : mid, x1 = left ? mid : mid + 15;
      g.DrawLine(P(kMarker), {x0, ly}, {x1, ly});
      RectF box = left ? RectF{x0 - 62, ly - 8, 60, 16} : RectF{x1 + 2, ly - 8, 60, 16};
      Text(g, FormatPrice(value, d->goods.decimals), f, box, left ? gfx::HAlign::Right : gfx::HAlign::Left, kMarker);
    };
    // barsMax comes from the same bars, and the flag gives the mark to the leftmost one when
    // several share the price.
    if (!highMarked && std::fabs(b.high - d->barsMax) < 0.0001f) {
      highMarked = true;
      marker(b.high, yh, false);
    }
    if (!lowMarked && std::fabs(b.low - d->barsMin) < 0.0001f) {
      lowMarked = true;
      marker(b.low, yl, true);
    }
    // Dates along the time axis: the first bar's, then one every 150 pixels.
    if (i == 0 || x - lastLabelX >= 150) {
      bool daily = d->period >= 100 && d->period <= 102;
      std::string label = FormatTime(b.time, i == 0 && daily ? 3 : daily ? 1 : 2);
      float lx = float(x);
      // No room before the right edge: the label is left out, and lastLabelX keeps the last one
      // really drawn.
      if (lx + 150 > float(m_area.right)) continue;
      lastLabelX = x;
      paths.Flush(g);
      g.DrawLine({ChartColors::kRise, 2.0f, gfx::DashStyle::Solid}, {mid, float(m_timeRow.top)}, {mid, float(m_timeRow.top + 4)});
      Text(g, label, f, {lx, float(m_timeRow.top + 2), 150, 18}, gfx::HAlign::Left, ChartColors::kRise);
    }
  }
  // Paints the bars gathered since the last marker or date, or all of them if there was none.
  paths.Flush(g);
}

// Draws one indicator's lines into a pane, clipped to it. The values come from the bars' group for
// desc->pane, while the rectangle and scale depend on the pane passed in.
void CKLineGraph::DrawIndicator(gfx::Canvas& g, stuIndexDesc* desc, const ChartRect& pane) {
  CKLineData* d = Data();
  if (!desc || pane.Height() <= 0 || m_visibleBars.empty()) return;
  int group = std::clamp(desc->pane, 0, kIndexPanes - 1);
  // In the main pane the lines must use the candles' scale to lie correctly against them;
  // elsewhere the indicator's own range from ComputeRange applies.
  float max = pane == m_main ? d->maxValue : desc->maxValue;
  float min = pane == m_main ? d->minValue : desc->minValue;
  int pitch = std::max(1, d->barPitch);
  int w = std::max(1, d->bodyWidth);
  int lines = std::clamp(desc->lineCount, 0, kIndexValues);
  // Zero is pulled to the nearest end of the range when it lies outside, so with a range of 10 to
  // 20 sticks and boxes grow from the pane's bottom.
  float zero = float(CKLineData::ValueToY(pane.top, pane.bottom, std::clamp(0.0f, min, max), max, min));
  g.Save();
  g.IntersectClip(R(pane));
  BarPaths paths;
  for (int l = 0; l < lines; ++l) {
    Color c = ChartColors::Of(desc->lineColor[size_t(l)]);
    int style = desc->line[size_t(l)].style;
    std::vector<PointF> run;
    // Draws the points gathered so far as one polyline. A single point has no line to draw, and
    // antialiasing is on just for these slanted strokes, not for sticks and boxes.
    auto flush = [&] {
      if (run.size() > 1) {
        g.SetAntialias(true);
        g.DrawPolyline(P(c), run);
        g.SetAntialias(false);
      }
      run.clear();
    };
    for (size_t i = 0; i < m_visibleBars.size(); ++i) {
      const stuKLineBar* b = m_visibleBars[i];
      float v = b ? b->index[group][l] : kNoValue;
      // A gap in the values ends the run, so the line breaks there instead of bridging the gap.
      // This also covers a null bar, so b is valid in the code below.
      if (!IsValue(v)) {
        flush();
        continue;
      }
      int x = d->area.left + int(i) * pitch;
      float y = float(CKLineData::ValueToY(pane.top, pane.bottom, v, max, min));
      float mid = float(x + w / 2);
      // Sticks take their colour from the sign of the value.
      if (style == 2) {
        (v > 0.0001f ? paths.riseLines : paths.fallLines).AddLine({mid, zero}, {mid, y});
      } else if (style == 3) {
        // Boxes take their colour from the bar, not from the value, and an unchanged close counts
        // as rising here. The rising outline is a pixel narrower for its stroke, as in DrawBars.
        bool up = b->close >= b->open;
        RectF r{float(x), std::min(y, zero), float(std::max(1, up ? w - 1 : w)), std::max(1.0f, std::fabs(zero - y))};
        (up ? paths.riseLines : paths.fallFills).AddRect(r);
      } else {
        run.push_back({mid, y});
      }
    }
    // Flushed after each line, so an indicator's later lines lie over its earlier ones: the VOL
    // averages over the volume boxes.
    paths.Flush(g);
    flush();
  }
  g.Restore();
}

void CKLineGraph::DrawMain(gfx::Canvas& g) { DrawTitles(g, false); }

// Serves both layers. Without legends it draws the head and the indicator titles into the static
// layer; with legends it adds the values, which follow the cursor, to the overlay.
void CKLineGraph::DrawTitles(gfx::Canvas& g, bool withLegends) {
  CKLineData* d = Data();
  if (!d) return;
  gfx::Font f = MakeFont(14);
  // Without a cursor the legends show the newest bar in view.
  int index = m_cursorX >= 0 ? BarIndexAt(m_cursorX) : int(d->visibleKeys.size()) - 1;
  const stuKLineBar* bar = nullptr;
  // The keys in visibleKeys come from bars itself, so the lookup finds an entry; for an unknown
  // key operator[] would insert an empty bar.
  if (index >= 0 && size_t(index) < d->visibleKeys.size()) bar = &d->bars[d->visibleKeys[size_t(index)]];
  auto row = [&](const ChartRect& title, stuIndexDesc* desc, float x) {
    if (!desc || title.Empty()) return;
    int group = std::clamp(desc->pane, 0, kIndexPanes - 1);
    // Measured in both passes, since the legends have to start to the right of a title that the
    // other pass drew.
    float tw = g.MeasureText(desc->title, f).w;
    if (!withLegends) {
      Text(g, desc->title, f, {x, float(title.top), tw + 4, float(title.Height())}, gfx::HAlign::Left,
           ChartColors::kLevel);
      return;
    }
    x += tw + 10;
    for (int l = 0; l < std::clamp(desc->lineCount, 0, kIndexValues); ++l) {
      stuIndexLine& line = desc->line[size_t(l)];
      float v = bar ? bar->index[group][l] : kNoValue;
      std::string s = line.name + "=" + (IsValue(v) ? FormatPrice(v, d->goods.decimals) : std::string("---"));
      float w = g.MeasureText(s, f).w;
      // Stops at the first legend that does not fit, so none is cut off at the right edge.
      if (x + w > float(title.right)) break;
      Text(g, s, f, {x, float(title.top), w + 2, float(title.Height())}, gfx::HAlign::Left,
           ChartColors::Of(desc->lineColor[size_t(l)]));
      line.legend = {int(x), title.top, int(x + w), title.bottom};
      x += w + 10;
    }
  };
  std::string head = ChartFormat::GoodsTitle(d->goods);
  float headW = g.MeasureText(head, f).w;
  if (!withLegends) {
    Text(g, head, f, {float(m_mainTitle.left + 4), float(m_mainTitle.top), headW + 4, float(m_mainTitle.Height())},
         gfx::HAlign::Left, ChartColors::kLevel);
    Text(g, PeriodTitle(d->period), f, R({m_mainTitle.left, m_mainTitle.top, m_mainTitle.right - 6, m_mainTitle.bottom}),
         gfx::HAlign::Right, ChartColors::kRise);
  }
  // headW is measured in both passes for the same reason as the titles: the row begins after the
  // head.
  row(m_mainTitle, d->FindIndicatorById(d->mainId), float(m_mainTitle.left + 4) + headW + 6);
  if (d->showVolume) row(m_volumeTitle, d->FindIndicatorByName("VOL"), float(m_volumeTitle.left + 4));
  row(m_lowerTitle, d->FindIndicatorById(d->subId), float(m_lowerTitle.left + 4));
}

// Lays the names of the listed indicators side by side and stores each cell in desc.area, so the
// stored cells match what was last drawn.
void CKLineGraph::DrawSelector(gfx::Canvas& g) {
  CKLineData* d = Data();
  gfx::Font f = MakeFont(12);
  float x = float(m_selectorRow.left);
  for (auto& desc : d->indicators) {
    if (!desc.listed) continue;
    float w = g.MeasureText(desc.name, f).w + 20;
    // A name that does not fit gets an empty area instead of an outdated one. The loop goes on, so
    // a shorter name after it may still find room.
    if (x + w > float(m_selectorRow.right)) {
      desc.area = {};
      continue;
    }
    bool shown = desc.id == d->mainId || desc.id == d->subId;
    Text(g, desc.name, f, {x, float(m_selectorRow.top), w, float(m_selectorRow.Height())}, gfx::HAlign::Center,
         shown ? ChartColors::kFallCandle : kSelectorText);
    desc.area = {int(x), m_selectorRow.top, int(x + w), m_selectorRow.bottom};
    x += w;
    g.DrawLine(P(kSelectorLine), {x, float(m_selectorRow.top + 3)}, {x, float(m_selectorRow.bottom - 3)});
  }
}

// Draws what depends on the cursor over the finished static layer. The legends come first because
// they are shown without a cursor too.
void CKLineGraph::DrawOverlay(gfx::Canvas& g) {
  CKLineData* d = Data();
  if (!CanDraw(&g) || !d) return;
  DrawTitles(g, true);
  if (m_cursorX < 0 || d->visibleKeys.empty()) return;
  int index = BarIndexAt(m_cursorX);
  if (index < 0) return;
  const stuKLineBar& b = d->bars[d->visibleKeys[size_t(index)]];
  gfx::Font f = MakeFont(12);
  // The bar's middle, not the cursor's x, so that the cross snaps to a candle.
  float mid = float(d->area.left + index * std::max(1, d->barPitch) + d->bodyWidth / 2);
  float value = 0;
  bool haveValue = PaneValueAt(m_cursorY, value);
  // Cursor mode shows the cross and the information box, which already contains the value at the
  // cursor. Otherwise the value gets a small tag on the axis.
  if (m_cursorMode) {
    g.DrawLine(P(ChartColors::kLevel), {mid, float(m_main.top)}, {mid, float(m_lower.bottom)});
    if (m_cursorY >= m_main.top && m_cursorY <= m_lower.bottom)
      g.DrawLine(P(ChartColors::kLevel), {float(m_area.left), float(m_cursorY)}, {float(m_area.right), float(m_cursorY)});
    DrawInfoBox(g, index);
  } else if (haveValue) {
    RectF box{float(m_axis.right - 75), float(m_cursorY - 8), 75, 16};
    g.FillRect(gfx::Brush::Solid(kBlue), box);
    Text(g, FormatPrice(value, d->goods.decimals), f, box, gfx::HAlign::Center, ChartColors::kLevel);
  }
  bool daily = d->period >= 100 && d->period <= 102;
  // Centres the 150-pixel box on the bar and keeps it inside the graph: right edge first, then
  // left, so the left edge wins when the graph is narrower than the box.
  float bx = std::min(mid - 75, float(m_graphRect.right - 150));
  bx = std::max(bx, float(m_graphRect.left));
  RectF tbox{bx, float(m_timeRow.top + 2), 150, 16};
  g.FillRect(gfx::Brush::Solid(kBlue), tbox);
  Text(g, FormatTime(b.time, daily ? 3 : 2), f, tbox, gfx::HAlign::Center, ChartColors::kLevel);
}

void CKLineGraph::DrawInfoBox(gfx::Canvas& g, int index) {
  CKLineData* d = Data();
  const stuKLineBar& b = d->bars[d->visibleKeys[size_t(index)]];
  // The previous close is taken from all bars, so the first bar in view has one too. The very
  // first bar has none and is compared with its own open.
  float prevClose = b.open;
  if (auto it = d->bars.find(d->visibleKeys[size_t(index)]); it != d->bars.begin()) prevClose = std::prev(it)->second.close;
  gfx::Font f = MakeFont(12);
  int dec = d->goods.decimals;
  float value = 0;
  bool haveValue = PaneValueAt(m_cursorY, value);
  // A change of 0.5 on 10 gives 5.00%; a denominator near zero gives dashes instead of a division
  // by zero.
  auto pct = [&](double num, double den) {
    return std::fabs(den) > 0.0001 ? ChartFormat::Price(num / den * 100, 2) + "%" : std::string("---");
  };
  struct Item {
    const char* label;
    std::string text;
    Color color;
  };
  bool daily = d->period >= 100 && d->period <= 102;
  std::vector<Item> items{
      {"时间", FormatTime(b.time, daily ? 1 : 2), ChartColors::kLevel},
      {"数值", haveValue ? FormatPrice(value, dec) : "---", ChartColors::kLevel},
      {"开盘价", FormatPrice(b.open, dec), GetRiseFallColor(b.open - prevClose)},
      {"收盘价", FormatPrice(b.close, dec), GetRiseFallColor(b.close - prevClose)},
      {"最高价", FormatPrice(b.high, dec), GetRiseFallColor(b.high - prevClose)},
      {"最低价", FormatPrice(b.low, dec), GetRiseFallColor(b.low - prevClose)}};
  if (d->showVolume) {
    items.push_back({"成交量", FormatPrice(b.volume, 0), Color::Rgb(255, 255, 74)});
    items.push_back({"成交额", FormatPrice(b.amount, 2), ChartColors::kRise});
    items.push_back({"涨跌幅", pct(b.close - prevClose, prevClose), GetRiseFallColor(b.close - prevClose)});
    items.push_back({"振幅", pct(b.high - b.low, prevClose), ChartColors::kLevel});
    items.push_back({"换手率", pct(b.volume, d->goods.stock), ChartColors::kLevel});
  }
  // Each item takes 40 pixels, a label row and a value row of 20 each: 6 items make the box 240
  // high, and the 11 with volume 440.
  RectF box{float(m_axis.left), float(m_axis.top), float(m_axis.Width() - 1), float(items.size() * 40)};
  g.FillRect(gfx::Brush::Solid(Color::Rgb(0, 0, 0)), box);
  g.DrawRect(P(Color::Rgb(190, 190, 190)), box);
  float y = box.y;
  for (const auto& it : items) {
    Text(g, it.label, f, {box.x + 3, y, box.w - 6, 20}, gfx::HAlign::Left, ChartColors::kLevel);
    Text(g, it.text, f, {box.x + 3, y + 20, box.w - 6, 20}, gfx::HAlign::Right, it.color);
    y += 40;
  }
}
