// The main window's frame after a log-in: the areas placed for the screen,
// the pane toggles, the link lamps and the market switch by rights.
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "ShellFixture.h"
#include "dui/ControlBase.h"
#include "dui/DuiSystem.h"
#include "exchange_sim/SimPackets.h"
#include "session/DataProcess.h"
#include "shell/MainAreaLayout.h"
#include "shell/StopSignals.h"

namespace {

const char* const kRightsMarket =
    "[market]\n"
    "digest = sha1\n"
    "user.spot = pw 3001 1\n"
    "user.spotgp = pw 3002 12\n"
    "user.all = pw 3003 123\n"
    "goods.AG = 2 500000 510000 490000 505000 白银\n"
    "fund = 12345600\n";

// The formula store lives beside the formula library, here the test's own folder.
std::filesystem::path FormulaStore() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Zelkova" / "ZBFormu.dat";
}

// Answers the open box that says `text`, whatever other boxes are open.
bool AnswerBoxSaying(const CDuiDriver& driver, const std::string& text, const char* button) {
  std::shared_ptr<CDlgBase> box;
  driver.WaitFor([&] {
    for (const auto& d : DuiSystem::GetAllDialogs())
      if (d->GetLayoutName() == "dlg_msgbox" && d->IsInModalLoop() &&
          driver.GetControlTitle(d.get(), "msgbox.text") == text)
        box = d;
    return box != nullptr;
  });
  if (box == nullptr) return false;
  box->LayoutControls();
  for (int i = 0; i <= 9; ++i) {
    CControlBase* row = box->GetControl("msgbox.type." + std::to_string(i));
    if (row != nullptr && row->GetVisible())
      if (CControlBase* b = row->GetControl(button)) {
        const CRect r = b->GetRect();
        return driver.ClickAt(box.get(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
      }
  }
  return false;
}

}  // namespace

TEST_F(ShellFixture, MainWindowPlacesTheSpotAreaForTheScreenAndTogglesItsPanes) {
  StartExchange("", kRightsMarket);
  WriteConfig();
  StartApp();
  CDlgBase* main = LogInToMain("spot", "pw");
  ASSERT_NE(main, nullptr);

  const CRect screen = DuiSystem::GetScreenRect();
  stuAreaLayout expected{screen.Width(), screen.Height()};
  ResolveSplits(expected);
  for (const auto& [name, pos] : LayoutAreas(expected)) EXPECT_EQ(Pos(main, name), pos) << name;

  ASSERT_TRUE(driver.Click(main, "textbtn.poschangebottom"));
  EXPECT_TRUE(driver.WaitFor([&] { return Pos(main, "listview") == "0,-26,-0,-26"; }));
  ASSERT_TRUE(driver.Click(main, "textbtn.poschangebottom"));
  EXPECT_TRUE(driver.WaitFor([&] { return Pos(main, "listview") != "0,-26,-0,-26"; }));

  CloseMain(main);
}

TEST_F(ShellFixture, MarketRightsDecideTheSwitchAndThePanes) {
  struct Case {
    const char* account;
    bool switchShown, otc, gp, sl;
    const char* otcPos;
  } cases[] = {
      {"spot", false, true, true, true, "0,32,-0,-0"},  // one market: no switch, the pane takes the width
      {"spotgp", true, true, true, false, "31,32,-0,-0"},
      {"all", true, true, true, true, "31,32,-0,-0"},
  };
  StartExchange("", kRightsMarket);
  WriteConfig();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    appDone = false;
    StartApp();
    CDlgBase* main = LogInToMain(c.account, "pw");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Shown(main, "Market_Change"), c.switchShown);
    if (c.switchShown) {
      EXPECT_EQ(Shown(main, "Change_OTC"), c.otc);
      EXPECT_EQ(Shown(main, "Change_Gp"), c.gp);
      EXPECT_EQ(Shown(main, "Change_SL"), c.sl);
    }
    EXPECT_EQ(Pos(main, "M_OTC"), c.otcPos);
    CloseMain(main);
    ASSERT_TRUE(WaitForAppEnd());
    appThread.join();
    ASSERT_TRUE(sim->WaitUntil([&] { return sim->OpenConnections(exsim::Role::Trade) == 0; }, std::chrono::seconds(10)));
  }
}

