/*
 * Checks the price hints for an order ticket. FormatOrderPrompt picks the form by the kind of
 * ticket and the direction, returns the whole hint and leaves its parts in the session's three
 * stop texts, so the tests look at both. The limits come from the quotes or the entered price,
 * moved by distances in points.
 */
#include <gtest/gtest.h>

#include "FakeShell.h"
#include "session/DataProcess.h"

namespace {

// With a step of 0.01 the stop distance of 20 points is 0.20, the profit distance 0.30 and the
// distance for a pending price 0.10.
stuCodeInfo Goods(double buy, double sell) {
  stuCodeInfo g;
  g.iMinDecimal = 2;
  g.dbPriceStep = 0.01;
  g.dbBuy = buy;
  g.dbSell = sell;
  g.iSlPt = 20;
  g.iTpPt = 30;
  g.iLimitorStopPt = 10;
  g.iBuyPt = 2;
  g.iSellPt = 3;
  return g;
}

// The shell is declared before the session, so it is destroyed after it and the session's pointer
// stays valid throughout.
class OrderPrompt : public ::testing::Test {
 protected:
  void SetUp() override { session.m_pShell = &shell; }
  FakeShell shell;
  CDataProcess session;
};

TEST_F(OrderPrompt, MarketOrder) {
  const std::string text = session.FormatOrderPrompt("", "建仓", 0, "买", "建仓", 0, Goods(10.05, 10.00));
  // The sell stop is the buy price plus the distance, 10.05 + 0.20, and the buy stop the sell
  // price less it, 10.00 - 0.20.
  EXPECT_EQ(session.m_strStopText2, "[卖] >= 10.25\r\n[买]  <= 9.80");
  EXPECT_EQ(session.m_strStopText1, "[卖] <= 9.70\r\n[买]  >= 10.35");
  EXPECT_EQ(session.m_strStopText3, "");
  EXPECT_EQ(text, "提示:[卖] 止损>= 10.25   止盈<= 9.70    [买] 止损<= 9.80   止盈>= 10.35");
}

TEST_F(OrderPrompt, PendingLimitBuy) {
  // p2 = 10.00 - 0.02 + 0.03 = 10.01, so lo = 10.00 and hi = 10.01.
  const std::string text = session.FormatOrderPrompt("", "挂单交易", 0, "买", "建仓", 10.00, Goods(10.05, 10.00));
  // The price limit comes from the quote, 10.00 - 0.10. The stop is lo - 0.20 and the profit hi +
  // 0.30 = 10.31.
  EXPECT_EQ(session.m_strStopText3, "<= 9.90  ");
  EXPECT_EQ(session.m_strStopText2, "<= 9.80");
  EXPECT_EQ(session.m_strStopText1, ">= 10.31 ");
  EXPECT_EQ(text, "提示:价位<= 9.90  止损 <= 9.80  止盈 >= 10.31  ");
}

TEST_F(OrderPrompt, PendingStopSellWithoutPriceShowsOnlyTheFirstHalf) {
  const std::string text = session.FormatOrderPrompt("止损卖出", "挂单交易", 0, "卖", "建仓", 0, Goods(10.05, 10.00));
  // The price limit needs only the quote. Stop and profit need an entered price, and 0 counts as
  // none.
  EXPECT_EQ(text, "提示:价位<= 9.90  ");
  EXPECT_EQ(session.m_strStopText2, "");
}

TEST_F(OrderPrompt, PendingSellKind) {
  // A sell limit: p2 = 10.00 - 0.03 + 0.02 = 9.99; stop above hi, profit below lo.
  const std::string text =
      session.FormatOrderPrompt("限价卖出", "挂单交易", 0, "卖", "建仓", 10.00, Goods(10.05, 10.00));
  EXPECT_EQ(session.m_strStopText3, ">= 10.15  ");
  EXPECT_EQ(session.m_strStopText2, ">= 10.20");
  EXPECT_EQ(session.m_strStopText1, "<= 9.69 ");
  EXPECT_EQ(text, "提示:价位>= 10.15  止损 >= 10.20  止盈 <= 9.69  ");
}

TEST_F(OrderPrompt, ChangeStopsOfAnOpenPosition) {
  // These limits start from the quotes, as 10.05 + 0.20 = 10.25 shows, but they appear only when
  // the price passed in is not 0.
  EXPECT_EQ(session.FormatOrderPrompt("", "修改订单", 0, "卖", "", 10.0, Goods(10.05, 10.00)),
            "提示:止损 >= 10.25   止盈 <= 9.70 ");
  EXPECT_EQ(session.FormatOrderPrompt("", "修改订单", 0, "买", "", 10.0, Goods(10.05, 10.00)),
            "提示:止损 <= 9.80   止盈 >= 10.35 ");
  EXPECT_EQ(session.FormatOrderPrompt("", "修改订单", 0, "买", "", 0, Goods(10.05, 10.00)), "提示:");
}

TEST_F(OrderPrompt, ClosingAndMissingPricesGiveJustThePrefix) {
  EXPECT_EQ(session.FormatOrderPrompt("", "建仓", 0, "买", "平仓", 0, Goods(10.05, 10.00)), "提示:");
  // One missing quote is enough to drop every limit, even those that the other quote could give.
  EXPECT_EQ(session.FormatOrderPrompt("", "建仓", 0, "买", "建仓", 0, Goods(kNoValue, 10.00)), "提示:");
  EXPECT_EQ(session.FormatOrderPrompt("", "修改订单", 1, "买", "", 10.0, Goods(10.05, kNoValue)), "提示:");
  EXPECT_EQ(session.m_strStopText1, "");
}

}  // namespace
