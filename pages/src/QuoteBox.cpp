/*
 * Fills, clears and names the cells of the quote box on the order pages and the two-way page. A
 * page first gets its cell names from OrderPageQuoteCells or TwoWayQuoteCells and then hands them
 * to FillQuoteBox or ResetQuoteBox, which know nothing of the layouts. Prices arrive as whole
 * ticks and are scaled by the goods' decimals, with 0 ticks meaning no quote. The neutral colour
 * follows the panel's dark or light setting, which is read from the configuration on each call.
 */
#include "pages/QuoteBox.h"

#include <cmath>

#include "dui/DuiSystem.h"
#include "session/PriceFunctions.h"
#include "session/sl/SlNumbers.h"

namespace {

// Colours are alpha, red, green, blue, one byte each, with FF for fully opaque.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF008000;

uint32_t Neutral() { return DarkTradePanel() ? 0xFFDEDEDE : 0xFF000000; }

}  // namespace

// Gives 18 names: three levels of two sides with price and volume make 12, and six single cells
// follow.
std::vector<std::string> stuQuoteCells::All() const {
  std::vector<std::string> all;
  for (int i = 0; i < 3; ++i)
    for (const auto* side : {ask, bid}) {
      all.push_back(side[i][0]);
      all.push_back(side[i][1]);
    }
  for (const auto* cell : {&last, &curVolume, &change, &rate, &upper, &lower}) all.push_back(*cell);
  return all;
}

// Change and rate are left out although they are coloured too; ResetQuoteBox sets those two
// itself.
std::vector<std::string> stuQuoteCells::Prices() const {
  std::vector<std::string> prices{last, upper, lower};
  for (int i = 0; i < 3; ++i) {
    prices.push_back(ask[i][0]);
    prices.push_back(bid[i][0]);
  }
  return prices;
}

// The last digit is the column and the digits before it the row: on page 1 the best ask has its
// price in "Jy_n1_d2_t31" and its volume in "Jy_n1_d2_t32", and the best bid starts at
// "Jy_n1_d2_t51". The names must match the layout, and they share the "d2_t" prefix by which
// RoutePageMessage finds quote clicks.
stuQuoteCells OrderPageQuoteCells(int page) {
  const std::string p = "Jy_n" + std::to_string(page) + "_d2_t";
  stuQuoteCells c;
  const char* asks[3] = {"3", "2", "1"};  // rows 3, 2, 1 hold ask levels 1, 2, 3
  const char* bids[3] = {"5", "6", "7"};
  for (int i = 0; i < 3; ++i) {
    c.ask[i][0] = p + asks[i] + "1";
    c.ask[i][1] = p + asks[i] + "2";
    c.bid[i][0] = p + bids[i] + "1";
    c.bid[i][1] = p + bids[i] + "2";
  }
  c.last = p + "41";
  c.curVolume = p + "43";
  c.change = p + "81";
  c.rate = p + "83";
  c.upper = p + "91";
  c.lower = p + "93";
  return c;
}

// The same box with its rows further down: the best ask is in row 5, the best bid in row 7, and
// "t121" is row 12, column 1.
stuQuoteCells TwoWayQuoteCells() {
  const std::string p = "Jy_n3_d2_t";
  stuQuoteCells c;
  const char* asks[3] = {"5", "4", "3"};
  const char* bids[3] = {"7", "8", "9"};
  for (int i = 0; i < 3; ++i) {
    c.ask[i][0] = p + asks[i] + "1";
    c.ask[i][1] = p + asks[i] + "2";
    c.bid[i][0] = p + bids[i] + "1";
    c.bid[i][1] = p + bids[i] + "2";
  }
  c.last = p + "61";
  c.curVolume = p + "63";
  c.change = p + "121";
  c.rate = p + "123";
  c.upper = p + "131";
  c.lower = p + "133";
  return c;
}

bool DarkTradePanel() { return std::atoi(DuiSystem::GetConfig("SLTradeBkclr").c_str()) != 0; }

