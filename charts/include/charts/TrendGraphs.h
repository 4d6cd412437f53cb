// The minute and tick graphs: the time-share, the tick trend and several
// days of time-share side by side.
#pragma once

#include "charts/GraphData.h"

class CTimeTrendGraph : public CBaseGTT, public CBaseDTT {
 public:
  ChartRect SetRect(int left, int top, int right, int bottom) override;
  void Clear() override;
  void SetGoods(const stuChartGoods& goods) override;
  // Adds a point (keyed to the minute, or to the second for the tick graph) or merges it.
  void PushRecord(const stuChartQuote& quote, int merge) override;
  void SetTradeHours(const stuTradeHours& hours);
  void SetBasePrice(float price);
  void RecalcRange();
  // Fills the missing minutes from the day start up to the last point.
  virtual void FillFromTime(uint64_t dayStart);
  CTimeTrendData* Data() const { return static_cast<CTimeTrendData*>(m_pData); }

  void Draw(gfx::Canvas& g) override;
  void DrawFrame(gfx::Canvas& g) override;
  virtual void DrawOverlay(gfx::Canvas& g);
  int OnMouseMove(unsigned flags, int x, int y) override;
  int OnRButtonUp(unsigned flags, int x, int y, int& kind, int64_t& value) override;
  int OnScroll(unsigned flags, int direction, int x, int y) override;
  int OnKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
  // Moves the cursor by one trading minute, wrapping at the ends; the new x.
  int CursorStep(int d);
  int CursorY() const { return m_cursorY; }
  // x of a point's slot: its minute's offset within the trading sessions.
  float SlotX(uint64_t key, float xStep) const;

 protected:
  virtual const char* Title() const { return "分时走势图"; }
  // Ranges the data, draws the background, the frame, the goods and the
  // graph's title; the data, or null when nothing is to be drawn.
  CTimeTrendData* DrawHeading(gfx::Canvas& g);
  int m_cursorX = -1, m_cursorY = -1;
};

// The tick trend: one deal per fixed step, the window jumping forward by a
// third of its width as deals arrive.
class CTimeImmedGraph : public CTimeTrendGraph {
 public:
  // Stores the tick under its own datetime (seconds kept), then moves the window.
  void PushRecord(const stuChartQuote& quote, int merge) override;
  void FillFromTime(uint64_t) override;
  void UpdateWindow();
  void Draw(gfx::Canvas& g) override;
  void DrawFrame(gfx::Canvas& g) override;
  void DrawOverlay(gfx::Canvas& g) override;

 protected:
  const char* Title() const override { return "分笔走势图"; }
};

class CMultTDateGraph : public CBaseGTT, public CBaseDTT {
 public:
  void Clear() override;
  void SetGoods(const stuChartGoods& goods) override;
  void PushRecord(const stuChartQuote& quote, int merge) override;
  void SetTradeHours(const stuTradeHours& hours);
  void SetBasePrice(float price);
  void FillFromTime(uint64_t dayStart);
  CMultiDayData* Data() const { return static_cast<CMultiDayData*>(m_pData); }
  void Draw(gfx::Canvas& g) override;
};
