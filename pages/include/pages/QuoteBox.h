// The quote box of the order-entry pages: three ask and three bid levels,
// the last price and volume, change, change rate and both price limits of
// one goods, coloured against its previous close.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pages/NodeBase.h"
#include "session/quote/QuoteRecords.h"
#include "session/sl/SlRecords.h"

struct stuQuoteCells {
  std::string ask[3][2];  // level 1..3: price, volume
  std::string bid[3][2];
  std::string last, curVolume, change, rate, upper, lower;
  // Every cell, for registration; then the cells that show prices.
  std::vector<std::string> All() const;
  std::vector<std::string> Prices() const;
};

// The cells of the buy and sell pages: "Jy_n<page>_d2_t11" ...
stuQuoteCells OrderPageQuoteCells(int page);
// The cells of the two-way page, whose quote box is numbered its own way.
stuQuoteCells TwoWayQuoteCells();

// The placeholder of a cell without a value.
inline constexpr const char* kNoQuote = "---";
inline constexpr uint32_t kGreyCell = 0xFFC8C8C8;

// Whether the trading panel is drawn dark (skin value "SLTradeBkclr").
bool DarkTradePanel();

// The limit amount of a goods at a previous close: a percentage (type '1')
// or an amount in price units (type '2'), rounded half up to its decimals;
// -1 for other types. `bound` is the upper or the lower bound.
double PriceLimitAmount(const stuSlGoods& goods, double preClose, double bound);

void FillQuoteBox(const CNodeBase& page, const stuQuoteCells& cells, const stuQuoteData& quote,
                  const stuSlGoods& goods);
// Every cell "---"; price cells, change and rate take the colour given.
void ResetQuoteBox(const CNodeBase& page, const stuQuoteCells& cells, uint32_t priceColor);
// The colour of an unchanged price on this panel.
uint32_t NeutralQuoteColour();
