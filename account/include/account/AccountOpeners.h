// The account dialogs as the main window's menus and the log-in dialog open
// them: each creates its dialog, runs it modally on the calling thread and
// removes handler and dialog afterwards.
#pragma once

#include <cstdint>

#include "account/DuiPrintDorderDlg.h"

class CDataProcess;

// The funds dialogs take the session, the singleton unless one is given.

// 1 when the session is a member acting for a client (Type "1", TypeD "0"):
// the box "[DTips]" has been shown and no funds dialog may open.
int RefuseProxyClient(CDataProcess* session = nullptr);

// "item_moneyin" (direction 0) and "item_moneyout" (1). 0 when refused or
// when the dialog could not be created, else 1 once it has closed.
int OpenMoneyInOutDlg(int direction, CDataProcess* session = nullptr);
// "item_siging1" (mode 0, sign) and "item_siging2" (1, cancel).
int OpenSigningDlg(int mode, CDataProcess* session = nullptr);
// "item_moneyInTurn".
int OpenMoneyInTurnDlg(CDataProcess* session = nullptr);
// The log-in dialog's "btn.Regist" with DispDemoAccount 1, once the
// registration link has been started (CClientComm::ConnectForRegistration).
int OpenRegistDlg(CDataProcess* session = nullptr);

// "dlg_history": closed orders, fund flow and bank records of a period.
bool ShowHistoryDlg();
// "dlg_ReportShow": the customer report, registered in the listing store
// while it runs so the report answer finds it.
bool ShowReportShowDlg();
// "dlg_PrintDOrder": the pickup order of an issue-market delivery.
bool ShowPrintDorderDlg(int64_t deliveryId, PrintOrderLookup lookup, PrintOrderSender sender = nullptr);
