// The two charts of the main window fed end to end: the program logs in to
// the simulated exchange, the spot chart "tradechart_1" asks for its bars and
// follows the real-time pushes, and the issue chart "SLChart" loads its
// K-line, time-share and several days of time-share from the quote link.
#include <algorithm>
#include <filesystem>
#include <memory>

#include "ShellFixture.h"
#include "charts/DuiTradeChart.h"
#include "exchange_sim/SimChartData.h"
#include "exchange_sim/SimPackets.h"
#include "exchange_sim/SlQuoteEngine.h"
#include "gfx/Canvas.h"
#include "RequiredFields.h"
#include "qx_tradeserver_out_struct_sl.pb.h"
#include "SessionSwitches.h"

namespace fs = std::filesystem;

namespace {

const char* const kChartsMarket =
    "[market]\n"
    "digest = sha1\n"
    "user.trader = secret 1001 1\n"
    "user.issuer = pw 1002 3\n"
    "goods.AG = 2 500000 510000 490000 505000 白银\n"
    "goods.CU = 0 60000 61000 59000 60500 铜\n"
    "rules.AG = 1 1 100 1 1000 1000 1 0.1 0 0 1 540 900\n"
    "rules.CU = 1 1 100 1 1000 1000 1 0.1 0 0 2 540 900\n"
    "fund = 12345600\n"
    "[issue]\n"
    "goods.TEA01 = 2 1 5 1 12500 普洱茶饼\n"
    "goods.TEA02 = 2 2 5 1 8800 红茶礼盒\n"
    "label.1 = 1 全部 TEA01,TEA02\n"
    "day = 1765929600\n";

// Seconds since 1970 of a local time of today.
int64_t TodayAt(int hour, int minute) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = 0;
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm));
}

