// Windows as a desktop handles them: modal children, the window manager's
// close button, the active window, sounds, and the one platform thread.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "DisplayFixture.h"

class WindowTest : public DisplayTest {};

TEST_F(WindowTest, ModalChildBlocksClicksOnItsOwner) {
  CDlgBase* owner = OpenModal("dlg_order");
  ASSERT_NE(owner, nullptr);
  auto* ownerHandler = new RecordingHandler;
  DuiSystem::AddHandler(owner, ownerHandler);
  CDlgBase* child = OpenModal("dlg_confirm", owner);
  ASSERT_NE(child, nullptr);
  auto* childHandler = new RecordingHandler;
  DuiSystem::AddHandler(child, childHandler);

  // The owner's button lies outside the child: a click there reaches nothing.
  // Input is handled in order, so once the child's click arrived the owner's was dropped.
  ASSERT_TRUE(ClickControl(owner, "btn.cancel"));
  ASSERT_TRUE(ClickControl(child, "btn.yes"));
  ASSERT_TRUE(driver.WaitFor([&] { return childHandler->Count("btn.yes", MSG_BUTTON_UP) == 1; }));
  EXPECT_EQ(ownerHandler->Count("btn.cancel", MSG_BUTTON_UP), 0u);

  // With the child gone the owner takes clicks again.
  child->EndDialog(IDOK);
  EXPECT_EQ(ResultOf(child), IDOK);
  ASSERT_TRUE(driver.WaitFor([&] { return !backend->IsShownOnScreen(child); }));
  ASSERT_TRUE(ClickControl(owner, "btn.cancel"));
  EXPECT_TRUE(driver.WaitFor([&] { return ownerHandler->Count("btn.cancel", MSG_BUTTON_UP) == 1; }));
}

TEST_F(WindowTest, CloseButtonOfTheWindowManagerActsAsTheDialogsCloseButton) {
  // Without a handler for it, "button.close" ends the dialog with 2.
  CDlgBase* plain = OpenModal("dlg_order");
  ASSERT_NE(plain, nullptr);
  backend->RequestClose(plain);
  EXPECT_EQ(ResultOf(plain), IDCANCEL);

  // A handler that takes "button.close" decides; the window is not killed.
  CDlgBase* asked = OpenModal("dlg_order");
  ASSERT_NE(asked, nullptr);
  auto* handler = new RecordingHandler;
  handler->react = [](const RecordingHandler::Msg& m) { return m.name == "button.close" ? 1 : 0; };
  DuiSystem::AddHandler(asked, handler);
  backend->RequestClose(asked);
  ASSERT_TRUE(driver.WaitFor([&] { return handler->Count("button.close", MSG_BUTTON_UP) == 1; }));
  EXPECT_TRUE(asked->IsInModalLoop());

  // A window without its own close button ends with 2 as well.
  CDlgBase* confirm = OpenModal("dlg_confirm");
  ASSERT_NE(confirm, nullptr);
  backend->RequestClose(confirm);
  EXPECT_EQ(ResultOf(confirm), IDCANCEL);
}

TEST_F(WindowTest, FocusMakesTheWindowActive) {
  CDlgBase* first = OpenModal("dlg_confirm");
  CDlgBase* second = OpenModal("dlg_order");
  ASSERT_TRUE(first && second);
  first->MoveWindow(20, 20, 260, 140);  // out from under the second
  // The X window under the middle of the dialog's caption gets the keyboard
  // focus; asked again until the window has moved there.
  auto focusAt = [&](CDlgBase* dlg) {
    CRect rc = dlg->GetWindowRect();
    if (!Xdo("mousemove " + std::to_string((rc.left + rc.right) / 2) + " " + std::to_string(rc.top + 10))) return;
    std::string where = XdoOutput("getmouselocation --shell");
    auto at = where.find("WINDOW=");
    if (at != std::string::npos) Xdo("windowfocus " + where.substr(at + 7, where.find('\n', at) - at - 7));
  };
  for (CDlgBase* dlg : {first, second}) {
    EXPECT_TRUE(driver.WaitFor([&] {
      focusAt(dlg);
      return DuiSystem::GetActiveWindow() == dlg;
    })) << dlg->GetTitle();
  }
}

TEST_F(WindowTest, AWindowThatOpensTakesTheKeyboardWhereverThePointerIs) {
  CDlgBase* first = OpenModal("dlg_order");
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(ClickControl(first, "edit.code"));
  ASSERT_TRUE(driver.WaitFor([&] { return first->GetFocusControl().get() == first->GetControl("edit.code"); }));
  // A second window opens away from the pointer, its quantity field focused,
  // as a program's search window does when a person starts typing.
  CDlgBase* second = DuiSystem::CreateDialogByName("dlg_order");
  ASSERT_NE(second, nullptr);
  second->SetModeless(true);
  second->MoveWindow(0, 0, 520, 400);
  second->SetFocusControl(second->GetControl("edit.qty"));
  second->ShowWindow(SW_SHOW);
  ASSERT_TRUE(driver.WaitFor([&] { return backend->IsShownOnScreen(second); }));
  ASSERT_TRUE(Xdo("type --delay 30 25"));
  auto* qty = dynamic_cast<CControlBaseFont*>(second->GetControl("edit.qty"));
  EXPECT_TRUE(driver.WaitFor([&] { return qty->GetTitle() == "25"; }));
  EXPECT_EQ(dynamic_cast<CControlBaseFont*>(first->GetControl("edit.code"))->GetTitle(), "");
  // Gone again, it leaves the keyboard to the window under the pointer.
  DuiSystem::RemoveDialog(second);
  ASSERT_TRUE(driver.WaitFor([&] { return !backend->IsShownOnScreen(second); }));
  ASSERT_TRUE(ClickControl(first, "edit.code"));
  ASSERT_TRUE(Xdo("type --delay 30 AG"));
  EXPECT_TRUE(driver.WaitFor(
      [&] { return dynamic_cast<CControlBaseFont*>(first->GetControl("edit.code"))->GetTitle() == "AG"; }));
}

