// The chart registered with the issue-market store as "SLChart": the main
// window's chart control seen through the store's seam.
#pragma once

#include <memory>

class CControlBase;
class CSlChart;

// Null when the control is no chart.
std::shared_ptr<CSlChart> MakeSlChartView(CControlBase* control);
