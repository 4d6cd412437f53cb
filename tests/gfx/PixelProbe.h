// Helpers for pixel probes on a rendered bitmap.
#pragma once

#include <cstdlib>

#include "gfx/Canvas.h"

namespace gfx::test {

inline bool Near(Color a, Color b, int tol = 2) {
  return std::abs(a.a - b.a) <= tol && std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol &&
         std::abs(a.b - b.b) <= tol;
}

// Counts pixels in [x0, x1) x [y0, y1) that differ from the background.
inline int InkIn(const Bitmap& bmp, int x0, int y0, int x1, int y1, Color background) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (!Near(bmp.PixelAt(x, y), background, 8)) ++n;
  return n;
}

}  // namespace gfx::test

namespace gfx {
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "argb(" << int(c.a) << "," << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}
}  // namespace gfx
