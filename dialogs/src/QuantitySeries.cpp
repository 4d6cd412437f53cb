/*
 * Builds a rising list of quantities whose increments grow with the quantity.
 */
#include "dialogs/QuantitySeries.h"

#include <cmath>

stuQuantitySeries QuantitySeries(double minimum, double step, double upper, const std::function<bool(double)>& allowed) {
  stuQuantitySeries series;
  series.stoppedAt = minimum;
  // The negated comparisons also reject NaN.
  if (!(minimum > 0) || !(upper > 0) || !(step >= kMinQuantityStep) || !std::isfinite(step) || !std::isfinite(upper) ||
      minimum > upper)
    return series;
  double q = minimum;
  while (static_cast<int>(series.values.size()) < kMaxQuantityItems) {
    if (allowed && !allowed(q)) break;
    series.values.push_back(q);
    // Compared in rounded hundredths against float drift. With step 1 the increment is 1 below 10,
    // 10 below 100, then 100.
    const double e = std::floor(q * 100 + 0.5);
    const double increment = 1000 * step > e ? step : 10000 * step > e ? 10 * step : 100 * step;
    q += increment;
    if (q > upper) break;
  }
  series.stoppedAt = q;
  return series;
}
