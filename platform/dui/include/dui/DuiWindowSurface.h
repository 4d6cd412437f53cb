// The picture a window keeps between frames. Each frame repaints only what
// changed since the last (the window's damage) into it; a new size, or a
// frame asked whole, repaints everything.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dui/DlgBase.h"

class CDuiWindowSurface {
 public:
  // Lays the window out and repaints its damage; returns the rectangles
  // repainted, none when nothing changed.
  std::vector<CRect> Repaint(CDlgBase& dlg, bool bWhole = false);
  // Null before the first frame.
  const gfx::Bitmap* GetBitmap() const { return m_bitmap.get(); }
  // Counts the bitmaps made: a new one has new pixels at a new address.
  uint64_t GetGeneration() const { return m_generation; }

 private:
  std::unique_ptr<gfx::Bitmap> m_bitmap;
  uint64_t m_generation = 0;
};
