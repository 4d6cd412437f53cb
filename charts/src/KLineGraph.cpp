// The K-line's data side (periods, history bars, merging of real-time
// quotes) and its mouse and key handling.
#include "charts/KLineGraph.h"

#include <algorithm>
#include <cmath>


// Keeps the K-line's bars and answers its mouse and key input. Quotes arrive in PushRecord and
// become bars in a map ordered by time. Refit, CursorStep and Zoom then choose which bars are
// visible and recompute the price range last. Rectangles set by SetRect decide which pane a click
// or cursor belongs to, so layout must run before hit tests mean anything. Bars, period and view
// live in the object behind Data(), and with none present the methods do nothing or return an
// empty result.
std::string PeriodTitle(int period) {
  switch (period) {
    case 1: return "1分钟K线";
    case 5: return "5分钟K线";
    case 10: return "10分钟K线";
    case 15: return "15分钟K线";
    case 30: return "30分钟K线";
    case 60: return "60分钟K线";
    case 100: return "日K线";
    case 101: return "周K线";
    case 102: return "月K线";
    default: return {};
  }
}

// Stacks the panes from top to bottom. With an area 400 high and volume shown, u is 100: the main
// pane takes 200, then volume and lower pane get 80 each under a 20-pixel title strip. The lower
// pane ends at the area's bottom, so it absorbs the remainder of the integer division.
ChartRect CKLineGraph::SetRect(int left, int top, int right, int bottom) {
  CBaseGTT::SetRect(left, top, right, bottom);
  constexpr int T = 20;
  const int A = m_axisWidth;
  // The 45 pixels kept at the bottom hold the time row and the selector row, 20 each, plus a
  // margin of 5.
  m_area = {left + A, top + T + 5, right - 5, bottom - 45};
  bool vol = Data() && Data()->showVolume;
  int u = std::max(0, m_area.Height()) / (vol ? 4 : 3);
  m_main = {m_area.left, m_area.top, m_area.right, m_area.top + 2 * u};
  m_mainTitle = {m_main.left, m_main.top - T, m_main.right, m_main.top};
  if (vol)
    m_volume = {m_area.left + 2, m_main.bottom + T, m_area.right - 3, m_main.bottom + u};
  else
    m_volume = {m_area.left + 2, m_main.bottom, m_area.right - 3, m_main.bottom};
  // With volume hidden the pane has zero height but keeps its bottom edge, because the lower pane
  // is placed from m_volume.bottom in both cases.
  m_volumeTitle = vol ? ChartRect{m_volume.left, m_volume.top - T, m_volume.right, m_volume.top} : ChartRect{};
  m_lower = {m_area.left + 2, m_volume.bottom + T, m_area.right - 3, m_area.bottom};
  m_lowerTitle = {m_lower.left, m_lower.top - T, m_lower.right, m_lower.top};
  m_axis = {left, m_area.top, left + A, bottom};
  m_timeRow = {m_area.left, m_area.bottom, m_area.right, m_area.bottom + 20};
  m_selectorRow = {m_area.left, m_area.bottom + 20, m_area.right, m_area.bottom + 40};
  if (Data()) Data()->SetArea(m_main.left, m_main.top, m_main.right, m_main.bottom);
  return m_graphRect;
}

void CKLineGraph::Clear() {
  if (Data()) Data()->Reset();
}

void CKLineGraph::SetGoods(const stuChartGoods& goods) {
  if (Data()) Data()->goods = goods;
}

void CKLineGraph::SetPeriod(int period) {
  if (Data()) Data()->period = period;
}

int CKLineGraph::GetPeriod() const { return Data() ? Data()->period : 0; }

namespace {

// The end of the period that began at key: minutes for codes below 60, an
// hour for 60, nothing for any other code.
uint64_t PeriodEnd(uint64_t key, int period) {
  int minutes = period < 60 ? period : (period == 60 ? 60 : 0);
  return AddChartMinutes(key / 100 * 100, minutes);
}

// Folds a bar into the last one, whose open and time stay. Volume and amount are added, so the
// incoming bar must carry increments: merging the same quote twice counts it twice.
void MergeInto(stuKLineBar& last, const stuKLineBar& bar) {
  if (bar.high > last.high)
    last.high = bar.high;
  else if (bar.low < last.low)
    last.low = bar.low;
  last.close = bar.close;
  last.volume += bar.volume;
  last.amount += bar.amount;
}

}  // namespace

