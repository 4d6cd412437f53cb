// What the order dialogs compute without a window: the quantity list, the
// texts they cut and split, the figures of funds and margin, and the pairing
// of answers with requests by their serials.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>

#include "dialogs/OrderDlgBase.h"
#include "dialogs/OrderMath.h"
#include "dialogs/QuantitySeries.h"
#include "session/OrderAnswers.h"
#include "session/WindowPost.h"

// The step grows tenfold at 10 and again at 100: 10 is followed by 20, and 100 by 200. The upper
// bound itself belongs to the list, which makes 10 + 9 + 4 = 23 values.
TEST(QuantitySeries, StepsByOneThenTenThenAHundredUpToTheUpperBound) {
  const stuQuantitySeries s = QuantitySeries(1, 1, 500);
  const std::vector<double> expected = {1,  2,  3,  4,  5,  6,  7,   8,   9,   10,  20, 30,
                                        40, 50, 60, 70, 80, 90, 100, 200, 300, 400, 500};
  EXPECT_EQ(s.values, expected);
}

TEST(QuantitySeries, StopsWhereTheFundsOrTheMaximumRefuse) {
  const stuQuantitySeries s = QuantitySeries(1, 1, 500, [](double q) { return q <= 7; });
  EXPECT_EQ(s.values.size(), 7u);
  // The first refused quantity ends the list and is kept: 1 to 7 pass, 8 does not. If the minimum
  // is refused already, the list is empty and stoppedAt is that minimum.
  EXPECT_EQ(s.stoppedAt, 8);
  const stuQuantitySeries none = QuantitySeries(1, 1, 500, [](double) { return false; });
  EXPECT_TRUE(none.values.empty());
  EXPECT_EQ(none.stoppedAt, 1);
}

TEST(QuantitySeries, RefusesStepsThatWouldNeverEndAndIsCapped) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The rows cover steps that make no real headway (zero, negative, NaN, 1e-9), a minimum that is
  // NaN or zero, an upper bound that is NaN or infinite, and a minimum above the upper bound. Each
  // has to give an empty list.
  struct Case {
    double minimum, step, upper;
  } refused[] = {{1, 0, 500}, {1, -1, 500}, {1, nan, 500}, {1, 1e-9, 500}, {nan, 1, 500},
                 {0, 1, 500}, {1, 1, nan},  {1, 1, inf},   {600, 1, 500}};
  for (const Case& c : refused) {
    SCOPED_TRACE(std::to_string(c.minimum) + " " + std::to_string(c.step) + " " + std::to_string(c.upper));
    EXPECT_TRUE(QuantitySeries(c.minimum, c.step, c.upper).values.empty());
  }
  // A small step over a huge range stops at the cap, not at the end of memory.
  EXPECT_EQ(QuantitySeries(0.01, 0.01, 1e12).values.size(), static_cast<size_t>(kMaxQuantityItems));
}

// In the first case the prompt word and its colon go, and so does everything from the last ASCII
// colon on. The colon before an order number is a full-width one and does not cut. A colon at the
// very start would leave nothing, so that text stays whole.
TEST(ResultTexts, CutAtTheLastAsciiColonWithoutThePromptWord) {
  struct Case {
    const char* in;
    const char* shown;
  } cases[] = {{"提示:委托数量不合法:[-3014]", "委托数量不合法"},
               {"订单成功!单号：5001 ", "订单成功!单号：5001 "},
               {"修改成功!单号：5002", "修改成功!单号：5002"},
               {"超时,重登录确定订单是否成功!", "超时,重登录确定订单是否成功!"},
               {":开头", ":开头"}};
  for (const Case& c : cases) EXPECT_EQ(CleanResultText(c.in), c.shown) << c.in;
}

TEST(ResultTexts, SplitsCharactersNotBytes) {
  EXPECT_EQ(SplitLastChars("5050.00", 2), std::make_pair(std::string("5050."), std::string("00")));
  // Four characters of three bytes each in UTF-8: counting bytes would cut through the last
  // character.
  EXPECT_EQ(SplitLastChars("买入价格", 2), std::make_pair(std::string("买入"), std::string("价格")));
  // A text shorter than the tail goes into the second part whole, and the first part is empty.
  EXPECT_EQ(SplitLastChars("7", 2), std::make_pair(std::string(), std::string("7")));
}

TEST(RangeTexts, TakenApartAtTheLineBreakAndTheOperator) {
  // The direction words are whole skin texts of any length.
  const auto [sell, buy] = RangeLines("[卖出] >= 5050.05\r\n[买入]  <= 5049.95");
  EXPECT_EQ(FromOperator(sell), ">= 5050.05");
  EXPECT_EQ(FromOperator(buy), "<= 5049.95");
  EXPECT_EQ(RangeNumber(FromOperator(buy)), 5049.95);
  // Without a line break the whole text is the first line and the second one is empty.
  EXPECT_EQ(RangeLines("<= 12").second, "");
  EXPECT_EQ(FromOperator("no operator"), "no operator");
}

