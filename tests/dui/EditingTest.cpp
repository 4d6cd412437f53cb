// Editing as the display applies it, checked headless: the caret and the
// selection under editing keys, typing at the caret, the clipboard texts,
// focus order, popup menus at screen edges, the active window and sounds.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "DuiFixture.h"
#include "dui/DuiBackend.h"
#include "dui/DuiEdit.h"
#include "dui/DuiMenu.h"

class EditingTest : public DuiFixture {
 protected:
  CDuiEdit* Edit(const std::string& name) {
    dlg = dlg ? dlg : DuiSystem::CreateDialogByName("dlg_simple");
    return dynamic_cast<CDuiEdit*>(dlg->GetControl(name));
  }
  CDlgBase* dlg = nullptr;
};

namespace {
constexpr UINT kBack = 8, kEnd = 35, kHome = 36, kLeft = 37, kRight = 39, kDelete = 46, kA = 65;
struct Key {
  UINT code;
  bool shift = false;
  bool ctrl = false;
};
}  // namespace

TEST_F(EditingTest, EditingKeysMoveTheCaretAndChangeTheTextByCharacters) {
  struct Case {
    const char* start;
    std::vector<Key> keys;
    const char* typed;  // typed after the keys, at the caret
    const char* text;
    int caret;
    int anchor;
  } cases[] = {
      {"白银AG", {{kLeft}, {kLeft}, {kBack}}, "", "白AG", 1, 1},
      {"白银AG", {{kHome}, {kDelete}}, "", "银AG", 0, 0},
      {"白银AG", {{kHome}, {kRight}}, "黄金", "白黄金银AG", 3, 3},
      {"白银AG", {{kEnd}, {kLeft, true}, {kLeft, true}}, "", "白银AG", 2, 4},
      {"白银AG", {{kLeft, true}, {kLeft, true}, {kBack}}, "", "白银", 2, 2},
      {"白银AG", {{kA, false, true}}, "CU", "CU", 2, 2},
      {"白银AG", {{kHome, true}, {kRight}}, "", "白银AG", 4, 4},  // Right ends a selection at its far end
      {"", {{kBack}, {kDelete}, {kLeft}, {kHome}}, "", "", 0, 0},
  };
  for (const auto& c : cases) {
    CDuiEdit* e = Edit("edit.user");
    e->SetTitle(c.start);
    for (const auto& k : c.keys) EXPECT_TRUE(e->ApplyEditKey(k.code, k.shift, k.ctrl));
    if (*c.typed) { EXPECT_TRUE(e->ApplyTyping(c.typed, false)); }
    EXPECT_EQ(e->GetTitle(), c.text) << c.start << " -> " << c.text;
    EXPECT_EQ(e->GetCaret(), c.caret) << c.text;
    EXPECT_EQ(e->GetSelectionAnchor(), c.anchor) << c.text;
  }
  EXPECT_FALSE(Edit("edit.user")->ApplyEditKey(13, false, false));  // not an editing key
}

TEST_F(EditingTest, ClipboardTextNeverLeavesAPasswordEdit) {
  CDuiEdit* user = Edit("edit.user");
  user->SetTitle("AG100");
  user->ApplyEditKey(kA, false, true);
  EXPECT_EQ(user->GetCopyText(), "AG100");
  EXPECT_EQ(user->CutSelection(), "AG100");
  EXPECT_EQ(user->GetTitle(), "");

  CDuiEdit* pwd = Edit("edit.pwd");
  pwd->SetTitle("secret");
  pwd->ApplyEditKey(kA, false, true);
  EXPECT_EQ(pwd->GetCopyText(), "");
  EXPECT_EQ(pwd->CutSelection(), "");
  EXPECT_EQ(pwd->GetTitle(), "secret");

  // A read-only edit can be copied from but not cut or changed.
  CDuiEdit* ro = Edit("edit.ro");
  ro->ApplyEditKey(kA, false, true);
  EXPECT_EQ(ro->GetCopyText(), "只读");
  EXPECT_EQ(ro->CutSelection(), "");
  EXPECT_TRUE(ro->ApplyEditKey(kBack, false, false));
  EXPECT_EQ(ro->GetTitle(), "只读");
}

