// Number and colour functions shared by the issue-market views and pages.
#pragma once

#include <cstdint>
#include <string>

struct stuSlGoods;

// The value with the decimals ("%.f" beyond 0..6), lifted by 1e-8; the
// placeholder when it lies within 0.0001 of zero.
std::string FormatPrice(double value, const std::string& placeholder, int decimals);
// The placeholder when the value lies within 0.0001 of zero, else "".
std::string GetZeroText(double value, const std::string& placeholder);
// Half up at n decimals; a negative n rounds to tens, hundreds, ...
double RoundHalfUp(double value, int16_t decimals);
// Red above the reference, green below; equal prices are light grey on the
// dark trading background ("SLTradeBkclr"), else black.
uint32_t GetPriceColor(float price, float reference, bool darkBackground);
// The largest quantity the funds buy at the price, charges included; 0 when
// the goods is missing, or the price, the funds or a divisor is not positive.
double CalcMaxQuantity(const stuSlGoods* goods, double funds, double price);
// The issue charge: a fraction for type '1', an amount per unit for '2'.
double GetChargeRate(const stuSlGoods* goods);
