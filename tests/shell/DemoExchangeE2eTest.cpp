// The program against the run command's simulated exchange: the demo market
// file served by every market of the simulator, the demo user logged in
// through the log-in dialog, and what a trader does and sees on each market.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "SharedPki.h"
#include "ShellFixture.h"
#include "account/DuiReportControls.h"
#include "dui/ControlBase.h"
#include "dui/DuiGridCtrl.h"
#include "exchange_sim/SimMarkets.h"
#include "exchange_sim/SlQuoteEngine.h"
#include "shell/SlChartView.h"

namespace {

std::string DemoMarketText() {
  const char* root = std::getenv("KORVANE_SOURCE_DIR");
  std::ifstream in(std::string(root != nullptr ? root : ".") +
                   "/tools/exchange-sim/scenarios/demo-market.ini");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

class DemoExchange : public ShellFixture {
 protected:
  // The demo market with these lines added to its spot section; the quotes
  // move only when a test steps them.
  CDlgBase* LogInDemo(const std::string& spotLines = "") {
    const exsim::SimPki* pki = SharedPki();
    if (pki == nullptr) return nullptr;
    std::string error;
    auto file = exsim::ParseMarketFile(DemoMarketText() + "\n[market]\n" + spotLines, &error);
    EXPECT_TRUE(file) << error;
    auto scenario = exsim::ParseScenario(
        exsim::PkiScenarioText(*pki, pki->serverCert) + "[quote]\nuser.quoteuser = quotepass1234\n",
        &error);
    EXPECT_TRUE(scenario) << error;
    if (!file || !scenario) return nullptr;
    exsim::SimMarkets::PrepareScenario(*scenario, *file);
    sim = std::make_unique<exsim::ExchangeSim>(std::move(*scenario));
    markets = std::make_unique<exsim::SimMarkets>(*sim, std::move(*file));
    if (!sim->Start(&error)) {
      ADD_FAILURE() << error;
      return nullptr;
    }
    std::filesystem::copy_file(pki->clientPem, home + "/client.pem",
                               std::filesystem::copy_options::overwrite_existing);
    // A trader who wants each order confirmed: the box shows what it will cost.
    WriteConfig("OrderConfirmation=1");
    StartApp();
    CDlgBase* main = LogInTo("dlg_main", "demo", "demo");
    if (main == nullptr) return nullptr;
    // The demo market's unread notice is told in a box over the main window,
    // which the trader closes first.
    std::shared_ptr<CDlgBase> notice;
    EXPECT_TRUE(driver.WaitFor([&] {
      notice = Newest("dlg_msgbox1");
      return notice != nullptr && notice->IsWindowVisible() && notice->IsInModalLoop();
    }));
    std::string text;
    EXPECT_TRUE(AnswerBox(IDOK, &text));
    EXPECT_EQ(text, "您有未读公告，请及时阅读.");
    driver.WaitFor([&] { return driver.GetCellText(main, "gridctrl_quote", 0, 1) == "AG"; });
    return main;
  }
  // The grid's data rows (the totals row left out).
  int DataRows(CDlgBase* dlg, const std::string& grid) {
    const int rows = driver.GetRowCount(dlg, grid);
    return rows > 0 && driver.GetCellText(dlg, grid, rows - 1, 0) == "合计：" ? rows - 1 : rows;
  }
  // The first data row of the grid whose cell in that column holds the text; -1 without one.
  int RowWith(CDlgBase* dlg, const std::string& grid, int column, const std::string& text) {
    for (int r = 0; r < DataRows(dlg, grid); ++r)
      if (driver.GetCellText(dlg, grid, r, column) == text) return r;
    return -1;
  }
  bool SlRow(CDlgBase* main, const std::string& code, stuSlQuoteRow& row) {
    auto view = MakeSlChartView(driver.FindControl(main, "SLChart"));
    return view != nullptr && view->GetGoodsRecord(code, row);
  }
  std::string Title(CDlgBase* dlg, const std::string& name) {
    return driver.GetControlTitle(dlg, name);
  }

  std::unique_ptr<exsim::SimMarkets> markets;
};

// The demo user has every right: the three market buttons show, and each
// market's area fills from its own answers.
TEST_F(DemoExchange, TheDemoUserSeesAllThreeMarkets) {
  CDlgBase* main = LogInDemo();
  ASSERT_NE(main, nullptr);
  for (const char* change : {"Change_OTC", "Change_Gp", "Change_SL"})
    EXPECT_TRUE(Shown(main, change)) << change;
  ASSERT_TRUE(driver.WaitFor(
      [&] { return Title(main, "净值") != "0.00" && !Title(main, "净值").empty(); }));
  Render(main, "demo-spot");

  // The listing account: its contract holds margin, its waiting listings
  // freeze theirs, and the day's balance is the sum of all three with the free funds.
  ASSERT_TRUE(driver.Click(main, "Change_Gp"));
  ASSERT_TRUE(driver.WaitFor(
      [&] { return Shown(main, "M_GP") && Title(main, "GP_Fund1_Date") == "499954.90"; }, 20000));
  EXPECT_EQ(Title(main, "GP_Fund2_Date"), "45100.00");
  EXPECT_GT(Number(Title(main, "GP_Fund3_Date")), 0);
  EXPECT_NEAR(Number(Title(main, "GP_Fund2_Date")) + Number(Title(main, "GP_Fund3_Date")) +
                  Number(Title(main, "GP_Fund4_Date")),
              Number(Title(main, "GP_Fund5_Date")), 0.005);
  EXPECT_TRUE(driver.WaitFor([&] {
    return driver.GetRowCount(main, "GP_QuoteL") > 0 && driver.GetRowCount(main, "Order1_GP") > 0;
  }));
  Render(main, "demo-listing");

  // The issue account: the funds, and the market value of the day before's holdings.
  ASSERT_TRUE(driver.Click(main, "Change_SL"));
  stuSlQuoteRow tea;
  ASSERT_TRUE(
      driver.WaitFor([&] { return Shown(main, "M_SL") && SlRow(main, "TEA01", tea); }, 20000));
  ASSERT_TRUE(
      driver.WaitFor([&] { return Number(Title(main, "SLFund_txt8")) == 1000000.0; }, 20000));
  ASSERT_TRUE(driver.WaitFor([&] { return Number(Title(main, "SLFund_txt10")) > 0; }, 20000));
  // Equity: free funds and the holdings' value, nothing frozen.
  EXPECT_TRUE(driver.WaitFor([&] {
    return std::abs(Number(Title(main, "SLFund_txt12")) - Number(Title(main, "SLFund_txt8")) -
                    Number(Title(main, "SLFund_txt10"))) < 0.005;
  })) << Title(main, "SLFund_txt12")
      << " " << Title(main, "SLFund_txt8") << " " << Title(main, "SLFund_txt10");
  Render(main, "demo-issue");
  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
}

// A limit order waits with its margin frozen; its row's delete button asks,
// sends the cancel, and the exchange's answer removes the row and says so.
TEST_F(DemoExchange, CancellingALimitOrderRemovesItsRowWithTheExchangesMessage) {
  CDlgBase* main = LogInDemo();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return Number(Title(main, "balancebail")) > 0; }));
  const double available = Number(Title(main, "balancebail"));
  ASSERT_TRUE(driver.Click(main, "textbtn.menulimitorder"));
  CDlgBase* limit = WaitForWindow("dlg_limit");
  ASSERT_NE(limit, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return !Title(limit, "textask2").empty(); }));
  ASSERT_TRUE(driver.Click(limit, "radio_button_1"));
  ASSERT_TRUE(driver.TypeText(limit, "委托价格", "5000.00"));
  ASSERT_TRUE(driver.Click(limit, "okbtn"));
  ASSERT_TRUE(driver.WaitFor([&] { return Title(limit, "结果").find("订单成功!单号：") == 0; }));
  const std::string number = std::to_string(
      std::atoll(Title(limit, "结果").substr(std::string("订单成功!单号：").size()).c_str()));
  ASSERT_TRUE(driver.Click(limit, "btn.ok"));
  ASSERT_TRUE(WaitForWindowGone("dlg_limit"));

  ASSERT_TRUE(driver.Select(main, "tabctrl.main", 3));
  ASSERT_TRUE(driver.WaitFor([&] { return RowWith(main, "gridctrl_limit", 2, number) >= 0; }));
  const int row = RowWith(main, "gridctrl_limit", 2, number);
  EXPECT_EQ(driver.GetCellText(main, "gridctrl_limit", row, 14), "500.00");  // the frozen margin
  // The frozen margin is no longer free to use.
  char freed[32];
  std::snprintf(freed, sizeof freed, "%.2f", available);
  char frozen[32];
  std::snprintf(frozen, sizeof frozen, "%.2f", available - 500.00);
  ASSERT_TRUE(driver.WaitFor([&] { return Title(main, "balancebail") == frozen; }))
      << Title(main, "balancebail");
  ASSERT_TRUE(
      driver.WaitFor([&] { return driver.FindControl(main, "deletelimit" + number) != nullptr; }));
  ASSERT_TRUE(driver.Click(main, "deletelimit" + number));
  std::string text;
  ASSERT_TRUE(AnswerThisBox(IDYES, &text));
  EXPECT_EQ(text, "你确认删除订单吗？单号：" + number);
  ASSERT_TRUE(AnswerThisBox(IDOK, &text));
  EXPECT_EQ(text, "撤销成功!单号：" + number);
  ASSERT_TRUE(driver.WaitFor([&] { return RowWith(main, "gridctrl_limit", 2, number) < 0; }));
  // The order answer's funds leave the floating profit to the client, which
  // sums it again with the next quote.
  markets->Spot().PushQuote("AG", 505000);
  EXPECT_TRUE(driver.WaitFor([&] { return Title(main, "balancebail") == freed; }))
      << Title(main, "balancebail") << " vs " << freed;
  Render(main, "demo-limit-cancelled");
  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
}

