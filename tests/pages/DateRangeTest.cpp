// The date range of a history query, read from a page's two date pickers.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <future>
#include <memory>
#include <string>
#include <thread>

#include "base/Trace.h"
#include "dui/DlgBase.h"
#include "dui/DuiDateTime.h"
#include "dui/DuiDriver.h"
#include "dui/DuiHandler.h"
#include "dui/DuiSystem.h"
#include "pages/NodeBase.h"
#include "skin/EmbeddedSkin.h"

namespace {

// A page with nothing but two date pickers, which makes the base class's range check callable from
// a test. The prefix selects which pair of controls in the shared dialog it reads.
class RangePage : public CNodeBase {
 public:
  explicit RangePage(std::string prefix) : m_prefix(std::move(prefix)) {}
  // Both names are added even if the dialog has only one of the pickers, so a missing picker is
  // met when the range is read.
  void InitCtrls() override {
    AddCtrl(m_prefix + "_nw1");
    AddCtrl(m_prefix + "_nw2");
  }
  bool Read(std::string& begin, std::string& end) const {
    return ReadDateRange(m_prefix + "_nw1", m_prefix + "_nw2", begin, end);
  }

 private:
  std::string m_prefix;
};

class DateRangeTest : public ::testing::Test {
 protected:
  // Headless mode is set and the skin registered before the toolkit is created, which is given
  // that skin's name. DoModal blocks until the dialog ends, so it gets a thread of its own, and
  // the test goes on only once the modal loop is running.
  void SetUp() override {
    if (std::getenv("KORVANE_TRACE") == nullptr) base::SetTraceSink([](std::string_view) {});
    setenv("KORVANE_HEADLESS", "1", 1);
    RegisterKorvaneSkin();
    new DuiSystem(nullptr, 0, kEmbeddedSkinName, 1115, 102, "");
    dlg = DuiSystem::CreateDialogByName("divJsTree");
    ASSERT_NE(dlg, nullptr);
    dlg->MoveWindow(0, 0, 600, 300);
    handler->SetDuiObject(dlg);
    DuiSystem::AddHandler(dlg, handler, "", FALSE);
    runner = std::thread([this] { dlg->DoModal(); });
    ASSERT_TRUE(driver.WaitForModal(dlg));
  }
  // Ending the dialog lets DoModal return; without it the join would wait forever. The handler and
  // the toolkit go only after that thread has finished. The checks cover a SetUp that stopped
  // early.
  void TearDown() override {
    if (dlg != nullptr) dlg->EndDialog(0);
    if (runner.joinable()) runner.join();
    DuiSystem::RemoveHandler(handler);
    DuiSystem::Release();
  }
  // Adds the pickers a case has under names of its own and binds a page to them.
  std::unique_ptr<RangePage> Bind(const char* start, const char* end) {
    // Pickers of earlier cases stay in the dialog, so each call takes a new prefix: Range1, then
    // Range2.
    const std::string prefix = "Range" + std::to_string(++cases);
    int i = 1;
    for (const char* date : {start, end}) {
      // The number advances before the null check, so a lone end picker is still named _nw2. With
      // a null start, i goes from 1 to 2 and then to 3, and only the second control is made.
      const std::string name = prefix + "_nw" + std::to_string(i++);
      if (date == nullptr) continue;
      auto* picker = dynamic_cast<CDuiDateTime*>(DuiSystem::CreateControlByName("datetime", dlg, dlg->GetRoot()));
      if (picker == nullptr) return nullptr;
      picker->SetName(name);
      // The number has already moved on here: 2 means the start picker, on the left, and 3 the end
      // picker.
      picker->SetPositionText(i == 2 ? "10,10,140,36" : "150,10,280,36");
      dlg->GetRoot()->AddControl(picker);
      picker->SetTitle(date);
    }
    auto page = std::make_unique<RangePage>(prefix);
    page->Bind(handler, dlg, nullptr);
    page->InitCtrls();
    return page;
  }

  CDlgBase* dlg = nullptr;
  CDuiHandler* handler = new CDuiHandler;  // the toolkit owns it once added
  CDuiDriver driver;
  std::thread runner;
  int cases = 0;
};

}  // namespace

TEST_F(DateRangeTest, RangesInOrderPassWithTheirDates) {
  const struct {
    const char *start, *end, *begin, *finish;
  } cases[] = {
      {"2024-03-05", "2024-03-05", "2024-03-05", "2024-03-05"},  // one day
      {"2023-12-31", "2024-01-01", "2023-12-31", "2024-01-01"},  // over the year's turn
      {"2024-02-09", "2024-10-01", "2024-02-09", "2024-10-01"},
      {nullptr, "2024-03-05", "", "2024-03-05"},                  // a page with the end picker only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.begin);
    auto page = Bind(c.start, c.end);
    ASSERT_NE(page, nullptr);
    // Filled beforehand so that the case without a start picker proves the begin date is set to
    // empty, not just left alone.
    std::string begin = "x", end = "x";
    EXPECT_TRUE(page->Read(begin, end));
    EXPECT_EQ(begin, c.begin);
    EXPECT_EQ(end, c.finish);
  }
}

TEST_F(DateRangeTest, AStartAfterTheEndIsRefusedWithItsMessage) {
  const struct {
    const char *start, *end;
  } cases[] = {
      {"2024-03-06", "2024-03-05"},
      {"2024-01-01", "2023-12-31"},
      {"2024-03-05", nullptr},  // a missing end picker counts as the earliest date
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    auto page = Bind(c.start, c.end);
    ASSERT_NE(page, nullptr);
    // Read doesn't return until its message box is answered, so it runs on another thread while
    // this one presses OK. The result is collected only after the answer.
    auto result = std::async(std::launch::async, [&] {
      std::string begin, end;
      return page->Read(begin, end);
    });
    std::string text;
    ASSERT_TRUE(driver.AnswerMessageBox(IDOK, &text));
    EXPECT_EQ(text, "开始日期必须小于等于结束日期.");
    EXPECT_FALSE(result.get());
  }
}
