// The main window's routing chain, in the window's order. Where names
// overlap, the longer name comes first and wins while its operation reports
// the event handled.
#include "shell/MainHandler.h"
#include "shell/MainLayout.h"
#include "shell/MainListingArea.h"

namespace {

using H = CDuiHandlerMain;
using Row = stuRouteRow<H>;

constexpr UINT kSelect = MSG_BUTTON_SELECT, kClick = MSG_BUTTON_UP, kDbl = MSG_BUTTON_DBLCLK,
               kMenu = MSG_MOUSE_RUP, kCombo = MSG_COMBO_SELECT;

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
      {ROUTE_EXACT, "gridctrl_memberposition", kDbl, &H::OnMemberPositionDblClk},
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
      {ROUTE_EXACT, "btn.bid", kClick, &H::OnQuickBid, true},
      {ROUTE_EXACT, "btn.ask", kClick, &H::OnQuickAsk, true},
      {ROUTE_EXACT, "symbol", kCombo, &H::OnSymbolChange},
      {ROUTE_EXACT, "btn.ok", kClick, &H::OnQuickOrderOk},
  });
  CMainLayout::DividerRows(out);
  out.insert(out.end(), {
      {ROUTE_EXACT, "tool_updatealldata", kClick, &H::OnMenuUpdateData},
      {ROUTE_EXACT, "updatealldata", kClick, &H::OnMenuUpdateData},
      {ROUTE_EXACT, "tool_order", kClick, &H::OnMenuOrder},
      {ROUTE_EXACT, "tool_limitorder", kClick, &H::OnMenuLimitOrder},
      {ROUTE_EXACT, "tool_moneyout", kClick, &H::OpenMoneyOutDlg},
      {ROUTE_EXACT, "tool_moneyin", kClick, &H::OpenMoneyInDlg},
      {ROUTE_EXACT, "tool_historydata", kClick, &H::OnMenuHistory},
      {ROUTE_EXACT, "TKChange", kClick, &H::ShowTimeShareChart},
  });
  for (const char* name : {"KDAY1", "KDAY5", "KDAY10", "KDAY15", "KDAY30", "KDAY60", "KDAY", "KWEEK", "KMONTH"})
    out.push_back({ROUTE_EXACT, name, kClick, &H::ShowKLineChart});
  out.push_back({ROUTE_EXACT, "button.chartmax", kClick, RouteTo<&CMainLayout::OnChartMax>, true});
}

