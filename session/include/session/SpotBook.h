// The spot market's orders as the windows show them, handed out as copies:
// the four lists in the order of their rows, the goods they name and the
// account's funds, with every position priced at its goods' prices. The
// session prices the positions, so that a position's row, the totals, the
// funds bar and the order dialogs' usable funds all show one value.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "session/FundRecords.h"
#include "session/CodeInfo.h"
#include "session/OrderRecords.h"

// A position's floating profit before any price is known for it.
inline constexpr double kNoProfit = 1e-8;

struct stuSpotBook {
  std::vector<stuOrder> positions, pending, closed, delivered;
  std::map<std::string, stuCodeInfo> goods;  // the listed goods the rows name
  stuUserFund fund;
};

// What a quote's pricing of a goods' positions changed.
struct stuRepricing {
  std::vector<stuOrder> positions;   // every position, for the totals
  std::vector<int64_t> priced;       // the goods' positions given a profit now
  std::optional<stuCodeInfo> goods;  // none when the goods is not listed
  stuUserFund fund;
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
// The price a position is closed at now: what the other side pays, or its
// holding price while its goods has no quote.
std::string PositionCloseText(const stuOrder& order, const stuCodeInfo& goods);
