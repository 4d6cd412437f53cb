#include "account/AccountOpeners.h"

#include "account/DuiHistoryDlg.h"

bool ShowHistoryDlg() { return RunLtDialog("dlg_history", new CDuiHistoryDlg(), false); }
