/*
 * Exercises the alert store from file to firing. Alerts are added, deleted, saved to an ini file
 * in a directory of the test's own, and read back by a second store that stands for a restarted
 * program. Checks are fed quotes or account values with a given clock time, so daily windows and
 * repeated firing can be tested without waiting. The sound test goes through the task thread, so
 * it waits for results instead of reading them at once.
 */
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "SpotFixture.h"
#include "base/AtomicFile.h"
#include "base/Gbk.h"
#include "dui/DuiBackend.h"
#include "dui/DuiTask.h"
#include "shell/spot/WarnStore.h"

namespace {

// Sets its flag when the task thread reaches it.
class CMarkerTask : public DuiVision::IBaseTask {
 public:
  explicit CMarkerTask(std::atomic<bool>& flag) : IBaseTask(2, 0), m_flag(flag) {}
  // Runs on the task thread, which is why the flag is atomic.
  int TaskProcess() override {
    m_flag = true;
    return 1;
  }

 private:
  // Held by reference, so the flag must outlive the queued task; the test waits for it before
  // leaving its scope.
  std::atomic<bool>& m_flag;
};

class WarnStoreTest : public SpotFixture {
 protected:
  void SetUp() override {
    SpotFixture::SetUp();
    // Process id and test name together give each test its own directory, so parallel runs do not
    // share a Warn.ini.
    dir = std::filesystem::temp_directory_path() / ("warn_" + std::to_string(::getpid()) + "_" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    path = (dir / "Warn.ini").string();
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    SpotFixture::TearDown();
  }
  // Sets only goods, condition and threshold; the kind, mode and daily window keep the defaults of
  // stuWarnInfo.
  static stuWarnInfo Price(const std::string& goods, const std::string& cond, const std::string& value) {
    stuWarnInfo w;
    w.WarnItem = goods;
    w.WarnCondition = cond;
    w.WarnConditionValue = value;
    return w;
  }
  static std::tm At(int hour, int minute) {
    std::tm t{};
    // Years count from 1900 and months from 0, so this is 17 December 2026, the date expected
    // later in strLastTime.
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 17, t.tm_hour = hour, t.tm_min = minute;
    return t;
  }
  std::filesystem::path dir;
  std::string path;
};

}  // namespace

TEST_F(WarnStoreTest, AlertsSurviveARestartRenumberedAndBesideOtherSections) {
  // A section belonging to someone else is written first; saving alerts must leave it in the file.
  ASSERT_TRUE(base::WriteFileAtomically(path, "[PreOrder]\nOrder1=x\n"));
  CWarnStore store(path);
  for (const char* goods : {"白银", "黄金", "铜"}) ASSERT_TRUE(store.AddWarn(Price(goods, "买价>=", "100")));
  stuWarnInfo bad;
  bad.WarnType = 5;
  EXPECT_FALSE(store.AddWarn(bad));
  // Removes gold, the middle alert. Copper moves from number 2 to number 1, while the file's keys
  // count from 1, so it is saved as WarnItem2.
  store.DeleteWarn(1, 1);

  const std::string text = base::ReadWholeFile(path).value_or("");
  EXPECT_NE(text.find("Order1=x"), std::string::npos);
  EXPECT_NE(text.find("WarnNum=2"), std::string::npos);
  EXPECT_NE(text.find("WarnItem2=" + base::Utf8ToGbk("铜")), std::string::npos);  // the terminal's code page

  CDlgBase* dlg = Window("dlg_warn");
  CDuiGridCtrl* grid = Grid(dlg, "gridctrl_Warn");
  CWarnStore again(path);
  // The grid is attached before loading, and the rows checked below come from that load.
  again.SetGrid(grid, "A001");
  again.LoadWarns();
  ASSERT_TRUE(again.FindWarn(0).has_value());
  EXPECT_EQ(again.FindWarn(1)->WarnItem, "铜");
  EXPECT_FALSE(again.FindWarn(2).has_value());
  ASSERT_EQ(grid->GetRowCount(), 2);
  EXPECT_EQ(grid->GetSubItemText(1, 0), "1");
  EXPECT_EQ(grid->GetSubItemText(1, 1), "行情预警");
  EXPECT_EQ(grid->GetSubItemText(1, 2), "A001");
  EXPECT_EQ(grid->GetSubItemText(1, 4), "买价>=100");
  EXPECT_EQ(grid->GetSubItemText(1, 8), "00:00-24:00");
  EXPECT_EQ(grid->GetSubItemText(1, 9), "开启");
  // Copper's open state flips and its row shows the change at once, without another load.
  again.ToggleWarnOpen(1, 1);
  EXPECT_EQ(grid->GetSubItemText(1, 9), "关闭");
}

TEST_F(WarnStoreTest, ACountBeyondTheKeysReadsTheDefaults) {
  ASSERT_TRUE(base::WriteFileAtomically(path, "[Warn]\nWarnNum=2\nWarnType1=2\nWarnItem1=" + base::Utf8ToGbk("净值") +
                                                  "\nWarnCondition1=<\nWarnConditionValue1=5000\nWarnOpen1=1\n"));
  CWarnStore store(path);
  store.LoadWarns();
  EXPECT_EQ(store.FindWarn(0)->WarnItem, "净值");
  // The count promises two alerts but only the first has keys. The second reads as kind 0 and not
  // open, although an alert added without setting WarnOpen shows as open in the grid.
  const stuWarnInfo second = *store.FindWarn(1);
  EXPECT_EQ(second.WarnType, 0);
  EXPECT_EQ(second.WarnOpen, 0);
  EXPECT_EQ(second.ValidEndTm, 2400);
}

TEST_F(WarnStoreTest, AnAlertFiresOnceWhenItsConditionComesTrue) {
  CWarnStore store(path);
  ASSERT_TRUE(store.AddWarn(Price("白银", "买价>=", "100")));
  ASSERT_TRUE(store.AddWarn(Price("白银", "卖价<=", "105")));
  std::string text;
  const std::tm noon = At(12, 0);
  // Both hold: the lower number fires first, the other at the next check, then neither.
  EXPECT_EQ(store.CheckWarn(0, "白银", "101", "102", text, noon), 0);
  EXPECT_NE(text.find("预警编号:0"), std::string::npos);
  EXPECT_NE(text.find("当前值:101"), std::string::npos);
  EXPECT_EQ(store.CheckWarn(0, "白银", "101", "102", text, noon), 0);
  EXPECT_NE(text.find("预警编号:1"), std::string::npos);
  EXPECT_NE(text.find("当前值:102"), std::string::npos);
  // Both conditions still hold, but each alert has fired already and stays quiet until its
  // condition has been false once.
  EXPECT_EQ(store.CheckWarn(0, "白银", "101.5", "102", text, noon), -1);
  // Back under the threshold and over it again: it fires again.
  EXPECT_EQ(store.CheckWarn(0, "白银", "99", "106", text, noon), -1);
  // Exactly on the threshold counts for >=. The other alert stays quiet, since 106 is still over
  // 105.
  EXPECT_EQ(store.CheckWarn(0, "白银", "100", "106", text, noon), 0);
  // Counts firings, not checks: the one at 101 and the one at 100.
  EXPECT_EQ(store.FindWarn(0)->iCount, 2);
  EXPECT_EQ(store.FindWarn(0)->strLastTime, "2026:12:17 12:00:00");
  EXPECT_EQ(store.CheckWarn(0, "黄金", "200", "106", text, noon), -1);
  // Another goods' quote in between leaves it held.
  EXPECT_EQ(store.CheckWarn(0, "白银", "100", "106", text, noon), -1);
}

TEST_F(WarnStoreTest, AccountAlertsByConditionAndDailyWindow) {
  struct Case {
    const char* cond;
    const char* threshold;
    // Times are hours times 100 plus minutes, so 1200 is noon and 2400 the end of the day; both
    // ends belong to the window.
    int begin, end, hour, minute;
    const char* value;
    int fired;
  } cases[] = {
      {"=", "85.5", 0, 2400, 10, 0, "85.50%", 1},   // the number is read up to the percent sign
      {">", "85.5", 0, 2400, 10, 0, "85.50%", -1},
      {"<", "90", 1200, 2400, 12, 0, "85.50%", 1},  // from 12:00
      {"<", "90", 1200, 2400, 23, 59, "85.50%", 1},
      {"<", "90", 0, 1200, 12, 0, "85.50%", 1},     // through 12:00
      {"<", "90", 0, 1200, 12, 1, "85.50%", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cond) + c.threshold + " " + std::to_string(c.hour * 100 + c.minute));
    // Each case starts without a saved file, so no alert of an earlier case can be read back.
    std::filesystem::remove(path);
    CWarnStore store(path);
    stuWarnInfo w;
    w.WarnType = 1;
    w.WarnItem = "风险率值";
    w.WarnCondition = c.cond;
    w.WarnConditionValue = c.threshold;
    w.ValidBeginTm = c.begin;
    w.ValidEndTm = c.end;
    w.WarnMode = 1;
    ASSERT_TRUE(store.AddWarn(w));
    std::string text;
    EXPECT_EQ(store.CheckWarn(1, "", c.value, "", text, At(c.hour, c.minute)), c.fired);
    EXPECT_EQ(store.CheckWarn(2, "", c.value, "", text, At(c.hour, c.minute)), -1);  // another kind
  }
}

