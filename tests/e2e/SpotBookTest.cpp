// The simulated exchange's spot account: every order, fill, close, delivery
// and transfer moves free funds, margin, frozen funds, realised profit and
// charges together, so net worth only changes by profit and charges.
#include <gtest/gtest.h>

#include "exchange_sim/SpotBook.h"

namespace {

using exsim::SpotBook;
using exsim::SpotFunds;
using exsim::SpotRecord;

// Money is held as whole hundredths, and silver's two-decimal prices use the same scale, so 525040
// reads as 5250.40.
constexpr int64_t kStart = 100000000;  // 1,000,000.00

// Silver: two decimals, a 10 % margin, buy two ticks over the last price,
// 0.05 % charged on each side.
SpotBook MakeBook() {
  SpotBook book(kStart, [] { return int64_t{1765958400}; });
  exsim::SpotTerms silver;
  silver.decimals = 2;
  silver.bail = 10;
  silver.buyPt = 2;
  silver.sellPt = 0;
  silver.chargePercent = 0.05;
  book.SetTerms("AG", silver);
  // With the terms above, a last price of 525038 gives a buy price of 525040 and a sell price of
  // 525038.
  book.SetLast("AG", 525038);
  return book;
}

// Free funds, frozen funds and margin always add up to the cash the trader
// put in, less charges, plus realised profit.
void ExpectCashAddsUp(const SpotFunds& f) {
  // Floating profit is no part of this sum, as it is not cash until a close. After one buy at
  // 525040 the left side is 99947233 + 0 + 52504 = 99999737, which is the starting 100000000 less
  // the charge of 263.
  EXPECT_EQ(f.balance + f.freeze + f.used, f.openBalance + f.pl - f.charge + f.inFunds -
                                               f.outFunds + f.deliveryFunds - f.deliveryCharge);
}

TEST(SpotBook, MarginIsTheOrderDialogsQuoteOfTheDealtPrice) {
  // quantity × contract unit × margin % × price: 1 × 1 × 10 % × 5250.40 = 525.04.
  SpotBook book = MakeBook();
  const auto result = book.Open("AG", 'b', 1, 525040, 0, 0);
  ASSERT_EQ(result.error, 0);
  ASSERT_EQ(result.records.size(), 1u);
  const SpotRecord& p = result.records[0];
  EXPECT_EQ(p.bail, 52504);
  EXPECT_EQ(p.openPrice, 525040);
  // 525040 × 0.05 % is 262.52, booked as the whole hundredth 263.
  EXPECT_EQ(p.openCharge, 263);  // 0.05 % of 5250.40
  const SpotFunds f = book.Funds();
  EXPECT_EQ(f.used, 52504);
  // Opening takes both the margin and the opening charge out of the free funds; the charge is
  // gone, the margin is only set aside.
  EXPECT_EQ(f.balance, kStart - 52504 - 263);
  EXPECT_EQ(f.charge, 263);
  ExpectCashAddsUp(f);
}

TEST(SpotBook, MarketOrderWithoutAPriceDealsAtTheGoodsBuyOrSellPrice) {
  SpotBook book = MakeBook();
  // A price of 0 asks for the book's own price: 525038 + 2 for the buy here, 525038 + 0 for the
  // sell below.
  EXPECT_EQ(book.Open("AG", 'b', 1, 0, 0, 0).records.at(0).openPrice, 525040);
  EXPECT_EQ(book.Open("AG", 's', 1, 0, 0, 0).records.at(0).openPrice, 525038);
}

TEST(SpotBook, CloseTurnsMarginAndProfitIntoFreeFundsAndNetWorthKeepsTheProfit) {
  SpotBook book = MakeBook();
  const int64_t opensn = book.Open("AG", 'b', 2, 500000, 0, 0).records.at(0).opensn;
  const SpotFunds opened = book.Funds();
  // An amount of 0 closes the whole position, which is why the record reports 2 closed.
  const auto closed = book.Close(opensn, "AG", 0, 510000, 0);
  ASSERT_EQ(closed.error, 0);
  ASSERT_EQ(closed.records.size(), 1u);
  const SpotRecord& c = closed.records[0];
  EXPECT_EQ(c.tradeType, '2');
  EXPECT_EQ(c.opensn, opensn);
  EXPECT_GT(c.closeSn, 0);
  EXPECT_EQ(c.closeAmount, 2);
  EXPECT_EQ(c.closePrice, 510000);
  EXPECT_EQ(c.holdPrice, 500000);
  EXPECT_EQ(c.pl, 20000);         // (5100.00 - 5000.00) × 2 = 200.00
  EXPECT_EQ(c.closeCharge, 510);  // 0.05 % of 10200.00
  EXPECT_EQ(c.openCharge, 500);
  const SpotFunds f = book.Funds();
  EXPECT_EQ(f.used, 0);
  EXPECT_EQ(f.pl, 20000);
  EXPECT_EQ(f.charge, 1010);
  EXPECT_EQ(f.NetWorth(), kStart + 20000 - 1010);
  // The opening charge of 500 already left the free funds at the open, so the close takes only its
  // own 510. That is 99899500 + 100000 + 20000 - 510 = 100018990, the same as the net worth now
  // that no margin is held.
  EXPECT_EQ(f.balance, opened.balance + opened.used + 20000 - 510);
  ExpectCashAddsUp(f);
  EXPECT_TRUE(book.Positions().empty());
}

TEST(SpotBook, PartialCloseLeavesTheRestOfThePositionWithItsShareOfTheMargin) {
  SpotBook book = MakeBook();
  const SpotRecord p = book.Open("AG", 's', 4, 500000, 0, 0).records.at(0);
  // The sell of 4 holds 200000 of margin. Closing 1 releases 50000 and leaves 150000 with the
  // other 3.
  const auto closed = book.Close(p.opensn, "AG", 1, 490000, 0);
  ASSERT_EQ(closed.error, 0);
  ASSERT_EQ(closed.records.size(), 2u);
  EXPECT_EQ(closed.records[0].tradeType, '2');
  EXPECT_EQ(closed.records[0].pl, 10000);  // a sell closed 100.00 lower
  EXPECT_EQ(closed.records[0].bail, p.bail / 4);
  // The position as it stays follows the close, so the client files it again.
  const SpotRecord& rest = closed.records[1];
  EXPECT_EQ(rest.tradeType, '1');
  EXPECT_EQ(rest.opensn, p.opensn);
  EXPECT_DOUBLE_EQ(rest.openAmount, 3);
  // Taken as a difference, so the released part and the rest must add up to the original margin
  // with nothing lost between them.
  EXPECT_EQ(rest.bail, p.bail - p.bail / 4);
  EXPECT_EQ(book.Funds().used, rest.bail);
  ExpectCashAddsUp(book.Funds());
}

TEST(SpotBook, RefusalsLeaveTheAccountAsItWas) {
  SpotBook book = MakeBook();
  const int64_t opensn = book.Open("AG", 'b', 1, 500000, 0, 0).records.at(0).opensn;
  const SpotFunds before = book.Funds();
  // The calls run one after another while this table is being filled, all on the same book and
  // before the loop starts. One comparison of the funds at the end therefore covers them all. The
  // two orders for 100000 would each need 10 % of 100000 × 500000, far more than the free funds,
  // and the cancel names an open position, which is not a waiting order.
  const struct {
    const char* what;
    int32_t error;
    exsim::SpotResult result;
  } cases[] = {
      {"unknown goods", exsim::kSpotNoGoods, book.Open("XX", 'b', 1, 100, 0, 0)},
      {"no amount", exsim::kSpotBadPrice, book.Open("AG", 'b', 0, 500000, 0, 0)},
      {"too much for the funds", exsim::kSpotNoFunds, book.Open("AG", 'b', 100000, 500000, 0, 0)},
      {"limit beyond the funds", exsim::kSpotNoFunds, book.Place("AG", '3', 100000, 500000, 0, 0)},
      {"close more than held", exsim::kSpotCloseTooMuch, book.Close(opensn, "AG", 2, 500000, 0)},
      {"close no position", exsim::kSpotNoPosition, book.Close(77, "AG", 1, 500000, 0)},
      {"cancel no order", exsim::kSpotNoOrder, book.Cancel(opensn)},
      {"deliver no position", exsim::kSpotNoPosition, book.Deliver(77, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.result.error, c.error);
    EXPECT_TRUE(c.result.records.empty());
  }
  const SpotFunds after = book.Funds();
  EXPECT_EQ(after.balance, before.balance);
  EXPECT_EQ(after.used, before.used);
  EXPECT_EQ(after.freeze, before.freeze);
}

TEST(SpotBook, LimitOrderFreezesItsMarginUntilCancelledOrFilled) {
  SpotBook book = MakeBook();
  // The buy price is 525040, above the limit of 520000, so the order waits instead of filling at
  // once.
  const SpotRecord w = book.Place("AG", '3', 1, 520000, 0, 0).records.at(0);
  EXPECT_EQ(w.status, '1');
  EXPECT_EQ(w.bail, 52000);
  EXPECT_EQ(book.Funds().freeze, 52000);
  // Only the margin leaves the free funds while the order waits. No charge is taken, so a cancel
  // can bring the balance back to exactly kStart.
  EXPECT_EQ(book.Funds().balance, kStart - 52000);

  const auto cancelled = book.Cancel(w.opensn);
  ASSERT_EQ(cancelled.error, 0);
  EXPECT_EQ(cancelled.records.at(0).status, '3');
  EXPECT_EQ(cancelled.records.at(0).opensn, w.opensn);
  EXPECT_EQ(book.Funds().freeze, 0);
  EXPECT_EQ(book.Funds().balance, kStart);
  EXPECT_TRUE(book.Waiting().empty());
}

TEST(SpotBook, WaitingOrdersFillWhenThePriceReachesThem) {
  // Buy price = last + 2 ticks, sell price = last.
  const struct {
    char mode;
    // notYet leaves the order's price one tick short of its trigger and reaches lands on it. For
    // the buy limit at 520000, a last price of 519999 gives a buy price of 520001, still too high,
    // and 519998 gives 520000.
    int64_t price, notYet, reaches;
  } cases[] = {
      {'3', 520000, 519999, 519998},  // buy limit: the buy price falls to it
      {'4', 530000, 529997, 529998},  // buy stop: the buy price rises to it
      {'5', 530000, 529999, 530000},  // sell limit: the sell price rises to it
      {'6', 520000, 520001, 520000},  // sell stop: the sell price falls to it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // Each case needs a fresh book: its last price of 525038 lies on the waiting side of all four
    // order prices.
    SpotBook book = MakeBook();
    const SpotRecord w = book.Place("AG", c.mode, 2, c.price, 0, 0).records.at(0);
    EXPECT_TRUE(book.SetLast("AG", c.notYet).empty());
    const std::vector<SpotRecord> fills = book.SetLast("AG", c.reaches);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].opensn, w.opensn);
    EXPECT_EQ(fills[0].status, '2');
    // The fill is booked at the order's own price, so the margin frozen when it was placed moves
    // to used margin unchanged.
    EXPECT_EQ(fills[0].openPrice, c.price);
    EXPECT_EQ(fills[0].bail, w.bail);
    const SpotFunds f = book.Funds();
    EXPECT_EQ(f.freeze, 0);
    EXPECT_EQ(f.used, w.bail);
    ExpectCashAddsUp(f);
    // The same price a second time fills nothing, because a filled order has left the waiting
    // list.
    EXPECT_TRUE(book.SetLast("AG", c.reaches).empty());
  }
}