void CDuiHandlerMain::IssueRows(std::vector<Row>& out) {
  for (const char* name : {"Tg_Tree", "Fx_Tree", "Jy_Tree", "Js_Tree"})
    out.push_back({ROUTE_EXACT, name, kSelect, &H::OnNavTreeSelect});
  for (const char* name : {"Tree1", "Tree2", "Tree3", "Tree4"}) out.push_back({ROUTE_EXACT, name, kClick, &H::ShowNavTree});
  // The trading pages' own controls, in their order.
  const struct {
    E_RouteMatch match;
    const char* name;
    UINT code;
  } pages1[] = {{ROUTE_EXACT, "Tg_Node1_btn1", kClick}, {ROUTE_EXACT, "Tg_Node1_btn2", kClick},
                {ROUTE_EXACT, "Tg_Node2_btn1", kClick}, {ROUTE_EXACT, "Tg_Node3_btn1", kClick},
                {ROUTE_EXACT, "Tg_Node3_btn2", kClick}, {ROUTE_EXACT, "Tg_Node1_lst", kDbl}};
  for (const auto& p : pages1) out.push_back({p.match, p.name, p.code, &H::OnPageControl});
  out.push_back({ROUTE_EXACT, "Tg_Node2_lst", kDbl, &H::Swallow});
  const struct {
    E_RouteMatch match;
    const char* name;
    UINT code;
  } pages2[] = {{ROUTE_EXACT, "Tg_Node3_lst", kDbl}, {ROUTE_EXACT, "Fx_Node1_lst", kDbl},
                {ROUTE_EXACT, "Fx_Node2_lst", kDbl}};
  for (const auto& p : pages2) out.push_back({p.match, p.name, p.code, &H::OnPageControl});
  out.insert(out.end(), {
      {ROUTE_EXACT, "Js_n1_d1_btn1", kClick, &H::ConfirmDeliveryRegister},
      {ROUTE_PREFIX, "Jsn3LC", kClick, &H::ConfirmDeliveryCancel},
      {ROUTE_PREFIX, "JsPrint", kClick, &H::ConfirmDeliveryPrint},
  });
  const struct {
    E_RouteMatch match;
    const char* name;
    UINT code;
  } pages3[] = {
      {ROUTE_EXACT, "Fx_Node1_btn1", kClick},      {ROUTE_EXACT, "Fx_Node3_btn1", kClick},
      {ROUTE_EXACT, "Fx_Node4_btn1", kClick},      {ROUTE_EXACT, "Fx_Node5_btn1", kClick},
      {ROUTE_PREFIX, "Fx_Node2_btn", kClick},      {ROUTE_PREFIX, "Jy_n1_d1_rbtn", kClick},
      {ROUTE_PREFIX, "Jy_n2_d1_rbtn", kClick},     {ROUTE_EXACT, "Jy_n1_d1_btn1", kClick},
      {ROUTE_EXACT, "Jy_n2_d1_btn1", kClick},      {ROUTE_EXACT, "Jy_n3_d1_btn1", kClick},
      {ROUTE_EXACT, "Jy_n3_d3_btn2", kClick},      {ROUTE_EXACT, "Jy_n5_d1_btn1", kClick},
      {ROUTE_EXACT, "Jy_d2_n6_tab2_btn1", kClick}, {ROUTE_EXACT, "Jy_d2_n6_tab3_btn1", kClick},
      {ROUTE_EXACT, "Js_n4_d1_btn1", kClick},      {ROUTE_EXACT, "Jy_d1_n7_btn1", kClick},
      {ROUTE_EXACT, "Jy_d1_n8_btn1", kClick},      {ROUTE_EXACT, "Jy_d1_n9_btn1", kClick},
      {ROUTE_EXACT, "Jy_d1_n11_btn1", kClick},     {ROUTE_EXACT, "Jy_n1_d3_lst", kDbl},
      {ROUTE_EXACT, "Jy_n2_d3_lst", kDbl},         {ROUTE_EXACT, "Jy_n5_d3_lst", kDbl},
      {ROUTE_EXACT, "Jy_d1_n10_lst", kDbl}};
  for (const auto& p : pages3) out.push_back({p.match, p.name, p.code, &H::OnPageControl});
  // A click on a position row of the buy and sell pages fills their form.
  for (const char* name : {"Jy_n1_d3_lst", "Jy_n2_d3_lst"}) out.push_back({ROUTE_EXACT, name, kSelect, &H::OnPageControl});
  out.insert(out.end(), {
      {ROUTE_EXACT, "Jy_n1_d1_edt1", MSG_CODEBOX, &H::Swallow},
      {ROUTE_EXACT, "Jy_n4_d1_lst", kMenu, &H::OnPageListMenu},
      {ROUTE_EXACT, "item_chd", kClick, &H::OnMenuActionItem},
      {ROUTE_EXACT, "item_chdAll", kClick, &H::OnMenuActionItem},
      {ROUTE_EXACT, "Tg_Node2_lst", kMenu, &H::OnPageListMenu},
      {ROUTE_EXACT, "item_Tgchd", kClick, &H::OnMenuActionItem},
      {ROUTE_EXACT, "Fx_Node3_lst", kMenu, &H::OnPageListMenu},
      {ROUTE_EXACT, "item_Fxchd", kClick, &H::OnMenuActionItem},
      {ROUTE_PREFIX, "SLGPBtn", kClick, &H::OnSlChartButton},
      {ROUTE_PREFIX, "SLQKBtn", kClick, &H::OnSlShortcutButton},
      {ROUTE_PREFIX, "item_PreOrder", kClick, &H::OnMenuActionItem},
      {ROUTE_EXACT, "Jy_n5_d3_lst", kMenu, &H::OnPageListMenu},
  });
  const char* const pages4[] = {"Jy_n5_d1_rbtn", "Jy_d2_n6_tab", "Jy_d1_n7", "Jy_d1_n8", "Jy_d1_n9", "Jy_d1_n11",
                                "Fx_Node3",      "Fx_Node5",     "Js_n4_d1_r", "Jy_n5_d2", "Jy_n1_d2", "Jy_n2_d2",
                                "Jy_n3_d2"};
  for (const char* name : pages4) out.push_back({ROUTE_PREFIX, name, kClick, &H::OnPageControl});
  out.insert(out.end(), {
      {ROUTE_EXACT, "item_Zelkova", kClick, &H::OpenFormulaManager},
      {ROUTE_PREFIX, "item_GsIndex", kClick, &H::OnIndicatorMenu},
      {ROUTE_PREFIX, "item_Qk", kClick, &H::OnChartQuickMenu},
      {ROUTE_PREFIX, "item_MultTChart", kClick, &H::ShowMultiDayChart},
      {ROUTE_PREFIX, "FsMn_Q", kClick, &H::OnCustomGoodsMenu},
  });
}

const std::vector<stuRouteRow<CDuiHandlerMain>>& CDuiHandlerMain::Routes() {
  static const std::vector<Row> rows = [] {
    std::vector<Row> out;
    SpotRows(out);
    FrameRows(out);
    CMainListingArea::Rows(out);
    IssueRows(out);
    return out;
  }();
  return rows;
}