TEST_F(WarnStoreTest, ASoundAlertPlaysTheAlertFileWithoutANotice) {
  { std::ofstream(dir / "Warn.wav") << "RIFF"; }
  CWarnStore store(path);
  stuWarnInfo w;
  w.WarnType = 4;
  w.WarnCondition = "<";
  w.WarnConditionValue = "-100";
  w.WarnMode = 1;
  ASSERT_TRUE(store.AddWarn(w));
  // This call must not mark the alert as fired either, because the same value has to fire it two
  // lines further on.
  EXPECT_EQ(CheckPriceWarn(store, false, 4, "", "-150.00", ""), -1);  // a member's window checks nothing
  ::setenv("KORVANE_HOME", dir.c_str(), 1);
  EXPECT_EQ(CheckPriceWarn(store, true, 4, "", "-150.00", ""), 1);
  EXPECT_EQ(CheckPriceWarn(store, true, 4, "", "-160.00", ""), -1);  // still below: once only
  // The cast gives null if another backend is installed, hence the check before its sounds are
  // read.
  auto backend = std::dynamic_pointer_cast<CHeadlessBackend>(DuiSystem::GetBackend());
  ASSERT_NE(backend, nullptr);
  // The sound is raised on the task thread, after the check has returned.
  EXPECT_TRUE(driver.WaitFor([&] { return !backend->GetPlayedSounds().empty(); }));
  ::unsetenv("KORVANE_HOME");
  const auto played = backend->GetPlayedSounds();
  // One sound for three checks: neither the member's window nor the repeated loss played anything.
  ASSERT_EQ(played.size(), 1u);
  EXPECT_NE(played[0].find("Warn.wav"), std::string::npos);
  // A notice would have been queued before this marker runs.
  std::atomic<bool> drained{false};
  DuiSystem::AddTask(new CMarkerTask(drained));
  EXPECT_TRUE(driver.WaitFor([&] { return drained.load(); }));
  EXPECT_EQ(DuiSystem::GetDuiDialog("dlg_notifymsg"), nullptr);
}

