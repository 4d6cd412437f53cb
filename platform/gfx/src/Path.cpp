// A path's shapes drawn one call each: right on every canvas, and what the
// recording canvas keeps. The cairo canvas draws a path in one go instead.
#include "gfx/Canvas.h"

namespace gfx {

void Canvas::StrokePath(const Pen& pen, const Path& path) {
  for (const Path::Shape& s : path.Shapes()) {
    if (s.rect)
      DrawRect(pen, s.r);
    else
      DrawLine(pen, s.a, s.b);
  }
}

void Canvas::FillPath(const Brush& brush, const Path& path) {
  for (const Path::Shape& s : path.Shapes())
    if (s.rect) FillRect(brush, s.r);
}

}  // namespace gfx
