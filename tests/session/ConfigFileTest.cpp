/*
 * Runs CClientConfig over real ini files, covering what an in-memory profile cannot show: a
 * missing file, text written by hand, and values that survive being reopened. The fixture gives
 * each test an empty folder and the path of a config.ini that does not exist yet. The tests then
 * read or write through CIniProfileStore and compare what a config object loads.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "session/ClientConfig.h"

namespace {

class ConfigFile : public ::testing::Test {
 protected:
  // Process id and test name make the folder unique, so test processes running side by side do not
  // share files. Removing it first clears what an aborted run with the same id may have left.
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("korvane-config-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    path = (dir / "config.ini").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
  std::string path;
};

TEST_F(ConfigFile, AbsentFileGivesEveryDefault) {
  CClientConfig config(std::make_shared<CIniProfileStore>(path));
  const stuSystemConfig c = config.LoadSystem();
  EXPECT_EQ(c.strType, "1");
  EXPECT_EQ(c.iOrderDlg, 0);
  EXPECT_EQ(c.iLimitStop, 1);
  EXPECT_EQ(c.iUnLinkWaitTm, 60000);
  EXPECT_EQ(c.iDefAddrId, 1);
  EXPECT_EQ(config.LoadOrderSettings().iEntrustBeforTip, 1);
  // Loading must not create the file as a side effect.
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ConfigFile, ReadsAHandWrittenFile) {
  // The stream is a temporary that closes at the end of this statement, so the whole text is on
  // disk before the store reads it.
  std::ofstream(path) << "[System]\nType=0\nTypeD=\nUnLinkWaitTm=1001\nCustomGoods=AG,CU,\nDisplayPos=7\n"
                         "[Server]\nCount=1\nName1=主站\nIp1=127.0.0.1\nPort1=7001\n"
                         "[Set]\nLockTm=15\n";
  CClientConfig config(std::make_shared<CIniProfileStore>(path));
  const stuSystemConfig c = config.LoadSystem();
  EXPECT_EQ(c.strType, "0");
  EXPECT_EQ(c.strTypeD, "1");
  EXPECT_EQ(c.iUnLinkWaitTm, 1001);
  EXPECT_EQ(c.iDisplayPos, 7);
  EXPECT_EQ(config.LoadCustomGoods(), (std::vector<std::string>{"AG", "CU"}));
  ASSERT_EQ(config.LoadServers().size(), 1u);
  EXPECT_EQ(config.LoadServers()[0].strName, "主站");
  EXPECT_EQ(config.LoadServers()[0].iPort, 7001);
  EXPECT_EQ(config.LoadOrderSettings().iLockTm, 15);
}

TEST_F(ConfigFile, WritersRoundTripThroughTheFile) {
  auto config = std::make_shared<CClientConfig>(std::make_shared<CIniProfileStore>(path));
  std::vector<std::string> codes;
  // Codes 0 to 9 take 7 characters with their comma and 10 to 79 take 8, so the stored line has 70
  // + 560 = 630 characters.
  for (int i = 0; i < 80; ++i) codes.push_back("GOODS" + std::to_string(i));
  config->SaveCustomGoods(codes);  // far beyond 300 characters
  config->WriteSystemFlag("OrderConfirmation", 1);
  config->WriteSystemText("UserID", "交易员01");
  config->SaveWindowPosition(-5, 40);
  stuOrderSettings s;
  s.iEntrustAfterClear = 1;
  s.iEntrustResTip = 0;
  s.iLockTm = 9;
  config->SaveOrderSettings(s);

  // A second store on the same path proves that the values come from the file and not from state
  // held by the first.
  CClientConfig again(std::make_shared<CIniProfileStore>(path));
  EXPECT_EQ(again.LoadCustomGoods(), codes);
  const stuSystemConfig c = again.LoadSystem();
  EXPECT_EQ(c.iOrderConfirmation, 1);
  EXPECT_EQ(c.strUserID, "交易员01");
  EXPECT_EQ(c.iX, -5);
  EXPECT_EQ(c.iY, 40);
  const stuOrderSettings back = again.LoadOrderSettings();
  EXPECT_EQ(back.iEntrustAfterClear, 1);
  // This setting was left untouched in s, so its initial 1 must survive the save.
  EXPECT_EQ(back.iEntrustBeforTip, 1);
  EXPECT_EQ(back.iEntrustResTip, 0);
  EXPECT_EQ(back.iLockTm, 9);
}

TEST_F(ConfigFile, DefaultPathIsInTheProgramFolder) {
  const char* old = std::getenv("KORVANE_HOME");
  // The text is copied because setenv may invalidate the pointer from getenv; afterwards old only
  // tells whether the variable was set, which keeps unset apart from empty.
  const std::string saved = old ? old : "";
  ::setenv("KORVANE_HOME", dir.c_str(), 1);
  CClientConfig::OpenDefault()->WriteSystemText("Server", "主站");
  if (old)
    ::setenv("KORVANE_HOME", saved.c_str(), 1);
  else
    ::unsetenv("KORVANE_HOME");
  EXPECT_EQ(CClientConfig(std::make_shared<CIniProfileStore>(path)).LoadSystem().strServer, "主站");
}

}  // namespace
