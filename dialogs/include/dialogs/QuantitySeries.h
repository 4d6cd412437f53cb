// The quantities an order dialog offers: from the goods' minimum, by its step
// while small, by ten steps from ten steps on and by a hundred steps from a
// hundred steps on, up to the upper bound.
#pragma once

#include <functional>
#include <vector>

// At most this many quantities are offered, whatever the goods' rules say.
inline constexpr int kMaxQuantityItems = 100;
// A step below this would repeat a quantity as the list shows it (two decimals).
inline constexpr double kMinQuantityStep = 0.01;

struct stuQuantitySeries {
  std::vector<double> values;
  double stoppedAt = 0;  // the quantity at which the series stopped (the minimum when none)
};

// Empty when minimum, step or upper is not a positive number, the step is
// below kMinQuantityStep or minimum > upper. allowed (when set) ends the series
// at the first quantity it refuses.
stuQuantitySeries QuantitySeries(double minimum, double step, double upper,
                                 const std::function<bool(double)>& allowed = nullptr);
