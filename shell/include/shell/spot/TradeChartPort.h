// The spot chart port over the chart control "tradechart_1".
#pragma once

#include <memory>

#include "shell/spot/SpotEventSink.h"

class CDuiTradeChart;
class CControlBase;

class CTradeChartPort : public CSpotChartPort {
 public:
  explicit CTradeChartPort(CDuiTradeChart* chart) : m_chart(chart) {}
  std::string GetCurrentCode() override;
  bool GetCurrentGoods(std::string& code, int& period, SpotHours& hours) override;
  int GetChartType() override;
  void SetChartType(int view) override;
  int SelectGoods(const std::string& code, const std::string& name, int decimals, int period,
                  const SpotHours& hours) override;
  void AddQuoteRecord(const stuSpotChartQuote& quote, int tick) override;
  void PushRealtimeQuote(const stuSpotChartQuote& quote) override;
  void RefreshFromTime(int64_t dayStart) override;

 private:
  CDuiTradeChart* m_chart;
};

// The port over a window's chart control; null when the control is no chart.
std::unique_ptr<CSpotChartPort> MakeTradeChartPort(CControlBase* control);
