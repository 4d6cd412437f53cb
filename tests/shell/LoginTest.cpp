// The log-in dialog against the simulated exchange.
#include <algorithm>

#include "ShellFixture.h"
#include "dui/ControlBase.h"
#include "dui/DuiKeys.h"
#include "dui/DuiSystem.h"
#include "base/TickCount.h"
#include "session/DataProcess.h"

namespace {

bool Enabled(const CDuiDriver& driver, CDlgBase* dlg, const std::string& name) {
  CControlBase* c = driver.FindControl(dlg, name);
  return c != nullptr && !c->GetDisable();
}

}  // namespace

TEST_F(ShellFixture, WrongCheckCodeAndEmptyPasswordShowTheirTexts) {
  StartExchange();
  WriteConfig();
  StartApp();
  CDlgBase* login = WaitForLoginReady();
  ASSERT_NE(login, nullptr);

  const std::string code = ShownCheckCode(login);
  ASSERT_EQ(code.size(), 4u);
  driver.TypeText(login, "username", "trader");
  driver.TypeText(login, "pwd", "secret");
  driver.TypeText(login, "checkcode", code == "1111" ? "2222" : "1111");
  driver.Click(login, "button.login");
  std::string text;
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_EQ(text, "验证码输入不对，请重新输入!");

  // A new code follows a wrong entry (in one case of ten thousand it repeats).
  driver.WaitFor([&] { return ShownCheckCode(login) != code; }, 2000);
  // Blanks and case do not count; an empty password stops before anything is sent.
  driver.TypeText(login, "checkcode", " " + ShownCheckCode(login) + " ");
  driver.TypeText(login, "pwd", "   ");
  driver.Click(login, "button.login");
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_EQ(text, "密码不能为空");
  EXPECT_EQ(sim->Counters(exsim::Role::Manage).accepted, 0);
  EXPECT_TRUE(Enabled(driver, login, "button.login"));
}

TEST_F(ShellFixture, GoodLoginRunsTheProgressAndOpensTheMainWindow) {
  StartExchange();
  WriteConfig("UserID=");
  StartApp();
  CDlgBase* login = WaitForLoginReady();
  ASSERT_NE(login, nullptr);
  TypeLogin(login, "trader", "secret");

  // The prompt steps through the log-in road; a poll may miss a quick step,
  // never reorder them.
  const std::vector<std::string> road = {"开始登陆", "策略服务器连接成功...", "交易服务器连接成功...",
                                         "行情服务器连接成功...", "获取盘面数据成功..."};
  std::vector<std::string> seen;
  driver.WaitFor([&] {
    // Held while it is read: the dialog goes away when the log-in completes.
    auto keep = DuiSystem::LockDialog(login);
    if (keep == nullptr) return true;
    const std::string prompt = driver.GetControlTitle(login, "prompt");
    if (!prompt.empty() && (seen.empty() || seen.back() != prompt)) seen.push_back(prompt);
    return false;
  });
  ASSERT_FALSE(seen.empty());
  size_t at = 0;
  for (const std::string& s : seen) {
    auto it = std::find(road.begin() + at, road.end(), s);
    ASSERT_NE(it, road.end()) << s << " out of order";
    at = size_t(it - road.begin());
  }

  CDlgBase* main = WaitForWindow("dlg_main");
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->IsZoomed());
  EXPECT_FALSE(TradeBodies(60001).empty());
  // The window runs its loop before its set-up has filled the status line.
  ASSERT_TRUE(driver.WaitFor([&] { return !driver.GetControlTitle(main, "SysTm").empty(); }));
  const std::string status = driver.GetControlTitle(main, "text13");
  EXPECT_EQ(status.rfind("模拟交易所, trader  trader", 0), 0u) << status;
  EXPECT_NE(status.find("登录时间:"), std::string::npos) << status;
  // The remembered user and server were written back.
  EXPECT_EQ(ReadConfig("System", "UserID"), "trader");
  EXPECT_EQ(ReadConfig("System", "Server"), "模拟交易所");
  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
  EXPECT_EQ(appResult, FALSE);
}

TEST_F(ShellFixture, RefusedLoginShowsTheServersTextAndReenablesTheButton) {
  StartExchange();
  WriteConfig();
  StartApp();
  CDlgBase* login = WaitForLoginReady();
  ASSERT_NE(login, nullptr);
  TypeLogin(login, "trader", "wrong-password");
  std::string text;
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_NE(text, "登录超时,请重新登录!");
  EXPECT_FALSE(text.empty());
  EXPECT_TRUE(driver.WaitFor([&] { return Enabled(driver, login, "button.login"); }));
  // The attempt's clock stopped with the refusal: a second try logs in.
  TypeLogin(login, "trader", "secret");
  ASSERT_TRUE(WaitForWindowGone("dlg_login"));
  ASSERT_NE(WaitForWindow("dlg_main"), nullptr);
}

