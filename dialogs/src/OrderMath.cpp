/*
 * Works out funds, margin and the largest quantities an order may have, and splits range texts for
 * display. cBailType '1' makes margin a percentage of contract value; otherwise it is a fixed
 * amount per unit of quantity.
 */
#include "dialogs/OrderMath.h"

#include <algorithm>
#include <cstdlib>

#include "session/PriceFunctions.h"

double UsableFunds(const stuUserFund& fund) { return fund.iBalance * 0.01 + fund.iFpl; }

double MarginOf(const stuCodeInfo& goods, double quantity, double price) {
  // Quantity 2, unit 10, bail 5 and price 300 give 2 * 10 * 5 / 100 * 300 = 300.
  if (goods.cBailType == '1') return quantity * goods.dbAgreeUnit * goods.dbInitBail / 100 * price;
  return quantity * goods.dbInitBail;
}

stuMaxQuantity MaxQuantities(const stuCodeInfo& goods, double funds) {
  stuMaxQuantity max;
  if (goods.cBailType == '1') {
    const double r = goods.dbInitBail / 100;
    const double buy = std::strtod(goods.strBuy.c_str(), nullptr);
    const double sell = std::strtod(goods.strSell.c_str(), nullptr);
    const double perBuy = buy * r * goods.dbAgreeUnit;
    const double perSell = sell * r * goods.dbAgreeUnit;
    // Price text that does not parse reads as 0, so the maximum becomes 0 instead of a division by
    // zero.
    max.buy = perBuy > 0 ? funds / perBuy : 0;
    max.sell = perSell > 0 ? funds / perSell : 0;
  } else {
    max.buy = max.sell = goods.dbInitBail > 0 ? funds / goods.dbInitBail : 0;
  }
  // Crosswise, as the exchange counts them: buys against the sell cap.
  max.buy = std::min(max.buy, Round2(goods.dbMaxSellPosition - goods.dbSpare1));
  max.sell = std::min(max.sell, Round2(goods.dbMaxBuyPosition - goods.dbSpare2));
  return max;
}

std::string FromOperator(const std::string& line) {
  const size_t le = line.find("<=");
  const size_t ge = line.find(">=");
  // npos is the largest size_t, so min picks whichever operator exists, or the earlier of two.
  const size_t at = std::min(le, ge);
  return at == std::string::npos ? line : line.substr(at);
}

std::pair<std::string, std::string> RangeLines(const std::string& text) {
  const size_t brk = text.find("\r\n");
  if (brk == std::string::npos) return {text, std::string()};
  // Only the first break splits; later ones stay in the second part.
  return {text.substr(0, brk), text.substr(brk + 2)};
}
