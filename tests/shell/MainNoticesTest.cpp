// The exchange's notices on the main window: an unread title in either
// market's list tells the user once per run, in the red box over the main
// window, and a notice of the spot list opens its page from the list.
#include "IssueShellFixture.h"
#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "dui/DuiTabCtrl.h"
#include "dui/DuiWebView.h"
#include "exchange_sim/AnswerBody.h"
#include "exchange_sim/SimPackets.h"
#include "qx_tradeserver_out_struct.pb.h"

namespace {

const std::string kNoticeMarket = std::string(kShellMarket) +
                                  "notice.7 = 0 1 年末交收安排 | <html><head><title>年末交收安排</title></head><body><h3>年末交收安排</h3>"
                                  "<p>十二月最后一个交易日暂停交收申报。</p></body></html>\n"
                                  "notice.8 = 1 2 系统升级完成 | <html><body><p>升级已完成。</p></body></html>\n";

const char* const kIssueMarket =
    "[market]\n"
    "digest = sha1\n"
    "user.issuer = pw 3105 3\n"
    "goods.AG = 2 500000 510000 490000 505000 白银\n"
    "fund = 12345600\n";

const char* const kIssue =
    "[issue]\n"
    "day = 1700000000\n"
    "generate = 5 SL\n";

class MainNotices : public IssueShellFixture {
 protected:
  // The unread-notice box once it shows: its text in "msgbox.text".
  std::shared_ptr<CDlgBase> WaitForNoticeBox() {
    std::shared_ptr<CDlgBase> box;
    driver.WaitFor([&] {
      box = Newest("dlg_msgbox1");
      return box != nullptr && box->IsWindowVisible() && box->IsInModalLoop();
    });
    return box;
  }
  // The spot titles answer pushed as if asked for again: the exchange's
  // notice 7 and a new one, both unread.
  int PushUnreadTitles(const std::string& title) {
    QX::TRADE::OUTSTRUCT_PROTO::OutGetUserNoticeTitleRes res;
    res.set_iuid(1001);
    for (const auto& [id, text] : {std::pair<int64_t, std::string>{7, "年末交收安排"}, {9, title}}) {
      auto* n = res.add_outusernotices();
      n->set_inoticeid(id);
      n->set_sscda("2026-12-18 08:30:00");
      n->set_enoticetype(QX::TRADE::OUTSTRUCT_PROTO::E_Noticetype_Ordinary);
      n->set_sstitle(base::Utf8ToGbk(text));
      n->set_enoticestatus(QX::TRADE::OUTSTRUCT_PROTO::E_NoticeStatus_NoRead);
    }
    return sim->Push(exsim::Role::Trade, exsim::MakeTradeFrame(80026, 1001, 0, exsim::AnswerBody(res)));
  }
  int NoticeRow(CDlgBase* main, const std::string& id) {
    for (int r = 0; r < driver.GetRowCount(main, "gridctrl_notice"); ++r)
      if (driver.GetCellText(main, "gridctrl_notice", r, 0) == id) return r;
    return -1;
  }
};

}  // namespace

TEST_F(MainNotices, AnUnreadSpotNoticeIsToldOnceAndItsPageOpensFromTheList) {
  StartExchange("", kNoticeMarket);
  WriteConfig();
  StartApp();
  CDlgBase* main = LogInTo("dlg_main");
  ASSERT_NE(main, nullptr);

  const std::shared_ptr<CDlgBase> box = WaitForNoticeBox();
  ASSERT_NE(box, nullptr);
  const CRect rc = box->GetWindowRect();
  EXPECT_EQ(rc.Width(), 600);
  EXPECT_EQ(rc.Height(), 400);
  EXPECT_EQ(driver.GetControlTitle(box.get(), "msgbox.title"), "公告提示");
  Render(box.get(), "notice-box");
  std::string text;
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_EQ(text, "您有未读公告，请及时阅读.");

  // The list shows both titles, the unread one as such.
  ASSERT_TRUE(driver.WaitFor([&] { return NoticeRow(main, "7") >= 0 && NoticeRow(main, "8") >= 0; }, 20000));
  EXPECT_EQ(driver.GetCellText(main, "gridctrl_notice", NoticeRow(main, "7"), 5), "未读");
  EXPECT_EQ(driver.GetCellText(main, "gridctrl_notice", NoticeRow(main, "8"), 5), "已读");
  EXPECT_EQ(driver.GetCellText(main, "gridctrl_notice", NoticeRow(main, "7"), 3), "必读");

  // A second list with an unread title tells nothing more: the update the
  // user asks for after it runs on the same worker and is not held up.
  ASSERT_GT(PushUnreadTitles("交易时间调整"), 0);
  ASSERT_TRUE(driver.WaitFor([&] { return NoticeRow(main, "9") >= 0; }, 20000));
  const size_t goodsAsked = TradeBodies(80019).size();
  ASSERT_TRUE(driver.Click(main, "textbtn.menutool"));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.ClickMenuItem("item_updatedata"); }));
  ASSERT_TRUE(sim->WaitUntil([&] { return TradeBodies(80019).size() > goodsAsked; }, std::chrono::seconds(20)));
  auto again = Newest("dlg_msgbox1");
  EXPECT_TRUE(again == nullptr || !again->IsWindowVisible());

  // The page of a notice opens from its row on the notice tab.
  ASSERT_TRUE(driver.WaitFor([&] { return NoticeRow(main, "7") >= 0; }));
  auto* tabs = dynamic_cast<CDuiTabCtrl*>(driver.FindControl(main, "tabctrl.main"));
  ASSERT_NE(tabs, nullptr);
  ASSERT_TRUE(driver.Select(main, "tabctrl.main", tabs->GetItemIndex("tab.gridctrl_notice")));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindControl(main, "gridctrl_notice")->IsShownOnScreen(); }));
  Render(main, "main-notices");
  ASSERT_TRUE(driver.DoubleClickRow(main, "gridctrl_notice", NoticeRow(main, "7")));
  CDlgBase* page = WaitForWindow("dlg_web");
  ASSERT_NE(page, nullptr);
  auto* web = dynamic_cast<CDuiWebView*>(driver.FindControl(page, "ie_ctrl"));
  ASSERT_NE(web, nullptr);
  EXPECT_TRUE(driver.WaitFor([&] { return web->GetPageTitle() == "年末交收安排"; }));
  EXPECT_EQ(driver.GetControlTitle(page, "title"), "年末交收安排");
  Render(page, "notice-page");
  ASSERT_TRUE(driver.Click(page, "btn.close"));
  ASSERT_TRUE(WaitForWindowGone("dlg_web"));
  CloseMain(main);
}

TEST_F(MainNotices, AnUnreadIssueNoticeIsToldToo) {
  ASSERT_TRUE(StartIssueExchange(kIssueMarket, kIssue));
  answers->PushNotice(5, "新品发售公告", "<p>新品将于下周发售。</p>");  // no one connected yet: only kept
  WriteConfig();
  StartApp();
  CDlgBase* main = LogInToMain("issuer");
  ASSERT_NE(main, nullptr);
  const std::shared_ptr<CDlgBase> box = WaitForNoticeBox();
  ASSERT_NE(box, nullptr);
  std::string text;
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_EQ(text, "您有未读公告，请及时阅读.");
  CloseMain(main);
}
