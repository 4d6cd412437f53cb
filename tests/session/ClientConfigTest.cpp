/*
 * Checks how CClientConfig turns stored text into typed settings and back, using an in-memory
 * profile in place of a file. The tests write raw strings under a section and key, load them
 * through a config object and compare the resulting fields, which shows the defaults, the limits
 * and the values that are changed on the way. The last test puts a CDataProcess on top and counts
 * profile writes to see when a setter reaches the store.
 */
#include <gtest/gtest.h>

#include "MemoryProfile.h"
#include "session/DataProcess.h"

namespace {

// The profile is empty, so each value here is what a missing key yields. Most settings fall back
// to 0 or an empty text; the others, such as the 60000 wait, the type "1" and the tips that start
// switched on, would change client behaviour if their default were lost.
TEST(ClientConfig, EveryKeyHasItsDefault) {
  CClientConfig config(std::make_shared<MemoryProfile>());
  const stuSystemConfig c = config.LoadSystem();
  EXPECT_EQ(c.strType, "1");
  EXPECT_EQ(c.strTypeD, "1");
  EXPECT_EQ(c.strRiskPrompt, "");
  EXPECT_EQ(c.iOrderConfirmation, 0);
  EXPECT_EQ(c.iDeviation, 0);
  EXPECT_EQ(c.strUserID, "");
  EXPECT_EQ(c.strExchangeUserID, "");
  EXPECT_EQ(c.strServer, "");
  EXPECT_EQ(c.iDispDemoAccount, 0);
  EXPECT_EQ(c.iShowAloneQ, 0);
  EXPECT_EQ(c.iX, 0);
  EXPECT_EQ(c.iY, 0);
  EXPECT_EQ(c.iDX, 0);
  EXPECT_EQ(c.iDY, 0);
  EXPECT_EQ(c.strSymbolUrl, "");
  EXPECT_EQ(c.iDisplayCharegM, 0);
  EXPECT_EQ(c.iIsShowXy, 0);
  EXPECT_EQ(c.iDeliveryCustom, 0);
  EXPECT_EQ(c.iUnLinkWaitTm, 60000);
  EXPECT_EQ(c.iDispGoods, 0);
  EXPECT_EQ(c.iDispFundsPos, 0);
  EXPECT_EQ(c.iDispBigBoard, 0);
  EXPECT_EQ(c.iDispBigBoardCode, 0);
  // This field is the reverse of its key: only a stored "0" gives 1, so a missing key gives 0.
  EXPECT_EQ(c.iOrderDlg, 0);
  EXPECT_EQ(c.iQuoteGoods, 1);
  EXPECT_EQ(c.iLimitStop, 1);
  EXPECT_EQ(c.iDispChart, 0);
  EXPECT_EQ(c.iCalcRiskMode, 0);
  EXPECT_EQ(c.iIsDisplayDelivery, 0);
  EXPECT_EQ(c.iFundDisplayMode, 0);
  EXPECT_EQ(c.iDisplayPos, 0);
  EXPECT_EQ(c.iDefAddrId, 1);
  EXPECT_EQ(c.strCustomGoods, "");
  EXPECT_TRUE(config.LoadServers().empty());
  const stuOrderSettings s = config.LoadOrderSettings();
  EXPECT_EQ(s.iEntrustAfterClear, 0);
  EXPECT_EQ(s.iEntrustBeforTip, 1);
  EXPECT_EQ(s.iEntrustResTip, 1);
  EXPECT_EQ(s.iEntrustCancleBeforTip, 1);
  EXPECT_EQ(s.iLockTm, 0);
}

// Each row stores one text under one key and names the field it should reach. The lambdas capture
// nothing, so they convert to the plain function pointer in the struct. The rows show three kinds
// of rule: a wait of 1000 or less, or one that is not a number, becomes 60000; switches such as
// OrderConfirmation accept only "1" as on, so "2" gives 0; plain numbers keep their value, with
// "768px" read as 768 and "0x10" as 16.
TEST(ClientConfig, ValueRules) {
  struct Case {
    const char* key;
    const char* value;
    int (*field)(const stuSystemConfig&);
    int expected;
  } cases[] = {
      {"UnLinkWaitTm", "1000", [](const stuSystemConfig& c) { return c.iUnLinkWaitTm; }, 60000},
      {"UnLinkWaitTm", "1001", [](const stuSystemConfig& c) { return c.iUnLinkWaitTm; }, 1001},
      {"UnLinkWaitTm", "abc", [](const stuSystemConfig& c) { return c.iUnLinkWaitTm; }, 60000},
      {"OrderDlg", "1", [](const stuSystemConfig& c) { return c.iOrderDlg; }, 0},
      {"OrderDlg", "0", [](const stuSystemConfig& c) { return c.iOrderDlg; }, 1},
      {"OrderDlg", "7", [](const stuSystemConfig& c) { return c.iOrderDlg; }, 0},
      {"OrderConfirmation", "1", [](const stuSystemConfig& c) { return c.iOrderConfirmation; }, 1},
      {"OrderConfirmation", "2", [](const stuSystemConfig& c) { return c.iOrderConfirmation; }, 0},
      {"Deviation", "1", [](const stuSystemConfig& c) { return c.iDeviation; }, 1},
      {"LimitStop", "0", [](const stuSystemConfig& c) { return c.iLimitStop; }, 0},
      {"LimitStop", "2", [](const stuSystemConfig& c) { return c.iLimitStop; }, 0},
      {"DispChart", "1", [](const stuSystemConfig& c) { return c.iDispChart; }, 1},
      {"QuoteGoods", "0", [](const stuSystemConfig& c) { return c.iQuoteGoods; }, 0},
      {"DispDemoAccount", "2", [](const stuSystemConfig& c) { return c.iDispDemoAccount; }, 2},
      {"X", "-120", [](const stuSystemConfig& c) { return c.iX; }, -120},
      {"DY", "768px", [](const stuSystemConfig& c) { return c.iDY; }, 768},
      {"CalcRiskMode", "3", [](const stuSystemConfig& c) { return c.iCalcRiskMode; }, 3},
      {"CalcRiskMode", "0x10", [](const stuSystemConfig& c) { return c.iCalcRiskMode; }, 16},
      {"FundDisplayMode", "", [](const stuSystemConfig& c) { return c.iFundDisplayMode; }, 0},
      {"DisplayPos", "x", [](const stuSystemConfig& c) { return c.iDisplayPos; }, 0},
  };
  // A fresh profile for each row keeps a key written by an earlier row from influencing a later
  // one.
  for (const Case& c : cases) {
    auto profile = std::make_shared<MemoryProfile>();
    profile->Write("System", c.key, c.value);
    EXPECT_EQ(c.field(CClientConfig(profile).LoadSystem()), c.expected) << c.key << "=" << c.value;
  }
}

// An empty Type is treated like a missing one and becomes "1", while an explicit "0" is kept.
TEST(ClientConfig, EmptyTypeCountsAsOrdinaryClient) {
  auto profile = std::make_shared<MemoryProfile>();
  profile->Write("System", "Type", "");
  profile->Write("System", "TypeD", "0");
  // This is 2 to the power 33, which does not fit in 32 bits, so the id has to be parsed and held
  // as a 64-bit number.
  profile->Write("System", "DefAddrId", "8589934592");
  const stuSystemConfig c = CClientConfig(profile).LoadSystem();
  EXPECT_EQ(c.strType, "1");
  EXPECT_EQ(c.strTypeD, "0");
  EXPECT_EQ(c.iDefAddrId, 8589934592LL);
}

// Entries are numbered from 1 in the keys but from 0 in the result. Keys that an entry lacks read
// as 0, as with the port of the second server.
TEST(ClientConfig, ServersOfTheServerSection) {
  auto profile = std::make_shared<MemoryProfile>();
  profile->Write("Server", "Count", "2");
  profile->Write("Server", "Name1", "电信");
  profile->Write("Server", "Ip1", "127.000.000.001.extra");
  profile->Write("Server", "Port1", "9000");
  profile->Write("Server", "Group1", "2");
  profile->Write("Server", "Name2", "demo");
  profile->Write("Server", "Demo2", "1");
  const auto servers = CClientConfig(profile).LoadServers();
  ASSERT_EQ(servers.size(), 2u);
  EXPECT_EQ(servers[0].strName, "电信");
  // The address is cut to 16 characters: four groups of three digits and a dot fill them exactly,
  // and "extra" is dropped.
  EXPECT_EQ(servers[0].strIp, "127.000.000.001.");
  EXPECT_EQ(servers[0].iPort, 9000);
  EXPECT_EQ(servers[0].iGroup, 2);
  EXPECT_EQ(servers[0].iDemo, 0);
  EXPECT_EQ(servers[1].iDemo, 1);
  EXPECT_EQ(servers[1].iPort, 0);

  // The count comes from the profile, so it is capped at 1000 to keep a huge number from driving
  // the loop and the allocation. Entries are produced even where no keys exist for them.
  profile->Write("Server", "Count", "2147483647");
  EXPECT_EQ(CClientConfig(profile).LoadServers().size(), 1000u);
}

// A stored "2" is final for SetRiskPrompt, which otherwise replaces the value freely.
// WriteSystemText has no such rule and is used here to put the "2" in place.
TEST(ClientConfig, RiskPromptTwoIsNeverOverwritten) {
  auto profile = std::make_shared<MemoryProfile>();
  CClientConfig config(profile);
  config.SetRiskPrompt(1);
  EXPECT_EQ(config.ReadSystemText("RiskPrompt"), "1");
  config.SetRiskPrompt(0);
  EXPECT_EQ(config.ReadSystemText("RiskPrompt"), "0");
  config.WriteSystemText("RiskPrompt", "2");
  config.SetRiskPrompt(0);
  EXPECT_EQ(config.ReadSystemText("RiskPrompt"), "2");
}

// The comma ends a code rather than separating two, so text after the last comma is ignored: "A,B"
// yields only A. JoinCustomGoods therefore writes a comma after the last code too, and its output
// splits back without loss.
TEST(ClientConfig, WatchList) {
  EXPECT_EQ(CClientConfig::SplitCustomGoods("A,B"), std::vector<std::string>{"A"});
  EXPECT_EQ(CClientConfig::SplitCustomGoods("A,B,"), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(CClientConfig::SplitCustomGoods("").empty());
  EXPECT_EQ(CClientConfig::JoinCustomGoods({"A", "B"}), "A,B,");
  EXPECT_EQ(CClientConfig::JoinCustomGoods({}), "");
}

TEST(ClientConfig, RoundTrip) {
  auto profile = std::make_shared<MemoryProfile>();
  CClientConfig config(profile);
  stuOrderSettings s;
  s.iEntrustAfterClear = 5;
  s.iEntrustBeforTip = 0;
  s.iEntrustResTip = 0;
  s.iEntrustCancleBeforTip = 1;
  s.iLockTm = 15;
  config.SaveOrderSettings(s);
  config.SaveCustomGoods({"AG", "CU"});
  config.SaveWindowPosition(10, -20);
  config.WriteSystemFlag("Deviation", 3);
  const stuOrderSettings back = config.LoadOrderSettings();
  // On and off settings come back as 0 or 1, so the 5 returns as 1, and so does the 3 written for
  // Deviation. The lock time is a real number and keeps its 15.
  EXPECT_EQ(back.iEntrustAfterClear, 1);
  EXPECT_EQ(back.iEntrustBeforTip, 0);
  EXPECT_EQ(back.iEntrustResTip, 0);
  EXPECT_EQ(back.iEntrustCancleBeforTip, 1);
  EXPECT_EQ(back.iLockTm, 15);
  EXPECT_EQ(config.LoadCustomGoods(), (std::vector<std::string>{"AG", "CU"}));
  const stuSystemConfig sys = config.LoadSystem();
  EXPECT_EQ(sys.iX, 10);
  EXPECT_EQ(sys.iY, -20);
  EXPECT_EQ(sys.iDeviation, 1);
}

TEST(ClientConfig, SessionSwitchesWriteBackOnlyChanges) {
  auto profile = std::make_shared<MemoryProfile>();
  profile->Write("System", "UnLinkWaitTm", "1500");
  profile->Write("System", "OrderDlg", "0");
  profile->Write("System", "SLSymbolUrl", "https://example.com/s");
  // The setup above also counted as writes; resetting the counter leaves just those the session
  // makes.
  profile->writes = 0;
  CDataProcess session;
  session.m_pConfig = std::make_shared<CClientConfig>(profile);
  // The session takes over values that are already converted: 1500 passes the lower limit of the
  // wait, and the stored OrderDlg "0" arrives as 1.
  session.LoadConfig(session.m_pConfig->LoadSystem());
  EXPECT_EQ(session.m_iUnLinkWaitTm, 1500);
  EXPECT_EQ(session.m_iOrderDlg, 1);
  EXPECT_EQ(session.m_iLimitStop, 1);
  EXPECT_EQ(session.m_iDefAddrId, 1);
  EXPECT_EQ(session.m_strType, "1");
  EXPECT_EQ(session.m_strSymbolUrl, "https://example.com/s");

  session.SetDeviation(1);
  EXPECT_EQ(session.m_iDeviation, 1);
  EXPECT_EQ(profile->Read("System", "Deviation", ""), "1");
  // Neither this repeated 1 nor the 0 that matches the loaded OrderConfirmation changes a value,
  // so the count stays at the one write made by the first SetDeviation.
  session.SetDeviation(1);
  session.SetOrderConfirmation(0);
  EXPECT_EQ(profile->writes, 1);
  session.SetOrderConfirmation(1);
  EXPECT_EQ(profile->Read("System", "OrderConfirmation", ""), "1");
}

}  // namespace
