/*
 * Fills a grid with two rows per OTC quote, one for buying and one for selling, and later rewrites
 * just the live cells of those rows. FillOtcQuoteGrid stores each row's number in the quote, and
 * UpdateQuoteRow finds its cells by these numbers, so a grid must be filled before updates can
 * reach it. The quotes are guarded by m_csData.
 */
#include "session/OtcQuoteGrid.h"

#include <cstdio>

#include "session/DataProcess.h"
#include "session/PriceFunctions.h"

namespace {

// The live cells of rows filled with both buttons.
constexpr int kLiveTextColumn = 6;
// With both buttons set, b is 2 in FillRow, so the "---" cells at b + 4 and b + 7 are columns 6
// and 9.
constexpr int kLivePriceColumn = 9;

std::string Number(int v) {
  // A 32-bit int needs at most 11 characters and the closing zero.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", v);
  return buf;
}

void FillRow(CSessionGrid& grid, int row, const stuOtcQuote& q, bool buyRow) {
  const std::string prefix = buyRow ? "OTCQLB" : "OTCQLS";
  grid.InsertRow(row, Number(buyRow ? q.iRowNo1 : q.iRowNo2));
  // b counts the buttons the grid accepted. A refused button takes no column, and the cells after
  // it move left.
  int b = 0;
  if (grid.SetButton(row, b, prefix + "S" + q.strCode, EOtcOrderButton::SOrder)) ++b;
  if (grid.SetButton(row, b, prefix + "X" + q.strCode, EOtcOrderButton::XOrder)) ++b;
  grid.SetText(row, b, Number(buyRow ? q.iRowNo1 : q.iRowNo2));
  grid.SetText(row, b + 1, q.strSeller);
  grid.SetText(row, b + 2, q.strCode);
  grid.SetText(row, b + 3, q.strName);
  grid.SetText(row, b + 4, "---");
  grid.SetText(row, b + 5, "现货可回购");
  if (buyRow)
    grid.SetText(row, b + 6, "收货(买)", 0xFFFF0000u);
  else
    grid.SetText(row, b + 6, "交货(卖)", 0xFF00FF00u);
  grid.SetText(row, b + 7, "---");
  grid.SetText(row, b + 8, FormatDecimal(true, buyRow ? q.dbOfferPrice1 : q.dbOfferPrice2, q.iMinDecimal));
  grid.SetText(row, b + 9, FormatDecimal(true, q.iGraceTime, 0));
  grid.SetText(row, b + 10, FormatDecimal(true, q.iPlanTime, 0));
  grid.SetText(row, b + 11, q.strGrace);
}

}  // namespace

uint32_t OtcDirectionColor(int direction) {
  switch (direction) {
    case 1:
      return 0xFF00FF00u;
    case 2:
      return 0xFFFFFFFFu;
    default:
      // Any direction but 1 and 2 gets this colour, 0 included.
      return 0xFFFF0000u;
  }
}

void CDataProcess::FillOtcQuoteGrid(CSessionGrid* grid) {
  if (grid == nullptr) return;
  std::lock_guard<CriticalSection> lock(m_csData);
  int row = 0;
  for (auto& [code, quote] : m_mapOtcQuote) {
    FillRow(*grid, row, quote, true);
    // Rows run in pairs: the first quote has 0 and 1, the second 2 and 3.
    quote.iGridRow1 = row++;
    FillRow(*grid, row, quote, false);
    quote.iGridRow2 = row++;
  }
}

void CDataProcess::UpdateQuoteRow(const std::string& code, const std::string& text1, const std::string& text2,
                                  const std::string& text3, int direction, CSessionGrid* grid) {
  if (grid == nullptr) return;
  int buyRow, sellRow;
  {
    // Only the row numbers are read under the session lock; the grid is changed after it is
    // released.
    std::lock_guard<CriticalSection> lock(m_csData);
    auto it = m_mapOtcQuote.find(code);
    if (it == m_mapOtcQuote.end()) return;
    buyRow = it->second.iGridRow1;
    sellRow = it->second.iGridRow2;
  }
  // A quote with a negative row number has no cells to update.
  if (buyRow < 0 || sellRow < 0) return;
  const uint32_t color = OtcDirectionColor(direction);
  grid->Lock();
  // The buy row takes text2 and the sell row text1, while text3 goes to both.
  grid->SetText(buyRow, kLivePriceColumn, text2, color);
  grid->SetText(buyRow, kLiveTextColumn, text3);
  grid->SetText(sellRow, kLivePriceColumn, text1, color);
  grid->SetText(sellRow, kLiveTextColumn, text3);
  grid->Unlock();
}
