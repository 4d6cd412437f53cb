// The account dialogs as the main window opens them: each runs modally on
// the calling thread and returns false when its dialog could not be created.
#pragma once

#include <cstdint>

#include "account/DuiPrintDorderDlg.h"

// "dlg_history": closed orders, fund flow and bank records of a period.
bool ShowHistoryDlg();
// "dlg_ReportShow": the customer report, registered in the listing store
// while it runs so the report answer finds it.
bool ShowReportShowDlg();
// "dlg_PrintDOrder": the pickup order of an issue-market delivery.
bool ShowPrintDorderDlg(int64_t deliveryId, PrintOrderLookup lookup);
