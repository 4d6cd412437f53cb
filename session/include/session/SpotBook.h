// The spot market's orders as the windows show them, handed out as copies:
// the four lists in the order of their rows and the goods they name, with
// every position priced at its goods' prices. The
// session prices the positions, so that a position's row, the totals, the
// funds bar and the order dialogs' usable funds all show one value.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "session/CodeInfo.h"
#include "session/OrderRecords.h"

// A position's floating profit before any price is known for it.
inline constexpr double kNoProfit = 1e-8;

struct stuSpotBook {
  std::vector<stuOrder> positions, pending, closed, delivered;
  std::map<std::string, stuCodeInfo> goods;  // the listed goods the rows name
};

// The sums of the positions' totals row, each started a hair above zero as
// the row has always summed them.
struct stuPositionTotals {
  double amount = 1e-8, charge = 1e-8, swap = 1e-8, pl = 1e-8, bail = 1e-8;
};

template <class Rows>
stuPositionTotals SumPositions(const Rows& positions) {
  stuPositionTotals t;
  for (const stuOrder& o : positions) {
    t.amount += o.dbOpenAmount;
    t.charge += o.iOpenCharge;
    t.swap += o.iSumSwap;
    t.pl += o.iPl;
    t.bail += o.iBail;
  }
  return t;
}

// One of a goods' positions as a quote priced it.
struct stuPricedPosition {
  int64_t iOpensn = 0;
  char eDirection = 0;
  double iPl = 0;
  bool bPriced = false;  // given a profit now; a price that is no price leaves the one it had
};

// The positions' floating profit as the totals row and the account show it.
double FloatingProfit(const stuPositionTotals& totals);

// What a quote's pricing of a goods' positions changed.
struct stuRepricing {
  bool bListed = false;                      // the goods is listed
  std::vector<stuPricedPosition> positions;  // the goods' positions
  stuPositionTotals totals;                  // over every position
};

// A member's client position with the decimals of its goods.
struct stuMemberPositionRow {
  stuGoodsPosition position;
  int iMinDecimal = 0;
};

// Whether the goods has had a quote (a high or a low).
bool GoodsHasQuote(const stuCodeInfo& goods);
// Floating profit of a position at a close reference price text, in
// currency units rounded to cents; nothing when the price is no price.
std::optional<double> PositionProfit(const stuOrder& order, const stuCodeInfo& goods, const std::string& closeText);
// Of a goods' two price texts, the one a position of that side closes at: a
// buy is sold at the sell price, a sell bought back at the buy price.
inline const std::string& CloseSideText(char direction, const std::string& sellText, const std::string& buyText) {
  return direction == 's' ? buyText : sellText;
}
// The price a position is closed at now, or its holding price while its
// goods has no quote.
std::string PositionCloseText(const stuOrder& order, const stuCodeInfo& goods);