class MainCharts : public ShellFixture {
 protected:
  void StartMarkets(const std::string& system, const std::string& marketText = kChartsMarket) {
    StartExchange("", marketText);
    std::string error;
    auto issue = exsim::ParseSlQuoteMarket(marketText, &error);
    ASSERT_TRUE(issue) << error;
    auto data = exsim::ParseMarketData(marketText, &error);
    ASSERT_TRUE(data) << error;
    issueMarket = *issue;
    engine = std::make_unique<exsim::SlQuoteEngine>(*sim, *issue, data->goods);
    charts = std::make_unique<exsim::SimChartData>(
        *sim, *issue, data->goods, [e = engine.get()](const std::string& r) { return e->Answer(r); },
        [] { return TodayAt(14, 30); });
    WriteConfig(system);
    StartApp();
  }
  CDuiTradeChart* Chart(CDlgBase* main, const std::string& name) {
    return dynamic_cast<CDuiTradeChart*>(driver.FindControl(main, name));
  }
  size_t BarCount(CDuiTradeChart* c) {
    std::lock_guard lk(c->ChartLock());
    return c->KLine().Data() != nullptr ? c->KLine().Data()->bars.size() : 0;
  }
  float LastClose(CDuiTradeChart* c) {
    std::lock_guard lk(c->ChartLock());
    auto* d = c->KLine().Data();
    return d == nullptr || d->bars.empty() ? -1.0f : d->bars.rbegin()->second.close;
  }
  // The requests of one type the exchange received, bodies only.
  std::vector<std::string> QuoteRequests(char type) {
    std::vector<std::string> out;
    for (const exsim::SimFrame& f : sim->Frames(exsim::Role::Quote))
      if (exsim::HeadType(f.bytes) == type) out.push_back(f.bytes.substr(exsim::kHeadSize));
    return out;
  }
  static uint16_t U16(const std::string& body, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(body[at]) | static_cast<uint8_t>(body[at + 1]) << 8);
  }
  // Pixels of exactly that colour in the chart's latest frame.
  static int CountColor(const gfx::Bitmap& frame, gfx::Color color) {
    int n = 0;
    for (int y = 0; y < frame.Height(); ++y)
      for (int x = 0; x < frame.Width(); ++x) {
        const gfx::Color p = frame.PixelAt(x, y);
        n += p.r == color.r && p.g == color.g && p.b == color.b;
      }
    return n;
  }
  // Every text the shown view draws; none may carry a broken number.
  static void ExpectNoBrokenNumbers(CDuiTradeChart* c) {
    gfx::RecordingCanvas rec;
    {
      std::lock_guard lk(c->ChartLock());
      switch (c->GetChartType()) {
        case 2: c->TimeShare().Draw(rec); break;
        case 6: c->MultiDay().Draw(rec); break;
        default: c->KLine().Draw(rec); break;
      }
    }
    int texts = 0;
    for (auto& op : rec.Ops())
      if (op.kind == "text") {
        ++texts;
        EXPECT_EQ(op.text.find("nan"), std::string::npos) << op.text;
        EXPECT_EQ(op.text.find("inf"), std::string::npos) << op.text;
      }
    EXPECT_GT(texts, 5);
  }
  void Settle(CDuiTradeChart* c) {
    const uint64_t n = c->FrameCount();
    c->Invalidate();
    ASSERT_TRUE(driver.WaitFor([&] { return c->FrameCount() > n && c->RenderIdle(); }));
  }
  // Kept with KORVANE_KEEP_RENDERS for a person to look at. The first
  // render lays the window out; the chart draws for its size before the second.
  void Render(CDlgBase* dlg, CDuiTradeChart* chart, const std::string& name) {
    const std::string path = (fs::path(scratch) / (name + ".png")).string();
    ASSERT_TRUE(driver.SaveWindowPng(dlg, path));
    Settle(chart);
    ASSERT_TRUE(driver.SaveWindowPng(dlg, path));
    EXPECT_GT(fs::file_size(path), 1000u);
    if (const char* keep = std::getenv("KORVANE_KEEP_RENDERS"))
      fs::copy_file(path, fs::path(keep) / (name + ".png"), fs::copy_options::overwrite_existing);
  }

  // The exchange hands the issue market's goods to the logged-in client.
  bool PushIssueGoods(int64_t uid) {
    QX::TRADE::OUTSTRUCT_PROTO::OutGetLTGoodsRes res;
    res.set_iuid(uid);
    for (const exsim::SlGoods& g : issueMarket.goods) exsim::FillSlGoods(*res.add_outslgoods(), g);
    FillRequired(res);
    return sim->Push(exsim::Role::Trade, exsim::MakeTradeFrame(200018, uid, 0, res.SerializeAsString())) > 0;
  }

  // An issuer logged in whose issue chart "SLChart" knows the market's
  // goods and has its owner; false when any step does not come.
  bool LogInToIssueChart(CDlgBase*& main, CDuiTradeChart*& chart, CEventHandlerY*& owner) {
    StartMarkets("");
    main = LogInTo("dlg_main", "issuer", "pw");
    chart = main != nullptr ? Chart(main, "SLChart") : nullptr;
    if (chart == nullptr) return false;
    // The market's goods reach the store and the chart's quote list before the chart can ask for one.
    if (!driver.WaitFor([&] { return !driver.GetControlTitle(main, "SysTm").empty(); }) || !PushIssueGoods(1002))
      return false;
    stuQuoteRow row;
    if (!driver.WaitFor([&] { return chart->GetGoodsRecord("TEA01", row); }, 20000)) return false;
    return driver.WaitFor([&] { return (owner = chart->EventHandler()) != nullptr; });
  }

  exsim::SlQuoteMarket issueMarket;
  std::unique_ptr<exsim::SlQuoteEngine> engine;
  std::unique_ptr<exsim::SimChartData> charts;
};

}  // namespace

