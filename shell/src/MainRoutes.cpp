// The main window's routing chain, in the window's order. Where names
// overlap, the longer name comes first and wins while its operation reports
// the event handled.
#include "shell/MainHandler.h"
#include "shell/MainLayout.h"
#include "shell/MainIssueArea.h"
#include "shell/MainListingArea.h"
#include "shell/MainQuickOrder.h"
#include "shell/MainSpotChart.h"

namespace {

using H = CDuiHandlerMain;
using Row = stuRouteRow<H>;

constexpr UINT kSelect = MSG_BUTTON_SELECT, kClick = MSG_BUTTON_UP, kDbl = MSG_BUTTON_DBLCLK,
               kMenu = MSG_MOUSE_RUP;

}  // namespace

void CDuiHandlerMain::SpotRows(std::vector<Row>& out) {
  out.insert(out.end(), {
      {ROUTE_EXACT, "skin.wnd", kRouteAnyCode, &H::OnSkinWndMessage},
      {ROUTE_EXACT, "gridctrl_order", kDbl, &H::OnPositionGridDblClk},
      {ROUTE_EXACT, "gridctrl_memberorder", kDbl, &H::OnPositionGridDblClk},
      {ROUTE_EXACT, "gridctrl_limit", kDbl, &H::OnLimitGridDblClk},
      {ROUTE_EXACT, "gridctrl_quote", kDbl, &H::OnQuoteGridDblClk},
      {ROUTE_EXACT, "gridctrl_quote", kSelect, &H::OnQuoteGridSelect},
      {ROUTE_EXACT, "OTC_QuoteLst", kDbl, &H::OnOtcQuoteDblClk},
      {ROUTE_EXACT, "OTC_QuoteLst", kSelect, &H::OnOtcQuoteSelect},
      {ROUTE_EXACT, "gridctrl_memberposition", kDbl, RouteTo<&CMainQuickOrder::OnMemberPositionDblClk>},
      {ROUTE_EXACT, "item_order", kClick, &H::OnMenuOrder},
      {ROUTE_EXACT, "item_limit", kClick, &H::OnMenuLimitOrder},
      {ROUTE_PREFIX, "OTCQLB", kClick, &H::OnOtcBuyButton},
      {ROUTE_PREFIX, "OTCQLS", kClick, &H::OnOtcSellButton},
      {ROUTE_EXACT, "item_SysSet", kClick, &H::OnMenuSysSet},
      {ROUTE_EXACT, "item_about", kClick, &H::OnMenuAbout},
      {ROUTE_EXACT, "item_password", kClick, &H::OnMenuPassword},
      {ROUTE_EXACT, "item_login", kClick, &H::OnMenuLogin},
      {ROUTE_EXACT, "item_moneyin", kClick, &H::OnMenuMoneyIn},
      {ROUTE_EXACT, "item_moneyout", kClick, &H::OnMenuMoneyOut},
      {ROUTE_EXACT, "item_siging1", kClick, &H::OnMenuSign},
      {ROUTE_EXACT, "item_siging2", kClick, &H::OnMenuCancelSign},
      {ROUTE_EXACT, "item_history", kClick, &H::OnMenuHistoryQuery},
      {ROUTE_EXACT, "item_changeorder", kClick, &H::DoMenuOrderChange, true},
      {ROUTE_EXACT, "item_closeorder", kClick, &H::OnMenuCloseOrder},
      {ROUTE_EXACT, "item_deliveryorder", kClick, &H::OnMenuDelivery},
      {ROUTE_EXACT, "item_goodscloseorder", kClick, &H::OnMenuGoodsClose},
      {ROUTE_EXACT, "item_allcloseorder", kClick, &H::OnMenuCloseAll},
      {ROUTE_EXACT, "item_updatedata", kClick, &H::OnMenuUpdateData},
      {ROUTE_EXACT, "item_AM", kClick, &H::OnMenuAddress},
      {ROUTE_EXACT, "item_moneyInTurn", kClick, &H::OnMenuMoneyInTurn},
      {ROUTE_EXACT, "item_CA", kClick, &H::OnMenuComplaint},
      {ROUTE_EXACT, "item_DefLayout", kClick, RouteTo<&CMainLayout::RestoreDefaultLayout>},
      {ROUTE_EXACT, "item_NewWarn", kClick, &H::OnMenuNewWarn},
      {ROUTE_EXACT, "item_ModifyWarn", kClick, &H::OnMenuModifyWarn},
      {ROUTE_EXACT, "item_DelWarn", kClick, &H::OnMenuDeleteWarn},
      {ROUTE_EXACT, "item_OCWarn", kClick, &H::OnMenuToggleWarn},
      {ROUTE_EXACT, "item_changelimit", kClick, &H::OnMenuChangeLimit},
      {ROUTE_EXACT, "item_deletelimit", kClick, &H::OnMenuDeleteLimit},
      {ROUTE_EXACT, "item_ReportShow", kClick, &H::OnMenuReport},
      {ROUTE_EXACT, "textbtn.menuorder", kClick, &H::OnMenuOrder},
      {ROUTE_EXACT, "textbtn.menulimitorder", kClick, &H::OnMenuLimitOrder},
      {ROUTE_EXACT, "textbtn.menuhistory", kClick, &H::OnMenuHistory},
      {ROUTE_PREFIX, "textbtn.menu", kClick, &H::OnTopMenu},
      {ROUTE_EXACT, "textbtn.poschangebottom", kClick, RouteTo<&CMainLayout::OnToggleBottom>},
      {ROUTE_EXACT, "textbtn.poschangeright", kClick, RouteTo<&CMainLayout::OnToggleRight>},
      {ROUTE_EXACT, "gridctrl_order", kMenu, &H::OnPositionGridMenu},
      {ROUTE_EXACT, "gridctrl_limit", kMenu, &H::OnLimitGridMenu},
      {ROUTE_EXACT, "gridctrl_Warn", kMenu, &H::OnWarnGridMenu},
      {ROUTE_EXACT, "gridctrl_quote", kMenu, &H::OnQuoteGridMenu},
      {ROUTE_EXACT, "bigboarddiv", kMenu, &H::OnBoardMenu},
      {ROUTE_PREFIX, "BJP", kMenu, &H::OnBoardCellMenu},
      {ROUTE_EXACT, "trademsg", MSG_TRADE, &H::OnTradeMsg},
      {ROUTE_EXACT, "quotemsg", MSG_QUOTE, &H::OnQuoteMsg},
      {ROUTE_EXACT, "msgboxmsg", MSG_MSGBOX, &H::OnMessageBoxMsg},
      {ROUTE_EXACT, "tabctrl.main", kSelect, &H::OnGridTabSelect},
      {ROUTE_PREFIX, "textbutton", kClick, &H::OnQuoteOrderButton},
      {ROUTE_PREFIX, "OrderXy", kClick, &H::OpenEContractDlg},
      {ROUTE_PREFIX, "orderchild", kClick, &H::OnOrderChildButton},
      {ROUTE_PREFIX, "changelimi", kClick, &H::OnChangeLimitButton},
      {ROUTE_PREFIX, "deletelimi", kClick, &H::OnDeleteLimitButton},
      {ROUTE_EXACT, "btn.close", kClick, &H::ShowExitPrompt},
      {ROUTE_EXACT, "gridctrl_notice", kDbl, &H::OnNoticeGridDblClk},
  });
}