TEST_F(ShellFixture, PushesThatEndTheSessionShowOneBoxAndEndTheProgram) {
  struct Case {
    int32_t push;
    const char* text;
  } cases[] = {{60004, "用户在别处登录，用户下线!"},
               {60008, "用户需要下线重新登录!"},
               {80047, "您的数据需要重新加载，请退出重新登录！"}};
  StartExchange("", kRightsMarket);
  WriteConfig();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.push);
    const std::filesystem::path store = FormulaStore();
    const auto started = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(2);
    appDone = false;
    StartApp();
    CDlgBase* main = LogInToMain("spot", "pw");
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(market->PushTrade(c.push), 1);
    std::string text;
    ASSERT_TRUE(AnswerBox(IDOK, &text));
    EXPECT_EQ(text, c.text);
    ASSERT_TRUE(WaitForAppEnd());
    appThread.join();
    EXPECT_FALSE(driver.AnswerMessageBox(IDOK, &text, 0)) << text;
    EXPECT_EQ(appResult, FALSE);
    // The formula store was saved on the way out.
    std::error_code ec;
    EXPECT_GE(std::filesystem::last_write_time(store, ec), started) << store;
    EXPECT_FALSE(ec) << store;
    ASSERT_TRUE(sim->WaitUntil([&] { return sim->OpenConnections(exsim::Role::Trade) == 0; }, std::chrono::seconds(10)));
  }
}

// A desktop log-out sends TERM, a terminal INT: the program ends as its close
// button ends it, without the question, saving what it saves and closing its
// links; before the main window, the window open ends as cancelled.
TEST_F(ShellFixture, AStopSignalEndsTheProgramAsClosingTheMainWindowDoes) {
  // Before any thread of the test starts, as the program's main does.
  BlockStopSignals();
  StartExchange("", kRightsMarket);
  WriteConfig();
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    const auto started = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(2);
    appDone = false;
    StartApp();
    CDlgBase* main = LogInToMain("spot", "pw");
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(kill(getpid(), signal), 0);
    ASSERT_TRUE(WaitForAppEnd());
    appThread.join();
    EXPECT_EQ(appResult, FALSE);
    std::string text;
    EXPECT_FALSE(driver.AnswerMessageBox(IDOK, &text, 0)) << text;
    std::error_code ec;
    EXPECT_GE(std::filesystem::last_write_time(FormulaStore(), ec), started);
    EXPECT_FALSE(ec);
    ASSERT_TRUE(sim->WaitUntil([&] { return sim->OpenConnections(exsim::Role::Trade) == 0; }, std::chrono::seconds(10)));
  }
  appDone = false;
  StartApp();
  ASSERT_NE(WaitForLoginReady(), nullptr);
  ASSERT_EQ(kill(getpid(), SIGTERM), 0);
  ASSERT_TRUE(WaitForAppEnd());
  appThread.join();
  EXPECT_EQ(driver.FindDialog("dlg_main"), nullptr);
}

// A server that answers with errors frame after frame: a few boxes wait, the
// rest are counted; and when the session ends (here the exchange's "log in
// again" push) while one of them is still open, the program still ends.
TEST_F(ShellFixture, AFloodOfErrorAnswersKeepsFewBoxesAndTheProgramStillEnds) {
  StartExchange("", kRightsMarket);
  WriteConfig();
  StartApp();
  CDlgBase* main = LogInToMain("spot", "pw");
  ASSERT_NE(main, nullptr);
  for (int i = 0; i < 300; ++i)
    ASSERT_EQ(sim->Push(exsim::Role::Trade, exsim::MakeTradeFrame(80014, 0, -1000 - i, "", 0)), 1);
  // A fund push after them: once its query comes, every error frame was handled.
  const size_t queries = TradeBodies(80015).size();
  ASSERT_EQ(market->PushTrade(80045), 1);
  ASSERT_TRUE(sim->WaitUntil([&] { return TradeBodies(80015).size() > queries; }, std::chrono::seconds(30)));
  CDataProcess* session = CDataProcess::GetInstance();
  {
    std::lock_guard<base::CriticalSection> lock(session->m_csMsgList);
    EXPECT_LE(session->m_lstMsg.size(), CDataProcess::kMaxPendingMessages);
  }
  CDlgBase* box = nullptr;
  ASSERT_TRUE(driver.WaitFor([&] { return (box = driver.FindDialog("dlg_msgbox")) != nullptr; }));
  Render(box, "main-error-box");
  ASSERT_EQ(market->PushTrade(60008), 1);
  ASSERT_TRUE(AnswerBoxSaying(driver, "用户需要下线重新登录!", "msgbox.ok"));
  const bool ended = WaitForAppEnd();
  if (!ended)
    for (const auto& d : DuiSystem::GetAllDialogs())
      ADD_FAILURE() << "still open: " << d->GetLayoutName() << " " << driver.GetControlTitle(d.get(), "msgbox.text");
  ASSERT_TRUE(ended);
  appThread.join();
  EXPECT_EQ(appResult, FALSE);
}

