/*
 * Keeps one shared table that turns the caller's array of bars into float columns on request.
 * SetBars just notes the pointer and clears the filled bits; Column copies a column once and then
 * returns the same buffer until the next SetBars.
 */
#include "BarTable.h"

namespace zelkova {

BarTable& Bars() {
  static BarTable table;
  return table;
}

void SetBars(const SHistoryUnit* bars, int count) {
  BarTable& t = Bars();
  t.filled = 0;
  if (count < 1 || !bars) {
    t.count = 0;
    t.source = nullptr;
    return;
  }
  t.count = count;
  t.source = bars;
}

const float* Column(BarColumn which) {
  BarTable& t = Bars();
  // One capacity covers all columns, so growing drops them together. Going from 100 to 250 bars
  // reallocates; 80 bars afterwards reuse the room for 250. No filled bit is set here, since
  // SetBars cleared them when the count changed.
  if (t.capacity < t.count) {
    for (auto& c : t.columns) c.reset();
    t.capacity = t.count;
  }
  std::unique_ptr<float[]>& c = t.columns[which];
  if (!c) c = std::make_unique_for_overwrite<float[]>(static_cast<size_t>(t.capacity) + 1);
  if (t.filled & (1u << which)) return c.get();
  float* out = c.get();
  const SHistoryUnit* b = t.source;
  const int n = t.count;
  switch (which) {
    case kColumnOpen:
      for (int i = 0; i < n; ++i) out[i] = b[i].open;
      break;
    case kColumnHigh:
      for (int i = 0; i < n; ++i) out[i] = b[i].high;
      break;
    case kColumnLow:
      for (int i = 0; i < n; ++i) out[i] = b[i].low;
      break;
    case kColumnClose:
      for (int i = 0; i < n; ++i) out[i] = b[i].close;
      break;
    case kColumnVol:
      for (int i = 0; i < n; ++i) out[i] = static_cast<float>(b[i].volume);
      break;
    default:
      // An amount of 12345 becomes 123.45.
      for (int i = 0; i < n; ++i) out[i] = static_cast<float>(static_cast<double>(b[i].amount) / 100.0);
      break;
  }
  t.filled |= 1u << which;
  return out;
}

}  // namespace zelkova
