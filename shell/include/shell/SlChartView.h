// The chart registered with the issue-market store as "SLChart": the main
// window's chart control seen through the store's seam.
#pragma once

#include <memory>

#include <string>

class CControlBase;
class CSlChart;
struct stuSlQuoteRow;

// Null when the control is no chart.
std::shared_ptr<CSlChart> MakeSlChartView(CControlBase* control);
// The goods row of the chart's right panel as the store's record (a copy);
// false when the control is no chart or shows no goods.
bool SlChartRightPanelRow(CControlBase* control, stuSlQuoteRow& row);
// The code of the quote list's selected row; "" without one.
std::string SlChartSelectedCode(CControlBase* control);
// The name of the indicator the chart marks active; "" without one.
std::string SlChartActiveIndex(CControlBase* control);
// Opens a goods of the chart's quote list, as a double click on its row does.
void SlChartShowGoods(CControlBase* control, const std::string& code);
// Where the last mouse input met the chart, on the screen; false before any.
bool SlChartMousePoint(CControlBase* control, int& x, int& y);
