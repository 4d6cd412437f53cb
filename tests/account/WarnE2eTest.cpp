// Alerts in the whole program against the simulated exchange: set up from
// the alert grid's menu after a client log-in, saved to "Warn.ini", and
// raised from the main window once when a pushed quote crosses the price
// (the program folder holds no sound of its own: the skin's chime plays).
#include <atomic>
#include <filesystem>

#include "ShellFixture.h"
#include "base/AtomicFile.h"
#include "base/Gbk.h"
#include "dui/DuiBackend.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiTabCtrl.h"
#include "dui/DuiTask.h"
#include "session/DataProcess.h"
#include "link/LinkEvent.h"
#include "session/ShellServices.h"

namespace {

// Stands in for the main window's link sink where the window has none of its
// own (the session applies the real-time quotes itself).
class QuoteSink : public CPassingEventHandler {
 public:
  explicit QuoteSink(CDataProcess&) {}
};

class MarkerTask : public DuiVision::IBaseTask {
 public:
  explicit MarkerTask(std::atomic<int>& count) : IBaseTask(2, 0), m_count(count) {}
  int TaskProcess() override {
    ++m_count;
    return 1;
  }

 private:
  std::atomic<int>& m_count;
};

class WarnE2e : public ShellFixture {
 protected:
  void TearDown() override {
    ShellFixture::TearDown();
    CDataProcess::GetInstance()->m_eventHandler.Set(nullptr);
  }
  // What the task thread was given before this returns has run, and what
  // that queued in turn (the alert's raise, then its notice).
  bool DrainTasks() {
    for (int round = 0; round < 3; ++round) {
      const int before = markers;
      DuiSystem::AddTask(new MarkerTask(markers));
      if (!driver.WaitFor([&] { return markers > before; })) return false;
    }
    return true;
  }
  std::string BuyText(const std::string& code) {
    CDataProcess* session = CDataProcess::GetInstance();
    std::lock_guard<base::CriticalSection> lock(session->m_csData);
    const stuCodeInfo* g = session->FindCodeInfo(code);
    return g != nullptr ? g->strBuy : std::string();
  }
  // Pushes a price, waits until the session holds it, then lets the main
  // window refresh its quotes as the quote link's event does.
  bool PushAndRefresh(uint32_t last, const std::string& buy) {
    if (market->PushQuote("AG", last) != 1) return false;
    if (!driver.WaitFor([&] { return BuyText("AG") == buy; })) return false;
    DuiSystem::AddQuoteTask(0, MSG_QUOTE, 8, 8, "quotemsg", "", nullptr);
    return DrainTasks();
  }
  // Selects the lower pane's alert tab, once the window has set up its
  // spot area, and waits until its grid takes input.
  bool ShowAlertTab(CDlgBase* main) {
    if (!driver.WaitFor([&] { return driver.GetCellText(main, "gridctrl_quote", 0, 1) == "AG"; })) return false;
    auto* tabs = dynamic_cast<CDuiTabCtrl*>(driver.FindControl(main, "tabctrl.main"));
    if (tabs == nullptr || !driver.Select(main, "tabctrl.main", tabs->GetItemIndex("tab.gridctrl_Warn"))) return false;
    return driver.WaitFor([&] {
      CControlBase* grid = driver.FindControl(main, "gridctrl_Warn");
      return grid != nullptr && grid->IsShownOnScreen();
    });
  }
  // The set-up dialog once it has filled the conditions of its kind.
  CDlgBase* WaitForSetUp() {
    CDlgBase* set = WaitForWindow("dlg_WarnSet");
    const bool ready = set != nullptr && driver.WaitFor([&] {
      auto* conditions = dynamic_cast<CDuiComboBox*>(driver.FindControl(set, "Comb_3"));
      return conditions != nullptr && conditions->GetItemCount() >= 3;
    });
    return ready ? set : nullptr;
  }
  std::vector<std::string> PlayedSounds() {
    auto backend = std::dynamic_pointer_cast<CHeadlessBackend>(DuiSystem::GetBackend());
    return backend ? backend->GetPlayedSounds() : std::vector<std::string>{};
  }