// With merge 0 the bar is stored under its own time and replaces one already there. Otherwise the
// quote updates the newest bar or opens the next intraday one; with no bars yet there is nothing
// to extend and it is dropped.
void CKLineGraph::PushRecord(const stuChartQuote& quote, int merge) {
  CKLineData* d = Data();
  if (!d || d->period == 0) return;
  stuKLineBar bar;
  bar.FromQuote(quote);
  if (!merge) {
    d->bars[bar.time] = bar;
    ++d->revision;
    return;
  }
  if (d->bars.empty()) return;
  auto lastIt = std::prev(d->bars.end());
  uint64_t K = lastIt->first;
  ChartDateParts kp = SplitChartDateTime(K);
  if (kp.year <= 0 || kp.month <= 0 || kp.day <= 0) return;
  // Keys read as YYYYMMDDhhmmss in decimal, so this cuts the seconds and leaves the quote's
  // minute.
  uint64_t Q = bar.time / 100 * 100;
  int period = d->period;
  if (period == 100 || period == 101 || period == 102) {
    // A quote of a later day, week or month belongs to a bar that history
    // data will bring; it must not rewrite the previous one.
    ChartDateParts qp = SplitChartDateTime(Q);
    // Year and month are joined into one number so that the turn of a year compares correctly:
    // 202401 is above 202312, though month 1 is below 12.
    bool later = period == 100 ? ChartDay(Q) > ChartDay(K)
                 : period == 102 ? (qp.year * 100 + qp.month) > (kp.year * 100 + kp.month)
                                 : false;
    // Weeks compare by their Monday. Friday 2024-01-05 steps back 4 days to January 1, Monday
    // 2024-01-08 steps back 0, so the second is later. Noon keeps day number and local weekday on
    // one date in zones less than twelve hours from UTC. If a conversion fails, later stays false
    // and the quote is merged.
    if (period == 101) {
      int64_t qs = ChartDateTimeToSeconds(ChartDay(Q) * 1000000 + 120000);
      int64_t ks = ChartDateTimeToSeconds(ChartDay(K) * 1000000 + 120000);
      if (qs > 0 && ks > 0) {
        time_t qt = qs, kt = ks;
        struct tm qtm {}, ktm {};
        localtime_r(&qt, &qtm);
        localtime_r(&kt, &ktm);
        // Monday-based week starts, in days since 1970.
        int64_t qWeek = (qs / 86400) - (qtm.tm_wday + 6) % 7;
        int64_t kWeek = (ks / 86400) - (ktm.tm_wday + 6) % 7;
        later = qWeek > kWeek;
      }
    }
    if (later) return;
    MergeInto(lastIt->second, bar);
    return;
  }
  uint64_t E = PeriodEnd(K, period);
  // The second test covers a code without a length in minutes: its end equals its start, and the
  // quote must merge instead of opening a bar.
  if (Q >= E && E != K / 100 * 100) {
    // Rounds down within the hour using the minute and second digits. For period 15 and 09:47,
    // 4700 % 1500 is 200, so the key becomes 09:45. The bar's time is set to the same value to
    // match its map key.
    uint64_t key = Q - ((Q % 10000) % uint64_t(period * 100));
    bar.time = key;
    d->bars[key] = bar;
    ++d->revision;
    return;
  }
  MergeInto(lastIt->second, bar);
}

// Run after the bars or the layout change. atEnd is passed on so that a view standing at the
// newest bars can be treated differently from one scrolled back.
void CKLineGraph::Refit() {
  CKLineData* d = Data();
  if (!d) return;
  d->ComputeView(d->atEnd != 0);
  d->ClampView(true);
  d->ComputeRange();
}

