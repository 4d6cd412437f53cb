// The operations of the chain that come with the parts of the program built
// apart from the main window: the spot grids and board, the spot order
// dialogs, the account dialogs, the member quick order and the issue-market
// trees and pages. Until each is connected it leaves its event to the next
// row, as an unhandled operation does.
#include "shell/MainHandler.h"

LRESULT CDuiHandlerMain::Later(const stuRouteEvent&) { return 0; }

LRESULT CDuiHandlerMain::Swallow(const stuRouteEvent&) { return 1; }

// The title bar's window messages.
LRESULT CDuiHandlerMain::OnSkinWndMessage(const stuRouteEvent& ev) { return Later(ev); }