// The margin the exchange holds after a market order fills is the figure the
// order dialog quoted for it, in the position's row and in the funds bar; the
// charge it paid joins the fund flow shown.
TEST_F(DemoExchange, MarginAfterAFillIsTheFigureTheOrderDialogQuoted) {
  CDlgBase* main = LogInDemo();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return Number(Title(main, "usedbail")) > 0; }));
  const double usedBefore = Number(Title(main, "usedbail"));
  // The fund flow tab fetches the day's flows once.
  ASSERT_TRUE(driver.Select(main, "tabctrl.main", 6));
  ASSERT_TRUE(driver.WaitFor([&] { return TradeBodies(80017).size() == 1; }));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(main, "gridctrl_funds") >= 1; }));
  ASSERT_TRUE(driver.Click(main, "textbtn.menuorder"));
  CDlgBase* order = WaitForWindow("dlg_order");
  ASSERT_NE(order, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] {
    const std::string text = Title(order, "text_BZJV");
    return text.find("买:") != std::string::npos && Number(text.substr(text.find("买:") + 4)) > 0;
  }));
  // "卖:505.00   买:505.00": the buy side's quote.
  const std::string quoted =
      Title(order, "text_BZJV").substr(Title(order, "text_BZJV").find("买:") + 4);
  ASSERT_FALSE(quoted.empty());
  ASSERT_TRUE(driver.Click(order, "btn.ask"));
  std::string confirm;
  ASSERT_TRUE(AnswerBox(IDYES, &confirm));
  EXPECT_NE(confirm.find("参考：" + quoted), std::string::npos) << confirm;
  ASSERT_TRUE(driver.WaitFor([&] { return Title(order, "结果").find("订单成功!单号：") == 0; }));
  const std::string number = std::to_string(
      std::atoll(Title(order, "结果").substr(std::string("订单成功!单号：").size()).c_str()));
  ASSERT_TRUE(driver.Click(order, "btn.ok"));
  ASSERT_TRUE(WaitForWindowGone("dlg_order"));

  ASSERT_TRUE(driver.WaitFor([&] { return RowWith(main, "gridctrl_order", 2, number) >= 0; }));
  EXPECT_EQ(
      driver.GetCellText(main, "gridctrl_order", RowWith(main, "gridctrl_order", 2, number), 15),
      quoted);
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.2f", usedBefore + Number(quoted));
  EXPECT_TRUE(driver.WaitFor([&] { return Title(main, "usedbail") == expected; }))
      << Title(main, "usedbail");
  // 0.05 % of 5050.02 charged for the opening, from the order's answer alone.
  EXPECT_TRUE(driver.WaitFor([&] { return RowWith(main, "gridctrl_funds", 1, "-2.53") >= 0; }));
  EXPECT_EQ(TradeBodies(80017).size(), 1u);
  Render(main, "demo-fund-flow");
  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
}