int CKLineGraph::BodyWidthFor(int s) {
  if (s > 60) return 53;
  if (s >= 21) return int(s / 1.3);
  if (s >= 18) return 15;
  if (s >= 15) return 13;
  if (s >= 13) return 11;
  if (s >= 11) return 9;
  if (s >= 9) return 4;
  if (s >= 6) return 5;
  if (s >= 3) return 3;
  return 1;
}

// Gives the visible bar under x, or -1 if there is none or x lies left of the main pane. An x
// beyond the last bar yields the last bar, which Zoom relies on for its right-edge anchor.
int CKLineGraph::BarIndexAt(int x) const {
  CKLineData* d = Data();
  if (!d || d->visibleKeys.empty() || d->barPitch <= 0 || x < m_main.left) return -1;
  int index = (x - d->area.left) / d->barPitch;
  return std::clamp(index, 0, int(d->visibleKeys.size()) - 1);
}

// Each pane converts y with its own scale: prices for the main pane, the indicator's range for the
// other two. On false, value is left untouched.
bool CKLineGraph::PaneValueAt(int y, float& value) const {
  CKLineData* d = Data();
  if (!d) return false;
  if (y >= m_main.top && y <= m_main.bottom) {
    value = CKLineData::YToValue(m_main.top, m_main.bottom, y, d->maxValue, d->minValue);
    return true;
  }
  auto paneOf = [&](const ChartRect& r, stuIndexDesc* desc) {
    if (!desc || r.Empty() || y < r.top || y > r.bottom) return false;
    value = CKLineData::YToValue(r.top, r.bottom, y, desc->maxValue, desc->minValue);
    return true;
  };
  return paneOf(m_volume, d->FindIndicatorByName("VOL")) || paneOf(m_lower, d->FindIndicatorById(d->subId));
}

// Outside the panes the last cursor position is kept, and Zoom and CursorStep continue from it.
int CKLineGraph::OnMouseMove(unsigned, int x, int y) {
  if (!Data()) return 0;
  bool in = (x >= m_main.left && x < m_main.right && y >= m_main.top && y < m_main.bottom) ||
            m_volume.Contains(x, y) || m_lower.Contains(x, y);
  if (!in) return 0;
  m_cursorX = x;
  m_cursorY = y;
  return 1;
}

int CKLineGraph::OnLButtonDown(unsigned, int x, int y, int& kind, int64_t& value) {
  CKLineData* d = Data();
  if (!d || !m_selectorRow.Contains(x, y)) return 0;
  for (auto& desc : d->indicators) {
    if (!desc.listed || !desc.area.Contains(x, y)) continue;
    // front() and back() below need at least one element, so an empty list is seeded first.
    if (d->calcNames.empty()) d->calcNames.push_back(desc.name);
    if (desc.pane == 0)
      d->calcNames.front() = desc.name;
    else
      d->calcNames.back() = desc.name;
    // The pane shows the chosen indicator from now on.
    if (desc.pane == 0)
      d->mainId = desc.id;
    else if (desc.name != "VOL")
      d->subId = desc.id;
    // The chosen indicator changes what must be calculated, so the revision moves as it does for a
    // new bar.
    ++d->revision;
    kind = 0;
    value = desc.id;
    return 1;
  }
  return 0;
}

// Remembers the pane whose title was hit, 1 main, 2 volume, 3 lower, for GetActiveIndexName. Here
// value is a pane number with kind 1, while OnLButtonDown reports an indicator id with kind 0.
int CKLineGraph::OnRButtonUp(unsigned, int x, int y, int& kind, int64_t& value) {
  CKLineData* d = Data();
  if (!d) return 0;
  int pane = m_mainTitle.Contains(x, y) ? 1 : m_volumeTitle.Contains(x, y) ? 2 : m_lowerTitle.Contains(x, y) ? 3 : 0;
  if (pane == 0) return 0;
  d->activePane = pane;
  kind = 1;
  value = pane;
  return 1;
}

// The owner hears of a daily bar, the wheel and Page Up / Page Down from the
// chart, once the chart lock is released; these only tell whether they apply.
int CKLineGraph::OnLButtonDblClk(unsigned, int x, int) { return BarTimeAt(x) != 0 ? 1 : 0; }

