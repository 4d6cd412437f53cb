// The main window's routing chain, in the window's order. Where names
// overlap, the longer name comes first and wins while its operation reports
// the event handled.
#include "shell/MainHandler.h"
#include "shell/MainLayout.h"
#include "shell/MainIssueArea.h"
#include "shell/MainListingArea.h"
#include "shell/MainQuickOrder.h"
#include "shell/MainSpotArea.h"
#include "shell/MainSpotChart.h"

namespace {

using H = CDuiHandlerMain;
using Row = stuRouteRow<H>;

constexpr UINT kClick = MSG_BUTTON_UP;

}  // namespace

// Rows between the spot area's and the listing area's. The empty prefix fits any control name, so
// a key press on any control that no earlier row handled reaches OnWindowKey.
void CDuiHandlerMain::FrameRows(std::vector<Row>& out) {
  out.insert(out.end(), {
      {ROUTE_PREFIX, "", MSG_KEY_DOWN, &H::OnWindowKey},
  });
  CMainQuickOrder::Rows(out);
  CMainLayout::DividerRows(out);
  out.insert(out.end(), {
      {ROUTE_EXACT, "tool_updatealldata", kClick, &H::OnMenuUpdateData},
      {ROUTE_EXACT, "updatealldata", kClick, &H::OnMenuUpdateData},
  });
  CMainSpotArea::ToolbarRows(out);
  out.insert(out.end(), {
      {ROUTE_EXACT, "tool_moneyout", kClick, &H::OpenMoneyOutDlg},
      {ROUTE_EXACT, "tool_moneyin", kClick, &H::OpenMoneyInDlg},
      {ROUTE_EXACT, "tool_historydata", kClick, &H::OnMenuHistory},
  });
  CMainSpotChart::Rows(out);
  out.push_back({ROUTE_EXACT, "button.chartmax", kClick, RouteTo<&CMainLayout::OnChartMax>, true});
}

// The chain is built on the first call and shared afterwards, so the returned reference stays
// valid and the rows are fixed. The order of the four calls is the order of matching: moving one
// changes which operation sees an event first where names and codes overlap.
const std::vector<stuRouteRow<CDuiHandlerMain>>& CDuiHandlerMain::Routes() {
  static const std::vector<Row> rows = [] {
    std::vector<Row> out;
    CMainSpotArea::Rows(out);
    FrameRows(out);
    CMainListingArea::Rows(out);
    CMainIssueArea::Rows(out);
    return out;
  }();
  return rows;
}
