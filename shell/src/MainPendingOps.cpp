// The operations of the chain that come with the parts of the program built
// apart from the main window: the spot grids and board, the spot order
// dialogs, the account dialogs, the member quick order and the issue-market
// trees and pages. Until each is connected it leaves its event to the next
// row, as an unhandled operation does.
#include "shell/MainHandler.h"

LRESULT CDuiHandlerMain::Later(const stuRouteEvent&) { return 0; }

LRESULT CDuiHandlerMain::Swallow(const stuRouteEvent&) { return 1; }

// Spot grids, board and menus.
LRESULT CDuiHandlerMain::OnSkinWndMessage(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnPositionGridDblClk(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnLimitGridDblClk(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnQuoteGridDblClk(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnQuoteGridSelect(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnOtcQuoteDblClk(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnOtcQuoteSelect(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnMemberPositionDblClk(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnOtcBuyButton(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnOtcSellButton(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnTopMenu(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnPositionGridMenu(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnLimitGridMenu(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnQuoteGridMenu(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnBoardMenu(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnBoardCellMenu(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnGridTabSelect(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnQuoteOrderButton(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnOrderChildButton(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnNoticeGridDblClk(const stuRouteEvent& ev) { return Later(ev); }

// Spot order dialogs.
LRESULT CDuiHandlerMain::OnMenuOrder(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnMenuLimitOrder(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::DoMenuOrderChange(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnMenuCloseOrder(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnMenuDelivery(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnMenuGoodsClose(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnMenuCloseAll(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnMenuChangeLimit(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnMenuDeleteLimit(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnChangeLimitButton(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnDeleteLimitButton(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OpenEContractDlg(const stuRouteEvent& ev) { return Later(ev); }

// Account dialogs.
LRESULT CDuiHandlerMain::OnMenuSysSet(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnMenuPassword(const stuRouteEvent& ev) { return Later(ev); }

// Member quick order.
LRESULT CDuiHandlerMain::OnQuickBid(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnQuickAsk(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnSymbolChange(const stuRouteEvent& ev) { return Later(ev); }
LRESULT CDuiHandlerMain::OnQuickOrderOk(const stuRouteEvent& ev) { return Later(ev); }
