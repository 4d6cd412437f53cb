// What the core asks of a backend. A backend owns presentation and input:
// the headless one renders windows on demand into bitmaps; a display backend
// runs the platform thread, draws windows and turns input into the core's
// input calls (DuiInputs.h).
#pragma once

#include <memory>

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

  // Paints the window at its size into a new bitmap.
  static std::unique_ptr<gfx::Bitmap> RenderWindow(CDlgBase* pDlg);

 private:
  int m_width, m_height;
};
