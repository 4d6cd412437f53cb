// The spot chart "tradechart_1" of the main window: the first goods when the
// window starts, the quote list's selection, and the period buttons' bars.
#include "shell/MainSpotChart.h"

#include <map>

#include "MainEventSink.h"
#include "dui/ControlBase.h"
#include "session/DataProcess.h"
#include "session/sl/SlRecords.h"
#include "shell/ChartControl.h"
#include "shell/MainHandler.h"
#include "shell/spot/TradeChartPort.h"

namespace {
constexpr int kChartBars = 1440;
// InitSpotChart hides these controls together when the chart is not fed, so a new period button
// belongs here as well as in Rows and kPeriods.
constexpr const char* kChartControls[] = {"tradechart_1", "TKChange", "KDAY1",  "KDAY5",
                                          "KDAY10",       "KDAY15",   "KDAY30", "KDAY60",
                                          "KDAY",         "KWEEK",    "KMONTH"};
}  // namespace

CMainSpotChart::CMainSpotChart(CDuiHandlerMain& main, CDataProcess& session)
    : m_main(main), m_session(session) {}

CMainSpotChart::~CMainSpotChart() = default;

void CMainSpotChart::Rows(std::vector<stuRouteRow<CDuiHandlerMain>>& out) {
  out.push_back(
      {ROUTE_EXACT, "TKChange", MSG_BUTTON_UP, RouteTo<&CMainSpotChart::ShowTimeShareChart>});
  for (const char* name :
       {"KDAY1", "KDAY5", "KDAY10", "KDAY15", "KDAY30", "KDAY60", "KDAY", "KWEEK", "KMONTH"})
    out.push_back({ROUTE_EXACT, name, MSG_BUTTON_UP, RouteTo<&CMainSpotChart::ShowKLineChart>});
}

// Has to run before InitSpotChart: until the port exists, goods selection and the time-share
// button return without a request.
void CMainSpotChart::AttachPort() {
  m_port = MakeTradeChartPort(m_main.GetControl("tradechart_1"));
}

CSpotChartPort* CMainSpotChart::Port() const { return m_port.get(); }

void CMainSpotChart::InitSpotChart() {
  // A chart that is not fed gives its place to the board.
  if (!m_main.IsClientWindow() || m_session.SwitchesCopy().iDispChart == 0) {
    for (const char* name : kChartControls)
      if (CControlBase* c = m_main.GetControl(name)) c->SetVisible(FALSE);
    return;
  }
  if (!m_port) return;
  // The goods being ordered, else the first of the quote list's order.
  std::string code = m_session.OrderCode();
  if (!m_session.GoodsCopy(code)) {
    const std::vector<stuCodeInfo> goods = m_session.GoodsCopies();
    code = goods.empty() ? std::string() : goods.front().strCode;
  }
  // The owner is set even when the goods list is empty, so goods selected later find it in place.
  SetChartOwner(m_main.GetControl("tradechart_1"), m_main.m_sink.get());
  if (!code.empty()) ShowSpotChartGoods(code);
}

// Serves both the start of the window and the quote list's selection. Goods the session does not
// know leave the chart as it was.
void CMainSpotChart::ShowSpotChartGoods(const std::string& code) {
  if (!m_port || !m_main.m_sink) return;
  const std::optional<stuCodeInfo> info = m_session.GoodsCopy(code);
  if (!info) return;
  SpotHours hours(1);
  hours[0] = {MinutesToHhmm00(info->iStartTime), MinutesToHhmm00(info->iEndTime)};
  // The goods must be selected before the request below, which carries a period and a bar count
  // but no goods code.
  m_port->SelectGoods(code, info->strName, info->iMinDecimal, 1, hours);
  m_main.m_sink->RequestChart(1, kChartBars, 0);
}

LRESULT CMainSpotChart::ShowTimeShareChart(const stuRouteEvent&) {
  if (m_port && m_main.m_sink) m_main.m_sink->RequestView(1, kChartBars, 0, 2);
  return 1;
}

// The button's name picks the period: "KDAY60" asks for 60, while "KDAY", "KWEEK" and "KMONTH" use
// the codes 100, 101 and 102. The last argument is 3 here and 2 for the time-share view.
LRESULT CMainSpotChart::ShowKLineChart(const stuRouteEvent& ev) {
  static const std::map<std::string, int> kPeriods = {
      {"KDAY1", 1},   {"KDAY5", 5},  {"KDAY10", 10}, {"KDAY15", 15}, {"KDAY30", 30},
      {"KDAY60", 60}, {"KDAY", 100}, {"KWEEK", 101}, {"KMONTH", 102}};
  const auto it = kPeriods.find(ev.name);
  // A name that Rows routes here but kPeriods lacks counts as handled and requests nothing.
  if (it == kPeriods.end() || !m_main.m_sink) return 1;
  m_main.m_sink->RequestView(it->second, kChartBars, 0, 3);
  return 1;
}
