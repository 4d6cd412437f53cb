// An anti-aliased polyline one pixel wide, written straight into ARGB32
// pixels: a chart's indicator line of a thousand points costs cairo's general
// stroker milliseconds, as its scan converter walks every edge of the whole
// outline on every row.
#pragma once

#include <cstdint>
#include <vector>

#include "PixelBox.h"
#include "gfx/Canvas.h"

namespace gfx {

// Strokes pts (device space, in pixels) 1 pixel wide with flat ends and
// mitred joins (limit 10, else bevelled), as cairo strokes it anti-aliased:
// each pixel takes the opaque colour over the part of it the outline covers
// (premultiplied, stride in bytes), inside clip only. Where the pieces of the
// outline overlap at a joint each is laid over the other, so a pixel there
// may come out a little stronger than cairo's; the pixels inked are the same.
// Returns a box holding every pixel written (empty when none).
PixelBox StrokeHairline(uint8_t* pixels, int stride, const PixelBox& clip, Color color,
                        std::vector<PointF> pts);

}  // namespace gfx