TEST(OrderFigures, MaximaByMarginKindCappedCrosswise) {
  stuCodeInfo g;
  g.cBailType = '1';
  g.dbInitBail = 10;
  g.dbAgreeUnit = 1;
  g.strBuy = "100.00";
  g.strSell = "50.00";
  g.dbMaxBuyPosition = 1000;
  g.dbMaxSellPosition = 300;
  g.dbSpare1 = 100;  // held or ordered on the buy side
  // Stands for no figure on the sell side and takes nothing off, so the sell maximum below is
  // capped by the full 1000.
  g.dbSpare2 = kNoValue;
  // Kind '1' is a percentage of the price. For the buy side 10000 / (100 × 10 %) = 1000 would be
  // affordable, but the cap of 200 is lower.
  const stuMaxQuantity rate = MaxQuantities(g, 10000);
  EXPECT_DOUBLE_EQ(rate.buy, 200);   // by the sell cap less the buy side: 300 - 100
  EXPECT_DOUBLE_EQ(rate.sell, 1000);  // 10000 / (50 × 10 %) = 2000, capped by 1000
  g.cBailType = '2';
  g.dbInitBail = 40;
  // Kind '2' is a fixed amount per unit: 10000 / 40 = 250, which is below the cap of 1000.
  const stuMaxQuantity fixed = MaxQuantities(g, 10000);
  EXPECT_DOUBLE_EQ(fixed.sell, 250);
  // 3 × 40 = 120. The price of 100 plays no part for a fixed margin.
  EXPECT_DOUBLE_EQ(MarginOf(g, 3, 100), 120);
  stuUserFund fund;
  fund.iBalance = 1234567;
  fund.iFpl = -67;
  // The balance is in hundredths and the floating result in whole units: 12345.67 - 67 = 12278.67.
  EXPECT_DOUBLE_EQ(UsableFunds(fund), 12278.67);
}

// The answers as a dialog gets them: posted to its window, taken from there.
class PostedAnswers : public CWindowPost {
 public:
  // Runs the task at once on the caller's thread, so an answer is in m_posted by the time Record
  // returns and the test has nothing to wait for.
  bool Post(std::function<void()> task) override {
    task();
    return true;
  }
  // The callback keeps a pointer to this object, which therefore has to outlive each answer it
  // still expects.
  void Expect(int32_t serial) {
    m_answers.Expect(serial, this,
                     [this, serial](const stuOrderAnswer& a) { m_posted[serial] = a; });
  }
  void Record(int32_t serial, const stuOrderAnswer& answer) { m_answers.Record(serial, answer); }
  void Forget(int32_t serial) { m_answers.Forget(serial); }
  // Taking an answer removes it, so a second call for the same serial finds nothing.
  std::optional<stuOrderAnswer> Take(int32_t serial) {
    auto it = m_posted.find(serial);
    if (it == m_posted.end()) return std::nullopt;
    stuOrderAnswer answer = it->second;
    m_posted.erase(it);
    return answer;
  }

 private:
  COrderAnswers m_answers;
  std::map<int32_t, stuOrderAnswer> m_posted;
};

TEST(OrderAnswers, EachSerialTakesOnlyItsOwnAnswer) {
  PostedAnswers answers;
  answers.Expect(7);
  answers.Expect(8);
  // The answers arrive in another order than the requests, and serial 9 was never expected, so its
  // answer has to be dropped and not kept for later.
  answers.Record(8, {2, "订单成功!单号：5002 ", 0});
  answers.Record(9, {2, "not expected", 0});
  EXPECT_FALSE(answers.Take(7));
  EXPECT_FALSE(answers.Take(9));
  auto eight = answers.Take(8);
  ASSERT_TRUE(eight);
  EXPECT_EQ(eight->strText, "订单成功!单号：5002 ");
  EXPECT_FALSE(answers.Take(8));  // once
  answers.Record(7, {3, "提示:x:[-3014]", 11});
  auto seven = answers.Take(7);
  ASSERT_TRUE(seven);
  // The next serial travels with the answer, so a dialog that goes back to its form can learn
  // which number to send under.
  EXPECT_EQ(seven->iNextSerial, 11);
  // A dialog that stopped waiting keeps nothing.
  answers.Expect(12);
  answers.Forget(12);
  answers.Record(12, {2, "late", 0});
  EXPECT_FALSE(answers.Take(12));
}
