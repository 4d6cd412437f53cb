// Input from the X server reaches the right controls: clicks, double clicks,
// the wheel, keys, typed text and the input method's committed text.
#include "DisplayFixture.h"
#include "dui/DuiEdit.h"
#include "dui/DuiGridCtrl.h"

class InputTest : public DisplayTest {
 protected:
  CDlgBase* OpenOrder() {
    CDlgBase* dlg = OpenModal("dlg_order");
    if (!dlg) return nullptr;
    handler = new RecordingHandler;
    DuiSystem::AddHandler(dlg, handler);
    probe = dynamic_cast<ProbeControl*>(dlg->GetControl("chart.probe"));
    grid = dynamic_cast<CDuiGridCtrl*>(dlg->GetControl("grid.orders"));
    for (int r = 0; r < 30; ++r) {
      grid->InsertRow(r);
      grid->SetSubItem(r, 0, "AG" + std::to_string(100 + r));
    }
    return dlg;
  }
  CDuiEdit* Edit(CDlgBase* dlg, const std::string& name) { return dynamic_cast<CDuiEdit*>(dlg->GetControl(name)); }

  RecordingHandler* handler = nullptr;
  ProbeControl* probe = nullptr;
  CDuiGridCtrl* grid = nullptr;
};

TEST_F(InputTest, ClickReachesTheButtonUnderThePointerOnly) {
  CDlgBase* dlg = OpenOrder();
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(ClickControl(dlg, "btn.cancel"));
  ASSERT_TRUE(driver.WaitFor([&] { return handler->Count("btn.cancel", MSG_BUTTON_UP) == 1; }));
  // A press on one button released over another is no click at all.
  CRect ok = dlg->GetControl("btn.ok")->GetRect(), rc = dlg->GetWindowRect();
  ASSERT_TRUE(Xdo("mousemove " + std::to_string(rc.left + ok.left + 5) + " " + std::to_string(rc.top + ok.top + 5) +
                  " mousedown 1 mousemove " + std::to_string(rc.left + 40) + " " + std::to_string(rc.top + 300) +
                  " mouseup 1"));
  ASSERT_TRUE(ClickControl(dlg, "btn.cancel"));
  ASSERT_TRUE(driver.WaitFor([&] { return handler->Count("btn.cancel", MSG_BUTTON_UP) == 2; }));
  EXPECT_EQ(handler->Count("btn.ok", MSG_BUTTON_UP), 0u);
}

TEST_F(InputTest, DoubleClickAndWheelReachGridAndCustomControl) {
  CDlgBase* dlg = OpenOrder();
  ASSERT_NE(dlg, nullptr);
  dlg->LayoutControls();
  CRect g = grid->GetRect();
  int rowY = g.top + 24 + 24 + 12;  // header, row 0, the middle of row 1
  ASSERT_TRUE(ClickAt(dlg, g.left + 30, rowY, 1, 2));
  ASSERT_TRUE(driver.WaitFor([&] { return handler->Has("grid.orders", MSG_BUTTON_DBLCLK, 1); }));

  // Wheel down over the grid: three rows a notch.
  ASSERT_TRUE(ClickAt(dlg, g.left + 30, rowY, 5));
  ASSERT_TRUE(driver.WaitFor([&] { return grid->GetTopRow() == 3; }));

  CRect p = probe->GetRect();
  ASSERT_TRUE(ClickAt(dlg, p.left + 10, p.top + 10, 4));
  ASSERT_TRUE(ClickAt(dlg, p.left + 10, p.top + 10, 5));
  ASSERT_TRUE(ClickAt(dlg, p.left + 10, p.top + 10, 1, 2));
  ASSERT_TRUE(ClickAt(dlg, p.left + 10, p.top + 10, 3));
  ASSERT_TRUE(driver.WaitFor([&] {
    return probe->Saw(DuiInput::Kind::Wheel, 0) && probe->Saw(DuiInput::Kind::Wheel, 1) &&
           probe->Saw(DuiInput::Kind::LButtonDblClk, 0) && probe->Saw(DuiInput::Kind::RButtonUp, 0);
  }));
  for (auto& in : probe->Inputs()) {
    // Points are the control's own.
    EXPECT_EQ(in.x, 10);
    EXPECT_EQ(in.y, 10);
  }
}