TEST(SpotBook, CloseAllAndByGoodsAtTheMarketsClosePrices) {
  SpotBook book = MakeBook();
  book.Open("AG", 'b', 1, 500000, 0, 0);
  book.Open("AG", 's', 1, 500000, 0, 0);
  book.SetLast("AG", 510000);
  // With -2 in place of a position number, both silver positions close in one call, each in full
  // (amount 0) and at the market's price (price 0).
  const auto closed = book.Close(-2, "AG", 0, 0, 0);
  ASSERT_EQ(closed.records.size(), 2u);
  // A buy closes at the sell price (the last), a sell at the buy price.
  EXPECT_EQ(closed.records[0].closePrice, 510000);
  EXPECT_EQ(closed.records[0].pl, 10000);
  EXPECT_EQ(closed.records[1].closePrice, 510002);
  // The sell was opened at 500000 and is bought back at 510002, so it loses the two ticks between
  // buy and sell price on top of the 10000 the buy gained.
  EXPECT_EQ(closed.records[1].pl, -10002);
  EXPECT_TRUE(book.Positions().empty());
  ExpectCashAddsUp(book.Funds());
}

TEST(SpotBook, FloatingProfitFollowsThePrice) {
  SpotBook book = MakeBook();
  book.Open("AG", 'b', 3, 500000, 0, 0);
  book.SetLast("AG", 501000);
  EXPECT_EQ(book.Funds().fpl, 3000);  // (5010.00 - 5000.00) × 3
  // Net worth counts the floating profit although the cash does not: 99849250 free + 150000 margin
  // + 3000 = 100002250.
  EXPECT_EQ(book.Funds().NetWorth(), book.Funds().balance + book.Funds().used + 3000);
}

