// The issue market's quote packets through the program: after a log-in with
// the issue-market right the main window starts the market, the list fills
// its chart, and a pushed real-time quote moves the row of its goods alone.
#include <memory>

#include "ShellFixture.h"
#include "dui/ControlBase.h"
#include "exchange_sim/SlQuoteEngine.h"
#include "exchange_sim/SlTradeAnswers.h"
#include "shell/SlChartView.h"

namespace {

const char* const kIssueUser = "user.sl = slpw 1003 3\n";
const char* const kIssue =
    "[issue]\n"
    "day = 1700000000\n"
    "generate = 30 SL\n"
    "goods.OFF = 2 40 3 1 1000 停牌\n"
    "label.7 = 0 热门 SL0001\n";

class MainIssueQuotes : public ShellFixture {
 protected:
  // The list row of a code as the main window's chart holds it; false without one.
  bool Row(CDlgBase* main, const std::string& code, stuSlQuoteRow& row) {
    auto view = MakeSlChartView(driver.FindControl(main, "SLChart"));
    return view != nullptr && view->GetGoodsRecord(code, row);
  }
};

TEST_F(MainIssueQuotes, PushedRealTimeQuoteMovesItsRowInTheMainWindow) {
  const std::string marketText = std::string(kShellMarket) + kIssueUser + kIssue;
  StartExchange("", marketText);
  std::string error;
  auto issue = exsim::ParseSlQuoteMarket(marketText, &error);
  ASSERT_TRUE(issue) << error;
  auto engine = std::make_unique<exsim::SlQuoteEngine>(*sim, *issue);
  exsim::SlTradeAnswers answers(*sim, *issue, 5000000);
  WriteConfig();
  StartApp();
  CDlgBase* main = LogInTo("dlg_main", "sl", "slpw");
  ASSERT_NE(main, nullptr);

  stuSlQuoteRow first, second;
  ASSERT_TRUE(driver.WaitFor([&] { return Row(main, "SL0001", first) && Row(main, "SL0002", second); }, 20000));
  EXPECT_EQ(first.quote.uiLast, 1001u);
  EXPECT_EQ(second.quote.uiLast, 1002u);
  EXPECT_FALSE(Row(main, "OFF", first));  // not in issue status: no row

  // The next real-time quote of SL0001 trades higher.
  exsim::SlQuoteMarket moved = *issue;
  for (auto& g : moved.goods)
    if (g.code == "SL0001") g.last = 1234;
  engine = std::make_unique<exsim::SlQuoteEngine>(*sim, moved);
  ASSERT_EQ(engine->Push(engine->QuoteRecords('m', {"SL0001"})), 1);
  EXPECT_TRUE(driver.WaitFor([&] { return Row(main, "SL0001", first) && first.quote.uiLast == 1234u; }, 15000));
  ASSERT_TRUE(Row(main, "SL0002", second));
  EXPECT_EQ(second.quote.uiLast, 1002u);

  Render(main, "main-issue-quotes");
  CloseMain(main);
}

}  // namespace
