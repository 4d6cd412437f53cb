// Figures the order dialogs show: usable funds, the largest quantities the
// funds and the position caps allow, and the margin of a quantity.
#pragma once

#include <string>

#include "session/CodeInfo.h"
#include "session/FundRecords.h"

// The fund's balance (hundredths) in currency units plus the floating profit.
double UsableFunds(const stuUserFund& fund);
// The margin a quantity ties up at a price: a rate ('1') of the value, else a fixed amount per unit.
double MarginOf(const stuCodeInfo& goods, double quantity, double price);

struct stuMaxQuantity {
  double buy = 0;
  double sell = 0;
};
// By the funds and the margin, then capped crosswise by the position limits
// less what is held or ordered on each side.
stuMaxQuantity MaxQuantities(const stuCodeInfo& goods, double funds);

// The part of a range line from its operator ("<=" or ">=") on; the whole
// line when it has none.
std::string FromOperator(const std::string& line);
// The two lines of a two-line range text (split at its line break).
std::pair<std::string, std::string> RangeLines(const std::string& text);
