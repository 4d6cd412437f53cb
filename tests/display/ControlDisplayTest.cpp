// The table of control kinds on the real display: every action is an X
// event (xdotool) or the input method's text through the display backend.
#include <cstdlib>

#include "DisplayFixture.h"

namespace {

// A person at the X server.
class XHands : public Hands {
 public:
  XHands(DisplayTest& t, CSdlBackend& b) : m_test(t), m_backend(b) {}
  bool Click(CDlgBase* dlg, int x, int y) override { return m_test.ClickAt(dlg, x, y); }
  bool DoubleClick(CDlgBase* dlg, int x, int y) override { return m_test.ClickAt(dlg, x, y, 1, 2); }
  bool RightClick(CDlgBase* dlg, int x, int y) override { return m_test.ClickAt(dlg, x, y, 3); }
  // A positive count is a turn down: X reports the wheel as button 5 for down and 4 for up, one
  // click per notch. So -1 sends a single click of button 4.
  bool Wheel(CDlgBase* dlg, int x, int y, int notches) override {
    return m_test.ClickAt(dlg, x, y, notches > 0 ? 5 : 4, std::abs(notches));
  }
  // Points are relative to the window, so its screen origin is added to each. The pointer travels
  // in four steps with the button held: from x 10 to x 50 it stops at 20, 30, 40 and 50, the last
  // step landing exactly on the target.
  bool Drag(CDlgBase* dlg, int fromX, int fromY, int toX, int toY) override {
    const CRect rc = dlg->GetWindowRect();
    std::string moves;
    for (int i = 1; i <= 4; ++i)
      moves += " mousemove " + std::to_string(rc.left + fromX + (toX - fromX) * i / 4) + " " +
               std::to_string(rc.top + fromY + (toY - fromY) * i / 4) + " sleep 0.03";
    return Xdo("mousemove " + std::to_string(rc.left + fromX) + " " + std::to_string(rc.top + fromY) +
               " mousedown 1 sleep 0.03" + moves + " mouseup 1");
  }
  bool Move(CDlgBase* dlg, int x, int y) override {
    const CRect rc = dlg->GetWindowRect();
    return Xdo("mousemove " + std::to_string(rc.left + x) + " " + std::to_string(rc.top + y));
  }
  // The dialog goes unused: xdotool sends keys to the window that has the X focus, so a case must
  // give its control the focus first.
  bool Key(CDlgBase*, const Stroke& key) override { return Xdo(std::string("key --delay 40 ") + key.x); }
  bool Type(CDlgBase*, const std::string& ascii) override { return Xdo("type --delay 40 '" + ascii + "'"); }
  // This bypasses X, and true says only that the text was handed over; the caller has to wait for
  // the control to show it.
  bool Compose(CDlgBase*, const std::string& utf8) override {
    m_backend.InjectComposition(utf8);
    return true;
  }
  bool Commit(CDlgBase*, const std::string& utf8) override {
    m_backend.InjectCommittedText(utf8);
    return true;
  }
  bool OnScreen(CDlgBase* dlg) override { return m_backend.IsShownOnScreen(dlg); }

 private:
  DisplayTest& m_test;
  CSdlBackend& m_backend;
};

class ControlDisplayTest : public DisplayTest, public ::testing::WithParamInterface<size_t> {};

}  // namespace

TEST_P(ControlDisplayTest, WorksByMouseAndKeyboard) {
  const ControlCase& c = ControlCases()[GetParam()];
  CDlgBase* dlg = OpenModal("dlg_controls");
  ASSERT_NE(dlg, nullptr);
  // PrepareControls gives the web view a link opener that holds a reference to this log, so the
  // log must outlive its use there.
  auto* log = new EventLog(dlg);
  DuiSystem::AddHandler(dlg, log);
  PrepareControls(dlg, *log);
  XHands hands(*this, *backend);
  std::future<int>* run = &runs.back().second;
  int ended = -1;
  // A future yields its value once and is invalid afterwards, so the result is kept in ended for
  // later calls. The zero wait only polls, and -1 means the dialog is still running.
  ControlScene scene{dlg, hands, driver, *log, [&] {
                       if (ended < 0 && run->valid() && run->wait_for(std::chrono::seconds(0)) == std::future_status::ready)
                         ended = run->get();
                       return ended;
                     }};
  c.run(scene);
}

// The range excludes its end, so the parameters are exactly the table's indices. The index also
// leads each name, as in 0_button, which keeps names unique.
INSTANTIATE_TEST_SUITE_P(EveryKind, ControlDisplayTest, ::testing::Range<size_t>(0, ControlCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return ControlCaseName(info.param); });
