// The spot market's quote list ("gridctrl_quote"): one row per goods in
// display order, repriced on every quote refresh.
#pragma once

#include <string>
#include <vector>

#include "dui/DuiGridCtrl.h"
#include "shell/spot/OrderGridColumns.h"

class CDataProcess;
struct stuCodeInfo;

struct stuQuoteListLayout {
  bool client = true;
  int screenWidth = 1024;
  int splitX = 0;        // "X" of section "System"
  int displayPos = 0;    // "DisplayPos"
  int quoteGoods = 1;    // "QuoteGoods": 1 shows the code column
};

std::vector<stuGridColumn> QuoteListColumns(const stuQuoteListLayout& layout);

// Columns and one row per goods, from a copy of the session's goods.
void InitQuoteList(CDuiGridCtrl* grid, CDataProcess& session, const stuQuoteListLayout& layout);

// Writes one goods' quote into its row; false when no row shows the code.
bool UpdateQuoteListRow(CDuiGridCtrl* grid, const std::string& code, const std::string& sell,
                        const std::string& buy, const std::string& high, const std::string& low,
                        const std::string& time, int direction);