// A close shows its row with the exchange's figures, and the profit it
// realised stays in the net worth: net worth = the day's opening balance +
// realised profit - charges + floating profit.
TEST_F(DemoExchange, ACloseShowsItsFiguresAndItsProfitStaysInTheNetWorth) {
  CDlgBase* main = LogInDemo();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return RowWith(main, "gridctrl_order", 2, "1") >= 0; }));
  ASSERT_TRUE(
      driver.DoubleClickRow(main, "gridctrl_order", RowWith(main, "gridctrl_order", 2, "1")));
  CDlgBase* close = WaitForWindow("dlg_close");
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return !driver.FindControl(close, "closebtn")->GetDisable(); }));
  ASSERT_TRUE(driver.Click(close, "closebtn"));
  ASSERT_TRUE(AnswerBox(IDYES));
  ASSERT_TRUE(driver.WaitFor([&] { return Title(close, "结果").find("订单成功!单号：1") == 0; }));
  ASSERT_TRUE(driver.Click(close, "btn.ok"));
  ASSERT_TRUE(WaitForWindowGone("dlg_close"));

  // The close of the silver position bought at 5040.00, sold at 5050.00.
  ASSERT_TRUE(driver.Select(main, "tabctrl.main", 2));
  ASSERT_TRUE(driver.WaitFor([&] { return RowWith(main, "gridctrl_closeorder", 2, "1") >= 0; }));
  const int row = RowWith(main, "gridctrl_closeorder", 2, "1");
  const auto cell = [&](int column) {
    return driver.GetCellText(main, "gridctrl_closeorder", row, column);
  };
  EXPECT_EQ(cell(0), "AG");
  EXPECT_EQ(cell(7), "1.00");      // amount
  EXPECT_EQ(cell(8), "5040.00");   // holding price
  EXPECT_NE(Number(cell(9)), 0);   // close number
  EXPECT_EQ(cell(10), "1.00");     // closed amount
  EXPECT_EQ(cell(11), "5050.00");  // close price
  EXPECT_FALSE(cell(12).empty());  // close time
  EXPECT_EQ(cell(13), "10.00");    // profit
  EXPECT_EQ(cell(16), "2.53");     // close charge, 0.05 % of 5050.00
  EXPECT_EQ(RowWith(main, "gridctrl_order", 2, "1"), -1);

  ASSERT_TRUE(driver.WaitFor([&] { return Title(main, "usedbail") == "0.00"; }));
  ASSERT_TRUE(driver.WaitFor([&] { return Title(main, "浮动盈亏") == "0.00"; }));
  EXPECT_EQ(Title(main, "上日结存"), "1000000.00");
  // 1,000,000.00 + the profit of 10.00 - the close charge of 2.53.
  EXPECT_TRUE(driver.WaitFor([&] { return Title(main, "净值") == "1000007.47"; }))
      << Title(main, "净值");
  EXPECT_EQ(Title(main, "balancebail"), "1000007.47");
  Render(main, "demo-closed");
  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
}

