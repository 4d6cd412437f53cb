// A surface's pixels as the canvas hands them to its own writers, where
// cairo's path and compositing machinery costs more than the pixels: a chart's
// thousand rectangles, a list's thousand text pictures, a frame's clearing.
#pragma once

#include <cstdint>
#include <vector>

#include "PixelBox.h"
#include "gfx/Canvas.h"

namespace gfx {

// Premultiplied ARGB32 pixels, user space moved by (dx, dy) whole pixels into
// them, drawn only inside the clip's boxes (device space, inside the surface).
// Dirty grows by every box written, for cairo to be told.
struct PixelTarget {
  uint8_t* data = nullptr;
  int stride = 0;
  int dx = 0, dy = 0;
  std::vector<PixelBox> clip;
  PixelBox dirty = PixelBox::None();

  // Sets the pixels of the boxes (user space) inside the clip to px.
  void Fill(const std::vector<PixelBox>& boxes, uint32_t px);
  // Lays the premultiplied picture (w x h, stride in bytes) over the pixels
  // with its top-left pixel at (x, y), only inside `within` (user space), as
  // cairo's OVER composites it.
  void Over(const uint8_t* picture, int w, int h, int pictureStride, int x, int y,
            const PixelBox& within);
};

}  // namespace gfx
