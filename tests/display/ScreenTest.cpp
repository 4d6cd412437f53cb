// What the display shows: the X server's pixels of a window equal the
// headless render of the same window, and repaints follow changes.
#include "DisplayFixture.h"
#include "dui/DuiBackend.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiMenu.h"

namespace {

// Waits until the screen shows what the headless backend renders for the
// window (the X server may lag the present a little); returns the last count.
int WaitForScreenToMatch(CDuiDriver& driver, CDlgBase* dlg, const std::string& saveAs) {
  int differ = -1;
  driver.WaitFor([&] {
    auto expected = CHeadlessBackend::RenderWindow(dlg);
    auto shot = GrabScreen(dlg->GetWindowRect());
    if (!expected || !shot) return false;
    differ = CountDifferentPixels(*shot, *expected);
    if (differ != 0 && !saveAs.empty()) {
      expected->SavePng(saveAs + "-headless.png");
      gfx::Bitmap seen(shot->Width(), shot->Height());
      gfx::MakeCairoCanvas(seen)->DrawImage(*shot, {0, 0, float(shot->Width()), float(shot->Height())});
      seen.SavePng(saveAs + "-screen.png");
    }
    return differ == 0;
  });
  return differ;
}

}  // namespace

class ScreenTest : public DisplayTest {};

TEST_F(ScreenTest, WindowOnScreenEqualsHeadlessRenderPixelForPixel) {
  CDlgBase* dlg = OpenModal("dlg_order");
  ASSERT_NE(dlg, nullptr);
  auto* grid = dynamic_cast<CDuiGridCtrl*>(dlg->GetControl("grid.orders"));
  ASSERT_NE(grid, nullptr);
  const char* rows[][3] = {{"AG100", "买入", "5123.00"}, {"CU200", "卖出", "70110.50"}};
  for (int r = 0; r < 2; ++r) {
    grid->InsertRow(r);
    for (int c = 0; c < 3; ++c) grid->SetSubItem(r, c, rows[r][c]);
  }
  driver.TypeText(dlg, "edit.code", "AG100");
  // Exact equality: the same cairo drawing reaches the screen unscaled.
  EXPECT_EQ(WaitForScreenToMatch(driver, dlg, "display-order"), 0);
  // A change repaints the window on screen, and only the change differs.
  dlg->GetControl("order.caption")->SetAttribute("title", "委托下单 - 已改");
  EXPECT_EQ(WaitForScreenToMatch(driver, dlg, "display-order-changed"), 0);
}

TEST_F(ScreenTest, MaximisedWindowFillsTheUsableScreen) {
  CDlgBase* dlg = OpenModal("dlg_order");
  ASSERT_NE(dlg, nullptr);
  dlg->ShowWindow(SW_MAXIMIZE);
  EXPECT_EQ(dlg->GetWindowRect(), DuiSystem::GetScreenRect());
  EXPECT_EQ(DuiSystem::GetScreenRect(), (CRect{0, 0, 1280, 800}));
  EXPECT_EQ(WaitForScreenToMatch(driver, dlg, "display-maximised"), 0);
}

TEST_F(ScreenTest, PopupMenuNearTheScreenEdgeIsWhollyOnScreen) {
  CDlgBase* dlg = OpenModal("dlg_order");
  ASSERT_NE(dlg, nullptr);
  CRect screen = DuiSystem::GetScreenRect();
  CDuiMenu menu;
  menu.SetParent(dlg->GetControl("grid.orders"));
  ASSERT_TRUE(menu.LoadXmlFile("menu_order", dlg, {screen.right - 5, screen.bottom - 10}));
  menu.ShowWindow(SW_SHOW);
  CDlgBase* wnd = menu.GetWindow();
  CRect rc = wnd->GetWindowRect();
  EXPECT_GE(rc.left, screen.left);
  EXPECT_GE(rc.top, screen.top);
  EXPECT_LE(rc.right, screen.right);
  EXPECT_LE(rc.bottom, screen.bottom);
  ASSERT_TRUE(driver.WaitFor([&] { return backend->IsShownOnScreen(wnd); }));
  EXPECT_EQ(WaitForScreenToMatch(driver, wnd, "display-menu"), 0);
  // A click on the owner closes the menu; so does the window manager's close on a new one.
  ASSERT_TRUE(ClickAt(dlg, 60, 300));
  EXPECT_TRUE(driver.WaitFor([&] { return !wnd->IsWindowVisible() && !backend->IsShownOnScreen(wnd); }));
  menu.ShowWindow(SW_SHOW);
  ASSERT_TRUE(driver.WaitFor([&] { return backend->IsShownOnScreen(wnd); }));
  backend->RequestClose(wnd);
  EXPECT_TRUE(driver.WaitFor([&] { return !wnd->IsWindowVisible(); }));
}