TEST_F(WindowTest, RemovedWindowLeavesTheScreenAndItsEventsGoNowhere) {
  CDlgBase* dlg = OpenModal("dlg_order");
  ASSERT_NE(dlg, nullptr);
  auto* handler = new RecordingHandler;
  DuiSystem::AddHandler(dlg, handler);
  CRect rc = dlg->GetWindowRect();
  dlg->EndDialog(IDOK);
  EXPECT_EQ(ResultOf(dlg), IDOK);
  DuiSystem::RemoveDialog(dlg);
  // Input aimed at the window after it went is dropped, whatever is queued.
  backend->InjectClick(dlg, 20, 20);
  backend->RequestClose(dlg);
  ASSERT_TRUE(driver.WaitFor([&] { return !backend->IsShownOnScreen(dlg); }));
  // The screen there is bare again.
  ASSERT_TRUE(driver.WaitFor([&] {
    auto shot = GrabScreen(rc);
    return shot && shot->Pixels()[0] == 0xFF000000u;
  }));
}

TEST_F(WindowTest, SoundPlaysFromTheProgramFolderAndBadFilesPlayNothing) {
  // A short 8-bit mono WAV of silence.
  std::string wav = "RIFF";
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) wav.push_back(char((v >> (8 * i)) & 0xFF)); };
  auto u16 = [&](uint16_t v) { wav.push_back(char(v & 0xFF)); wav.push_back(char(v >> 8)); };
  const uint32_t samples = 800;
  u32(36 + samples);
  wav += "WAVEfmt ";
  u32(16); u16(1); u16(1); u32(8000); u32(8000); u16(1); u16(8);
  wav += "data";
  u32(samples);
  wav.append(samples, char(0x80));

  auto home = std::filesystem::temp_directory_path() / ("korvane-sound-" + std::to_string(getpid()));
  std::filesystem::create_directories(home);
  std::ofstream(home / "alert.wav", std::ios::binary) << wav;
  std::ofstream(home / "broken.wav", std::ios::binary) << "RIFF not really";
  setenv("KORVANE_HOME", home.c_str(), 1);

  EXPECT_TRUE(DuiSystem::PlaySoundFile("alert.wav"));
  EXPECT_TRUE(DuiSystem::PlaySoundFile("broken.wav"));  // read, then refused by the player
  EXPECT_FALSE(DuiSystem::PlaySoundFile("missing.wav"));
  EXPECT_TRUE(DuiSystem::PlaySoundFile("alert.wav"));
  ASSERT_TRUE(driver.WaitFor([&] { return backend->GetPlayedSounds().size() == 2; }));
  EXPECT_EQ(backend->GetPlayedSounds(), (std::vector<std::string>{"alert.wav", "alert.wav"}));
  unsetenv("KORVANE_HOME");
  std::filesystem::remove_all(home);
}

TEST_F(WindowTest, ProgramMovesThePointerAndShowsItIsBusy) {
  CDlgBase* dlg = OpenModal("dlg_order");
  ASSERT_NE(dlg, nullptr);
  DuiSystem::SetCursorPos(123, 234);
  EXPECT_TRUE(driver.WaitFor([&] { return XdoOutput("getmouselocation").rfind("x:123 y:234 ", 0) == 0; }));
  DuiSystem::SetWaitCursor(true);
  EXPECT_TRUE(driver.WaitFor([&] { return backend->IsShowingWaitCursor(); }));
  // Moving over an edit keeps the busy cursor until the program is done.
  ASSERT_TRUE(ClickControl(dlg, "edit.code"));
  ASSERT_TRUE(driver.WaitFor([&] { return dlg->GetFocusControl().get() == dlg->GetControl("edit.code"); }));
  EXPECT_TRUE(backend->IsShowingWaitCursor());
  DuiSystem::SetWaitCursor(false);
  EXPECT_TRUE(driver.WaitFor([&] { return !backend->IsShowingWaitCursor(); }));
}

TEST_F(WindowTest, DisplayLeavesSignalsAndTheScreensaverToTheDesktop) {
  // The program installs its own handlers; the display installs none.
  for (int sig : {SIGINT, SIGTERM}) {
    struct sigaction sa {};
    ASSERT_EQ(sigaction(sig, nullptr, &sa), 0);
    EXPECT_EQ(sa.sa_handler, SIG_DFL) << sig;
  }
  EXPECT_TRUE(backend->IsScreenSaverAllowed());
}

#ifndef NDEBUG
TEST_F(WindowTest, OnlyThePlatformThreadMayRunTheDisplay) {
  // The tests run on the program's thread; the display's loop may not.
  EXPECT_DEATH(backend->Run(), "off the platform thread");
}
#endif