TEST_F(ShellFixture, MuteTradeServerTimesOutTwentySecondsAfterTheClickAndDropsTheLinks) {
  // The dialog's clock, held still and moved by hand; an even tick once made
  // the attempt's start one millisecond later than the clock.
  static std::atomic<uint32_t> tick{4000};
  base::SetTickSource([] { return tick.load(); });
  StartExchange("[trade]\nfault.0 = mute\n");
  WriteConfig();
  StartApp();
  CDlgBase* login = WaitForLoginReady();
  ASSERT_NE(login, nullptr);
  tick = 10000;  // the time-out counts from the click, not from the window's opening
  TypeLogin(login, "trader", "secret");
  // The button is enabled again once the server list has come: the attempt
  // is seen at the exchange instead.
  ASSERT_TRUE(sim->WaitUntil([&] { return sim->Counters(exsim::Role::Trade).accepted > 0; }, std::chrono::seconds(20)));
  tick = 10000 + 19999;
  base::NotifyTickWaiters();
  EXPECT_FALSE(AnswerBox(IDOK, nullptr, 300));
  tick = 10000 + 20000;
  base::NotifyTickWaiters();
  std::string text;
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_EQ(text, "登录超时,请重新登录!");
  EXPECT_TRUE(Enabled(driver, login, "button.login"));
  EXPECT_TRUE(sim->WaitUntil([&] { return sim->OpenConnections(exsim::Role::Trade) == 0; }, std::chrono::seconds(10)));
  base::SetTickSource(nullptr);
}

TEST_F(ShellFixture, ClosingTheLoginEndsTheProgressThreadAndTheProgram) {
  StartExchange();
  WriteConfig();
  StartApp();
  CDlgBase* login = WaitForLoginReady();
  ASSERT_NE(login, nullptr);
  ASSERT_TRUE(driver.Click(login, "button.close"));
  ASSERT_TRUE(WaitForAppEnd());
  appThread.join();
  EXPECT_EQ(appResult, FALSE);
}

TEST_F(ShellFixture, MemberClientLogsInForAnExchangeAccountAndGetsTheMemberWindow) {
  StartExchange("", std::string(kShellMarket) + "user.x1 = xpw 3001 -\n");
  WriteConfig("Type=0");
  StartApp();
  CDlgBase* login = WaitForLoginReady("dlg_login_member");
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(driver.GetTitle(login), DuiSystem::GetString("APP_NAME1"));
  driver.TypeText(login, "exchangename", "x1");
  driver.TypeText(login, "exchangepwd", "xpw");
  TypeLogin(login, "m1", "mpw");
  ASSERT_TRUE(WaitForWindowGone("dlg_login_member"));
  CDlgBase* main = WaitForWindow("dlg_main_member");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(driver.FindDialog("dlg_main"), nullptr);
  // The member's own account is remembered with the account it acts for.
  EXPECT_EQ(ReadConfig("System", "ExchangeUserID"), "x1");
  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
}

// A person who types the form and presses Enter logs in, and Enter answers
// the boxes on the way with their first button.
TEST_F(ShellFixture, EnterLogsInAndAnswersTheBoxesWithTheirFirstButton) {
  StartExchange();
  WriteConfig();
  StartApp();
  CDlgBase* login = WaitForLoginReady();
  ASSERT_NE(login, nullptr);

  const auto pressEnterOnTheBox = [&](const std::string& expected) {
    std::shared_ptr<CDlgBase> box;
    ASSERT_TRUE(driver.WaitFor([&] {
      box = Newest("dlg_msgbox");
      return box != nullptr && box->IsInModalLoop() && driver.GetControlTitle(box.get(), "msgbox.text") == expected;
    }));
    ASSERT_TRUE(driver.PressKey(box.get(), DuiKey::Return));
    ASSERT_TRUE(driver.WaitFor([&] { return !box->IsInModalLoop(); }));
  };

  const std::string code = ShownCheckCode(login);
  driver.TypeText(login, "username", "trader");
  driver.TypeText(login, "pwd", "secret");
  driver.TypeText(login, "checkcode", code == "1111" ? "2222" : "1111");
  ASSERT_TRUE(driver.PressKey(login, DuiKey::Return));
  pressEnterOnTheBox("验证码输入不对，请重新输入!");

  driver.WaitFor([&] { return ShownCheckCode(login) != code; }, 2000);
  driver.TypeText(login, "checkcode", ShownCheckCode(login));
  ASSERT_TRUE(driver.PressKey(login, DuiKey::Return));
  CDlgBase* main = WaitForWindow("dlg_main");
  ASSERT_NE(main, nullptr);

  ASSERT_TRUE(driver.Click(main, "btn.close"));
  pressEnterOnTheBox("你确认退出吗？");
  ASSERT_TRUE(WaitForAppEnd());
}
