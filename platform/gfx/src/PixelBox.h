// Whole pixels of a surface, for the canvas's own pixel writers and the text
// pictures that must land on the pixels their glyphs would.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace gfx {

// [x0, x1) x [y0, y1).
struct PixelBox {
  int x0, y0, x1, y1;

  // A box holding nothing, that Include grows.
  static PixelBox None() { return {INT_MAX, INT_MAX, INT_MIN, INT_MIN}; }
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  void Include(const PixelBox& b) {
    *this = {std::min(x0, b.x0), std::min(y0, b.y0), std::max(x1, b.x1), std::max(y1, b.y1)};
  }
};

// a * b / 255 for 8-bit levels, rounded as cairo's compositor rounds it.
inline uint32_t MulLevels(uint32_t a, uint32_t b) {
  uint32_t t = a * b + 0x80;
  return ((t >> 8) + t) >> 8;
}

// A whole number of pixels, small enough to be taken as an int.
inline bool WholePixels(double v) { return v == std::floor(v) && std::fabs(v) < 1e8; }

// Whether user space is device space moved by whole pixels, where what lies on
// whole coordinates lies on whole pixels.
inline bool MovedByWholePixels(const cairo_matrix_t& m) {
  return m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && WholePixels(m.x0) && WholePixels(m.y0);
}

}  // namespace gfx
