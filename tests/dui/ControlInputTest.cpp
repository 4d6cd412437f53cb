// The table of control kinds headless: the same cases as on the real
// display, every action the driver's input through the window's input entry.
#include "../display/ControlTable.h"

#include <future>

#include "DuiFixture.h"
#include "dui/DuiEdit.h"

namespace {

class DriverHands : public Hands {
 public:
  explicit DriverHands(CDuiDriver& d) : m_driver(d) {}
  bool Click(CDlgBase* dlg, int x, int y) override { return m_driver.ClickAt(dlg, x, y); }
  bool DoubleClick(CDlgBase* dlg, int x, int y) override { return m_driver.DoubleClickAt(dlg, x, y); }
  bool RightClick(CDlgBase* dlg, int x, int y) override { return m_driver.RightClickAt(dlg, x, y); }
  bool Wheel(CDlgBase* dlg, int x, int y, int notches) override { return m_driver.Wheel(dlg, x, y, notches); }
  bool Drag(CDlgBase* dlg, int fromX, int fromY, int toX, int toY) override {
    return m_driver.Drag(dlg, fromX, fromY, toX, toY);
  }
  bool Move(CDlgBase* dlg, int x, int y) override { return m_driver.MouseMove(dlg, x, y); }
  bool Key(CDlgBase* dlg, const Stroke& key) override {
    m_driver.PressKey(dlg, key.code, key.mods);
    return true;
  }
  bool Type(CDlgBase* dlg, const std::string& ascii) override { return m_driver.Type(dlg, ascii); }
  bool Compose(CDlgBase* dlg, const std::string& utf8) override { return m_driver.Compose(dlg, utf8); }
  bool Commit(CDlgBase* dlg, const std::string& utf8) override { return m_driver.Type(dlg, utf8); }
  bool OnScreen(CDlgBase*) override { return true; }

 private:
  CDuiDriver& m_driver;
};

std::string DisplaySkin() {
  const char* root = std::getenv("KORVANE_SOURCE_DIR");
  return std::string(root ? root : ".") + "/tests/display/skin";
}

// A toolkit over the display tests' skin, with the probe for "tradechart".
template <class Base>
class ControlsSkin : public Base {
 protected:
  void SetUp() override {
    new DuiSystem(nullptr, 0, DisplaySkin(), 0, 0, "");
    DuiSystem::RegisterControlClass(&ProbeControl::GetTag, &ProbeControl::CreateByTag);
  }
  void TearDown() override { DuiSystem::Release(); }
  CDuiDriver driver{20000};
};

using ControlInputTest = ControlsSkin<::testing::TestWithParam<size_t>>;
using TextInputTest = ControlsSkin<::testing::Test>;

}  // namespace

TEST_P(ControlInputTest, WorksByMouseAndKeyboard) {
  const ControlCase& c = ControlCases()[GetParam()];
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_controls");
  ASSERT_NE(dlg, nullptr);
  auto* log = new EventLog(dlg);
  DuiSystem::AddHandler(dlg, log);
  PrepareControls(dlg, *log);
  ModalRun run(dlg, driver);
  DriverHands hands(driver);
  int ended = -1;
  ControlScene scene{dlg, hands, driver, *log, [&] {
                       if (ended < 0 && run.result.valid() &&
                           run.result.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
                         ended = run.result.get();
                       return ended;
                     }};
  c.run(scene);
  // The window as the case left it, to look at.
  if (const char* dir = std::getenv("KORVANE_CONTROLS_PNG_DIR")) {
    EXPECT_TRUE(driver.SaveWindowPng(dlg, std::string(dir) + "/controls-" + std::to_string(GetParam()) + ".png"));
  }
}

// The display's text input (and the input method with it) is on exactly
// while the focused control takes text, its window at that control's caret.
TEST_F(TextInputTest, IsOnForTheControlsThatTakeTextWithTheWindowAtTheCaret) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_controls");
  ASSERT_NE(dlg, nullptr);
  dlg->ShowWindow(SW_SHOW);
  const struct {
    const char* control;
    bool text;
  } cases[] = {{"edit.a", true},   {"combo.edit", true}, {"combo.drop", true},   {"rich.a", true},
               {"date.a", true},   {"spin.a", true},     {"chart.probe", true},  {"grid.a", false},
               {"tree.a", false},  {"web.a", false}};
  for (const auto& c : cases) {
    ASSERT_TRUE(driver.Focus(dlg, c.control)) << c.control;
    CRect caret;
    EXPECT_EQ(dlg->GetTextInputRect(caret), c.text) << c.control;
    if (!c.text) continue;
    // The spin types into its buddy, and the window goes to the buddy's caret.
    const CRect at = dlg->GetControl(std::string(c.control) == "spin.a" ? "spin.value" : c.control)->GetRect();
    EXPECT_TRUE(caret.left >= at.left && caret.left <= at.right && caret.top >= at.top && caret.bottom <= at.bottom)
        << c.control;
  }
  // A read-only edit takes the focus but no text.
  dynamic_cast<CDuiEdit*>(dlg->GetControl("edit.a"))->SetReadOnly(TRUE);
  ASSERT_TRUE(driver.Focus(dlg, "edit.a"));
  CRect caret;
  EXPECT_FALSE(dlg->GetTextInputRect(caret));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ControlInputTest, ::testing::Range<size_t>(0, ControlCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return ControlCaseName(info.param); });