TEST_F(MainCharts, SpotChartDrawsTheExchangesBarsAndFollowsThePushes) {
  StartMarkets("DispChart=1\n");
  CDlgBase* main = LogInTo("dlg_main");
  ASSERT_NE(main, nullptr);
  CDuiTradeChart* chart = Chart(main, "tradechart_1");
  ASSERT_NE(chart, nullptr);

  // The first goods of the list, one-minute bars, as many as the exchange has.
  ASSERT_TRUE(driver.WaitFor([&] { return BarCount(chart) == size_t(exsim::kChartBarsMax); }, 20000));
  const auto asked = QuoteRequests('g');
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked[0].size(), 15u);
  EXPECT_EQ(asked[0].substr(0, 3), std::string("AG\0", 3));
  EXPECT_EQ(U16(asked[0], 9), 1);      // period
  EXPECT_EQ(U16(asked[0], 13), 1440);  // bars wanted
  EXPECT_EQ(chart->GetChartType(), 3);
  EXPECT_FLOAT_EQ(LastClose(chart), 5050.0f);
  EXPECT_EQ(driver.FindControl(main, "BJPAG"), nullptr);  // the chart takes the board's place

  // Each push moves the last close, whether it merges or opens a bar. The
  // first is pushed again while waited for: a board snapshot asked for at
  // log-in and still on its way would put the older price back.
  int polls = 0;
  EXPECT_TRUE(driver.WaitFor([&] {
    if (polls++ % 100 == 0) market->PushQuote("AG", 506500u);
    return LastClose(chart) == 5065.0f;
  }));
  for (uint32_t price : {503200u, 507700u}) {
    ASSERT_GT(market->PushQuote("AG", price), 0);
    EXPECT_TRUE(driver.WaitFor([&] { return LastClose(chart) == float(price) / 100; }, 10000)) << price;
  }
  EXPECT_LE(BarCount(chart), size_t(exsim::kChartBarsMax) + 1);
  // The quote list takes the same pushes.
  EXPECT_TRUE(driver.WaitFor([&] {
    for (int col = 0; col < 8; ++col)
      if (driver.GetCellText(main, "gridctrl_quote", 0, col) == "5077.00") return true;
    return false;
  }));

  // A period button asks again; the day bars replace the minute bars.
  driver.Click(main, "KDAY");
  ASSERT_TRUE(driver.WaitFor(
      [&] {
        std::string code;
        int period = 0;
        stuTradeHours hours;
        return chart->GetCurrentGoods(code, period, hours) && period == 100 &&
               BarCount(chart) == size_t(exsim::kChartBarsMax);
      },
      20000));
  EXPECT_FLOAT_EQ(LastClose(chart), 5050.0f);

  // Rising bodies have a red edge, falling ones are filled cyan.
  Settle(chart);
  auto frame = chart->LatestFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_GT(CountColor(*frame, gfx::Color::Rgb(0, 255, 255)), 200);
  EXPECT_GT(CountColor(*frame, gfx::Color::Rgb(255, 0, 0)), 200);
  ExpectNoBrokenNumbers(chart);
  Render(main, chart, "main-spot-chart");

  driver.Click(main, "TKChange");
  ASSERT_TRUE(driver.WaitFor([&] { return chart->GetChartType() == 2; }, 20000));
  Settle(chart);
  ExpectNoBrokenNumbers(chart);
  Render(main, chart, "main-spot-timeshare");
}

TEST_F(MainCharts, SelectingAQuoteRowShowsItsGoodsInTheChart) {
  StartMarkets("DispChart=1\n");
  CDlgBase* main = LogInTo("dlg_main");
  ASSERT_NE(main, nullptr);
  CDuiTradeChart* chart = Chart(main, "tradechart_1");
  ASSERT_NE(chart, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return BarCount(chart) == size_t(exsim::kChartBarsMax); }, 20000));

  int row = -1;
  for (int r = 0; r < 3 && row < 0; ++r)
    for (int col = 0; col < 3; ++col)
      if (driver.GetCellText(main, "gridctrl_quote", r, col) == "CU") row = r;
  ASSERT_GE(row, 0);
  ASSERT_TRUE(driver.Select(main, "gridctrl_quote", row));
  EXPECT_TRUE(driver.WaitFor([&] { return chart->GetCurrentCode() == "CU"; }, 10000));
  EXPECT_TRUE(driver.WaitFor(
      [&] {
        for (const std::string& ask : QuoteRequests('g'))
          if (ask.substr(0, 3) == std::string("CU\0", 3)) return true;
        return false;
      },
      10000));
}

TEST_F(MainCharts, WithoutTheChartSwitchTheBoardStaysAndNothingIsAsked) {
  StartMarkets("");
  CDlgBase* main = LogInToMain();
  ASSERT_NE(main, nullptr);
  CControlBase* chart = driver.FindControl(main, "tradechart_1");
  ASSERT_NE(chart, nullptr);
  EXPECT_FALSE(chart->GetVisible());
  EXPECT_FALSE(driver.FindControl(main, "KDAY")->GetVisible());
  EXPECT_NE(driver.FindControl(main, "BJPAG"), nullptr);  // the board's cell
  EXPECT_TRUE(QuoteRequests('g').empty());
}