// Issue-market quotes move as the exchange steps, and each goods' volume
// ratio is its own measure, not a fixed figure.
TEST_F(DemoExchange, IssueQuotesMoveWithARealVolumeRatio) {
  CDlgBase* main = LogInDemo();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver.Click(main, "Change_SL"));
  stuSlQuoteRow first;
  ASSERT_TRUE(driver.WaitFor(
      [&] { return SlRow(main, "TEA01", first) && first.quote.dbVolume > 0; }, 20000));
  // One step at a time, each waited for on the list as the exchange's own
  // half-second steps would be: stepping on every poll floods the program
  // with quotes faster than a sanitizer build takes them. A step sent before
  // the list is followed is not seen, so a step that shows nothing is repeated.
  // The first live quote replaces the page's figures (its volume counts only
  // the minutes traded so far today); from then on every deal adds volume.
  const auto step = [&](stuSlQuoteRow& seen, bool grows) {
    const double before = seen.quote.dbVolume;
    for (int tries = 0; tries < 10; ++tries) {
      markets->Step();
      if (driver.WaitFor(
              [&] {
                return SlRow(main, "TEA01", seen) &&
                       (grows ? seen.quote.dbVolume > before : seen.quote.dbVolume != before);
              },
              2000))
        return true;
    }
    return false;
  };
  stuSlQuoteRow moved = first;
  ASSERT_TRUE(step(moved, false)) << "the live quotes reach the list";
  std::set<uint32_t> lasts{first.quote.uiLast, moved.quote.uiLast}, ratios;
  for (int i = 0; i < 100 && lasts.size() < 3; ++i) {
    ASSERT_TRUE(step(moved, true)) << "the volume grows with every deal";
    lasts.insert(moved.quote.uiLast);
  }
  EXPECT_GE(lasts.size(), 3u) << "the price moves";
  for (const char* code : {"TEA01", "TEA02", "RICE01", "HONEY01"}) {
    stuSlQuoteRow row;
    ASSERT_TRUE(SlRow(main, code, row)) << code;
    const exsim::SlGoods* g = markets->IssueQuotes()->Market().Find(code);
    ASSERT_NE(g, nullptr);
    EXPECT_NE(row.quote.uiVolRatio, 12345u) << code;
    EXPECT_GT(row.quote.uiVolRatio, 0u) << code;
    ratios.insert(row.quote.uiVolRatio);
  }
  EXPECT_GE(ratios.size(), 3u) << "each goods trades at its own pace";
  Render(main, "demo-issue-moved");
  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
}

