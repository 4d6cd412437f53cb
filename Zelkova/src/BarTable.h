// The bars of the calculation in progress, which the quote built-ins read. The
// caller's array is read where it lies, one column at a time, the first time a
// formula asks for that column after SetBars.
#pragma once

#include <cstddef>
#include <memory>

#include "zelkova/FormulaFace.h"

namespace zelkova {

enum BarColumn { kColumnOpen, kColumnHigh, kColumnLow, kColumnClose, kColumnVol, kColumnAmount, kColumnCount };

struct BarTable {
  int count = 0;
  const SHistoryUnit* source = nullptr;  // the caller's; read only during the calculation
  unsigned filled = 0;                   // one bit per column already taken from `source`
  std::unique_ptr<float[]> columns[kColumnCount];
  int capacity = 0;                      // bars each column has room for
};

BarTable& Bars();

// Takes `count` bars for the next calculation; the caller keeps them alive until
// it has run. A count below 1 empties the table.
void SetBars(const SHistoryUnit* bars, int count);

// The column of every bar of the table, Bars().count values.
const float* Column(BarColumn which);

}  // namespace zelkova
