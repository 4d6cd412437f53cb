// Whole pixels of a surface, for the canvas's own pixel writers.
#pragma once

namespace gfx {

// [x0, x1) x [y0, y1).
struct PixelBox {
  int x0, y0, x1, y1;
};

}  // namespace gfx
