// The risk notice and the password change.
#include "ShellFixture.h"
#include "dui/DuiButton.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "session/DataProcess.h"
#include "session/Digests.h"

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

TEST_F(ShellFixture, RiskNoticeTickSwitchesItOffUnlessItIsAlwaysOn) {
  // A case holds the stored RiskPrompt, whether the box gets unticked, and the value expected
  // after OK. The box opens ticked: leaving it so turns 1 into 0, unticking keeps 1, and 2 stays 2
  // even with the tick left on.
  struct Case {
    const char* stored;
    bool untick;
    const char* after;
  } cases[] = {{"1", false, "0"}, {"1", true, "1"}, {"2", false, "2"}};
  StartExchange();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + (c.untick ? " unticked" : " ticked"));
    WriteConfig(std::string("RiskPrompt=") + c.stored);
    // The program runs once per case against the same exchange, so the previous round's end flag
    // is cleared before the next start.
    appDone = false;
    StartApp();
    CDlgBase* risk = LogInTo("dlg_riskprompt");
    ASSERT_NE(risk, nullptr);
    if (c.untick) { ASSERT_TRUE(driver.Click(risk, "checkbutton1")); }
    ASSERT_TRUE(driver.Click(risk, "btnok"));
    CDlgBase* main = WaitForWindow("dlg_main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(ReadConfig("System", "RiskPrompt"), c.after);
    CloseMain(main);
    ASSERT_TRUE(WaitForAppEnd());
    appThread.join();
    // The links were dropped at the end: the next run logs in afresh.
    ASSERT_TRUE(sim->WaitUntil([&] { return sim->OpenConnections(exsim::Role::Trade) == 0; }, std::chrono::seconds(10)));
  }
}

TEST_F(ShellFixture, ClosingTheRiskNoticeEndsTheProgramBeforeTheMainWindow) {
  StartExchange();
  WriteConfig("RiskPrompt=1");
  StartApp();
  CDlgBase* risk = LogInTo("dlg_riskprompt");
  ASSERT_NE(risk, nullptr);
  ASSERT_TRUE(driver.Click(risk, "button.close"));
  ASSERT_TRUE(WaitForAppEnd());
  EXPECT_EQ(appResult, TRUE);
  // The tick was left on, which OK would have stored as 0; closing the window does not store the
  // choice.
  EXPECT_EQ(ReadConfig("System", "RiskPrompt"), "1");
}

namespace {

// The expected digests come from the program's own PasswordDigest, so the tests check which
// password was sent or kept, not the digest algorithm itself.
std::string Sha1(const std::string& password) { return PasswordDigest(0, "trader", PasswordBytes(password)); }

}  // namespace

TEST_F(ShellFixture, ForcedPasswordChangesSendLoginThenTelephonePassword) {
  // With reset_pwd = both, two changes are demanded in one log-in, and dlg_password comes up twice
  // before dlg_main opens.
  StartExchange("", std::string(kShellMarket) + "reset_pwd = both\n");
  WriteConfig();
  StartApp();
  CDlgBase* pwd = LogInTo("dlg_password");
  ASSERT_NE(pwd, nullptr);
  // Forced: no way out, the kind fixed (set while the window starts its run).
  EXPECT_TRUE(driver.WaitFor([&] {
    return driver.FindControl(pwd, "取消")->GetDisable() && driver.FindControl(pwd, "radio_button_2")->GetDisable();
  }));
  // The old password is asked for in the log-in mode.
  driver.TypeText(pwd, "password1", "newsecret");
  // New password and confirmation match here, so the empty old password is the only thing left to
  // complain about. A refusal leaves the boxes filled, so later steps retype only what they
  // change.
  driver.TypeText(pwd, "password2", "newsecret");
  driver.Click(pwd, "提交");
  std::string text;
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_EQ(text, "请输入当前密码!");
  // The confirmation is not trimmed.
  driver.TypeText(pwd, "oldpassword", "secret");
  driver.TypeText(pwd, "password2", " newsecret");
  driver.Click(pwd, "提交");
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_EQ(text, "确认密码不对，请重新输入!");
  driver.TypeText(pwd, "password2", "newsecret");
  driver.Click(pwd, "提交");
  // The exchange's answer shows over whatever window comes next.
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_EQ(text, "密码修改成功！");

  CDlgBase* phone = WaitForWindow("dlg_password");
  ASSERT_NE(phone, nullptr);
  EXPECT_EQ(driver.GetControlTitle(phone, "titlePs"), "重置电话密码");
  EXPECT_TRUE(driver.FindControl(phone, "oldpassword")->GetDisable());
  driver.TypeText(phone, "password1", "246810");
  driver.TypeText(phone, "password2", "246810");
  driver.Click(phone, "提交");
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_EQ(text, "密码修改成功！");
  CDlgBase* main = WaitForWindow("dlg_main");
  ASSERT_NE(main, nullptr);

  // The two attempts the dialog refused must have sent nothing: either one reaching the exchange
  // would push the count past 2.
  ASSERT_TRUE(sim->WaitUntil([&] { return TradeBodies(80029).size() == 2; }, std::chrono::seconds(10)));
  const std::vector<std::string> bodies = TradeBodies(80029);
  proto::OutModifyPwd first, second;
  ASSERT_TRUE(first.ParsePartialFromString(bodies[0]));
  ASSERT_TRUE(second.ParsePartialFromString(bodies[1]));
  EXPECT_EQ(first.epwdtype(), proto::E_PwdType_LoginPwd);
  EXPECT_EQ(first.iuid(), 1001);
  EXPECT_EQ(first.szoldloginpwd(), Sha1("secret"));
  EXPECT_EQ(first.sznewloginpwd(), Sha1("newsecret"));
  EXPECT_EQ(second.epwdtype(), proto::E_PwdType_1);
  EXPECT_EQ(second.szoldloginpwd(), Sha1(""));
  EXPECT_EQ(second.sznewloginpwd(), Sha1("246810"));
  // The accepted change becomes the digest of automatic re-login.
  CDataProcess* session = CDataProcess::GetInstance();
  // The lock is taken anew for each poll, so the session can store the digest in between. The
  // telephone change came last, yet the digest expected is that of the new log-in password.
  EXPECT_TRUE(driver.WaitFor([&] {
    std::lock_guard<base::CriticalSection> lock(session->m_csData);
    return session->m_strPwdDigest == Sha1("newsecret");
  }));
  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
}

TEST_F(ShellFixture, RefusedPasswordChangeKeepsTheOldDigestForReLogin) {
  StartExchange("", std::string(kShellMarket) + "reset_pwd = login\nmodify_pwd_error = -3035\n");
  WriteConfig();
  StartApp();
  CDlgBase* pwd = LogInTo("dlg_password");
  ASSERT_NE(pwd, nullptr);
  driver.TypeText(pwd, "oldpassword", "not-the-password");
  driver.TypeText(pwd, "password1", "newsecret");
  driver.TypeText(pwd, "password2", "newsecret");
  driver.Click(pwd, "提交");
  // A refused change does not hold up the log-in: the main window still opens, and the refusal is
  // told in a box.
  ASSERT_NE(WaitForWindow("dlg_main"), nullptr);
  std::string text;
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_NE(text.find("原密码错误"), std::string::npos) << text;
  CDataProcess* session = CDataProcess::GetInstance();
  // The box has already shown the exchange's answer, so the digest is read once, without polling.
  // It still belongs to the password used to log in.
  std::lock_guard<base::CriticalSection> lock(session->m_csData);
  EXPECT_EQ(session->m_strPwdDigest, Sha1("secret"));
}
