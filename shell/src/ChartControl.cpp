/*
 * Registers the chart control and reaches it through dynamic_cast, so a null control or one of
 * another class gives false or a null port, never a wrongly typed pointer.
 */
#include "shell/ChartControl.h"

#include "charts/DuiTradeChart.h"
#include "shell/spot/TradeChartPort.h"

void RegisterChartControl() { CDuiTradeChart::Register(); }

bool SetChartOwner(CControlBase* control, CEventHandlerY* sink) {
  auto* chart = dynamic_cast<CDuiTradeChart*>(control);
  if (chart == nullptr) return false;
  chart->SetEventHandler(sink);
  return true;
}

std::unique_ptr<CTradeChartPort> MakeTradeChartPort(CControlBase* control) {
  auto* chart = dynamic_cast<CDuiTradeChart*>(control);
  return chart != nullptr ? std::make_unique<CTradeChartPort>(chart) : nullptr;
}
