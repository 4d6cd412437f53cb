// Text through pango, shared by the cairo canvas and MeasureTextLayout.
#pragma once

#include <cairo.h>

#include <string_view>

#include "PixelTarget.h"
#include "gfx/Canvas.h"

namespace gfx {

// Draws text into r on cr, clipped to r, as Canvas::DrawText describes; a
// text's picture goes straight into target's pixels when it is given (cr's
// own, with its transform and clip).
void DrawTextLayout(cairo_t* cr, PixelTarget* target, std::string_view text, const Font& font,
                    const RectF& r, const TextFormat& fmt, Color color);

// The logical size of the unwrapped text laid out on cr.
SizeF MeasureTextOn(cairo_t* cr, std::string_view text, const Font& font);

}  // namespace gfx
