// The spot chart "tradechart_1" of the main window: the goods it shows when
// the window starts and when the quote list selects one, and its period
// buttons, which ask for bars through the window's event sink. Only an
// ordinary client's window feeds it; elsewhere the board takes its place. It
// owns its rows of the chain.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/MessageRoute.h"

class CDuiHandlerMain;
class CDataProcess;
class CSpotChartPort;
class CTradeChartPort;

class CMainSpotChart {
 public:
  CMainSpotChart(CDuiHandlerMain& main, CDataProcess& session);
  ~CMainSpotChart();

  // Its rows of the chain: the time-share button and the period buttons.
  static void Rows(std::vector<stuRouteRow<CDuiHandlerMain>>& out);

  // The port over "tradechart_1", made once the window's controls exist and
  // before the sink that feeds it goes into the session.
  void AttachPort();
  // What the sink feeds; null before AttachPort or without the chart control.
  CSpotChartPort* Port() const;
  // Hides the chart and its buttons when it is not fed, else gives it the
  // sink and its first goods: the one being ordered, else the quote list's first.
  void InitSpotChart();
  // What the window does for the chart's goods: select it and ask for its bars.
  void ShowSpotChartGoods(const std::string& code);

 private:
  LRESULT ShowTimeShareChart(const stuRouteEvent& ev);
  LRESULT ShowKLineChart(const stuRouteEvent& ev);

  CDuiHandlerMain& m_main;
  CDataProcess& m_session;
  std::unique_ptr<CTradeChartPort> m_port;
};