TEST_F(ShellFixture, TradeLinkDownLongerThanTheWaitAsksForARelogin) {
  StartExchange("", kRightsMarket);
  WriteConfig("UnLinkWaitTm=1500");
  StartApp();
  CDlgBase* main = LogInToMain("spot", "pw");
  ASSERT_NE(main, nullptr);
  // The exchange drops the link and, for now, leaves the automatic log-in
  // of the reconnected link unanswered.
  sim->SetTradeHandler(60001, [](const exsim::TradeFrame&) { return std::vector<std::string>{}; });
  ASSERT_GE(sim->Drop(exsim::Role::Trade), 1);

  CDlgBase* notice = driver.WaitForDialog("dlg_notifymsg", true, 20000);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(driver.GetControlTitle(notice, "notify.text"), "网络异常,请重新登陆!");
  CDlgBase* login = WaitForLoginReady();
  ASSERT_NE(login, nullptr);
  // The exchange answers log-ins again.
  std::string error;
  auto data = exsim::ParseMarketData(kRightsMarket, &error);
  ASSERT_TRUE(data) << error;
  market = std::make_unique<exsim::SimMarket>(*sim, std::move(*data));
  TypeLogin(login, "spot", "pw");
  ASSERT_TRUE(WaitForWindowGone("dlg_login"));
  EXPECT_TRUE(sim->WaitUntil([&] { return TradeBodies(60001).size() >= 2; }, std::chrono::seconds(10)));
  // The window stays, logged in again.
  EXPECT_EQ(driver.FindDialog("dlg_main"), main);
  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
}

// The issue area's fund pairs follow the window's width: a resize, at the
// window's next layout, wakes the worker that fits them.
TEST_F(ShellFixture, TheIssueFundTextsFollowTheWindowWidth) {
  StartExchange("", kRightsMarket);
  WriteConfig();
  StartApp();
  CDlgBase* main = LogInToMain("all", "pw");
  ASSERT_NE(main, nullptr);
  // The market switch shows the issue area, whose bottom bar holds the pairs.
  ASSERT_TRUE(driver.Click(main, "Change_SL"));
  ASSERT_TRUE(driver.WaitFor([&] { return Shown(main, "M_SL") && !Shown(main, "M_OTC"); }));
  const char* const pairs[3][2] = {
      {"SLFund_txt7", "SLFund_txt8"}, {"SLFund_txt9", "SLFund_txt10"}, {"SLFund_txt11", "SLFund_txt12"}};
  // Wide enough for the three pairs, then room for the equity only.
  int width = 1600;
  for (int shown : {3, 1}) {
    {
      auto keep = DuiSystem::LockDialog(main);
      ASSERT_NE(keep, nullptr);
      keep->ShowWindow(SW_RESTORE);
      keep->MoveWindow(0, 0, width, 760);
    }
    Render(main, "main-width-" + std::to_string(width));
    CControlBase* edge = driver.FindControl(main, "SLFund_txt6");
    ASSERT_NE(edge, nullptr);
    const int right = edge->GetRect().right;
    ASSERT_EQ(SlFundPairsShown(width, right, false), shown) << width << " " << right;
    EXPECT_TRUE(driver.WaitFor([&] {
      for (int i = 0; i < 3; ++i)
        for (const char* name : pairs[i])
          if (Shown(main, name) != (i >= 3 - shown)) return false;
      return true;
    })) << width;
    width = right + 300;
  }
  CloseMain(main);
}

// The footer's clock, once it runs, keeps a blank before the time.
TEST_F(ShellFixture, TheRunningClockHasABlankBeforeTheTime) {
  StartExchange();
  WriteConfig();
  StartApp();
  CDlgBase* main = LogInTo("dlg_main");
  ASSERT_NE(main, nullptr);
  const std::regex running(R"( \d\d:\d\d:\d\d)");
  std::string clock;
  EXPECT_TRUE(driver.WaitFor([&] {
    clock = driver.GetControlTitle(main, "SysTm");
    return std::regex_match(clock, running);
  })) << "\"" << clock << "\"";
  CloseMain(main);
}

// On a common laptop screen the spot area is placed for that screen, and the
// funds bar and the board's cells fit it.
TEST_F(ShellFixture, MainWindowFitsALaptopScreen) {
  screenWidth = 1366;
  screenHeight = 768;
  StartExchange();
  WriteConfig();
  StartApp();
  CDlgBase* main = LogInToMain();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(DuiSystem::GetScreenRect().Width(), 1366);
  stuAreaLayout expected{1366, 768};
  ResolveSplits(expected);
  for (const auto& [name, pos] : LayoutAreas(expected)) EXPECT_EQ(Pos(main, name), pos) << name;
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindControl(main, "BJPAG") != nullptr; }));
  Render(main, "main-1366");
  CloseMain(main);
}
