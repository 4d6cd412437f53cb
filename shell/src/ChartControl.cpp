#include "shell/ChartControl.h"

#include "charts/DuiTradeChart.h"

void RegisterChartControl() { CDuiTradeChart::Register(); }