TEST_F(EditingTest, TabMovesFocusInLayoutOrderSkippingWhatCannotTakeIt) {
  Edit("edit.user");
  dlg->ShowWindow(SW_SHOW);
  // The layout's focusable controls: three edits; the read-only one still takes the focus.
  const char* forward[] = {"edit.user", "edit.pwd", "edit.ro", "edit.user"};
  for (const char* name : forward) {
    ASSERT_TRUE(driver.PressKey(dlg, DuiKey::Tab));
    EXPECT_EQ(dlg->GetFocusControl().get(), dlg->GetControl(name)) << name;
  }
  ASSERT_TRUE(driver.PressKey(dlg, DuiKey::Tab, DuiInput::kShift));
  EXPECT_EQ(dlg->GetFocusControl().get(), dlg->GetControl("edit.ro"));
  dlg->GetControl("edit.pwd")->SetVisible(FALSE);
  ASSERT_TRUE(driver.PressKey(dlg, DuiKey::Tab, DuiInput::kShift));
  EXPECT_EQ(dlg->GetFocusControl().get(), dlg->GetControl("edit.user"));
}

TEST_F(EditingTest, FocusedEditShowsItsCaretAndComposition) {
  CDuiEdit* e = Edit("edit.user");
  e->SetTitle("AG");
  auto before = CHeadlessBackend::RenderWindow(dlg);
  e->SetFocus();
  CRect caret = e->GetCaretRect();
  auto focused = CHeadlessBackend::RenderWindow(dlg);
  EXPECT_NE(focused->PixelAt(caret.left, (caret.top + caret.bottom) / 2),
            before->PixelAt(caret.left, (caret.top + caret.bottom) / 2));
  // Composition text stands at the caret and moves it, without changing the text.
  e->SetComposition("白");
  EXPECT_GT(e->GetCaretRect().left, caret.left);
  EXPECT_EQ(e->GetTitle(), "AG");
  e->ApplyTyping("白银", false);
  EXPECT_EQ(e->GetTitle(), "AG白银");
  EXPECT_EQ(e->GetCaret(), 4);
}

TEST_F(EditingTest, PopupMenuOpensTowardTheInsideAtScreenEdges) {
  CDlgBase* owner = DuiSystem::CreateDialogByName("dlg_simple");
  CRect screen = DuiSystem::GetScreenRect();
  struct Case {
    CPoint at;
  } cases[] = {{{screen.right - 3, 100}}, {{100, screen.bottom - 3}}, {{-50, -50}}, {{screen.right, screen.bottom}}};
  for (const auto& c : cases) {
    CDuiMenu menu;
    ASSERT_TRUE(menu.LoadXmlFile("menu_TgCHD", owner, c.at));
    CRect rc = menu.GetWindow()->GetWindowRect();
    EXPECT_TRUE(rc.left >= screen.left && rc.top >= screen.top && rc.right <= screen.right && rc.bottom <= screen.bottom)
        << c.at.x << "," << c.at.y;
    DuiSystem::RemoveDialog(menu.GetWindow());
  }
  // Away from the edges the menu opens at the point.
  CDuiMenu menu;
  ASSERT_TRUE(menu.LoadXmlFile("menu_TgCHD", owner, {200, 300}));
  EXPECT_EQ(menu.GetWindow()->GetWindowRect().left, 200);
  EXPECT_EQ(menu.GetWindow()->GetWindowRect().top, 300);
}

TEST_F(EditingTest, PopupGoesAwayOnEscapeOrAClickElsewhere) {
  CDlgBase* owner = DuiSystem::CreateDialogByName("dlg_simple");
  owner->ShowWindow(SW_SHOW);
  CDuiMenu first, second;
  ASSERT_TRUE(first.LoadXmlFile("menu_TgCHD", owner, {100, 100}));
  ASSERT_TRUE(second.LoadXmlFile("menu_TgCHD", owner, {300, 100}));
  first.ShowWindow(SW_SHOW);
  second.ShowWindow(SW_SHOW);
  EXPECT_TRUE(driver.PressKey(second.GetWindow(), DuiKey::Escape));
  EXPECT_FALSE(second.GetWindow()->IsWindowVisible());
  EXPECT_TRUE(first.GetWindow()->IsWindowVisible());
  // A click on the popup itself keeps it; a click elsewhere hides it.
  EXPECT_FALSE(CDlgBase::DismissPopups(first.GetWindow()));
  EXPECT_TRUE(first.GetWindow()->IsWindowVisible());
  EXPECT_TRUE(CDlgBase::DismissPopups(owner));
  EXPECT_FALSE(first.GetWindow()->IsWindowVisible());
  EXPECT_TRUE(owner->IsWindowVisible());
}