  std::atomic<int> markers{0};
};

}  // namespace

TEST_F(WarnE2e, AnAlertSetUpFromTheGridFiresOnceWhenAQuoteCrossesItsPrice) {
  StartExchange();
  WriteConfig();
  StartApp();
  CDlgBase* main = LogInTo("dlg_main");
  ASSERT_NE(main, nullptr);
  CDataProcess* session = CDataProcess::GetInstance();
  QuoteSink sink(*session);
  if (session->m_eventHandler.Get() == nullptr) session->m_eventHandler.Set(&sink);
  ASSERT_TRUE(driver.WaitFor([&] { return !BuyText("AG").empty(); }));

  // The alert tab, and the menu of its grid with no row hit.
  ASSERT_TRUE(ShowAlertTab(main));
  ASSERT_TRUE(driver.RightClick(main, "gridctrl_Warn", -1));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.ClickMenuItem("item_NewWarn"); }));
  CDlgBase* set = WaitForSetUp();
  ASSERT_NE(set, nullptr);
  ASSERT_TRUE(driver.Select(set, "Comb_2", 0));  // 白银, the first goods of the quote list
  ASSERT_EQ(driver.GetControlTitle(set, "Comb_2"), "白银");
  ASSERT_TRUE(driver.Select(set, "Comb_3", 0));  // 买价>=
  ASSERT_TRUE(driver.TypeText(set, "edit_1", "5100"));
  ASSERT_TRUE(driver.Click(set, "checkbutton2"));  // notice and sound
  ASSERT_TRUE(driver.Click(set, "btn.Ok"));
  ASSERT_TRUE(WaitForWindowGone("dlg_WarnSet"));

  const std::string ini = base::ReadWholeFile(home + "/Warn.ini").value_or("");
  for (const std::string& line : {std::string("WarnNum=1"), std::string("WarnType1=0"),
                                 "WarnItem1=" + base::Utf8ToGbk("白银"), "WarnCondition1=" + base::Utf8ToGbk("买价>="),
                                 std::string("WarnConditionValue1=5100"), std::string("ValidBeginTm1=0"),
                                 std::string("ValidEndTm1=2400"), std::string("WarnMode1=2")})
    EXPECT_NE(ini.find(line + "\n"), std::string::npos) << line;
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetCellText(main, "gridctrl_Warn", 0, 4) == "买价>=5100"; }));
  EXPECT_EQ(driver.GetCellText(main, "gridctrl_Warn", 0, 7), "0");

  // Under the price: nothing. Across it: one notice and one sound. Still
  // across: nothing more.
  ASSERT_TRUE(PushAndRefresh(500000, "5000.02"));
  EXPECT_TRUE(PlayedSounds().empty());
  ASSERT_TRUE(PushAndRefresh(512000, "5120.02"));
  CDlgBase* notice = driver.WaitForDialog("dlg_notifymsg");
  ASSERT_NE(notice, nullptr);
  const std::string text = driver.GetControlTitle(notice, "notify.text");
  EXPECT_NE(text.find("预警编号:0"), std::string::npos) << text;
  EXPECT_NE(text.find("买价>=5100 当前值:5120.02"), std::string::npos) << text;
  EXPECT_EQ(driver.GetControlTitle(notice, "notify.title"), "预警提示");
  const char* out = std::getenv("KORVANE_PNG_DIR");
  if (out != nullptr) {
    driver.SaveWindowPng(notice, std::string(out) + "/warn_notice.png");
    driver.SaveWindowPng(main, std::string(out) + "/warn_main.png");
  }
  ASSERT_EQ(PlayedSounds().size(), 1u);
  EXPECT_NE(PlayedSounds()[0].find("Warn.wav"), std::string::npos);
  EXPECT_EQ(driver.GetCellText(main, "gridctrl_Warn", 0, 7), "1");

  ASSERT_TRUE(PushAndRefresh(513000, "5130.02"));
  EXPECT_EQ(PlayedSounds().size(), 1u);
  EXPECT_EQ(driver.GetCellText(main, "gridctrl_Warn", 0, 7), "1");

  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
}

