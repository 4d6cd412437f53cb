// The operations of the chain that come with the parts of the program built
// apart from the main window: the spot grids and board, the spot order
// dialogs, the account dialogs, the member quick order, the spot chart's
// periods and the issue-market trees and pages. Until each is connected it
// leaves its event to the next row, as an unhandled operation does.
#include "shell/MainHandler.h"

LRESULT CDuiHandlerMain::Later(const stuRouteEvent&) { return 0; }

LRESULT CDuiHandlerMain::Swallow(const stuRouteEvent&) { return 1; }

// Spot grids, board and menus.
LRESULT CDuiHandlerMain::OnSkinWndMessage(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnQuoteGridSelect(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnOtcQuoteDblClk(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnOtcQuoteSelect(const stuRouteEvent& ev) { return Later(ev); }

// Account dialogs.
LRESULT CDuiHandlerMain::OnMenuSysSet(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnMenuPassword(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnMenuNewWarn(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnMenuModifyWarn(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnMenuDeleteWarn(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnMenuToggleWarn(const stuRouteEvent& ev) { return Later(ev); }

// Member quick order and the spot chart.
LRESULT CDuiHandlerMain::ShowTimeShareChart(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::ShowKLineChart(const stuRouteEvent& ev) { return Later(ev); }

// Issue-market trees and pages.
LRESULT CDuiHandlerMain::OnNavTreeSelect(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::ShowNavTree(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnPageControl(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::ConfirmDeliveryRegister(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::ConfirmDeliveryCancel(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::ConfirmDeliveryPrint(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnPageListMenu(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnSlChartButton(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnSlShortcutButton(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnChartQuickMenu(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::ShowMultiDayChart(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnCustomGoodsMenu(const stuRouteEvent& ev) { return Later(ev); }
