// The account dialogs as the main window opens them: each runs modally on
// the calling thread and returns false when its dialog could not be created.
#pragma once

#include <cstdint>

// "dlg_history": closed orders, fund flow and bank records of a period.
bool ShowHistoryDlg();
