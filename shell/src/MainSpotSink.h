// The main window as the host of the spot event sink: what the sink asks of
// the window on the link threads, answered without holding the window up.
#pragma once

#include <memory>

#include "shell/spot/SpotEventSink.h"

class CDuiHandlerMain;

class CMainSpotSinkHost : public CSpotSinkHost {
 public:
  explicit CMainSpotSinkHost(CDuiHandlerMain& main);

  bool IsClosing() const override;
  CSpotChartPort* SpotChart() override;
  void RefreshQuotes() override;
  void RefreshAll() override;
  void RefreshPositionSummary() override;
  void ApplyPendingQuotes() override;
  void ShowLoginInfo() override;
  void PostAction(int action) override;
  void SendQuotePacket(const std::vector<uint8_t>& packet) override;
  void SendChartData(int type, const uint8_t* payload, int length) override;

 private:
  CDuiHandlerMain& m_main;
  std::unique_ptr<CSpotChartPort> m_chart;
};
