// The openers of the account dialogs, called by the main window's funds menu
// and the log-in dialog. Each creates its dialog, attaches a new handler,
// runs the dialog modally on the calling thread and removes handler and
// dialog afterwards. The session is the singleton unless one is given.
#pragma once

class CDataProcess;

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