void CDuiHandlerMain::FrameRows(std::vector<Row>& out) {
  out.insert(out.end(), {
      {ROUTE_PREFIX, "", MSG_KEY_DOWN, &H::OnWindowKey},
  });
  CMainQuickOrder::Rows(out);
  CMainLayout::DividerRows(out);
  out.insert(out.end(), {
      {ROUTE_EXACT, "tool_updatealldata", kClick, &H::OnMenuUpdateData},
      {ROUTE_EXACT, "updatealldata", kClick, &H::OnMenuUpdateData},
      {ROUTE_EXACT, "tool_order", kClick, &H::OnMenuOrder},
      {ROUTE_EXACT, "tool_limitorder", kClick, &H::OnMenuLimitOrder},
      {ROUTE_EXACT, "tool_moneyout", kClick, &H::OpenMoneyOutDlg},
      {ROUTE_EXACT, "tool_moneyin", kClick, &H::OpenMoneyInDlg},
      {ROUTE_EXACT, "tool_historydata", kClick, &H::OnMenuHistory},
  });
  CMainSpotChart::Rows(out);
  out.push_back({ROUTE_EXACT, "button.chartmax", kClick, RouteTo<&CMainLayout::OnChartMax>, true});
}

const std::vector<stuRouteRow<CDuiHandlerMain>>& CDuiHandlerMain::Routes() {
  static const std::vector<Row> rows = [] {
    std::vector<Row> out;
    SpotRows(out);
    FrameRows(out);
    CMainListingArea::Rows(out);
    CMainIssueArea::Rows(out);
    return out;
  }();
  return rows;
}
