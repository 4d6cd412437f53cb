// The program against a simulator that also serves the issue market: its
// quotes and its trade answers, then a log-in up to the main window.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ShellFixture.h"
#include "exchange_sim/SimChartData.h"
#include "exchange_sim/SlQuoteEngine.h"
#include "exchange_sim/SlTradeAnswers.h"

// A client of the issue market alone, with a fund.
inline constexpr const char* kIssuerMarket =
    "[market]\n"
    "digest = sha1\n"
    "user.issuer = pw 3105 3\n"
    "fund = 12345600\n";
// Twenty issue-market goods, SL0001 to SL0020 (名称 商品1 ...), quoted on one day.
inline constexpr const char* kTwentyIssueGoods =
    "[issue]\n"
    "day = 1700000000\n"
    "generate = 20 SL\n";

class IssueShellFixture : public ShellFixture {
 protected:
  // Starts the simulator with the spot market text and the issue market's
  // quotes and answers; the parsed issue market, or none after a failure.
  std::optional<exsim::SlQuoteMarket> StartIssueExchange(const std::string& marketText, const char* issueText) {
    StartExchange("", marketText);
    std::string error;
    auto issue = exsim::ParseSlQuoteMarket(issueText, &error);
    EXPECT_TRUE(issue) << error;
    if (!issue) return std::nullopt;
    engine = std::make_unique<exsim::SlQuoteEngine>(*sim, *issue);
    answers = std::make_unique<exsim::SlTradeAnswers>(*sim, *issue, 5000000);
    return issue;
  }
  // The exchange answers the charts' requests too (bars, time-shares, deals)
  // in front of the issue market's quotes.
  void ServeCharts(const exsim::SlQuoteMarket& issue) {
    charts = std::make_unique<exsim::SimChartData>(*sim, issue, std::vector<exsim::MarketGoods>{},
                                                   [e = engine.get()](const std::string& r) { return e->Answer(r); });
  }
  // Logs in to "dlg_main" and waits for its clock. The type-ahead follows
  // typing only in the window the person works in, so it is made the active one.
  CDlgBase* LogInToMain(const std::string& account) {
    CDlgBase* main = ShellFixture::LogInToMain(account, "pw");
    if (main == nullptr) return nullptr;
    driver.SetActiveWindow(main);
    return main;
  }

  std::unique_ptr<exsim::SlQuoteEngine> engine;
  std::unique_ptr<exsim::SlTradeAnswers> answers;
  std::unique_ptr<exsim::SimChartData> charts;
};
