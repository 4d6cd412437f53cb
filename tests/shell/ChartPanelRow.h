// Puts a row of the chart's quote list into its right panel, as a click on
// the row does; false when the control is no chart or the list lacks the code.
#pragma once

#include <string>

class CControlBase;

bool ShowListRowInRightPanel(CControlBase* chart, const std::string& code);
// A point inside the n-th row (from 0) the chart's quote list shows, in the
// chart's input coordinates; false without such a row.
bool ListRowPoint(CControlBase* chart, int& x, int& y, size_t n = 0);
// The chart's last K-line period; 0 when the control is no chart.
int ChartLastPeriod(CControlBase* chart);
