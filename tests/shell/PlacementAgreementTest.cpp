// The placement agreement: the risk notice's layout in text mode, agreed or refused.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <thread>

#include "dui/DlgBase.h"
#include "dui/DuiDriver.h"
#include "dui/DuiSystem.h"
#include "session/ClientConfig.h"
#include "session/DataProcess.h"
#include "shell/PlacementAgreement.h"
#include "skin/EmbeddedSkin.h"

namespace {

// A configuration that only counts its writes.
class CountingProfile : public CProfileStore {
 public:
  // Atomic because the agreement runs on its own thread and may write from there, while the test
  // thread reads the count.
  std::atomic<int> writes{0};
  std::string Read(const std::string&, const std::string&, const std::string&, uint32_t) override { return "1"; }
  int ReadInt(const std::string&, const std::string&, int) override { return 1; }
  // The comma operator counts the call and still reports success; nothing is stored.
  bool Write(const std::string&, const std::string&, const std::string&) override { return ++writes, true; }
};

class PlacementAgreement : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("KORVANE_HEADLESS", "1", 1);
    RegisterKorvaneSkin();
    new DuiSystem(nullptr, 0, kEmbeddedSkinName, 1115, 102, "");
    ASSERT_TRUE(DuiSystem::Instance()->IsSkinLoaded());
  }
  void TearDown() override {
    // The session object outlives the test, so the configuration taken when the fixture was
    // constructed goes back before the window system is released.
    CDataProcess::GetInstance()->m_pConfig = saved;
    DuiSystem::Release();
  }

  CDuiDriver driver;
  std::shared_ptr<CClientConfig> saved = CDataProcess::GetInstance()->m_pConfig;
};

TEST_F(PlacementAgreement, ShowsTheAgreementAndReportsTheAnswer) {
  // Agreeing to the placement agreement leaves the start-up notice's setting alone.
  auto profile = std::make_shared<CountingProfile>();
  CDataProcess::GetInstance()->m_pConfig = std::make_shared<CClientConfig>(profile);
  for (const auto& [button, agreed] : {std::pair{"btnagree", true}, {"btnrefuse", false}}) {
    // -1 is neither answer, so a result of 0 can only come from a refusal that was really
    // returned.
    std::atomic<int> result{-1};
    // The call returns only once the notice is answered, so it needs a thread of its own while
    // this one finds the window and clicks.
    std::thread reader([&] { result = ReadPlacementAgreement(nullptr) ? 1 : 0; });
    CDlgBase* dlg = driver.WaitForDialog("dlg_riskprompt");
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "msgbox.text") == "协议配售确认书"; }));
    EXPECT_NE(driver.GetControlTitle(dlg, "msgbox.content").find("协议配售"), std::string::npos);
    EXPECT_FALSE(dlg->GetControl("okdiv")->GetVisible());
    EXPECT_TRUE(dlg->GetControl("divType1")->GetVisible());
    if (const char* dir = std::getenv("KORVANE_PNG_DIR"); dir != nullptr && agreed)
      driver.SaveWindowPng(dlg, std::string(dir) + "/dlg_riskprompt-agreement.png");
    ASSERT_TRUE(driver.Click(dlg, button));
    // Joining first makes sure the answer has been stored before it is compared.
    reader.join();
    EXPECT_EQ(result.load(), agreed ? 1 : 0) << button;
  }
  // Checked after both rounds, so it covers the refusal as well as the agreement.
  EXPECT_EQ(profile->writes.load(), 0);
}

}  // namespace
