// Bank contracts against the simulated exchange.
#include "AccountE2e.h"
#include "account/AccountOpeners.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "session/Digests.h"

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

// Drives the bank contract dialog from log-in to the request the simulated exchange receives. Mode
// 0 signs and mode 1 cancels. The tests read the protobuf body of the request, so they check what
// was sent as well as what the dialog showed.
class SigningE2e : public AccountE2e {
 protected:
  CDlgBase* OpenSigning(int mode) {
    return Open([this, mode] { return OpenSigningDlg(mode, &session); }, "dlg_signing", "bankname");
  }
  // True only when all three controls of the row are visible; false means at least one is hidden.
  bool SmsRowShown(CDlgBase* dlg) {
    return driver.FindControl(dlg, "FSMS")->GetVisible() && driver.FindControl(dlg, "短信验证")->GetVisible() &&
           driver.FindControl(dlg, "text_FSMS")->GetVisible();
  }
};

TEST_F(SigningE2e, SigningThroughAnSmsChannelNeedsTheCode) {
  LogInTrader();
  CDlgBase* dlg = OpenSigning(0);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(driver.GetControlTitle(dlg, "title"), "签约");
  EXPECT_EQ(driver.GetControlTitle(dlg, "bankname"), "工商银行");
  EXPECT_FALSE(SmsRowShown(dlg));
  // The third bank's channel wants a code, so choosing it brings up the row. The row follows the
  // selection with a delay, hence the wait.
  ASSERT_TRUE(driver.Select(dlg, "bankname", 2));
  ASSERT_TRUE(driver.WaitFor([&] { return SmsRowShown(dlg); }));
  ASSERT_TRUE(driver.TypeText(dlg, "资金密码", kFundPassword));
  ASSERT_TRUE(driver.TypeText(dlg, "证件号码", "110101199001011234"));
  ASSERT_TRUE(driver.TypeText(dlg, "银行账号", "6228480000000000"));
  ASSERT_TRUE(driver.Click(dlg, "ok"));
  std::string text;
  ASSERT_TRUE(AnswerBox(&text));
  EXPECT_EQ(text, "请输入短信验证码!");
  // The refused click must have sent no contract request. The dialog is still open, and the rest
  // of the test goes on in it.
  EXPECT_TRUE(TradeBodies(80011).empty());

  ASSERT_TRUE(driver.Click(dlg, "FSMS"));
  ASSERT_TRUE(WaitForSim([&] { return TradeBodies(80100).size() == 1; }));
  proto::OutShortMessageReq sms;
  ASSERT_TRUE(sms.ParseFromString(TradeBodies(80100).front()));
  // Signing carries 49 both here and in the contract request below; cancelling carries 50.
  EXPECT_EQ(static_cast<int>(sms.einoutfundstype()), 49);
  EXPECT_EQ(static_cast<char>(sms.echannel()), 'Y');

  ASSERT_TRUE(driver.TypeText(dlg, "短信验证", "552211"));
  Render(dlg, "signing-sms");
  ASSERT_TRUE(driver.Click(dlg, "ok"));
  ASSERT_TRUE(WaitClosed());
  const auto bodies = WaitForBodies(80011);
  ASSERT_EQ(bodies.size(), 1u);
  proto::OutInOutFundsApplyReq apply;
  ASSERT_TRUE(apply.ParseFromString(bodies.front()));
  EXPECT_EQ(static_cast<int>(apply.einoutfundstype()), 49);
  EXPECT_EQ(apply.iamount(), 0);
  EXPECT_EQ(static_cast<char>(apply.echannel()), 'Y');
  EXPECT_EQ(apply.szbankaccount(), "6228480000000000");
  EXPECT_EQ(apply.szidcode(), "110101199001011234");
  EXPECT_EQ(apply.szauthcode(), "552211");
  EXPECT_EQ(apply.iuid(), 1001);
  EXPECT_EQ(apply.iapplyuid(), 1001);
  // Room for the 40 hex digits of a SHA-1 and the closing zero. The fund password travels as this
  // digest, not as typed.
  char digest[41] = {};
  SHA1().HexDigest(kFundPassword, digest);
  EXPECT_EQ(apply.szmoneypwd(), digest);
}

TEST_F(SigningE2e, CancellingNeedsNoCode) {
  LogInTrader();
  CDlgBase* dlg = OpenSigning(1);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(driver.GetControlTitle(dlg, "title"), "解约");
  ASSERT_TRUE(driver.Select(dlg, "bankname", 2));
  // Wait until the new bank is shown: the row is hidden before the selection too, so an early look
  // would prove nothing.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "bankname") == "浙商银行"; }));
  EXPECT_FALSE(SmsRowShown(dlg));
  ASSERT_TRUE(driver.TypeText(dlg, "资金密码", kFundPassword));
  Render(dlg, "signing-cancel");
  ASSERT_TRUE(driver.Click(dlg, "ok"));
  ASSERT_TRUE(WaitClosed());
  const auto bodies = WaitForBodies(80011);
  ASSERT_EQ(bodies.size(), 1u);
  proto::OutInOutFundsApplyReq apply;
  ASSERT_TRUE(apply.ParseFromString(bodies.front()));
  EXPECT_EQ(static_cast<int>(apply.einoutfundstype()), 50);
  // The field must be absent altogether, not merely empty.
  EXPECT_FALSE(apply.has_szauthcode());
  const auto texts = TakeMessagesOnceQueued();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front().rfind("解约业务申请", 0), 0u) << texts.front();
}

TEST_F(SigningE2e, AContractRequestWithTheLinkDownIsNotSentAndTheDialogStays) {
  LogInTrader();
  CDlgBase* dlg = OpenSigning(0);
  ASSERT_NE(dlg, nullptr);
  // The link drops with the dialog already open and no field typed, so the box below shows that
  // the lost link is reported ahead of any missing entry.
  DropTradeLink();
  ASSERT_TRUE(driver.Click(dlg, "ok"));
  std::string text;
  ASSERT_TRUE(AnswerBox(&text));
  EXPECT_NE(text.find("连接已断开"), std::string::npos) << text;
  // This wait is meant to run out: it gives a late close time to show itself.
  EXPECT_FALSE(driver.WaitFor([&] { return !IsOpen(); }, 500));
  ASSERT_TRUE(driver.Click(dlg, "button.close"));
  ASSERT_TRUE(WaitClosed());
}
