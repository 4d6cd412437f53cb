// The quote accessors: a copy of one column of the library's bar table.
#include <algorithm>
#include <cstring>

#include "BarTable.h"
#include "FuncTable.h"
#include "Value.h"

namespace zelkova::quote {
namespace {

// The bar table may hold fewer bars than the result: with n = 5 and a count of 3, bars 0 to 2 are
// copied and bars 3 and 4 get the empty value.
void Copy(float* r, int n, BarColumn which) {
  int m = std::min(n, Bars().count);
  if (m > 0) std::memcpy(r, Column(which), sizeof(float) * m);
  // Clamping m at zero keeps the fill inside r when n or the count is negative.
  FillFloats(r + std::max(m, 0), n - std::max(m, 0), EmptyValue());
}

}  // namespace

void Open(float* r, const float* const*, int n) { Copy(r, n, kColumnOpen); }
void High(float* r, const float* const*, int n) { Copy(r, n, kColumnHigh); }
void Low(float* r, const float* const*, int n) { Copy(r, n, kColumnLow); }
void Close(float* r, const float* const*, int n) { Copy(r, n, kColumnClose); }
void Vol(float* r, const float* const*, int n) { Copy(r, n, kColumnVol); }
void Amount(float* r, const float* const*, int n) { Copy(r, n, kColumnAmount); }

}  // namespace zelkova::quote
