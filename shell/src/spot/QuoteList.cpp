/*
 * Lays out and fills the goods quote grid, then rewrites a goods' row when a quote for it arrives.
 * InitQuoteList takes its columns from QuoteListColumns and writes one row per goods;
 * UpdateQuoteListRow later finds the row by the code in column 1. Both hold the grid's row lock
 * while they work, and both depend on the same column order.
 */
#include "shell/spot/QuoteList.h"

#include <algorithm>
#include <mutex>

#include <strings.h>

#include "base/Trim.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "shell/spot/SpotTexts.h"

std::vector<stuGridColumn> QuoteListColumns(const stuQuoteListLayout& l) {
  const bool code = l.quoteGoods == 1;
  int u = 0;
  if (l.client) {
    // With a screen width of 1920, a split at 1200 and displayPos non-zero the span is 720, so
    // with the code column shown each shared column gets (720 - 65) / 7 = 93.
    const int span = l.displayPos != 0 ? l.screenWidth - l.splitX : l.splitX;
    u = (span - 65) / (code ? 7 : 6);
  } else {
    u = (l.screenWidth - l.splitX) / (code ? 9 : 8);
  }
  u = std::max(u, 75);
  auto t = [](const char* key) { return DuiSystem::ExpandStringRefs(key); };
  // The code column stays in the list at zero width when it is switched off, so the cell indexes
  // used below do not shift.
  return {
      {"", 20, DuiAlign::Default, false},
      {code ? t("[GOODSCODE]") : "", code ? u : 0, DuiAlign::Left, false},
      {t("[GOODSNAME]"), u, DuiAlign::Left, false},
      {t("[SELL_P]"), u, DuiAlign::Right, false},
      {t("[BUY_P]"), u, DuiAlign::Right, false},
      {t("[HIGHPRICE]"), u, DuiAlign::Right, false},
      {t("[LOWPRICE]"), u, DuiAlign::Right, false},
      {t("[PRICETIME]"), u, DuiAlign::Center, false},
  };
}

void InitQuoteList(CDuiGridCtrl* grid, CDataProcess& session, const stuQuoteListLayout& layout) {
  if (grid == nullptr) return;
  std::lock_guard lock(grid->RowLock());
  static constexpr Color kTitle = Color::Argb(255, 200, 200, 200);
  for (const stuGridColumn& c : QuoteListColumns(layout))
    grid->InsertColumn(grid->GetColumnCount(), c.title, c.width, kTitle, c.align);
  for (const stuCodeInfo& g : session.GoodsCopies()) {
    const int row = grid->InsertRow(-1, g.strCode);
    const std::string cells[] = {"", g.strCode, g.strName, g.strSell, g.strBuy, g.strHigh, g.strLow, g.strQuoteTime};
    for (int c = 0; c < int(std::size(cells)); ++c) grid->SetSubItem(row, c, cells[c]);
  }
}

bool UpdateQuoteListRow(CDuiGridCtrl* grid, const std::string& code, const std::string& sell,
                        const std::string& buy, const std::string& high, const std::string& low,
                        const std::string& time, int direction) {
  if (grid == nullptr) return false;
  std::lock_guard lock(grid->RowLock());
  const std::string wanted(base::Trim(code));
  const int rows = grid->GetRowCount();
  for (int r = 0; r < rows; ++r) {
    const std::string shown(base::Trim(grid->GetSubItemText(r, 1)));
    if (strcasecmp(shown.c_str(), wanted.c_str()) != 0) continue;
    const Color price = DirectionColor(direction);
    grid->SetSubItem(r, 3, sell, price);
    grid->SetSubItem(r, 4, buy, price);
    // The colour comes from the text still in the cell, which is read before SetSubItem replaces
    // it.
    grid->SetSubItem(r, 5, high, CompareColor(high, grid->GetSubItemText(r, 5)));
    grid->SetSubItem(r, 6, low, CompareColor(low, grid->GetSubItemText(r, 6)));
    grid->SetSubItem(r, 7, time);
    return true;
  }
  return false;
}
