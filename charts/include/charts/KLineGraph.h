// The K-line graph: bars of one goods in one period, merged by the period
// rules, drawn as candles with a volume pane, a lower indicator pane, axes,
// cursor and information box.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "charts/GraphData.h"

// The title of a period code ("日K线", "5分钟K线", ...); empty for other codes.
std::string PeriodTitle(int period);

// Computes a built-in indicator into the bars of the K-line data set.
class CIndexFamula {
 public:
  virtual ~CIndexFamula() = default;
  virtual void CalcIndexes() = 0;
};

class CFormulaFace;

class CKLineGraph : public CBaseGTT, public CBaseDTT, public CIndexFamula {
 public:
  CKLineGraph();
  ~CKLineGraph() override;
  // Layout and data side.
  ChartRect SetRect(int left, int top, int right, int bottom) override;
  void Clear() override;
  void SetGoods(const stuChartGoods& goods) override;
  void PushRecord(const stuChartQuote& quote, int merge) override;
  CKLineData* Data() const { return static_cast<CKLineData*>(m_pData); }
  void SetPeriod(int period);
  int GetPeriod() const;
  // Recomputes the window from the follow-latest flag, then the ranges.
  void Refit();
  // The indicators of the displayed names, through the formula library;
  // nothing when neither the bars nor the displayed names changed since the last run.
  void CalcIndexes() override;
  // Makes the next CalcIndexes run even when nothing changed.
  void MarkIndexesDirty() { m_calcRevision = ~uint64_t(0); }
  // Whether the bars changed since the last calculation (a bar opened by a tick).
  bool IndexesStale() const { return Data() && Data()->revision != m_calcRevision; }

  // Drawing: the static layer, then the cursor overlay.
  void Draw(gfx::Canvas& g) override;
  void DrawFrame(gfx::Canvas& g) override;
  void DrawMain(gfx::Canvas& g) override;
  void DrawOverlay(gfx::Canvas& g);

  // Mouse and keys.
  int OnMouseMove(unsigned flags, int x, int y) override;
  int OnLButtonDown(unsigned flags, int x, int y, int& kind, int64_t& value) override;
  int OnRButtonUp(unsigned flags, int x, int y, int& kind, int64_t& value) override;
  int OnLButtonDblClk(unsigned flags, int x, int y) override;
  // The datetime of the daily bar under x; 0 for none or another period.
  uint64_t BarTimeAt(int x) const;
  int OnScroll(unsigned flags, int direction, int x, int y) override;
  int OnKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
  // A step of the cursor by one bar; true when the first bar in view is the oldest held.
  bool CursorStep(int d);
  // The bar spacing changed by d pixels; true when the first bar in view is the oldest held.
  bool Zoom(int d);
  std::string GetActiveIndexName();
  static int BodyWidthFor(int spacing);

  // Pane rectangles of the last layout.
  const ChartRect& MainPane() const { return m_main; }
  const ChartRect& VolumePane() const { return m_volume; }
  const ChartRect& LowerPane() const { return m_lower; }
  int CursorX() const { return m_cursorX; }
  int CursorY() const { return m_cursorY; }

 private:
  void DrawBars(gfx::Canvas& g);
  void DrawIndicator(gfx::Canvas& g, stuIndexDesc* d, const ChartRect& pane);
  void DrawPaneScale(gfx::Canvas& g, const ChartRect& pane, float max, float min, int levels);
  void DrawSelector(gfx::Canvas& g);
  void DrawTitles(gfx::Canvas& g, bool withLegends);
  void DrawInfoBox(gfx::Canvas& g, int index);
  // Index into the visible keys of the bar under x; -1 with none.
  int BarIndexAt(int x) const;
  bool PaneValueAt(int y, float& value) const;

  void CalcIndexesByFormula();

  std::unique_ptr<CFormulaFace> m_formula;
  uint64_t m_calcRevision = ~uint64_t(0);
  ChartRect m_area, m_main, m_volume, m_lower, m_axis, m_timeRow, m_selectorRow;
  ChartRect m_mainTitle, m_volumeTitle, m_lowerTitle;
  // The bars in view while Draw runs, in the order of the visible keys.
  std::vector<const stuKLineBar*> m_visibleBars;
  int m_cursorX = -1, m_cursorY = -1;
};