uint64_t CKLineGraph::BarTimeAt(int x) const {
  CKLineData* d = Data();
  if (!d || d->period != 100) return 0;
  int i = BarIndexAt(x);
  return i < 0 ? 0 : d->visibleKeys[size_t(i)];
}

int CKLineGraph::OnScroll(unsigned, int direction, int, int) { return Data() && (direction == 0 || direction == 1) ? 1 : 0; }

int CKLineGraph::OnKeyDown(unsigned key, unsigned, unsigned) { return Data() && (key == 33 || key == 34) ? 1 : 0; }

// Only the sign of step counts, and the cursor moves one bar. True means a step left has brought
// the oldest loaded bar to the first place.
bool CKLineGraph::CursorStep(int step) {
  CKLineData* d = Data();
  if (!d || d->bars.empty()) return false;
  if (m_cursorMode == 0) m_cursorMode = 1;
  int pitch = std::max(1, d->barPitch);
  int half = d->bodyWidth / 2;
  int index = m_cursorX >= 0 ? BarIndexAt(m_cursorX) : -1;
  bool oldest = false;
  if (step < 0) {
    if (index > 0) {
      m_cursorX = (index - 1) * pitch + d->area.left + half;
    } else {
      // At the first bar, or with no cursor bar, the cursor stays at the left edge and the view
      // moves back one key instead. Clearing atEnd records that the view has left the newest bars.
      m_cursorX = d->area.left + half;
      d->firstKey = d->PrevKey(d->firstKey ? d->firstKey : d->bars.begin()->first);
      d->atEnd = 0;
      oldest = d->firstKey == d->bars.begin()->first;
    }
  } else if (index < 0) {
    m_cursorX = d->area.left + half;
  } else {
    int x = (index + 1) * pitch + d->area.left + half;
    // Past the right edge the view moves on one key, and x is held at the centre of the last
    // visible bar.
    if (x >= d->area.right || index + 1 >= int(d->visibleKeys.size())) {
      d->firstKey = d->NextKey(d->firstKey);
      x = std::min(x, d->area.left + (int(d->visibleKeys.size()) - 1) * pitch + half);
    }
    m_cursorX = x;
  }
  if (m_cursorY < m_main.top || m_cursorY > m_lower.bottom) m_cursorY = (m_main.top + m_main.bottom) / 2;
  d->ClampView(false);
  d->ComputeRange();
  return oldest;
}

bool CKLineGraph::Zoom(int step) {
  CKLineData* d = Data();
  if (!d) return false;
  int raw = std::max(1, d->barPitch + step);
  int s = std::min(raw, 60);
  // Zooming out holds the last visible bar, zooming in the bar under the cursor. Its key must be
  // read before barPitch changes, since BarIndexAt divides by the old pitch.
  int anchor = step < 0 ? m_main.right - 1 : m_cursorX;
  int index = anchor >= 0 ? BarIndexAt(anchor) : -1;
  uint64_t anchorKey = index >= 0 ? d->visibleKeys[size_t(index)] : 0;
  d->barPitch = s;
  // The body uses the unlimited value: from pitch 60 a step of 5 leaves the pitch at 60 but
  // selects the 53-pixel body.
  d->bodyWidth = BodyWidthFor(raw);
  d->ComputeView(false);
  if (anchorKey) {
    // Fewer bars may fit after widening, so a bar at index 50 with room for 40 is put at place 39.
    int place = std::clamp(index, 0, std::max(0, d->barsInView - 1));
    d->SetFirstVisible(anchorKey, place);
  }
  d->ClampView(true);
  d->ComputeRange();
  return !d->bars.empty() && d->firstKey == d->bars.begin()->first;
}

std::string CKLineGraph::GetActiveIndexName() {
  CKLineData* d = Data();
  if (!d) return {};
  stuIndexDesc* desc = d->activePane == 1   ? d->FindIndicatorById(d->mainId)
                       : d->activePane == 2 ? d->FindIndicatorByName("VOL")
                                            : d->FindIndicatorById(d->subId);
  return desc ? desc->name : std::string();
}
