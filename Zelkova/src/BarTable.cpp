#include "BarTable.h"

namespace zelkova {

BarTable& Bars() {
  static BarTable table;
  return table;
}

void SetBars(const SHistoryUnit* bars, int count) {
  BarTable& t = Bars();
  if (count < 1 || !bars) {
    t.count = 0;
    return;
  }
  if (t.bars.size() < static_cast<std::size_t>(count)) t.bars.resize(count);
  for (int i = 0; i < count; ++i) t.bars[i] = bars[i];
  t.count = count;
}

}  // namespace zelkova
