// What the core asks of a backend. A backend owns presentation and input;
// the core owns windows, controls, threads and handlers.
//
// The headless backend renders windows on demand into bitmaps. A display
// backend (SDL2) plugs in the same way, with DuiSystem::SetBackend: it runs
// the one platform thread that owns every native window; on OnWindowShown it
// opens a native window for the CDlgBase, on Invalidate it wakes that thread,
// which paints the window with CDlgBase::Paint into a gfx::Bitmap and shows
// it. It turns each native input event into one DuiInput and hands it to the
// window's input entry, CDlgBase::DispatchInput, which runs the controls'
// built-in behaviour under the controls' own locks and queues events for the
// window's modal loop, so the platform thread never runs program code and
// never waits on a program lock. A backend knows no control class.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dui/DlgBase.h"

class CDuiBackend {
 public:
  virtual ~CDuiBackend() = default;
  // The virtual or real screen.
  virtual CRect GetScreenRect() const = 0;
  // A window was shown, hidden or removed, or part of it needs repainting.
  virtual void OnWindowShown(CDlgBase* pDlg) = 0;
  virtual void OnWindowHidden(CDlgBase* pDlg) = 0;
  virtual void OnWindowRemoved(CDlgBase* pDlg) = 0;
  virtual void Invalidate(CDlgBase* pDlg) = 0;
  // Plays a WAV file's bytes without waiting for it; name is for the log.
  virtual void PlaySound(const std::string& name, const std::string& wavBytes) = 0;
  // The pointer: the busy (wait) cursor over every window, and a move of the
  // pointer to a point of the screen.
  virtual void SetWaitCursor(bool bWait) = 0;
  virtual void WarpPointer(int screenX, int screenY) = 0;
  // The clipboard's text, as the input entry copies to it and pastes from it.
  virtual void SetClipboardText(const std::string& text) = 0;
  virtual std::string GetClipboardText() = 0;
  // Input made as if the platform gave it (the test driver, benchmarks): it
  // goes through the window's input entry where native input would, on the
  // platform thread of a display. True when the window took it.
  virtual bool InjectInput(CDlgBase* pDlg, const DuiInput& in) { return pDlg->DispatchInput(in); }
};

// Renders on demand into cairo surfaces through gfx; keeps no state beyond a
// redraw counter per window that tests may wait on.
class CHeadlessBackend : public CDuiBackend {
 public:
  explicit CHeadlessBackend(int screenWidth = 1920, int screenHeight = 1080);
  CRect GetScreenRect() const override;
  void OnWindowShown(CDlgBase* pDlg) override;
  void OnWindowHidden(CDlgBase* pDlg) override;
  void OnWindowRemoved(CDlgBase* pDlg) override;
  void Invalidate(CDlgBase* pDlg) override;
  // Nothing can be heard: the sound's name is recorded for tests to read.
  void PlaySound(const std::string& name, const std::string& wavBytes) override;
  std::vector<std::string> GetPlayedSounds() const;
  // No pointer either: its state is kept for tests.
  void SetWaitCursor(bool bWait) override;
  void WarpPointer(int screenX, int screenY) override;
  // The clipboard is the backend's own.
  void SetClipboardText(const std::string& text) override;
  std::string GetClipboardText() override;
  bool IsWaitCursor() const;
  CPoint GetPointer() const;

  // Paints the window at its size into a new bitmap.
  static std::unique_ptr<gfx::Bitmap> RenderWindow(CDlgBase* pDlg);

 private:
  int m_width, m_height;
  mutable std::mutex m_mutex;
  std::vector<std::string> m_played;
  bool m_bWait = false;
  CPoint m_pointer;
  std::string m_clipboard;
};