TEST_F(ScreenTest, TooltipShowsAfterTheDelayNearThePointerAndGoesOnClick) {
  CDlgBase* dlg = OpenModal("dlg_order");
  ASSERT_NE(dlg, nullptr);
  CRect ok = dlg->GetControl("btn.ok")->GetRect(), rc = dlg->GetWindowRect();
  int x = rc.left + ok.left + 10, y = rc.top + ok.top + 10;
  ASSERT_TRUE(Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y)));
  ASSERT_TRUE(driver.WaitFor([&] { return backend->GetShownTooltip() == "提交这笔委托"; }));
  // The tip's pale yellow stands below and right of the pointer, past the window's edge if need be.
  ASSERT_TRUE(driver.WaitFor([&] {
    auto shot = GrabScreen({x + 12, y + 20, x + 52, y + 30});
    return shot && shot->Pixels()[1 * 40 + 30] == 0xFFFFFFE1u;
  }));
  ASSERT_TRUE(Xdo("click 1"));
  EXPECT_TRUE(driver.WaitFor([&] { return backend->GetShownTooltip().empty(); }));
}

TEST_F(ScreenTest, BurstOfChangesIsCoalescedIntoFewFrames) {
  CDlgBase* dlg = OpenModal("dlg_order");
  ASSERT_NE(dlg, nullptr);
  uint64_t before = backend->GetFrameCount();
  constexpr int kChanges = 2000;
  CControlBase* caption = dlg->GetControl("order.caption");
  for (int i = 0; i < kChanges; ++i) caption->SetAttribute("title", "委托 " + std::to_string(i));
  EXPECT_EQ(WaitForScreenToMatch(driver, dlg, ""), 0);
  EXPECT_LT(backend->GetFrameCount() - before, uint64_t(kChanges) / 10);
}

TEST_F(ScreenTest, OnlyTheChangedPartsRepaintAndWhatClosesLeavesNoTrail) {
  CDlgBase* dlg = OpenModal("dlg_controls");
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(WaitForScreenToMatch(driver, dlg, "display-damage-start"), 0);
  // A drop list over the controls below it, its hot item moving, then closed.
  auto* combo = dynamic_cast<CDuiComboBox*>(dlg->GetControl("combo.drop"));
  ASSERT_NE(combo, nullptr);
  ASSERT_TRUE(ClickControl(dlg, "combo.drop"));
  ASSERT_TRUE(driver.WaitFor([&] { return combo->IsDropListOpen() != FALSE; }));
  EXPECT_EQ(WaitForScreenToMatch(driver, dlg, "display-damage-drop-open"), 0);
  const CRect list = combo->GetDropListRect();
  ASSERT_TRUE(Xdo("mousemove " + std::to_string(dlg->GetWindowRect().left + list.left + 20) + " " +
                  std::to_string(dlg->GetWindowRect().top + list.bottom - 10)));
  EXPECT_EQ(WaitForScreenToMatch(driver, dlg, "display-damage-drop-hot"), 0);
  ASSERT_TRUE(ClickControl(dlg, "combo.drop"));
  ASSERT_TRUE(driver.WaitFor([&] { return combo->IsDropListOpen() == FALSE; }));
  EXPECT_EQ(WaitForScreenToMatch(driver, dlg, "display-damage-drop-closed"), 0);
  // A menu, a window of its own over this one, closes: what it covered shows again.
  CDuiMenu menu;
  menu.SetParent(dlg->GetControl("combo.drop"));
  const CRect rc = dlg->GetWindowRect();
  ASSERT_TRUE(menu.LoadXmlFile("menu_controls", dlg, {rc.left + 240, rc.top + 120}));
  menu.ShowWindow(SW_SHOW);
  CDlgBase* wnd = menu.GetWindow();
  ASSERT_TRUE(driver.WaitFor([&] { return backend->IsShownOnScreen(wnd); }));
  menu.ShowWindow(SW_HIDE);
  ASSERT_TRUE(driver.WaitFor([&] { return !backend->IsShownOnScreen(wnd); }));
  EXPECT_EQ(WaitForScreenToMatch(driver, dlg, "display-damage-menu-closed"), 0);
}
