// What the issue-market chart shows, read for the journeys, and where its
// parts are on the screen. Apart from the journeys themselves: the chart's
// records carry the same names as the stores'.
#pragma once

#include <string>

class CControlBase;

struct stuChartReading {
  int view = 0;
  std::string code;        // the K-line's goods
  int barPitch = 0;        // pixels from one bar to the next
  int cursorX = -1;        // the K-line's cross
  std::string lowerIndex;  // the indicator of the lower pane
  int activePane = 0;
  bool settled = false;  // the newest bar has its indicators
  bool timeShareDrawn = false;  // the time-share has its minutes
};
stuChartReading ReadChart(CControlBase* chart);
// Points in the chart's own coordinates; false when the chart shows no such part.
bool KLineLowerTitlePoint(CControlBase* chart, int& x, int& y);
bool IndicatorTabPoint(CControlBase* chart, const std::string& name, int& x, int& y);
bool KLineMiddlePoint(CControlBase* chart, int& x, int& y);