TEST(SpotBook, DeliveryPaysOrReceivesTheGoodsValue) {
  SpotBook book = MakeBook();
  const SpotRecord buy = book.Open("AG", 'b', 1, 500000, 0, 0).records.at(0);
  const SpotRecord sell = book.Open("AG", 's', 1, 500000, 0, 0).records.at(0);
  // An amount of 0 delivers the whole position, so no margin is left once both are delivered.
  const SpotRecord paid = book.Deliver(buy.opensn, 0).records.at(0);
  EXPECT_EQ(paid.tradeType, '3');
  // The goods are valued at the 500000 the position was opened at, not at the last price of
  // 525038. The record carries the value without a sign, while the account's total below shows a
  // payment as negative.
  EXPECT_EQ(paid.deliveryFunds, 500000);
  EXPECT_EQ(paid.deliveryCharge, 250);
  EXPECT_EQ(book.Funds().deliveryFunds, -500000);
  const SpotRecord received = book.Deliver(sell.opensn, 0).records.at(0);
  EXPECT_EQ(received.deliveryFunds, 500000);
  // What the sell receives cancels what the buy paid; the two delivery charges stay.
  EXPECT_EQ(book.Funds().deliveryFunds, 0);
  EXPECT_EQ(book.Funds().used, 0);
  ExpectCashAddsUp(book.Funds());
  // Deliveries are listed among the closes.
  EXPECT_EQ(book.Closes().size(), 2u);
}

TEST(SpotBook, TransfersMoveFreeFundsAndWithdrawalsStopAtTheAllowedAmount) {
  SpotBook book = MakeBook();
  exsim::SpotTransfer done;
  ASSERT_EQ(book.Transfer('3', 'A', 50000, &done), 0);
  EXPECT_EQ(done.amount, 50000);
  EXPECT_EQ(book.Funds().inFunds, 50000);
  // One hundredth over the allowed amount is refused. The refusal is not filed either, so only two
  // transfers are counted below.
  EXPECT_EQ(book.Transfer('4', 'A', book.AllowedOut() + 1, nullptr), exsim::kSpotNoFunds);
  ASSERT_EQ(book.Transfer('4', 'A', 20000, nullptr), 0);
  EXPECT_EQ(book.Funds().balance, kStart + 30000);
  ExpectCashAddsUp(book.Funds());
  ASSERT_EQ(book.Transfers().size(), 2u);
  // A flow has the signed change and the balance after it: 50000 in and 20000 out leave 30000
  // above the start.
  EXPECT_EQ(book.Flows().back().change, -20000);
  EXPECT_EQ(book.Flows().back().balance, kStart + 30000);
}

}  // namespace
