// How the issue market's messages carry numbers: prices as counts of
// 10^-decimals, money as hundredths of a yuan. Shared by its record converters.
#pragma once

#include <cmath>
#include <cstdint>

namespace sl_wire {
inline double Price(int64_t ticks, int decimals) { return static_cast<double>(ticks) / std::pow(10.0, decimals); }
inline double Money(int64_t hundredths) { return static_cast<double>(hundredths) * 0.01; }
}  // namespace sl_wire
