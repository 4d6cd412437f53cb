/*
 * Keeps a window's off-screen bitmap at the window's size and repaints only its damaged
 * rectangles, which it returns to the caller.
 */
#include "dui/DuiWindowSurface.h"

std::vector<CRect> CDuiWindowSurface::Repaint(CDlgBase& dlg, bool bWhole) {
  const CRect rc = dlg.GetWindowRect();
  if (rc.Width() <= 0 || rc.Height() <= 0) return {};
  // A new bitmap holds none of the earlier picture, so a size change forces a whole repaint and
  // raises m_generation.
  if (!m_bitmap || m_bitmap->Width() != rc.Width() || m_bitmap->Height() != rc.Height()) {
    m_bitmap = std::make_unique<gfx::Bitmap>(rc.Width(), rc.Height());
    ++m_generation;
    bWhole = true;
  }
  // Controls that moved in this layout add their old and new places.
  dlg.LayoutControls();
  CDuiDamage damage = dlg.TakeDamage();
  if (bWhole) damage.AddAll();
  std::vector<CRect> rects = damage.Rects({0, 0, rc.Width(), rc.Height()});
  if (!rects.empty()) {
    auto canvas = gfx::MakeCairoCanvas(*m_bitmap);
    dlg.PaintRects(*canvas, rects);
  }
  return rects;
}