TEST_F(EditingTest, MenuItemsHighlightUnderThePointerAndADisabledOneShowsGreyedAndNeverHighlights) {
  CDlgBase* owner = DuiSystem::CreateDialogByName("dlg_simple");
  owner->ShowWindow(SW_SHOW);
  CDuiMenu menu;
  menu.SetItemDisable("item_detail", TRUE);
  ASSERT_TRUE(menu.LoadXmlFile("menu_TgCHD", owner, {100, 100}));
  menu.ShowWindow(SW_SHOW);
  CDlgBase* wnd = menu.GetWindow();
  wnd->LayoutControls();
  const CRect cancel = wnd->GetControl("item_cancel")->GetRect(), detail = wnd->GetControl("item_detail")->GetRect();
  const gfx::Color highlight = gfx::Color::Rgb(0x2B, 0x6F, 0xD6);
  auto fills = [&](const CRect& r, gfx::Color c) {
    auto bmp = CHeadlessBackend::RenderWindow(wnd);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += bmp->PixelAt(x, y) == c;
    return n;
  };
  EXPECT_EQ(fills(cancel, highlight), 0);
  // The pointer over an item highlights it; over the disabled one nothing is.
  ASSERT_TRUE(driver.MouseMove(wnd, cancel.left + 20, (cancel.top + cancel.bottom) / 2));
  EXPECT_GT(fills(cancel, highlight), cancel.Width() * cancel.Height() / 2);
  ASSERT_TRUE(driver.MouseMove(wnd, detail.left + 20, (detail.top + detail.bottom) / 2));
  EXPECT_EQ(fills(cancel, highlight) + fills(detail, highlight), 0);
  // The keys pass over it too.
  ASSERT_TRUE(driver.PressKey(owner, DuiKey::Down));
  ASSERT_TRUE(driver.PressKey(owner, DuiKey::Down));
  EXPECT_GT(fills(cancel, highlight), 0);
  EXPECT_EQ(fills(detail, highlight), 0);
  // Its text is grey: no dark pixel in its row, as the enabled one has.
  auto dark = [&](const CRect& r) {
    auto bmp = CHeadlessBackend::RenderWindow(wnd);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += bmp->PixelAt(x, y).r < 0x60;
    return n;
  };
  EXPECT_GT(dark(cancel), 5);
  EXPECT_EQ(dark(detail), 0);
  // And it stands on the menu's own background (the separator's): no block of colour.
  auto bmp = CHeadlessBackend::RenderWindow(wnd);
  EXPECT_EQ(bmp->PixelAt(detail.right - 3, (detail.top + detail.bottom) / 2),
            bmp->PixelAt(detail.right - 3, cancel.bottom + 3));
  ASSERT_TRUE(driver.SaveWindowPng(wnd, (std::filesystem::temp_directory_path() / "dui-menu-disabled.png").string()));
}

TEST_F(EditingTest, ActiveWindowIsSetByTheDriverAndForgottenWithTheWindow) {
  CDlgBase* a = DuiSystem::CreateDialogByName("dlg_simple");
  EXPECT_EQ(DuiSystem::GetActiveWindow(), nullptr);
  driver.SetActiveWindow(a);
  EXPECT_EQ(DuiSystem::GetActiveWindow(), a);
  DuiSystem::RemoveDialog(a);
  EXPECT_EQ(DuiSystem::GetActiveWindow(), nullptr);
}

TEST_F(EditingTest, HeadlessSoundsAndPointerAreRecorded) {
  auto home = std::filesystem::temp_directory_path() / ("korvane-dui-sound-" + std::to_string(getpid()));
  std::filesystem::create_directories(home);
  std::ofstream(home / "alert.wav", std::ios::binary) << "RIFF";
  setenv("KORVANE_HOME", home.c_str(), 1);
  EXPECT_TRUE(DuiSystem::PlaySoundFile("alert.wav"));                 // the program folder
  EXPECT_TRUE(DuiSystem::PlaySoundFile("skins\\default\\dot.png"));  // a skin member: the player judges it
  EXPECT_FALSE(DuiSystem::PlaySoundFile("missing.wav"));
  EXPECT_FALSE(DuiSystem::PlaySoundFile(""));
  auto headless = std::dynamic_pointer_cast<CHeadlessBackend>(DuiSystem::GetBackend());
  ASSERT_NE(headless, nullptr);
  EXPECT_EQ(headless->GetPlayedSounds(), (std::vector<std::string>{"alert.wav", "skins\\default\\dot.png"}));
  // Nor is there a pointer: its state is kept.
  DuiSystem::SetWaitCursor(true);
  DuiSystem::SetCursorPos(10, 20);
  EXPECT_TRUE(headless->IsWaitCursor());
  EXPECT_EQ(headless->GetPointer().x, 10);
  EXPECT_EQ(headless->GetPointer().y, 20);
  unsetenv("KORVANE_HOME");
  std::filesystem::remove_all(home);
}
