// Pango keeps one font map per thread, so layouts built on different threads
// share no pango objects; fontconfig and cairo's font caches lock themselves.
// We still build, measure and render layouts under one process-wide lock:
// text is a small share of a frame, and the lock keeps older font back-ends
// and fontconfig's lazy configuration loading from racing on first use.
#include "TextLayout.h"

#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

namespace gfx {

namespace {

std::mutex& PangoLock() {
  static std::mutex m;
  return m;
}

// Pango wants valid UTF-8 without NULs: a NUL ends the text (as it would in a
// C string), and invalid bytes become U+FFFD.
std::string CleanText(std::string_view text) {
  size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  if (g_utf8_validate(text.data(), gssize(text.size()), nullptr)) return std::string(text);
  gchar* valid = g_utf8_make_valid(text.data(), gssize(text.size()));
  std::string out(valid);
  g_free(valid);
  return out;
}

PangoLayout* MakeLayout(cairo_t* cr, const std::string& text, const Font& font) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  std::string family = font.face.empty() ? std::string(kDefaultFontFace)
                                         : font.face + "," + kDefaultFontFace;
  family += ",sans-serif";
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, family.c_str());
  double px = font.pixelSize > 0 && std::isfinite(font.pixelSize) ? font.pixelSize : 12.0;
  pango_font_description_set_absolute_size(desc, std::min(px, 4096.0) * PANGO_SCALE);
  pango_font_description_set_weight(desc, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  pango_layout_set_text(layout, text.data(), int(text.size()));
  return layout;
}

int PangoUnits(float v) {
  return int(std::lround(std::min(double(v), 1e6) * PANGO_SCALE));
}

}  // namespace

void DrawTextLayout(cairo_t* cr, std::string_view text, const Font& font, const RectF& r,
                    const TextFormat& fmt, Color color) {
  std::string clean = CleanText(text);
  if (clean.empty() || color.a == 0) return;
  bool limitW = r.w > 0, limitH = r.h > 0;

  std::lock_guard<std::mutex> lock(PangoLock());
  cairo_save(cr);
  if (limitW || limitH) {
    constexpr double kFar = 1e7;
    cairo_rectangle(cr, limitW ? r.x : -kFar, limitH ? r.y : -kFar, limitW ? r.w : 2 * kFar,
                    limitH ? r.h : 2 * kFar);
    cairo_clip(cr);
  }
  PangoLayout* layout = MakeLayout(cr, clean, font);
  bool boxed = limitW && (fmt.wrap || fmt.ellipsis);
  if (boxed) {
    pango_layout_set_width(layout, PangoUnits(r.w));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    if (fmt.ellipsis) {
      pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
      // With wrapping, lines go on while they fit the height and the last one
      // is cut; without, every paragraph stays one line.
      pango_layout_set_height(layout, fmt.wrap && limitH ? PangoUnits(r.h) : -1);
    }
    pango_layout_set_alignment(layout, fmt.h == HAlign::Center  ? PANGO_ALIGN_CENTER
                                       : fmt.h == HAlign::Right ? PANGO_ALIGN_RIGHT
                                                                : PANGO_ALIGN_LEFT);
  }
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  double x = r.x, y = r.y;
  if (!boxed) {
    double room = (limitW ? r.w : 0) - logical.width;
    if (fmt.h == HAlign::Center) x += room / 2;
    if (fmt.h == HAlign::Right) x += room;
    x -= logical.x;
  }
  double roomH = (limitH ? r.h : 0) - logical.height;
  if (fmt.v == VAlign::Middle) y += roomH / 2;
  if (fmt.v == VAlign::Bottom) y += roomH;
  cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
  cairo_move_to(cr, std::round(x), std::round(y));
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
  cairo_restore(cr);
}

SizeF MeasureTextOn(cairo_t* cr, std::string_view text, const Font& font) {
  std::string clean = CleanText(text);
  if (clean.empty()) return {};
  std::lock_guard<std::mutex> lock(PangoLock());
  PangoLayout* layout = MakeLayout(cr, clean, font);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  return {float(logical.width), float(logical.height)};
}

SizeF MeasureTextLayout(std::string_view text, const Font& font) {
  // A tiny surface per thread, with the same font options as a bitmap's.
  struct Scratch {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    ~Scratch() {
      cairo_destroy(cr);
      cairo_surface_destroy(surface);
    }
  };
  thread_local Scratch scratch;
  return MeasureTextOn(scratch.cr, text, font);
}

}  // namespace gfx
