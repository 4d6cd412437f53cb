// The quote accessors: one pass over the library's bar table.
#include <algorithm>

#include "BarTable.h"
#include "FuncTable.h"

namespace zelkova::quote {
namespace {

template <typename Get>
void Fill(float* r, int n, Get get) {
  const BarTable& t = Bars();
  int m = std::min(n, t.count);
  for (int i = 0; i < m; ++i) r[i] = get(t.bars[i]);
}

}  // namespace

void Open(float* r, const float* const*, int n) { Fill(r, n, [](const SHistoryUnit& b) { return b.open; }); }
void High(float* r, const float* const*, int n) { Fill(r, n, [](const SHistoryUnit& b) { return b.high; }); }
void Low(float* r, const float* const*, int n) { Fill(r, n, [](const SHistoryUnit& b) { return b.low; }); }
void Close(float* r, const float* const*, int n) { Fill(r, n, [](const SHistoryUnit& b) { return b.close; }); }
void Vol(float* r, const float* const*, int n) {
  Fill(r, n, [](const SHistoryUnit& b) { return static_cast<float>(b.volume); });
}
void Amount(float* r, const float* const*, int n) {
  Fill(r, n, [](const SHistoryUnit& b) { return static_cast<float>(static_cast<double>(b.amount) / 100.0); });
}

}  // namespace zelkova::quote
