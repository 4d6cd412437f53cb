// Funds in and out against the simulated exchange.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "AccountE2e.h"
#include "account/AccountOpeners.h"
#include "dui/DuiEdit.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "session/Digests.h"

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {

// A SHA-1 digest is 20 bytes, so its hex form takes 40 characters and the 41st element of the
// buffer holds the terminating zero. The tests use the result both to check what is sent and to
// search for the digest where it must not turn up.
std::string Sha1(const std::string& text) {
  char out[41] = {};
  SHA1().HexDigest(text.c_str(), out);
  return out;
}

// Parses the newest body only; the callers first assert that there is exactly one. An empty list
// gives a default message, and a body that does not parse is reported with EXPECT_TRUE because
// ASSERT_TRUE cannot be used in a function that returns a value.
proto::OutInOutFundsApplyReq LastApply(const std::vector<std::string>& bodies) {
  proto::OutInOutFundsApplyReq apply;
  if (!bodies.empty()) { EXPECT_TRUE(apply.ParseFromString(bodies.back())); }
  return apply;
}

}  // namespace

// Each test logs in before it calls OpenFunds, then waits for the dialog to close before it ends,
// either after "ok" or after "btn.close".
class MoneyInOutE2e : public AccountE2e {
 protected:
  // Direction 0 opens the money-in form and 1 the money-out form. The direction is captured by
  // value, so the opener does not depend on this call's frame once the function has returned.
  CDlgBase* OpenFunds(int direction) {
    return Open([this, direction] { return OpenMoneyInOutDlg(direction, &session); }, "dlg_moneyinout", "大写");
  }
};

TEST_F(MoneyInOutE2e, MoneyOutShowsTheAllowedAmountAndSendsTheApplication) {
  LogInTrader();
  CDlgBase* dlg = OpenFunds(1);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(driver.GetControlTitle(dlg, "title"), "出金");
  EXPECT_EQ(driver.GetControlTitle(dlg, "账号名称"), "trader");
  EXPECT_EQ(driver.GetControlTitle(dlg, "登录账号"), "trader");
  EXPECT_EQ(driver.GetControlTitle(dlg, "Combox_Market"), "现货市场");
  EXPECT_EQ(driver.GetControlTitle(dlg, "bankname"), "工商银行");
  // The allowed amount is asked at once with a head-only frame.
  ASSERT_TRUE(WaitForSim([&] { return TradeSizes(80042).size() == 1; }));
  EXPECT_EQ(TradeSizes(80042), std::vector<size_t>{49});
  // The amount arrives with the exchange's answer, some time after the request was seen, so the
  // label is waited for instead of being read once.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "text_allowoutfunds") == "可出金额约:1234.56"; }));

  ASSERT_TRUE(driver.TypeText(dlg, "金额", "1001"));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "大写") == "壹仟零壹元整"; }));
  ASSERT_TRUE(driver.TypeText(dlg, "资金密码", kFundPassword));
  ASSERT_TRUE(driver.TypeText(dlg, "备注", "月底结算"));
  Render(dlg, "moneyout");
  ASSERT_TRUE(driver.Click(dlg, "ok"));
  ASSERT_TRUE(WaitClosed());
  EXPECT_EQ(openerResult, 1);

  // A closed dialog does not prove that the frame has reached the simulated exchange, so the
  // bodies are waited for separately.
  const auto bodies = WaitForBodies(80011);
  ASSERT_EQ(bodies.size(), 1u);
  const proto::OutInOutFundsApplyReq apply = LastApply(bodies);
  // This 1001 is the user's id, not the amount, which was also typed as 1001 and appears below as
  // 100100.
  EXPECT_EQ(apply.iuid(), 1001);
  EXPECT_EQ(apply.iapplyuid(), 1001);
  EXPECT_EQ(static_cast<int>(apply.einoutfundstype()), 52);
  // Amounts travel as whole hundredths: 1001 * 100 = 100100.
  EXPECT_EQ(apply.iamount(), 100100);
  // The fund password leaves the client as its SHA-1 hex digest, not as typed.
  EXPECT_EQ(apply.szmoneypwd(), Sha1(kFundPassword));
  EXPECT_EQ(static_cast<char>(apply.echannel()), 'A');
  // The form works in UTF-8 while the remark is sent in GBK, so the expected text has to be
  // converted before comparing.
  EXPECT_EQ(apply.szremark(), base::Utf8ToGbk("月底结算"));
  // The field must be absent, which is stricter than being empty: a code that was set to "" would
  // fail here.
  EXPECT_FALSE(apply.has_szauthcode());
  // The exchange's answer reaches the person through the session.
  const auto texts = TakeMessagesOnceQueued();
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(texts.front().find("业务申请"), std::string::npos) << texts.front();
}

