// The demo account sign-up over the registration link.
#include "AccountE2e.h"
#include "account/AccountOpeners.h"
#include "dui/DuiEdit.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "session/Digests.h"

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

// The tests open the form through OpenSignUp and use Fill to bring its six text fields to a valid
// state. Neither waits until the registration link carries requests, so the tests press their
// button repeatedly until the frame arrives.
class RegistE2e : public AccountE2e {
 protected:
  // The sign-up road: no log-in, the management link to the demo servers.
  CDlgBase* OpenSignUp() {
    StartExchange("", kAccountMarket);
    StartClient();
    // The server is marked as a demo one after StartClient and before connecting, so the mark is
    // already in place when the registration link is asked for.
    comm->m_vecServers.front().Demo = 1;
    comm->ConnectForRegistration("", 0);
    // This function returns a pointer, so a failed wait can only be recorded here; the tests
    // assert on the dialog they get back.
    EXPECT_TRUE(WaitForSim([&] { return sim->OpenConnections(exsim::Role::Trade) == 1; }));
    return Open([this] { return OpenRegistDlg(&session); }, "dlg_Regist", "性别");
  }
  void Fill(CDlgBase* dlg) {
    // The first entry spells out std::pair and so fixes the type of the shorter ones after it.
    for (auto [name, text] : {std::pair{"账号名称", "张三"}, {"登录账号", "demo01"}, {"登录密码", "Demo#Pass9"},
                              {"确认密码", "Demo#Pass9"}, {"证件号码", "110101199001011234"}, {"手机", "13800138000"}})
      ASSERT_TRUE(driver.TypeText(dlg, name, text));
  }
};

TEST_F(RegistE2e, TheAccountCheckGoesOutEvenWhenEmpty) {
  CDlgBase* dlg = OpenSignUp();
  ASSERT_NE(dlg, nullptr);
  // The registration link comes up on its own time: press again until it carries.
  for (int i = 0; i < 100 && TradeBodies(80062).empty(); ++i) {
    ASSERT_TRUE(driver.Click(dlg, "btn.check"));
    // The wait ends as soon as the frame arrives or a box appears, and after one second at the
    // latest, so each press has a known outcome before the next.
    WaitForSim(
        [&] { return !TradeBodies(80062).empty() || driver.FindDialog("dlg_msgbox") != nullptr; },
        std::chrono::seconds(1));
    // Sent before the link is up, the check is refused with a box; it is answered and tried again.
    if (driver.FindDialog("dlg_msgbox") != nullptr) { ASSERT_TRUE(AnswerBox(nullptr)); }
  }
  ASSERT_FALSE(TradeBodies(80062).empty());
  proto::OutCheckUserAccountReq check;
  ASSERT_TRUE(check.ParseFromString(TradeBodies(80062).front()));
  // The account field was left blank, and the check is still sent with an empty name instead of
  // being stopped on the form.
  EXPECT_EQ(check.szuseraccount(), "");
  const auto texts = TakeMessagesOnceQueued();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "账户可用！");
}

TEST_F(RegistE2e, TheFormIsCheckedOnTheDialogThenSent) {
  CDlgBase* dlg = OpenSignUp();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(driver.GetControlTitle(dlg, "证件类型"), "身份证");
  EXPECT_EQ(driver.GetControlTitle(dlg, "性别"), "男");
  for (const char* name : {"登录密码", "确认密码"}) {
    auto* edit = dynamic_cast<CDuiEdit*>(driver.FindControl(dlg, name));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->IsPassword()) << name;
  }
  // Each case spoils one field of a valid form. The confirmation differs from the password only in
  // its first letter, "d" for "D", so the comparison has to respect case.
  struct Case {
    const char* control;
    const char* text;
    const char* box;
  } refused[] = {{"登录账号", "", "请输入登录账号!"},
                 {"登录密码", "", "请输入登录密码!"},
                 {"确认密码", "demo#pass9", "确认密码输入不对，请重新输入!"},
                 {"账号名称", "", "请输入账号名称!"},
                 {"证件号码", "", "请输入证件号码!"},
                 {"手机", "", "请输入手机号!"}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.control);
    // Filling everything again undoes the field spoiled by the case before, so only one rule can
    // fail at a time.
    Fill(dlg);
    ASSERT_TRUE(driver.TypeText(dlg, c.control, c.text));
    ASSERT_TRUE(driver.Click(dlg, "ok"));
    std::string text;
    ASSERT_TRUE(AnswerBox(&text));
    EXPECT_EQ(text, c.box);
  }
  // Checked before the valid form goes out, since the loop below takes the first body as the
  // sign-up.
  EXPECT_TRUE(TradeBodies(80060).empty());

  Fill(dlg);
  ASSERT_TRUE(driver.Select(dlg, "性别", 1));
  Render(dlg, "regist");
  for (int i = 0; i < 100 && TradeBodies(80060).empty(); ++i) {
    ASSERT_TRUE(driver.Click(dlg, "ok"));
    WaitForSim(
        [&] { return !TradeBodies(80060).empty() || driver.FindDialog("dlg_msgbox") != nullptr; },
        std::chrono::seconds(1));
    // Sent before the link is up, the sign-up is refused with a box; it is answered and tried
    // again.
    if (driver.FindDialog("dlg_msgbox") != nullptr) { ASSERT_TRUE(AnswerBox(nullptr)); }
  }
  ASSERT_FALSE(TradeBodies(80060).empty());
  proto::OutPCUserRegisterReq request;
  // The partial parse also accepts a message whose required fields are not all set; the checks
  // below decide on the fields that matter.
  ASSERT_TRUE(request.ParsePartialFromString(TradeBodies(80060).front()));
  EXPECT_EQ(request.szuseraccount(), "demo01");
  EXPECT_EQ(request.szusername(), base::Utf8ToGbk("张三"));
  // The choice at index 1 is sent as the text "2", one above its index.
  EXPECT_EQ(request.szsex(), "2");
  // The expected value is the character '2', whose code is 50, not the number 2.
  EXPECT_EQ(static_cast<int>(request.eidtype()), '2');
  EXPECT_EQ(request.szmobile(), "13800138000");
  EXPECT_EQ(request.szemaile(), "");
  EXPECT_EQ(request.sztel(), "");
  char digest[41] = {};
  SHA1().HexDigest("Demo#Pass9", digest);
  EXPECT_EQ(request.szloginpwd(), digest);
  // The sign-up stays open for another try.
  EXPECT_TRUE(IsOpen());
  // Neither the password nor the digest sent in its place may appear in the traces.
  const std::string traces = Traces();
  EXPECT_EQ(traces.find("Demo#Pass9"), std::string::npos);
  EXPECT_EQ(traces.find(digest), std::string::npos);
  // The close button is named "button.close" on this form, unlike "btn.close" on the funds forms.
  ASSERT_TRUE(driver.Click(dlg, "button.close"));
  ASSERT_TRUE(WaitClosed());
}
