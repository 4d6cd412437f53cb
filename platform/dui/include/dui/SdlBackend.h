// The real display: SDL2 on X11 (XWayland under Wayland). One platform
// thread owns every native window, input, text input, the clipboard, cursors
// and sound; it is the thread that calls Open and Run. Other threads reach it
// only through the CDuiBackend calls, which queue a request and wake it.
//
// One borderless native window per shown dialog, painted from the dialog's
// CDlgBase::Paint into a bitmap and shown through a streaming texture. Only
// windows asked to repaint are painted, and a burst of requests becomes one
// frame. Each native input event goes to the window's input entry
// (CDlgBase::DispatchInput).
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "dui/DuiBackend.h"

class CSdlBackend : public CDuiBackend {
 public:
  // Opens the display on the calling thread, which becomes the platform
  // thread; null (and a line on stderr) when there is none.
  static std::shared_ptr<CSdlBackend> Open();
  ~CSdlBackend() override;

  CRect GetScreenRect() const override;
  void OnWindowShown(CDlgBase* pDlg) override;
  void OnWindowHidden(CDlgBase* pDlg) override;
  void OnWindowRemoved(CDlgBase* pDlg) override;
  void Invalidate(CDlgBase* pDlg) override;
  void PlaySound(const std::string& name, const std::string& wavBytes) override;
  void SetWaitCursor(bool bWait) override;
  void WarpPointer(int screenX, int screenY) override;
  // The desktop's clipboard, reached on the platform thread.
  void SetClipboardText(const std::string& text) override;
  std::string GetClipboardText() override;
  // Runs the window's input entry on the platform thread and waits for it.
  bool InjectInput(CDlgBase* pDlg, const DuiInput& in) override;

  // The platform thread's loop: runs until Quit, then closes every native
  // window and the display.
  void Run();
  // Ends Run; from any thread.
  void Quit();

  // Frames presented so far, for tests and benchmarks that wait for one.
  uint64_t GetFrameCount() const;
  // Whether the dialog has a native window on screen and it has been painted.
  bool IsShownOnScreen(CDlgBase* pDlg) const;
  // The text of the input method as it would commit it (tests stand in for
  // one this way); goes through the platform thread's text-input path.
  void InjectCommittedText(const std::string& utf8);
  // The input method's text while composing (empty ends the composition).
  void InjectComposition(const std::string& utf8);
  // A left click at a point of the dialog's window, made into native button
  // events on the platform thread (tests and benchmarks).
  void InjectClick(CDlgBase* pDlg, int x, int y);
  // A letter or digit key pressed over the dialog's window, made into the
  // native key events and the text a keyboard gives with them.
  void InjectKeyPress(CDlgBase* pDlg, UINT key, const std::string& text);
  // What the window manager's close button does.
  void RequestClose(CDlgBase* pDlg);
  // Whether the pointer shows the busy cursor now.
  bool IsShowingWaitCursor() const;
  // The tooltip on screen now, or empty.
  std::string GetShownTooltip() const;
  // Whether the desktop's screensaver may still start (the display leaves it alone).
  bool IsScreenSaverAllowed() const;
  // The sounds played so far (for tests): their names, and how many failed to play.
  std::vector<std::string> GetPlayedSounds() const;

  struct Impl;

 private:
  CSdlBackend();
  std::unique_ptr<Impl> m_impl;
};