TEST_F(MoneyInOutE2e, AmountsAreCheckedStrictlyBeforeAnythingIsSent) {
  LogInTrader();
  CDlgBase* dlg = OpenFunds(1);
  ASSERT_NE(dlg, nullptr);
  // The password is typed once and left in place, so the amount is the only thing that changes
  // between the cases.
  ASSERT_TRUE(driver.TypeText(dlg, "资金密码", kFundPassword));
  // Each case pairs an input with the box it must raise. 4294967296 is 2^32, one above the largest
  // accepted amount. Text that yields no number above zero, such as "abc", "nan" or nothing, gets
  // the zero message. "1e3", "12abc" and "1.005" begin with a usable number, so a lenient
  // conversion would let them through; they must fail on their form instead.
  struct Case {
    const char* amount;
    const char* box;
  } refused[] = {{"4294967296", "金额过大!"},
                 {"0", "金额必须大于0!"},
                 {"abc", "金额必须大于0!"},
                 {"nan", "金额必须大于0!"},
                 {"", "金额必须大于0!"},
                 {"1e3", "金额只能是数字，最多两位小数!"},
                 {"12abc", "金额只能是数字，最多两位小数!"},
                 {"1.005", "金额只能是数字，最多两位小数!"}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.amount);
    ASSERT_TRUE(driver.TypeText(dlg, "金额", c.amount));
    ASSERT_TRUE(driver.Click(dlg, "ok"));
    std::string text;
    ASSERT_TRUE(AnswerBox(&text));
    EXPECT_EQ(text, c.box);
    // The form has to outlive every refusal, since the next case types into the same dialog.
    EXPECT_TRUE(IsOpen());
  }
  // With nothing sent so far, the single body expected further down can only come from the
  // accepted amount.
  EXPECT_TRUE(TradeBodies(80011).empty());
  // The largest amount goes out whole: no 32-bit wrap on the way.
  ASSERT_TRUE(driver.TypeText(dlg, "金额", "4294967295"));
  // The written form groups the digits by four: 42, 9496 and 7295, with 亿 after the first group
  // and 万 after the second.
  ASSERT_TRUE(driver.WaitFor(
      [&] { return driver.GetControlTitle(dlg, "大写") == "肆拾贰亿玖仟肆佰玖拾陆万柒仟贰佰玖拾伍元整"; }));
  ASSERT_TRUE(driver.Click(dlg, "ok"));
  ASSERT_TRUE(WaitClosed());
  const auto bodies = WaitForBodies(80011);
  ASSERT_EQ(bodies.size(), 1u);
  // 4294967295 * 100 needs more than 32 bits; cut to 32 bits it would come out as 4294967196.
  EXPECT_EQ(LastApply(bodies).iamount(), 429496729500);
}

