// The rows the position grids share: the positions grid of the buy and sell
// pages and the position query list a position detail alike, and every
// position grid names a goods the same way.
#pragma once

#include <cstdint>
#include <string>

#include "pages/JyOrderNode.h"
#include "session/sl/SlAccountRecords.h"

class CDuiGridCtrl;
class CSlDataStore;

// A row's goods as shown: the record's own name, decimals and contract unit,
// or the store's goods record, with its close price, when the record came
// without a name.
struct stuShownGoods {
  std::string name;
  int d = 0;
  double unit = 0;
  double fallback = 0;  // the goods' close price, when the goods record was used
};
stuShownGoods ShownGoods(CSlDataStore* store, const std::string& code, const std::string& name,
                         int64_t d, double unit);

// What a position-detail row shows: nothing held, held without a price, or valued.
enum class EHoldRow { Empty, Unpriced, Priced };

// The cells of one position-detail row at `at`, valued at `current` when
// `priced`; the totals take the row when given. The caller holds the row lock.
EHoldRow FillHoldDetailCells(CDuiGridCtrl& grid, int at, const stuSlHoldDetail& hold,
                             const stuShownGoods& goods, double current, bool priced,
                             stuHoldTotal* totals);
// The totals row of the position-detail grids.
int FillHoldTotalRow(CDuiGridCtrl* grid, int row, const stuHoldTotal& totals);
