// The alert set-up dialog on the carried skin over a private session and an
// alert file of the test's own, run modally on a thread of its own as the
// main window's worker runs it, and driven as a person would.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "base/AtomicFile.h"
#include "base/Gbk.h"
#include "dui/DlgBase.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiDriver.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "shell/spot/DuiWarnSetDlg.h"
#include "shell/spot/WarnStore.h"
#include "skin/EmbeddedSkin.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own GUI system, session and alert file. The dialog blocks the runner thread
// while the test thread drives it, so a test opens it with Open and ends with Closed, which joins
// the runner.
class WarnSetDlg : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("KORVANE_HEADLESS", "1", 1);
    RegisterKorvaneSkin();
    new DuiSystem(nullptr, 0, kEmbeddedSkinName, 1115, 102, "");
    // Process id and test name keep suites that run side by side out of each other's alert file.
    dir = fs::temp_directory_path() /
          ("warnset_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    store = std::make_unique<CWarnStore>((dir / "Warn.ini").string());
    // Added against their show order, copper first with 2 and silver with 1, so a list in order of
    // insertion would fail the test.
    AddGoods("CU", "铜", 2);
    AddGoods("AG", "白银", 1);
  }
  void TearDown() override {
    // Still joinable means the test ended before Closed could join. The dialog has to be gone
    // before the GUI system it runs on is released.
    if (runner.joinable()) {
      // A test that stopped half-way: close what it left open as a person would.
      while (driver.AnswerMessageBox(IDOK, nullptr, 100)) {
      }
      CDlgBase* dlg = driver.FindDialog("dlg_WarnSet");
      if (dlg != nullptr) driver.Click(dlg, "btn.Cancel");
      // Joining while the dialog is still up would hang the whole suite. Detaching instead is
      // needed because destroying a joinable std::thread ends the process.
      if (dlg == nullptr || driver.WaitForDialogGone(dlg)) {
        runner.join();
      } else {
        ADD_FAILURE() << "the dialog did not close";
        runner.detach();
      }
    }
    DuiSystem::Release();
    fs::remove_all(dir);
  }
  void AddGoods(const std::string& code, const std::string& name, int showOrder) {
    auto info = std::make_unique<stuCodeInfo>();
    info->strCode = code;
    info->strName = name;
    info->iShowOrder = showOrder;
    session.AddCodeInfo(std::move(info));
  }
  // Opens the dialog as the worker does and waits until its set-up has
  // filled the lists of the kind.
  CDlgBase* Open(int row = -1, int number = -1) {
    // The call returns only when the dialog closes, hence the thread. Row and number are copied
    // into the lambda, since Open returns while it still runs. With both at -1 the dialog sets up
    // a new alert; otherwise they pick the one to change.
    runner = std::thread([this, row, number] { ShowWarnSetDlg(*store, session, row, number); });
    CDlgBase* dlg = driver.WaitForDialog("dlg_WarnSet");
    if (dlg == nullptr || !driver.WaitForModal(dlg)) return nullptr;
    // Three is the shortest condition list in these tests: net worth has three entries, a price
    // alert four.
    if (!driver.WaitFor([&] { return Items(dlg, "Comb_3").size() >= 3; })) return nullptr;
    return dlg;
  }
  // Joins only once the dialog has gone, as the join would otherwise block. Afterwards TearDown
  // finds nothing left to close.
  bool Closed(CDlgBase* dlg) {
    if (!driver.WaitForDialogGone(dlg)) return false;
    runner.join();
    return true;
  }
  // Gives an empty list when the control is missing or is no combo box, so it can be polled while
  // the dialog is still filling.
  static std::vector<std::string> Items(CDlgBase* dlg, const std::string& name) {
    std::vector<std::string> out;
    auto* combo = dynamic_cast<CDuiComboBox*>(dlg->GetControl(name));
    DuiComboItem item;
    for (int i = 0; combo != nullptr && i < combo->GetItemCount(); ++i)
      if (combo->GetItem(i, item)) out.push_back(item.name);
    return out;
  }
  std::string IniText() { return base::ReadWholeFile((dir / "Warn.ini").string()).value_or(""); }
  // The line break in the search keeps "WarnNum=1" from matching "WarnNum=10".
  bool IniHas(const std::string& line) { return IniText().find(line + "\n") != std::string::npos; }

  fs::path dir;
  CDataProcess session;
  std::unique_ptr<CWarnStore> store;
  CDuiDriver driver{20000};
  std::thread runner;
};

}  // namespace

