// Conversions between prices as doubles, integer price ticks and display texts.
// Prices and money travel as signed 64-bit counts of 10^-decimals; the user sees
// every rounding rule here, so they are computed exactly as documented.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

// The value at the given decimals as ticks, half away from zero (extended precision).
int64_t RoundToTicks(int decimals, double value);

// Half away from zero to two decimals; 2.005 gives 2.00 because its double lies below.
double Round2(double value);

// A decimal text (C-locale strtod rules, no number gives 0) rounded to ticks.
int64_t ParsePriceTicks(const std::string& text, int decimals);

// 1 / 10^n: the price step of a goods with n decimals.
double InversePow10(int n);

// value + 1e-8 with 1 to 6 decimals ("%.f" for any other count); empty when
// blankZero is set and the value lies within 1e-8 of zero.
std::string FormatDecimal(bool blankZero, double value, int decimals);

// A tick count as a price text; the placeholder when the count lies within 1e-8 of zero.
std::string FormatTicks(const std::string& placeholder, double ticks, int decimals);

// Local midnight of the date of a yyyyMMddHHmmss number; nothing for an invalid date.
std::optional<std::time_t> DateNumberToTime(int64_t number);

// A price count p with d decimals in currency units (p itself for d == 0).
double TicksToPrice(uint32_t ticks, int decimals);

// The decimals a price may carry: 0 to 6, what the texts above can show. A
// quote record with other decimals is no price and is ignored.
inline constexpr int kMaxPriceDecimals = 6;
inline bool IsPriceDecimals(int decimals) { return decimals >= 0 && decimals <= kMaxPriceDecimals; }

// Writes FormatDecimal(true, TicksToPrice(ticks, decimals), decimals) into `out`,
// for 0 to 6 decimals straight from the digits of the count.
void WritePriceText(std::string& out, uint32_t ticks, int decimals);
