// The library-wide copy of the bars of the last calculation; the built-ins read it.
#pragma once

#include <cstddef>
#include <vector>

#include "zelkova/FormulaFace.h"

namespace zelkova {

struct BarTable {
  int count = 0;
  std::vector<SHistoryUnit> bars;  // only grows its storage
};

BarTable& Bars();

// Copies `count` bars into the table; a count below 1 empties it.
void SetBars(const SHistoryUnit* bars, int count);

}  // namespace zelkova
