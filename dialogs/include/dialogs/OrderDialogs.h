// The openers of the spot-market order dialogs, as the main window calls them
// from its menus, buttons and grid double-clicks. Each runs its dialog modally
// on the calling thread and returns once the dialog has ended, its poll thread
// stopped and its handler freed.
#pragma once

#include <string>

#include "dialogs/ChangeDlgBase.h"

class CDataProcess;

// A market order for the goods: "dlg_order" for a trader ("Type" "1"),
// "dlg_memberorder" for a member. mode: "1" sell only, "2" buy only, else both.
void OpenOrderDlg(const std::string& code, const std::string& mode, CDataProcess* session = nullptr);
// A pending order for the goods; mode "0" presets limit buy, "1" limit sell.
void OpenLimitDlg(const std::string& code, const std::string& mode, CDataProcess* session = nullptr);
// Closes the position of the grid row; direction is the grid's text ("[BUY]" or "[SELL]" of the skin).
void OpenCloseDlg(const std::string& code, const std::string& orderNo, const std::string& quantity,
                  const std::string& direction, CDataProcess* session = nullptr);
// Changes the stop-loss and take-profit of a position (detail: its direction; price: its holding price).
void OpenChangeOrderDlg(const stuChangeRow& row, CDataProcess* session = nullptr);
// Changes a pending order (detail: its kind as the grid shows it; price: its order price).
void OpenChangeLimitDlg(const stuChangeRow& row, CDataProcess* session = nullptr);
