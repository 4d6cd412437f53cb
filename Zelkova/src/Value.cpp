/*
 * Fills and scans float arrays and compares type letters.
 */
#include "Value.h"

namespace zelkova {

void FillFloats(float* a, int n, float v) {
  for (int i = 0; i < n; ++i) a[i] = v;
}

int LeadingEqual(const float* a, int n, float v) {
  // Comparing bytes lets a NaN match itself, which == would not.
  int i = 0;
  while (i < n && std::memcmp(&a[i], &v, sizeof v) == 0) ++i;
  return i;
}

bool TypesMatch(char a, char b) {
  if (a == b) return true;
  return (a == kTypeNumber && b == kTypeSeries) || (a == kTypeSeries && b == kTypeNumber);
}

}  // namespace zelkova
