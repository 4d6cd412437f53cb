// The market chart control in the toolkit's factory. Kept apart from the
// stores' headers: the chart's records and the issue-market store's records
// describe the same data under the same names.
#pragma once

#include <memory>

class CControlBase;
class CEventHandlerY;
class CTradeChartPort;

// Puts "tradechart" into the toolkit's control factory; once, after the toolkit is created.
void RegisterChartControl();
// Gives a chart its owner (null: none); false when the control is no chart.
bool SetChartOwner(CControlBase* control, CEventHandlerY* sink);
// The spot sink's port over a chart; null when the control is no chart.
std::unique_ptr<CTradeChartPort> MakeTradeChartPort(CControlBase* control);