// The kind matters as well as the text: "85.5%" passes for kind 1 and fails for kind 2. A sign and
// one decimal point are accepted; an exponent, a lone point or a trailing space is not.
TEST(WarnThreshold, OnlyNumbersTheAlertsCanCompare) {
  struct Case {
    int kind;
    const char* text;
    bool valid;
  } cases[] = {{0, "5100", true},  {0, "5100.50", true}, {2, "-12.5", true}, {4, "+3", true},
               {1, "85.5%", true}, {2, "85.5%", false},  {0, "", false},     {0, ".", false},
               {0, "1e3", false},  {0, "1.2.3", false},  {0, "abc", false},  {0, "12 ", false}};
  for (const Case& c : cases) EXPECT_EQ(WarnThresholdValid(c.kind, c.text), c.valid) << c.kind << " " << c.text;
}

TEST_F(WarnSetDlg, ANewAlertSavesItsKindThresholdWindowAndMode) {
  CDlgBase* dlg = Open();
  ASSERT_NE(dlg, nullptr);
  // A price alert lists the goods in the quote list's order, each once.
  EXPECT_EQ(Items(dlg, "Comb_2"), (std::vector<std::string>{"白银", "铜"}));
  EXPECT_EQ(Items(dlg, "Comb_3"), (std::vector<std::string>{"买价>=", "买价<=", "卖价>=", "卖价<="}));
  EXPECT_EQ(driver.GetControlTitle(dlg, "Comb_5"), "开启");
  // Net worth: its one item is chosen at once; the condition waits for the user.
  ASSERT_TRUE(driver.Select(dlg, "Comb_1", 2));
  // Both lists change after the selection, so item and conditions are awaited together.
  ASSERT_TRUE(driver.WaitFor([&] {
    return driver.GetControlTitle(dlg, "Comb_2") == "净值" &&
           Items(dlg, "Comb_3") == std::vector<std::string>{">", "=", "<"};
  }));
  EXPECT_EQ(driver.GetControlTitle(dlg, "Comb_3"), "");
  ASSERT_TRUE(driver.Select(dlg, "Comb_3", 2));
  ASSERT_TRUE(driver.TypeText(dlg, "edit_1", "5000"));
  // The third window is the afternoon one, saved below as 1200 to 2400.
  ASSERT_TRUE(driver.Select(dlg, "Comb_4", 2));
  ASSERT_TRUE(driver.Click(dlg, "checkbutton2"));
  const char* out = std::getenv("KORVANE_PNG_DIR");
  // Without the variable the picture lands in the test's folder and goes away with it.
  EXPECT_TRUE(driver.SaveWindowPng(dlg, (out ? fs::path(out) : dir) / "dlg_WarnSet.png"));
  ASSERT_TRUE(driver.Click(dlg, "btn.Ok"));
  ASSERT_TRUE(Closed(dlg));

  const auto saved = store->FindWarn(0);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->WarnItem, "净值");
  // Keys in the file count from 1 while FindWarn counts from 0, so alert 0 is read back under the
  // suffix 1. The item is stored in GBK, hence the conversion.
  for (const std::string& line : {std::string("WarnNum=1"), std::string("WarnType1=2"), "WarnItem1=" + base::Utf8ToGbk("净值"),
                                 std::string("WarnCondition1=<"), std::string("WarnConditionValue1=5000"),
                                 std::string("ValidBeginTm1=1200"), std::string("ValidEndTm1=2400"),
                                 std::string("WarnOpen1=1"), std::string("WarnMode1=2")})
    EXPECT_TRUE(IniHas(line)) << line << "\n" << IniText();
}