TEST_F(MainCharts, IssueChartLoadsKLineTimeShareAndSeveralDays) {
  CDlgBase* main = nullptr;
  CDuiTradeChart* chart = nullptr;
  CEventHandlerY* owner = nullptr;
  ASSERT_TRUE(LogInToIssueChart(main, chart, owner));

  // K-line of days: what the chart asks with its own goods request.
  owner->OnChartGoods(100, 0, "TEA01", 800, 0, 0);
  ASSERT_TRUE(driver.WaitFor([&] { return chart->GetChartType() == 3 && BarCount(chart) > 100; }, 20000));
  const auto asked = QuoteRequests('l');
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(U16(asked.back(), 9), 100);
  EXPECT_EQ(U16(asked.back(), 13), 800);
  EXPECT_FLOAT_EQ(LastClose(chart), 125.0f);
  EXPECT_EQ(chart->GetCurrentCode(), "TEA01");
  Settle(chart);
  ExpectNoBrokenNumbers(chart);
  Render(main, chart, "main-issue-kline");

  // The panel's arrow: the next goods of the list in the same view.
  owner->ShowAdjacentGoods("TEA01", 1, 0);
  ASSERT_TRUE(driver.WaitFor([&] { return chart->GetCurrentCode() == "TEA02" && LastClose(chart) == 88.0f; }, 20000));
  EXPECT_EQ(U16(QuoteRequests('l').back(), 9), 100);
  // The day's deals come with each change of goods.
  ASSERT_TRUE(sim->WaitUntil([&] { return QuoteRequests('h').size() >= 2; }, std::chrono::seconds(10)));
  EXPECT_EQ(QuoteRequests('h').back().substr(3, 6), std::string("TEA02\0", 6));
  ASSERT_TRUE(driver.WaitFor(
      [&] {
        std::lock_guard lk(chart->ChartLock());
        auto* d = chart->RightPanel().Data();
        return d != nullptr && d->ticks.deals.size() >= 20;
      },
      10000));
  Settle(chart);
  Render(main, chart, "main-issue-kline-next");

  // The day's time-share around the previous close.
  owner->OnChartGoods(999, 1, "TEA01", 800, 0, 0);
  ASSERT_TRUE(driver.WaitFor([&] { return chart->GetChartType() == 2; }, 20000));
  {
    std::lock_guard lk(chart->ChartLock());
    auto* d = chart->TimeShare().Data();
    ASSERT_NE(d, nullptr);
    EXPECT_GE(d->points.size(), 240u);  // every minute of 9:30-11:30 and 13:00-15:00
    EXPECT_FLOAT_EQ(d->basePrice, 123.75f);
    EXPECT_FLOAT_EQ(d->points.rbegin()->second.close, 125.0f);
  }
  Settle(chart);
  ExpectNoBrokenNumbers(chart);
  Render(main, chart, "main-issue-timeshare");

  // Three days side by side.
  owner->OnChartGoods(999, 1, "TEA01", 3, 0, 1);
  ASSERT_TRUE(driver.WaitFor([&] { return chart->GetChartType() == 6; }, 20000));
  {
    std::lock_guard lk(chart->ChartLock());
    auto* d = chart->MultiDay().Data();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->days.size(), 3u);
  }
  Settle(chart);
  ExpectNoBrokenNumbers(chart);
  Render(main, chart, "main-issue-multiday");
}