// The grid menu's commands on the alert the user right-clicked: a change
// through the dialog, open/close at once, and a delete after the question.
TEST_F(WarnE2e, TheGridMenuChangesSwitchesAndDeletesTheAlertOfItsRow) {
  StartExchange();
  WriteConfig();
  ASSERT_TRUE(base::WriteFileAtomically(
      home + "/Warn.ini", "[PreOrder]\nOrder1=x\n[Warn]\nWarnNum=2\nWarnType1=2\nWarnItem1=" + base::Utf8ToGbk("净值") +
                              "\nWarnCondition1=<\nWarnConditionValue1=5000\nWarnOpen1=1\nWarnType2=1\nWarnItem2=" +
                              base::Utf8ToGbk("风险率值") +
                              "\nWarnCondition2=>\nWarnConditionValue2=80\nWarnOpen2=1\nWarnMode2=1\n"));
  StartApp();
  CDlgBase* main = LogInTo("dlg_main");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(ShowAlertTab(main));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(main, "gridctrl_Warn") == 2; }));
  const auto ini = [&] { return base::ReadWholeFile(home + "/Warn.ini").value_or(""); };
  const auto choose = [&](int row, const char* item) {
    return driver.RightClick(main, "gridctrl_Warn", row) &&
           driver.WaitFor([&] { return driver.ClickMenuItem(item); });
  };

  // Change: the dialog shows the row's alert; the new threshold is saved.
  if (const char* out = std::getenv("KORVANE_PNG_DIR")) {
    ASSERT_TRUE(driver.RightClick(main, "gridctrl_Warn", 1));
    CDlgBase* menu = driver.WaitForDialog("menu_newWarnModify");
    ASSERT_NE(menu, nullptr);
    driver.SaveWindowPng(menu, std::string(out) + "/menu_newWarnModify.png");
    driver.SaveWindowPng(main, std::string(out) + "/warn_menu_main.png");
  }
  ASSERT_TRUE(choose(1, "item_ModifyWarn"));
  CDlgBase* set = WaitForSetUp();
  ASSERT_NE(set, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(set, "Comb_3") == ">"; }));
  EXPECT_EQ(driver.GetControlTitle(set, "Comb_1"), "风险率预警");
  EXPECT_EQ(driver.GetControlTitle(set, "edit_1"), "80");
  ASSERT_TRUE(driver.TypeText(set, "edit_1", "85.5%"));
  ASSERT_TRUE(driver.Click(set, "btn.Ok"));
  ASSERT_TRUE(WaitForWindowGone("dlg_WarnSet"));
  EXPECT_TRUE(driver.WaitFor([&] { return driver.GetCellText(main, "gridctrl_Warn", 1, 4) == ">85.5%"; }));
  EXPECT_NE(ini().find("WarnConditionValue2=85.5%\n"), std::string::npos);

  // Open/close: at once, for the row's alert only.
  ASSERT_TRUE(choose(0, "item_OCWarn"));
  EXPECT_TRUE(driver.WaitFor([&] { return driver.GetCellText(main, "gridctrl_Warn", 0, 9) == "关闭"; }));
  EXPECT_EQ(driver.GetCellText(main, "gridctrl_Warn", 1, 9), "开启");
  EXPECT_TRUE(driver.WaitFor([&] { return ini().find("WarnOpen1=0\n") != std::string::npos; }));

  // Delete: "no" keeps it, "yes" removes it; the other alert and section stay.
  for (int answer : {IDNO, IDYES}) {
    ASSERT_TRUE(choose(0, "item_DelWarn"));
    std::string question;
    ASSERT_TRUE(AnswerBox(answer, &question));
    EXPECT_EQ(question, "确认要删除选中的预警吗？");
  }
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(main, "gridctrl_Warn") == 1; }));
  EXPECT_EQ(driver.GetCellText(main, "gridctrl_Warn", 0, 0), "1");
  EXPECT_TRUE(driver.WaitFor([&] { return ini().find("WarnNum=1\n") != std::string::npos; }));
  EXPECT_NE(ini().find("WarnItem1=" + base::Utf8ToGbk("风险率值") + "\n"), std::string::npos);
  EXPECT_NE(ini().find("Order1=x"), std::string::npos);

  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
}
