// The spot chart "tradechart_1" of the main window and the window's event
// sink: the chart gets the sink and the first goods when the window starts,
// the period buttons ask for bars, and the sink feeds the answers and the
// real-time prices into it.
#include <map>

#include "MainEventSink.h"
#include "session/DataProcess.h"
#include "session/sl/SlRecords.h"
#include "shell/ChartControl.h"
#include "shell/MainHandler.h"
#include "shell/spot/TradeChartPort.h"

namespace {
constexpr int kChartBars = 1440;
constexpr const char* kChartControls[] = {"tradechart_1", "TKChange", "KDAY1",  "KDAY5", "KDAY10", "KDAY15",
                                          "KDAY30",       "KDAY60",   "KDAY",   "KWEEK", "KMONTH"};
}  // namespace

void CDuiHandlerMain::InstallEventSink() {
  m_sinkHost = std::make_unique<CMainSinkHost>(*this);
  m_sink = std::make_unique<CMainEventSink>(*m_pSession, *m_sinkHost, *this);
  m_spotChart = MakeTradeChartPort(GetControl("tradechart_1"));
  // The issue area's chart asks the window for its data.
  SetChartOwner(GetControl("SLChart"), m_sink.get());
  m_pSession->m_eventHandler.Set(m_sink.get());
}

void CDuiHandlerMain::RemoveEventSink() {
  if (!m_sink) return;
  // Waits for the link threads' calls in flight; the charts then never call back.
  if (m_pSession->m_eventHandler.Get() == m_sink.get()) m_pSession->m_eventHandler.Set(nullptr);
  for (const char* name : {"tradechart_1", "SLChart"}) SetChartOwner(GetControl(name), nullptr);
}

void CDuiHandlerMain::InitSpotChart() {
  int dispChart;
  {
    std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
    dispChart = m_pSession->m_iDispChart;
  }
  // A chart that is not fed gives its place to the board.
  if (m_strClientType != "1" || dispChart == 0) {
    for (const char* name : kChartControls)
      if (CControlBase* c = GetControl(name)) c->SetVisible(FALSE);
    return;
  }
  if (!m_spotChart) return;
  std::string code;
  {
    std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
    // The goods being ordered, else the first of the quote list's order.
    if (m_pSession->FindCodeInfo(m_pSession->m_strOrderCode) != nullptr) {
      code = m_pSession->m_strOrderCode;
    } else {
      std::map<std::pair<int, std::string>, std::string> ordered;
      for (const auto& [key, info] : m_pSession->m_mapCodeInfo)
        if (info) ordered.emplace(std::make_pair(info->iShowOrder, key), key);
      if (!ordered.empty()) code = ordered.begin()->second;
    }
  }
  SetChartOwner(GetControl("tradechart_1"), m_sink.get());
  if (!code.empty()) ShowSpotChartGoods(code);
}

void CDuiHandlerMain::ShowSpotChartGoods(const std::string& code) {
  if (!m_spotChart || !m_sink) return;
  std::string name;
  int decimals = 0;
  SpotHours hours(1);
  {
    std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
    const stuCodeInfo* info = m_pSession->FindCodeInfo(code);
    if (info == nullptr) return;
    name = info->strName;
    decimals = info->iMinDecimal;
    hours[0] = {MinutesToHhmm00(info->iStartTime), MinutesToHhmm00(info->iEndTime)};
  }
  m_spotChart->SelectGoods(code, name, decimals, 1, hours);
  m_sink->RequestChart(1, kChartBars, 0);
}

LRESULT CDuiHandlerMain::ShowTimeShareChart(const stuRouteEvent&) {
  if (m_spotChart && m_sink) {
    m_sink->RequestView(1, kChartBars, 0, 2);
  }
  return 1;
}

LRESULT CDuiHandlerMain::ShowKLineChart(const stuRouteEvent& ev) {
  static const std::map<std::string, int> kPeriods = {{"KDAY1", 1},   {"KDAY5", 5},  {"KDAY10", 10},
                                                      {"KDAY15", 15}, {"KDAY30", 30}, {"KDAY60", 60},
                                                      {"KDAY", 100},  {"KWEEK", 101}, {"KMONTH", 102}};
  const auto it = kPeriods.find(ev.name);
  if (it == kPeriods.end() || !m_sink) return 1;
  m_sink->RequestView(it->second, kChartBars, 0, 3);
  return 1;
}