// The customer report asked from the funds menu comes back from the
// exchange with the account as it stands: funds, the position and the day
// before's closes.
TEST_F(DemoExchange, TheCustomerReportAnswersWithTheAccount) {
  CDlgBase* main = LogInDemo();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver.Click(main, "textbtn.menufunds"));
  ASSERT_TRUE(driver.WaitFor([&] {
    auto d = Newest("menu_funds");
    return d != nullptr && d->IsWindowVisible();
  }));
  ASSERT_TRUE(driver.ClickMenuItem("item_ReportShow"));
  CDlgBase* report = WaitForWindow("dlg_ReportShow");
  ASSERT_NE(report, nullptr);
  ASSERT_TRUE(driver.Click(report, "Find"));
  auto* page = dynamic_cast<CDuiReportShow*>(driver.FindControl(report, "RepShow_rc"));
  ASSERT_NE(page, nullptr);
  const auto tables = [&] { return page->WithPage([](CReportPage& p) { return p.Tables(); }); };
  const auto texts = [&] {
    std::set<std::string> out;
    for (const stuReportCell& c : page->WithPage([](CReportPage& p) { return p.Cells(); })) out.insert(c.text);
    return out;
  };
  // The report is laid out as its parts arrive: the funds come with the last.
  ASSERT_TRUE(driver.WaitFor([&] { return !tables().empty() && texts().count("上日结存"); }, 20000));
  std::set<std::string> titles;
  for (const stuReportTable& t : tables()) titles.insert(t.title.text);
  EXPECT_TRUE(titles.count("持仓单")) << "the silver position";
  EXPECT_TRUE(titles.count("平仓单")) << "the closes of the day before";
  EXPECT_TRUE(titles.count("商品汇总"));
  // The funds: the opening balance among the pairs.
  EXPECT_TRUE(texts().count("1000000.00"));
  Render(report, "demo-report");
  ASSERT_TRUE(driver.Click(report, "btn.close"));
  ASSERT_TRUE(WaitForWindowGone("dlg_ReportShow"));
  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
}

}  // namespace