TEST_F(WarnSetDlg, AnIncompleteOrNonNumericAlertIsRefusedAndTheDialogStays) {
  CDlgBase* dlg = Open();
  ASSERT_NE(dlg, nullptr);
  struct Case {
    const char* threshold;
    const char* refusal;
  } cases[] = {{"", "请将预警设置填写完全."}, {"5l00", "阀值必须是数字,请重新填写."}};
  // Item and condition are chosen first, so the threshold alone is at fault in both cases.
  ASSERT_TRUE(driver.Select(dlg, "Comb_2", 0));
  ASSERT_TRUE(driver.Select(dlg, "Comb_3", 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.threshold);
    ASSERT_TRUE(driver.TypeText(dlg, "edit_1", c.threshold));
    ASSERT_TRUE(driver.Click(dlg, "btn.Ok"));
    std::string text;
    ASSERT_TRUE(driver.AnswerMessageBox(IDOK, &text));
    EXPECT_EQ(text, c.refusal);
    // The dialog takes input again once the box is gone.
    ASSERT_TRUE(driver.WaitFor([&] { return driver.FindDialog("dlg_msgbox") == nullptr; }));
    EXPECT_NE(driver.FindDialog("dlg_WarnSet"), nullptr);
  }
  EXPECT_FALSE(store->FindWarn(0).has_value());
  // A refused alert must not even create the file.
  EXPECT_FALSE(fs::exists(dir / "Warn.ini"));
  ASSERT_TRUE(driver.Click(dlg, "btn.Cancel"));
  ASSERT_TRUE(Closed(dlg));
}

// Changing an alert shows it as stored, keeps a closed alert closed and
// starts its count again.
TEST_F(WarnSetDlg, ChangingAClosedAlertKeepsItClosedAndResetsItsCount) {
  stuWarnInfo warn;
  warn.WarnItem = "铜";
  warn.WarnCondition = "卖价<=";
  warn.WarnConditionValue = "600";
  warn.ValidEndTm = 1200;
  warn.WarnMode = 1;
  ASSERT_TRUE(store->AddWarn(warn));
  std::string text;
  std::tm morning{};
  // tm_year counts from 1900, so 126 is 2026. Nine o'clock lies inside the window that ends at
  // 1200.
  morning.tm_year = 126, morning.tm_hour = 9;
  // The sell price 590 is at or below 600, so the alert fires. This gives the change below a count
  // and a last time to clear.
  ASSERT_EQ(store->CheckWarn(0, "铜", "610", "590", text, morning), 1);
  store->ToggleWarnOpen(0, 0);

  CDlgBase* dlg = Open(0, 0);
  ASSERT_NE(dlg, nullptr);
  // Open waits only for the lists to fill; the stored choice may be shown later.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "Comb_3") == "卖价<="; }));
  EXPECT_EQ(driver.GetControlTitle(dlg, "Comb_1"), "行情预警");
  EXPECT_EQ(driver.GetControlTitle(dlg, "Comb_2"), "铜");
  EXPECT_EQ(driver.GetControlTitle(dlg, "Comb_3"), "卖价<=");
  EXPECT_EQ(driver.GetControlTitle(dlg, "edit_1"), "600");
  EXPECT_EQ(driver.GetControlTitle(dlg, "Comb_4"), "00:00-12:00");
  EXPECT_EQ(driver.GetControlTitle(dlg, "Comb_5"), "关闭");
  ASSERT_TRUE(driver.TypeText(dlg, "edit_1", "580"));
  ASSERT_TRUE(driver.Click(dlg, "btn.Ok"));
  ASSERT_TRUE(Closed(dlg));

  const stuWarnInfo changed = store->FindWarn(0).value();
  EXPECT_EQ(changed.WarnConditionValue, "580");
  EXPECT_EQ(changed.WarnOpen, 0);
  EXPECT_EQ(changed.iCount, 0);
  EXPECT_EQ(changed.strLastTime, "");
  // Only the threshold was typed, so mode and window must come back as stored.
  EXPECT_EQ(changed.WarnMode, 1);
  EXPECT_EQ(changed.ValidEndTm, 1200);
  EXPECT_TRUE(IniHas("WarnOpen1=0"));
}