TEST_F(MoneyInOutE2e, MoneyInThroughAnSmsChannelAsksForTheCode) {
  LogInTrader();
  CDlgBase* dlg = OpenFunds(0);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(driver.GetControlTitle(dlg, "title"), "入金");
  EXPECT_FALSE(driver.FindControl(dlg, "text_allowoutfunds")->GetVisible());
  EXPECT_FALSE(driver.FindControl(dlg, "FSMS")->GetVisible());
  ASSERT_TRUE(driver.Select(dlg, "bankname", 2));
  // The form changes some time after the choice, so the first control is waited for and the others
  // are then read once.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindControl(dlg, "text_FSMS")->GetVisible() == TRUE; }));
  EXPECT_TRUE(driver.FindControl(dlg, "FSMS")->GetVisible());
  EXPECT_TRUE(driver.FindControl(dlg, "短信验证")->GetVisible());
  // The SMS controls and the FM button belong to different channels; this bank shows only the
  // former.
  EXPECT_FALSE(driver.FindControl(dlg, "FM")->GetVisible());

  // The SMS request needs an amount first.
  ASSERT_TRUE(driver.Click(dlg, "FSMS"));
  std::string text;
  ASSERT_TRUE(AnswerBox(&text));
  EXPECT_EQ(text, "请输入金额!");
  ASSERT_TRUE(driver.TypeText(dlg, "金额", "500"));
  ASSERT_TRUE(driver.TypeText(dlg, "资金密码", kFundPassword));
  // Amount and password are filled in by now, so the code is the only entry left for the dialog to
  // complain about.
  ASSERT_TRUE(driver.Click(dlg, "ok"));
  ASSERT_TRUE(AnswerBox(&text));
  EXPECT_EQ(text, "请输入短信验证码!");
  EXPECT_TRUE(TradeBodies(80011).empty());

  ASSERT_TRUE(driver.Click(dlg, "FSMS"));
  ASSERT_TRUE(WaitForSim([&] { return TradeBodies(80100).size() == 1; }));
  proto::OutShortMessageReq sms;
  ASSERT_TRUE(sms.ParseFromString(TradeBodies(80100).front()));
  EXPECT_EQ(static_cast<char>(sms.echannel()), 'Y');
  // The SMS request carries the same scaled amount as the application: 500 * 100 = 50000. It also
  // carries the money-in type 51, where money out has 52.
  EXPECT_EQ(sms.iamount(), 50000);
  EXPECT_EQ(static_cast<int>(sms.einoutfundstype()), 51);
  EXPECT_EQ(sms.iuid(), 1001);
  // The lock lives inside the predicate and covers a single look at the list, so the session can
  // add its notice between two looks.
  ASSERT_TRUE(WaitForSession([&] {
    std::lock_guard<std::mutex> lock(shell.mutex);
    return !shell.notifies.empty();
  }));
  EXPECT_EQ(shell.notifies.front(), "短信验证码已发送,请注意查收.");

  ASSERT_TRUE(driver.TypeText(dlg, "短信验证", "246810"));
  // Waiting for the written amount keeps the picture from being taken with an older text on the
  // form.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "大写") == "伍佰元整"; }));
  Render(dlg, "moneyin-sms");
  ASSERT_TRUE(driver.Click(dlg, "ok"));
  ASSERT_TRUE(WaitClosed());
  const auto bodies = WaitForBodies(80011);
  ASSERT_EQ(bodies.size(), 1u);
  const proto::OutInOutFundsApplyReq apply = LastApply(bodies);
  EXPECT_EQ(static_cast<int>(apply.einoutfundstype()), 51);
  EXPECT_EQ(apply.iamount(), 50000);
  EXPECT_EQ(apply.szauthcode(), "246810");
  // The application must name the same channel as the SMS request before it.
  EXPECT_EQ(static_cast<char>(apply.echannel()), 'Y');
}

TEST_F(MoneyInOutE2e, MoneyInThroughABalanceChannelAsksTheBank) {
  LogInTrader();
  CDlgBase* dlg = OpenFunds(0);
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(driver.Select(dlg, "bankname", 1));
  // The sub-account goes into the remark last.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "备注") == "银行子帐号6230001234"; }));
  // Because the remark is filled last, its text shows that the rest of the switch is done and
  // these controls can be read without waiting.
  EXPECT_TRUE(driver.FindControl(dlg, "FM")->GetVisible());
  EXPECT_EQ(driver.GetControlTitle(dlg, "text_allowoutfunds"), "可入金额约:--");
  // The amount box ends 100 units further left while the FM button is shown: 260 here against 360
  // after the change of bank below.
  EXPECT_EQ(driver.FindControl(dlg, "金额")->GetRect().right, 260);
  ASSERT_TRUE(driver.Click(dlg, "FM"));
  ASSERT_TRUE(WaitForSim([&] { return TradeBodies(80084).size() == 1; }));
  proto::OutQueryZXBankFundsReq query;
  ASSERT_TRUE(query.ParseFromString(TradeBodies(80084).front()));
  EXPECT_EQ(static_cast<char>(query.echannel()), 'G');
  EXPECT_EQ(query.iuid(), 1001);
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "text_allowoutfunds") == "可入金额约:8765.43"; }));
  // Locked out for two minutes after a query.
  EXPECT_TRUE(driver.FindControl(dlg, "FM")->GetDisable());
  Render(dlg, "moneyin-bank");
  // Another bank widens the row again.
  ASSERT_TRUE(driver.Select(dlg, "bankname", 0));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindControl(dlg, "金额")->GetRect().right == 360; }));
  EXPECT_FALSE(driver.FindControl(dlg, "FM")->GetVisible());
  ASSERT_TRUE(driver.Click(dlg, "btn.close"));
  ASSERT_TRUE(WaitClosed());
  // Asking the bank for a balance and then closing the form must not leave an application behind.
  EXPECT_TRUE(TradeBodies(80011).empty());
}