TEST_F(InputTest, KeysReachTheFocusedCustomControlNotTheWindow) {
  CDlgBase* dlg = OpenOrder();
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(ClickControl(dlg, "chart.probe"));
  ASSERT_TRUE(driver.WaitFor([&] { return dlg->GetFocusControl().get() == probe; }));
  struct Case {
    const char* key;
    UINT code;
  } cases[] = {{"Return", 13}, {"Escape", 27}, {"Prior", 33}, {"Next", 34}, {"Left", 37}, {"Up", 38},
               {"Right", 39},  {"Down", 40},   {"F1", 112},   {"F12", 123}, {"5", '5'},   {"k", 'K'}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Xdo(std::string("key ") + c.key));
    EXPECT_TRUE(driver.WaitFor([&] { return probe->Saw(DuiInput::Kind::KeyDown, c.code); })) << c.key;
  }
  // Escape went to the chart: the window is still running.
  EXPECT_TRUE(dlg->IsInModalLoop());
}

TEST_F(InputTest, EditTakesTypingEditingKeysAndTheClipboard) {
  CDlgBase* dlg = OpenOrder();
  ASSERT_NE(dlg, nullptr);
  CDuiEdit* code = Edit(dlg, "edit.code");
  ASSERT_TRUE(ClickControl(dlg, "edit.code"));
  ASSERT_TRUE(driver.WaitFor([&] { return dlg->GetFocusControl().get() == code; }));
  ASSERT_TRUE(Xdo("type --delay 30 AG1009"));
  ASSERT_TRUE(driver.WaitFor([&] { return code->GetTitle() == "AG1009"; }));
  // Backspace, then Home and Delete: "G100".
  ASSERT_TRUE(Xdo("key BackSpace Home Delete"));
  ASSERT_TRUE(driver.WaitFor([&] { return code->GetTitle() == "G100"; }));
  // Ctrl+A, Ctrl+C; Tab to the password, Tab to the quantity, Ctrl+V.
  ASSERT_TRUE(Xdo("key ctrl+a ctrl+c Tab Tab ctrl+v"));
  CDuiEdit* qty = Edit(dlg, "edit.qty");
  ASSERT_TRUE(driver.WaitFor([&] { return qty->GetTitle() == "G100"; }));
  EXPECT_EQ(dlg->GetFocusControl().get(), qty);
  // Shift+Tab goes back to the password edit; what is copied there never leaves it.
  CDuiEdit* pwd = Edit(dlg, "edit.pwd");
  ASSERT_TRUE(Xdo("key shift+Tab"));
  ASSERT_TRUE(driver.WaitFor([&] { return dlg->GetFocusControl().get() == pwd; }));
  ASSERT_TRUE(Xdo("type --delay 30 secret"));
  ASSERT_TRUE(driver.WaitFor([&] { return pwd->GetTitle() == "secret"; }));
  ASSERT_TRUE(Xdo("key ctrl+a ctrl+c ctrl+x Tab ctrl+a ctrl+v"));
  ASSERT_TRUE(driver.WaitFor([&] { return dlg->GetFocusControl().get() == qty && qty->GetCaret() == 4; }));
  EXPECT_EQ(qty->GetTitle(), "G100");
  EXPECT_EQ(pwd->GetTitle(), "secret");
}

TEST_F(InputTest, CommittedChineseTextGoesIntoTheFocusedEditAtTheCaret) {
  CDlgBase* dlg = OpenOrder();
  ASSERT_NE(dlg, nullptr);
  CDuiEdit* code = Edit(dlg, "edit.code");
  ASSERT_TRUE(ClickControl(dlg, "edit.code"));
  ASSERT_TRUE(Xdo("type --delay 30 AG"));
  ASSERT_TRUE(driver.WaitFor([&] { return code->GetTitle() == "AG"; }));
  ASSERT_TRUE(Xdo("key Left"));
  ASSERT_TRUE(driver.WaitFor([&] { return code->GetCaret() == 1; }));
  // While composing, the composition shows at the caret and moves it; the text waits.
  int caretX = code->GetCaretRect().left;
  backend->InjectComposition("bai yin");
  ASSERT_TRUE(driver.WaitFor([&] { return code->GetCaretRect().left > caretX + 20; }));
  EXPECT_EQ(code->GetTitle(), "AG");
  backend->InjectCommittedText("白银");
  ASSERT_TRUE(driver.WaitFor([&] { return code->GetTitle() == "A白银G"; }));
  EXPECT_EQ(code->GetCaret(), 3);
  EXPECT_LT(code->GetCaretRect().left, caretX + 40);  // the composition went with the commit
}

TEST_F(InputTest, EscapeEndsTheWindowWithCancel) {
  CDlgBase* dlg = OpenOrder();
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(ClickAt(dlg, 200, 20));  // the caption: nothing to focus there
  ASSERT_TRUE(Xdo("key Escape"));
  EXPECT_EQ(ResultOf(dlg), IDCANCEL);
}