// Gives the allowed distance from the previous close. Type '1' takes the bound as a percentage, so
// a close of 200 and a bound of 10 give 20. Type '2' takes it as ticks, so 50 with two decimals
// gives 0.5. Any other type gives -1, which the caller shows as no limit.
double PriceLimitAmount(const stuSlGoods& goods, double preClose, double bound) {
  // Decimals outside the accepted range fall back to 0, the same way as in FillQuoteBox, so both
  // round alike.
  const int d = IsPriceDecimals(goods.iMinDecimal) ? goods.iMinDecimal : 0;
  double amount = -1;
  if (goods.chUpdownType == '1') amount = preClose * bound * 0.01;
  else if (goods.chUpdownType == '2') amount = bound * InversePow10(d);
  else return -1;
  return RoundHalfUp(amount, static_cast<int16_t>(d));
}

void FillQuoteBox(const CNodeBase& page, const stuQuoteCells& cells, const stuQuoteData& quote,
                  const stuSlGoods& goods) {
  const int d = IsPriceDecimals(goods.iMinDecimal) ? goods.iMinDecimal : 0;
  const bool dark = DarkTradePanel();
  const double preClose = TicksToPrice(quote.uiPreClose, d);
  auto price = [&](const std::string& cell, uint32_t ticks) {
    // Without this test a missing level would show as a price of 0 and be coloured as a fall.
    if (ticks == 0) {
      page.SetText(cell, kNoQuote);
      page.SetColor(cell, Neutral());
      return;
    }
    const double value = TicksToPrice(ticks, d);
    page.SetText(cell, FormatPrice(value, "0", d));
    page.SetColor(cell, GetPriceColor(static_cast<float>(value), static_cast<float>(preClose), dark));
  };
  auto volume = [&](const std::string& cell, double value) {
    page.SetText(cell, value > 0 ? FormatPrice(value, "0", 0) : kNoQuote);
  };
  for (int i = 0; i < 3; ++i) {
    const stuDepthLevel& a = AskLevel(quote.depth, i);
    const stuDepthLevel& b = BidLevel(quote.depth, i);
    price(cells.ask[i][0], a.uiPrice);
    volume(cells.ask[i][1], a.dbVolume);
    price(cells.bid[i][0], b.uiPrice);
    volume(cells.bid[i][1], b.dbVolume);
  }
  price(cells.last, quote.uiLast);
  page.SetText(cells.curVolume, FormatPrice(quote.dbCurVolume, "0", 0));

  // With no last price the change would come out as minus the whole previous close, so both cells
  // show no quote.
  if (quote.uiLast == 0) {
    for (const auto* cell : {&cells.change, &cells.rate}) {
      page.SetText(*cell, kNoQuote);
      page.SetColor(*cell, Neutral());
    }
  } else {
    const double change = TicksToPrice(quote.uiLast, d) - preClose;
    const uint32_t colour = GetPriceColor(static_cast<float>(change), 0.0f, dark);
    page.SetText(cells.change, FormatPrice(change, "0", d));
    page.SetColor(cells.change, colour);
    // A last price of 105 over a close of 100 gives a change of 5 and a rate of 5. Without a close
    // the rate would divide by zero.
    page.SetText(cells.rate, preClose != 0 ? FormatPrice(change * 100 / preClose, "0", d) : kNoQuote);
    page.SetColor(cells.rate, preClose != 0 ? colour : Neutral());
  }

  auto limit = [&](const std::string& cell, double bound, int sign, uint32_t colour) {
    const double amount = PriceLimitAmount(goods, preClose, bound);
    // Both -1 and 0 from PriceLimitAmount end in the empty display. For a close of 200 and an
    // amount of 20 the upper cell shows 220 and the lower one 180.
    if (preClose != 0 && amount > 0) {
      page.SetText(cell, FormatPrice(preClose + sign * amount, "0", d));
      page.SetColor(cell, colour);
    } else {
      page.SetText(cell, kNoQuote);
      page.SetColor(cell, Neutral());
    }
  };
  limit(cells.upper, goods.dbUpdownupperLimit, 1, kRed);
  limit(cells.lower, goods.dbUpdownlowerLimit, -1, kGreen);
}

void ResetQuoteBox(const CNodeBase& page, const stuQuoteCells& cells, uint32_t priceColor) {
  for (const auto& cell : cells.All()) page.SetText(cell, kNoQuote);
  for (const auto& cell : cells.Prices()) page.SetColor(cell, priceColor);
  page.SetColor(cells.change, priceColor);
  page.SetColor(cells.rate, priceColor);
}

uint32_t NeutralQuoteColour() { return Neutral(); }