TEST_F(MoneyInOutE2e, SecretsStayOutOfEveryOutputAndEditsAreMasked) {
  LogInTrader();
  CDlgBase* dlg = OpenFunds(0);
  ASSERT_NE(dlg, nullptr);
  auto* pwd = dynamic_cast<CDuiEdit*>(driver.FindControl(dlg, "资金密码"));
  ASSERT_NE(pwd, nullptr);
  EXPECT_TRUE(pwd->IsPassword());
  ASSERT_TRUE(driver.Select(dlg, "bankname", 2));
  // The code box is hidden until the bank is switched, so typing waits for it to appear.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindControl(dlg, "短信验证")->GetVisible() == TRUE; }));
  ASSERT_TRUE(driver.TypeText(dlg, "金额", "77"));
  ASSERT_TRUE(driver.TypeText(dlg, "资金密码", kFundPassword));
  ASSERT_TRUE(driver.TypeText(dlg, "短信验证", "913577"));
  ASSERT_TRUE(driver.Click(dlg, "ok"));
  ASSERT_TRUE(WaitClosed());
  // The search below comes after the application has arrived and its answer is queued, so it also
  // covers what was written while sending and answering.
  ASSERT_EQ(WaitForBodies(80011).size(), 1u);
  ASSERT_FALSE(TakeMessagesOnceQueued().empty());
  std::string everything = Traces();
  // Traces and the files under both folders are joined into one string, so a single search per
  // secret covers them all. Files are read in binary to keep their bytes unchanged.
  for (const std::string& folder : {home, scratch})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      if (entry.is_regular_file()) {
        std::ifstream in(entry.path(), std::ios::binary);
        everything.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
  // The digest counts as a secret too, because it is what the exchange receives in place of the
  // password.
  for (const std::string& secret : {std::string(kFundPassword), std::string("913577"), Sha1(kFundPassword)})
    EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
}

TEST_F(MoneyInOutE2e, AnApplicationWithTheLinkDownIsNotSentAndTheDialogStays) {
  LogInTrader();
  CDlgBase* dlg = OpenFunds(1);
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(driver.TypeText(dlg, "金额", "100"));
  ASSERT_TRUE(driver.TypeText(dlg, "资金密码", kFundPassword));
  // The link is dropped only after log-in and filling the form, so the click on "ok" is the first
  // step that meets it down.
  DropTradeLink();
  ASSERT_TRUE(driver.Click(dlg, "ok"));
  Render(driver.WaitForDialog("dlg_msgbox"), "moneyout-linkdown-box");
  std::string text;
  ASSERT_TRUE(AnswerBox(&text));
  EXPECT_NE(text.find("连接已断开"), std::string::npos) << text;
  // Still open a while later: nothing asked it to close.
  EXPECT_FALSE(driver.WaitFor([&] { return !IsOpen(); }, 500));
  // The typed amount is kept, so the person need not enter it again.
  EXPECT_EQ(driver.GetControlTitle(dlg, "金额"), "100");
  ASSERT_TRUE(driver.Click(dlg, "btn.close"));
  ASSERT_TRUE(WaitClosed());
}

TEST_F(MoneyInOutE2e, TheExchangesRefusalReachesThePerson) {
  // The extra line is appended to the market's settings and makes the simulated exchange answer
  // 80011 with an error.
  LogInTrader(std::string(kAccountMarket) + "bank_error.80011 = 5\n");
  CDlgBase* dlg = OpenFunds(1);
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(driver.TypeText(dlg, "金额", "10"));
  ASSERT_TRUE(driver.Click(dlg, "ok"));
  // The dialog closes on sending, without regard to the answer, so a refusal can show up only
  // among the session's messages.
  ASSERT_TRUE(WaitClosed());
  ASSERT_EQ(WaitForBodies(80011).size(), 1u);
  const auto texts = TakeMessagesOnceQueued();
  ASSERT_FALSE(texts.empty());
  // Only the claim of acceptance is ruled out; the wording of the refusal is left open.
  EXPECT_EQ(texts.front().find("已受理"), std::string::npos) << texts.front();
}

TEST_F(MoneyInOutE2e, ChannelsRewrittenByTheExchangeWhileThePersonChoosesAreReadWhole) {
  LogInTrader();
  CDlgBase* dlg = OpenFunds(0);
  ASSERT_NE(dlg, nullptr);
  // Each 80045 makes the session ask for the fund again, whose answer
  // replaces the channel lists on the trade link's thread while the dialog
  // reads them; the thread sanitizer reports a read outside the data lock.
  // A choice that meets the bank list while the dialog refills it is not
  // taken; only the reads matter here.
  for (int i = 0; i < 30; ++i) {
    // The push comes first so that the refreshed lists can arrive while the two choices are
    // handled. i % 3 walks through banks 0, 1 and 2, and the results of Select are ignored on
    // purpose.
    market->PushTrade(80045);
    driver.Select(dlg, "bankname", i % 3);
    driver.Select(dlg, "Combox_Market", 0);
  }
  // The 30 pushes bring 30 requests, on top of the one made before the loop: 31.
  ASSERT_TRUE(WaitForSim([&] { return Count(TradeIds(), 80015) >= 31; }));
  // A market choice still queued refills the banks after a quick bank
  // choice, as for a person faster than the dialog: choose until it holds.
  bool shown = false;
  // At most 50 tries of 500 ms each, so about 25 seconds of waiting before the test gives up.
  for (int i = 0; i < 50 && !shown; ++i) {
    // A refill in flight may leave the list empty for a moment: choose again.
    driver.Select(dlg, "bankname", 1);
    shown = driver.WaitFor([&] { return driver.GetControlTitle(dlg, "备注") == "银行子帐号6230001234"; }, 500);
  }
  EXPECT_TRUE(shown) << driver.GetControlTitle(dlg, "bankname") << " / " << driver.GetControlTitle(dlg, "备注");
  ASSERT_TRUE(driver.Click(dlg, "btn.close"));
  ASSERT_TRUE(WaitClosed());
}

TEST_F(MoneyInOutE2e, MoneyOutThroughAnSmsChannelNeedsNoCode) {
  LogInTrader();
  CDlgBase* dlg = OpenFunds(1);
  ASSERT_NE(dlg, nullptr);
  // The sub-account goes into the remark for money out as well.
  ASSERT_TRUE(driver.Select(dlg, "bankname", 1));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "备注") == "银行子帐号6230001234"; }));
  // The same bank shows the FM button for money in; for money out it stays hidden.
  EXPECT_FALSE(driver.FindControl(dlg, "FM")->GetVisible());
  ASSERT_TRUE(driver.Select(dlg, "bankname", 2));
  // No extra control appears for this bank on money out, so the bank's name is what shows that the
  // choice was taken.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "bankname") == "浙商银行"; }));
  EXPECT_FALSE(driver.FindControl(dlg, "FSMS")->GetVisible());
  ASSERT_TRUE(driver.TypeText(dlg, "金额", "20.5"));
  ASSERT_TRUE(driver.Click(dlg, "ok"));
  ASSERT_TRUE(WaitClosed());
  const auto bodies = WaitForBodies(80011);
  ASSERT_EQ(bodies.size(), 1u);
  const proto::OutInOutFundsApplyReq apply = LastApply(bodies);
  EXPECT_EQ(static_cast<char>(apply.echannel()), 'Y');
  // A single decimal is accepted and scaled like the rest: 20.5 * 100 = 2050.
  EXPECT_EQ(apply.iamount(), 2050);
  EXPECT_FALSE(apply.has_szauthcode());
}
