/*
 * Stateless number helpers for the issue-market pages: they format and round values, choose price
 * colours, and work out affordable quantities and charge rates.
 */
#include "session/sl/SlNumbers.h"

#include <cmath>
#include <cstdio>

#include "session/sl/SlRecords.h"

std::string FormatPrice(double value, const std::string& placeholder, int decimals) {
  if (value > -0.0001 && value < 0.0001) return placeholder;
  char buf[400];
  if (decimals >= 0 && decimals <= 6)
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value + 1e-8);
  else
    std::snprintf(buf, sizeof buf, "%.f", value + 1e-8);
  std::string text = buf;
  if (!text.empty() && text[0] == '.') return "0" + text;
  return text;
}

std::string GetZeroText(double value, const std::string& placeholder) {
  return value > -0.0001 && value < 0.0001 ? placeholder : std::string();
}

// Adds half a unit of the last place, then floors. 1.235 with 2 decimals becomes 1.24, times 100
// is 124, giving 1.24. The tiny g absorbs binary error and makes negative halves round away from
// zero, so -1.235 gives -1.24.
double RoundHalfUp(double value, int16_t decimals) {
  const double g = value >= 0 ? 1e-7 : -1e-7;
  const int n = decimals;
  const double y = value + 5 / std::pow(10.0, n + 1);
  // 10^|n| by repeated squaring, inverted for negative n.
  double s = 1, base = 10;
  for (int e = n < 0 ? -n : n; e > 0; e >>= 1, base *= base)
    if (e & 1) s *= base;
  if (n < 0) s = 1 / s;
  return std::floor(y * s + g) / s;
}

uint32_t GetPriceColor(float price, float reference, bool darkBackground) {
  if (price > reference) return 0xFFFF0000;
  if (price < reference) return 0xFF008000;
  return darkBackground ? 0xFFDEDEDE : 0xFF000000;
}

// The result is not rounded to whole lots. With funds 10100, price 100 and unit 10, a type '1'
// charge of 1 percent gives 10100 / 101 / 10 = 10.
double CalcMaxQuantity(const stuSlGoods* goods, double funds, double price) {
  if (goods == nullptr || price < 0.0001 || funds <= 0) return 0;
  const double unit = goods->dbAgreeUnit, charge = goods->dbBuyOpenCharge;
  if (goods->chTradeChargeType == '1') {
    const double cost = price + price * charge * 0.01;
    return cost > 0 && unit > 0 ? funds / cost / unit : 0;
  }
  if (goods->chTradeChargeType == '2') {
    const double cost = price * unit + charge;
    return cost > 0 ? funds / cost : 0;
  }
  return 0;
}

// Type '1' returns a fraction and type '2' a flat amount, so the caller must check the type before
// using the number.
double GetChargeRate(const stuSlGoods* goods) {
  if (goods == nullptr) return 0;
  if (goods->chIssueChargeType == '1') return goods->dbUserissueCharge * 0.01;
  if (goods->chIssueChargeType == '2') return goods->dbUserissueCharge;
  return 0;
}