TEST_F(WarnStoreTest, ASaveLeavesNoKeysOfDeletedAlertsAndADamagedCountIsBounded) {
  CWarnStore store(path);
  for (const char* goods : {"白银", "黄金", "铜"}) ASSERT_TRUE(store.AddWarn(Price(goods, "买价>=", "100")));
  store.DeleteWarn(2, 2);
  const std::string text = base::ReadWholeFile(path).value_or("");
  // Shows that the second alert is still there, so the missing third keys below cannot come from
  // an empty file.
  EXPECT_NE(text.find("WarnItem2="), std::string::npos);
  EXPECT_EQ(text.find("WarnItem3="), std::string::npos);
  EXPECT_EQ(text.find("ValidEndTm3="), std::string::npos);

  const std::string damaged = dir.string() + "/damaged.ini";
  ASSERT_TRUE(base::WriteFileAtomically(damaged, "[Warn]\nWarnNum=2000000000\n"));
  CWarnStore broken(damaged);
  broken.LoadWarns();
  // Loading stops at 10000 alerts, numbers 0 to 9999, whatever the count says. None has keys here,
  // so they are all filled from defaults.
  EXPECT_TRUE(broken.FindWarn(9999).has_value());
  EXPECT_FALSE(broken.FindWarn(10000).has_value());
}