// A double-clicked day of the issue chart's K-line opens that day's
// time-share in a window of its own where the skin offers it. The shipped
// skin carries no "ShowHisTDate"; the value start-up reads it into is set.
TEST_F(MainCharts, ADoubleClickedDayOpensItsTimeShareInAWindowOfItsOwn) {
  CDlgBase* main = nullptr;
  CDuiTradeChart* chart = nullptr;
  CEventHandlerY* owner = nullptr;
  ASSERT_TRUE(LogInToIssueChart(main, chart, owner));
  owner->OnChartGoods(100, 0, "TEA01", 800, 0, 0);
  ASSERT_TRUE(driver.WaitFor([&] { return chart->GetChartType() == 3 && BarCount(chart) > 100; }, 20000));
  // The right panel's depth block keeps to three levels.
  {
    gfx::RecordingCanvas rec;
    std::lock_guard lk(chart->ChartLock());
    chart->RightPanel().Draw(rec);
    std::vector<std::string> texts;
    for (auto& op : rec.Ops())
      if (op.kind == "text") texts.push_back(op.text);
    auto has = [&](const char* t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    EXPECT_TRUE(has("卖三"));
    EXPECT_TRUE(has("买三"));
    EXPECT_FALSE(has("卖五"));
  }

  SetShowHisTDate(1);
  // A person double-clicks a daily bar somewhat left of the last one, on
  // the chart as the window lays it out.
  Render(main, chart, "main-issue-kline-days");
  int x = -1, y = 0;
  uint64_t day = 0;
  {
    std::lock_guard lk(chart->ChartLock());
    auto* d = chart->KLine().Data();
    ASSERT_NE(d, nullptr);
    const ChartRect area = d->area;  // the bars' area
    y = (area.top + area.bottom) / 2;
    for (int at = area.right - 40; at > area.left && x < 0; --at)
      if ((day = chart->KLine().BarTimeAt(at)) != 0) x = at;
  }
  ASSERT_GE(x, 0);
  ASSERT_TRUE(driver.DoubleClickAt(main, chart->GetRect().left + x, chart->GetRect().top + y));
  CDlgBase* window = WaitForWindow("dlg_ShowHisTDate");
  ASSERT_NE(window, nullptr);
  auto* past = dynamic_cast<CDuiTradeChart*>(driver.FindControl(window, "THisChart"));
  ASSERT_NE(past, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] {
    std::lock_guard lk(past->ChartLock());
    auto* d = past->TimeShare().Data();
    return past->GetChartType() == 2 && d != nullptr && d->points.size() >= 240;
  }));
  EXPECT_EQ(past->GetCurrentCode(), "TEA01");
  // The window names the day that was clicked.
  const std::string date = std::to_string(day / 1000000);
  EXPECT_EQ(driver.GetControlTitle(window, "title"),
            "历史分时 " + date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2));
  Settle(past);
  ExpectNoBrokenNumbers(past);
  Render(window, past, "his-timeshare");
  ASSERT_TRUE(driver.Click(window, "btn.Ok"));
  ASSERT_TRUE(WaitForWindowGone("dlg_ShowHisTDate"));
  SetShowHisTDate(0);
}

// A goods traded around the clock (its session 00:00-24:00, as the demo
// market's goods are) draws its time-share with the grid and the time axis.
TEST_F(MainCharts, ASpotGoodsTradedAroundTheClockDrawsItsTimeShare) {
  std::string market = kChartsMarket;
  const std::string dayRules = "rules.AG = 1 1 100 1 1000 1000 1 0.1 0 0 1 540 900\n";
  market.replace(market.find(dayRules), dayRules.size(), "rules.AG = 1 1 100 1 1000 1000 1 0.1 0 0 1 0 1440\n");
  StartMarkets("DispChart=1\n", market);
  CDlgBase* main = LogInTo("dlg_main");
  ASSERT_NE(main, nullptr);
  CDuiTradeChart* chart = Chart(main, "tradechart_1");
  ASSERT_NE(chart, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return BarCount(chart) == size_t(exsim::kChartBarsMax); }, 20000));
  driver.Click(main, "TKChange");
  ASSERT_TRUE(driver.WaitFor([&] { return chart->GetChartType() == 2; }, 20000));
  Render(main, chart, "main-spot-timeshare-allday");
  gfx::RecordingCanvas rec;
  {
    std::lock_guard lk(chart->ChartLock());
    chart->TimeShare().Draw(rec);
  }
  std::vector<std::string> texts;
  int lines = 0;
  for (auto& op : rec.Ops()) {
    if (op.kind == "text") texts.push_back(op.text);
    lines += op.kind == "line";
  }
  auto has = [&](const char* t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
  EXPECT_TRUE(has("00:00"));
  EXPECT_TRUE(has("12:00"));
  EXPECT_GT(lines, 20);  // the price grid and the time axis, besides the line
  ExpectNoBrokenNumbers(chart);
}
