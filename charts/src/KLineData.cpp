/*
 * Keeps the K-line's bars in key order and works out which of them are in view, what value range
 * each pane spans and how values map to pixels. The view is held as the key of its first bar plus
 * a count derived from area width and bar pitch, so area and pitch must be set before the view is
 * computed. ComputeRange then walks that view, fills visibleKeys and writes the ranges into the
 * shown indicators, which the drawing code reads. Changes to bars or indicator setup raise
 * revision, which tells the indicator calculation to run again.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "charts/GraphData.h"

namespace {

bool IsValue(float v) { return v != kNoValue && std::isfinite(v); }

// kNoValue marks an unset bound, so the first real value sets both hi and lo; later ones push them
// apart.
void Widen(float& hi, float& lo, float v) {
  if (!IsValue(v)) return;
  if (!IsValue(hi)) hi = v;
  if (!IsValue(lo)) lo = v;
  hi = std::max(hi, v);
  lo = std::min(lo, v);
}

}  // namespace

// baseValue goes to 0 so that ComputeRange takes the goods' previous close again. Goods and
// indicators are kept.
void CKLineData::Reset() {
  maxValue = minValue = baseValue = 0;
  barsMax = barsMin = 0;
  firstKey = 0;
  bars.clear();
  visibleKeys.clear();
  atEnd = 1;
  ++revision;
}

void CKLineData::SetArea(int left, int top, int right, int bottom) {
  area = {left + 2, top, right - 3, bottom};
  ComputeView(false);
  ComputeRange();
}

void CKLineData::ComputeView(bool snapToEnd) {
  barsInView = barPitch > 0 ? std::max(0, area.Width() / barPitch) : 0;
  if (!snapToEnd || bars.empty()) return;
  if (barsInView >= int(bars.size()) || barsInView <= 0) {
    firstKey = bars.begin()->first;
    return;
  }
  auto it = std::prev(bars.end(), barsInView);
  // The view moves forward to the newest bars but not back: with 100 bars and 30 in view, a
  // firstKey before the 71st bar is raised to it, a later one stays.
  if (firstKey < it->first) firstKey = it->first;
}

// Updates atEnd and, with snap, fills empty room at the right. With 30 places and 10 bars from
// firstKey to the end, walked is 9 and left is 20, so firstKey goes back up to 20 bars.
void CKLineData::ClampView(bool snap) {
  barsInView = barPitch > 0 ? std::max(0, area.Width() / barPitch) : 0;
  if (barsInView <= 0 || bars.empty() || firstKey == 0) return;
  auto it = bars.find(firstKey);
  if (it == bars.end()) return;
  int walked = 0;
  auto last = it;
  while (walked < barsInView - 1 && std::next(last) != bars.end()) {
    ++last;
    ++walked;
  }
  int left = barsInView - 1 - walked;
  atEnd = std::next(last) == bars.end() ? 1 : 0;
  if (snap && atEnd && left > 0) {
    while (left-- > 0 && it != bars.begin()) --it;
    firstKey = it->first;
  }
}

// Puts key at place back from the left edge. A back outside the view is refused, since the bar
// would not be visible.
void CKLineData::SetFirstVisible(uint64_t key, int back) {
  barsInView = barPitch > 0 ? std::max(0, area.Width() / barPitch) : 0;
  if (key == 0 || back >= barsInView || barsInView <= 0 || bars.empty()) return;
  auto it = bars.find(key);
  if (it == bars.end()) return;
  while (back-- > 0 && it != bars.begin()) --it;
  firstKey = it->first;
}

// Returns the key itself when it is unknown or already the first, so callers can step without
// testing for the end. NextKey does the same at the newest bar.
uint64_t CKLineData::PrevKey(uint64_t key) const {
  auto it = bars.find(key);
  if (it == bars.end() || it == bars.begin()) return key;
  return std::prev(it)->first;
}

uint64_t CKLineData::NextKey(uint64_t key) const {
  auto it = bars.find(key);
  if (it == bars.end() || std::next(it) == bars.end()) return key;
  return std::next(it)->first;
}

// The pointer leads into indicators, so it must not be kept across InstallDefaultIndicators, which
// clears that list.
stuIndexDesc* CKLineData::FindIndicatorById(int id) {
  for (auto& d : indicators)
    if (d.id == id) return &d;
  return nullptr;
}

stuIndexDesc* CKLineData::FindIndicatorByName(const std::string& name) {
  for (auto& d : indicators)
    if (SameCode(d.name, name)) return &d;
  return nullptr;
}

// Maps max to top and min to bottom, clamped to the pane: with top 100, bottom 300 and a range of
// 10 to 20, 15 lands at 200. A flat range or a value that is not finite gives top.
int CKLineData::ValueToY(int top, int bottom, float value, float max, float min) {
  float span = max - min;
  if (!std::isfinite(value) || !std::isfinite(span) || std::fabs(span) < 1e-12f || bottom <= top) return top;
  double y = double(bottom) - double(bottom - top) * double(value - min) / double(span);
  if (!std::isfinite(y)) return top;
  return int(std::clamp(y, double(top), double(bottom)));
}

float CKLineData::YToValue(int top, int bottom, int y, float max, float min) {
  if (bottom <= top) return max;
  float v = max - (max - min) / float(bottom - top) * float(y - top);
  return std::isfinite(v) ? v : max;
}

void CKLineData::ComputeRange() {
  if (bars.empty()) {
    if (std::fabs(baseValue) < 0.0001f) baseValue = float(goods.prevClose);
    // With no bars and no previous close the base is 100, so the empty pane still has a scale, 90
    // to 110.
    if (std::fabs(baseValue) < 0.0001f || !std::isfinite(baseValue)) baseValue = 100;
    maxValue = baseValue * 1.1f;
    minValue = baseValue * 0.9f;
    barsMax = barsMin = 0;
    visibleKeys.clear();
    return;
  }
  maxValue = minValue = barsMax = barsMin = 0;
  auto it = bars.find(firstKey);
  if (it == bars.end()) it = bars.begin();
  stuIndexDesc* mainDesc = FindIndicatorById(mainId);
  stuIndexDesc* subDesc = FindIndicatorById(subId);
  stuIndexDesc* volDesc = FindIndicatorByName("VOL");
  float volMax = kNoValue, volMin = kNoValue, subMax = kNoValue, subMin = kNoValue;
  visibleKeys.clear();
  bool first = true;
  for (int n = 0; n < barsInView && it != bars.end(); ++n, ++it) {
    const stuKLineBar& b = it->second;
    if (first) {
      barsMax = maxValue = b.high;
      barsMin = minValue = b.low;
      first = false;
    }
    barsMax = std::max(barsMax, b.high);
    barsMin = std::min(barsMin, b.low);
    maxValue = std::max(maxValue, b.high);
    minValue = std::min(minValue, b.low);
    // The main indicator shares the candles' scale, so its lines widen the price range. barsMax
    // and barsMin stay pure bar prices for the high and low markers.
    if (mainDesc)
      for (int i = 0; i < std::min(mainDesc->lineCount, kIndexValues); ++i) {
        float v = b.index[std::clamp(mainDesc->pane, 0, 2)][i];
        if (IsValue(v)) {
          maxValue = std::max(maxValue, v);
          minValue = std::min(minValue, v);
        }
      }
    if (subDesc) {
      if (volDesc)
        for (int i = 0; i < std::min(volDesc->lineCount, kIndexValues); ++i)
          Widen(volMax, volMin, b.index[std::clamp(volDesc->pane, 0, 2)][i]);
      for (int i = 0; i < std::min(subDesc->lineCount, kIndexValues); ++i)
        Widen(subMax, subMin, b.index[std::clamp(subDesc->pane, 0, 2)][i]);
    }
    visibleKeys.push_back(it->first);
  }
  if (!IsValue(volMax) || !IsValue(volMin)) {
    volMax = 100;
    volMin = 0;
  }
  if (volDesc) {
    // Volume starts at zero, so box heights stay proportional to the volume.
    volMin = 0;
    if (volMax <= volMin) volMax = 100;
    volDesc->maxValue = volMax;
    volDesc->minValue = volMin;
    volDesc->baseValue = 0;
  }
  if (!IsValue(subMax) && !IsValue(subMin)) {
    subMax = 100;
    subMin = -100;
  } else if (!IsValue(subMax)) {
    subMax = subMin + 100;
  } else if (!IsValue(subMin)) {
    subMin = subMax - 100;
  }
  if (std::fabs(subMax - subMin) < 1e-12f) {
    subMax = 100;
    subMin = -100;
  }
  if (subDesc) {
    subDesc->maxValue = subMax;
    subDesc->minValue = subMin;
    subDesc->baseValue = 0;
  }
  if (std::fabs(maxValue) < 0.0001f || !std::isfinite(maxValue) || !std::isfinite(minValue)) {
    baseValue = 100;
    maxValue = 120;
    minValue = 80;
  }
  // A flat range is spread by a fifth each way, 10 becoming 8 to 12, because ValueToY cannot scale
  // a zero span.
  if (std::fabs(maxValue - minValue) < 1e-12f) {
    maxValue *= 1.2f;
    minValue *= 0.8f;
  }
  if (mainDesc) {
    mainDesc->maxValue = maxValue;
    mainDesc->minValue = minValue;
    mainDesc->baseValue = baseValue;
  }
}

namespace {

struct DefaultIndicator {
  const char* name;
  int pane;  // -1: the sub-pane
  int paramCount;
  const char* title;
  struct Line {
    const char* name;
    int p1, p2, style;
  } lines[3];
  int lineCount;
};

const DefaultIndicator kDefaults[] = {
    {"MA", 0, 3, "MA(5,20,60)", {{"MA5", 5, 0, 1}, {"MA20", 20, 0, 1}, {"MA60", 60, 0, 1}}, 3},
    {"BOLL", 0, 3, "BOLL(20)", {{"BOLL", 20, 0, 1}, {"UB", 2, 0, 1}, {"LB", 2, 0, 1}}, 3},
    {"MACD", -1, 3, "MACD(12,26,9)", {{"DIF", 12, 26, 1}, {"DEA", 9, 0, 1}, {"MACD", 2, 0, 2}}, 3},
    {"KDJ", -1, 3, "KDJ(9,3,3)", {{"K", 9, 3, 1}, {"D", 3, 0, 1}, {"J", 2, 0, 1}}, 3},
    {"RSI", -1, 3, "RSI(6,12,24)", {{"RSI6", 6, 0, 1}, {"RSI12", 12, 0, 1}, {"RSI24", 24, 0, 1}}, 3},
    {"CCI", -1, 1, "CCI(14)", {{"CCI", 14, 0, 1}}, 1},
    {"PSY", -1, 2, "PSY(12,6)", {{"PSY", 12, 0, 1}, {"PSYMA", 6, 0, 1}}, 2},
    {"DMI", -1, 0, "", {}, 0},
    {"DMA", -1, 0, "", {}, 0},
};

}  // namespace

// Ids are given in table order from 1, so mainId 1 is MA and subId 3 is MACD; reordering kDefaults
// means changing them too. With volume the lower indicators use pane 2 and VOL takes pane 1.
void CKLineData::InstallDefaultIndicators(bool withVolume) {
  indicators.clear();
  int sub = withVolume ? 2 : 1;
  int id = 1;
  auto add = [&](const DefaultIndicator& d) {
    stuIndexDesc desc;
    desc.id = id++;
    desc.name = d.name;
    desc.pane = d.pane < 0 ? sub : d.pane;
    desc.paramCount = d.paramCount;
    desc.title = d.title;
    desc.lineCount = d.lineCount;
    for (int i = 0; i < d.lineCount; ++i) desc.line[i] = {d.lines[i].name, d.lines[i].p1, d.lines[i].p2, d.lines[i].style, {}};
    indicators.push_back(desc);
  };
  for (const auto& d : kDefaults) add(d);
  if (withVolume) add({"VOL", 1, 3, "VOL(5,10)", {{"VOL", 1, 0, 3}, {"VOL5", 5, 0, 1}, {"VOL10", 10, 0, 1}}, 3});
  nextId = id;
  // At most three names may stand here, as CalcIndexesByFormula calculates nothing for a longer
  // list.
  calcNames = {"MA"};
  if (withVolume) calcNames.push_back("VOL");
  calcNames.push_back("MACD");
  mainId = 1;
  subId = 3;
  ++revision;
  showVolume = withVolume ? 1 : 0;
}
