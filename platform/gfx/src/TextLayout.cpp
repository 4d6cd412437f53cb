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
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "PixelBox.h"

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

int PangoUnits(float v) {
  return int(std::lround(std::min(double(v), 1e6) * PANGO_SCALE));
}

// What shapes a layout besides its text and font; the defaults are a plain line.
struct LayoutBox {
  int width = -1;  // pango units; -1 no limit
  int height = -1;
  PangoWrapMode wrap = PANGO_WRAP_WORD;
  PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE;
  PangoAlignment align = PANGO_ALIGN_LEFT;
  friend bool operator==(const LayoutBox&, const LayoutBox&) = default;
};

struct LayoutKey {
  std::string text;
  std::string face;
  float pixelSize;
  bool bold;
  LayoutBox box;
};

// A key as a text is looked up by, every frame: without copies of the text
// and its face.
struct LayoutKeyRef {
  std::string_view text;
  std::string_view face;
  float pixelSize;
  bool bold;
  LayoutBox box;
  friend bool operator==(const LayoutKeyRef&, const LayoutKeyRef&) = default;
};

LayoutKeyRef RefOf(const LayoutKey& k) { return {k.text, k.face, k.pixelSize, k.bold, k.box}; }
LayoutKeyRef RefOf(const LayoutKeyRef& k) { return k; }

struct LayoutKeyEqual {
  using is_transparent = void;
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return RefOf(a) == RefOf(b);
  }
};

struct LayoutKeyHash {
  using is_transparent = void;
  size_t operator()(const LayoutKey& k) const { return (*this)(RefOf(k)); }
  size_t operator()(const LayoutKeyRef& k) const {
    size_t h = std::hash<std::string_view>()(k.text);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<std::string_view>()(k.face));
    mix(std::hash<float>()(k.pixelSize));
    mix(size_t(k.bold) | size_t(k.box.wrap) << 1 | size_t(k.box.ellipsize) << 4 | size_t(k.box.align) << 8);
    mix(size_t(uint32_t(k.box.width)) << 32 | uint32_t(k.box.height));
    return h;
  }
};

// The text drawn in one colour on a transparent picture of its ink box and a
// pixel around it, laid over a target as the glyphs would have been drawn.
struct InkedText {
  Color color;
  cairo_surface_t* surface;
};

struct ShapedText {
  PangoLayout* layout;
  PangoRectangle ink, logical;   // pixels
  std::vector<InkedText> inked;  // the colours it was drawn in last
};

// Shaping a text is most of what drawing it costs, and charts and grids draw
// the same few hundred texts frame after frame. Each thread keeps the layouts
// it built last on a pango context of its own, which follows the cairo context
// it draws on: a change of font options or scale shapes them afresh.
class LayoutCache {
 public:
  static constexpr size_t kCapacity = 2048;
  static constexpr size_t kColours = 3;  // pictures kept of one text

  ~LayoutCache() {
    std::lock_guard<std::mutex> lock(PangoLock());
    Clear();
    if (context_ != nullptr) g_object_unref(context_);
    if (options_ != nullptr) cairo_font_options_destroy(options_);
  }

  // A layout of the text on cr, with its extents in pixels; it stays the
  // cache's. Called under PangoLock.
  ShapedText& Get(cairo_t* cr, const std::string& text, const Font& font, const LayoutBox& box) {
    Follow(cr);
    if (auto it = map_.find(LayoutKeyRef{text, font.face, font.pixelSize, font.bold, box});
        it != map_.end()) {
      order_.splice(order_.begin(), order_, it->second.place);
      return it->second.shaped;
    }
    if (map_.size() >= kCapacity) {
      auto last = map_.find(order_.back());
      Free(last->second.shaped);
      map_.erase(last);
      order_.pop_back();
    }
    LayoutKey key{text, font.face, font.pixelSize, font.bold, box};
    ShapedText shaped{MakeLayout(text, font, box), {}, {}, {}};
    pango_layout_get_pixel_extents(shaped.layout, &shaped.ink, &shaped.logical);
    order_.push_front(key);
    return map_.emplace(std::move(key), Entry{shaped, order_.begin()}).first->second.shaped;
  }

  // The text's picture in the colour, drawn on first use with cr's font
  // options; null when the thread's pictures are over their budget.
  cairo_surface_t* Picture(ShapedText& shaped, cairo_t* cr, Color color) {
    for (const InkedText& t : shaped.inked)
      if (t.color == color) return t.surface;
    if (shaped.inked.size() >= kColours) {
      Drop(shaped.inked.front().surface);
      shaped.inked.erase(shaped.inked.begin());
    }
    const PangoRectangle& ink = shaped.ink;
    int64_t pixels = int64_t(ink.width + 2) * (ink.height + 2);
    if (picturePixels_ + pixels > kPicturePixelBudget) return nullptr;
    picturePixels_ += pixels;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ink.width + 2, ink.height + 2);
    cairo_t* t = cairo_create(surface);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_get_font_options(cr, options);
    cairo_set_font_options(t, options);
    cairo_font_options_destroy(options);
    cairo_set_source_rgba(t, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
    cairo_move_to(t, 1 - ink.x, 1 - ink.y);
    pango_cairo_show_layout(t, shaped.layout);
    cairo_destroy(t);
    cairo_surface_flush(surface);  // its pixels may be read straight
    shaped.inked.push_back({color, surface});
    return surface;
  }

 private:
  // The pixels of a thread's text pictures, kept within a budget: a thread
  // that draws many large texts draws the rest as glyphs.
  static constexpr int64_t kPicturePixelBudget = int64_t(1) << 22;  // 16 MB

  void Drop(cairo_surface_t* picture) {
    picturePixels_ -=
        int64_t(cairo_image_surface_get_width(picture)) * cairo_image_surface_get_height(picture);
    cairo_surface_destroy(picture);
  }

  void Free(ShapedText& shaped) {
    g_object_unref(shaped.layout);
    for (InkedText& t : shaped.inked) Drop(t.surface);
  }

  void Clear() {
    for (auto& [key, entry] : map_) Free(entry.shaped);
    map_.clear();
    order_.clear();
  }

  struct Entry {
    ShapedText shaped;
    std::list<LayoutKey>::iterator place;
  };

  // Pango re-shapes every layout of a context that it is told to follow a
  // cairo context, changed or not: it is told only when what shapes text
  // (font options, scale and rotation) differs from the last cairo context's.
  // The extents and pictures kept with each layout were taken under the old,
  // so the layouts go with them and are shaped afresh as they are asked for.
  void Follow(cairo_t* cr) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_surface_get_font_options(cairo_get_target(cr), options);
    cairo_font_options_t* set = cairo_font_options_create();
    cairo_get_font_options(cr, set);
    cairo_font_options_merge(options, set);
    cairo_font_options_destroy(set);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    bool same = context_ != nullptr && cairo_font_options_equal(options, options_) && m.xx == matrix_.xx &&
                m.yx == matrix_.yx && m.xy == matrix_.xy && m.yy == matrix_.yy;
    if (same) {
      cairo_font_options_destroy(options);
      return;
    }
    if (context_ == nullptr) context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
    Clear();
    pango_cairo_update_context(cr, context_);
    if (options_ != nullptr) cairo_font_options_destroy(options_);
    options_ = options;
    matrix_ = m;
  }

  PangoLayout* MakeLayout(const std::string& text, const Font& font, const LayoutBox& box) {
    PangoLayout* layout = pango_layout_new(context_);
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
    if (box.width >= 0) {
      pango_layout_set_width(layout, box.width);
      pango_layout_set_wrap(layout, box.wrap);
      pango_layout_set_ellipsize(layout, box.ellipsize);
      if (box.ellipsize != PANGO_ELLIPSIZE_NONE) pango_layout_set_height(layout, box.height);
      pango_layout_set_alignment(layout, box.align);
    }
    return layout;
  }

  PangoContext* context_ = nullptr;
  cairo_font_options_t* options_ = nullptr;  // what the context follows
  cairo_matrix_t matrix_{};
  std::list<LayoutKey> order_;  // the most recently used first
  std::unordered_map<LayoutKey, Entry, LayoutKeyHash, LayoutKeyEqual> map_;
  int64_t picturePixels_ = 0;
};

LayoutCache& Layouts() {
  thread_local LayoutCache cache;
  return cache;
}

constexpr int kMostInkedPixels = 1 << 14;

// Glyphs cost far more to draw than a picture of them: a list draws the same
// texts in the same colours frame after frame. Cut to r where r lies on whole
// pixels, the picture covers what the clipped glyphs would. False, with
// nothing drawn, where the text has no picture to draw. Laid straight into
// the target's pixels where there is one: cairo's compositing of a small
// picture costs more than its pixels.
bool DrawPicture(cairo_t* cr, PixelTarget* target, ShapedText& shaped, const RectF& r, double x,
                 double y, Color color) {
  bool limitW = r.w > 0, limitH = r.h > 0;
  const PangoRectangle& ink = shaped.ink;
  bool wholeBox = (!limitW || (WholePixels(r.x) && WholePixels(r.w))) &&
                  (!limitH || (WholePixels(r.y) && WholePixels(r.h)));
  if (!wholeBox || ink.width <= 0 || ink.height <= 0 || ink.width * ink.height > kMostInkedPixels)
    return false;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  cairo_surface_t* picture = MovedByWholePixels(m) ? Layouts().Picture(shaped, cr, color) : nullptr;
  if (picture == nullptr) return false;
  double px = x + ink.x - 1, py = y + ink.y - 1;
  double x0 = limitW ? std::max(px, double(r.x)) : px, x1 = px + ink.width + 2;
  double y0 = limitH ? std::max(py, double(r.y)) : py, y1 = py + ink.height + 2;
  if (limitW) x1 = std::min(x1, double(r.Right()));
  if (limitH) y1 = std::min(y1, double(r.Bottom()));
  if (x0 < x1 && y0 < y1 && target != nullptr) {
    target->Over(cairo_image_surface_get_data(picture), cairo_image_surface_get_width(picture),
                 cairo_image_surface_get_height(picture), cairo_image_surface_get_stride(picture),
                 int(px), int(py), {int(x0), int(y0), int(x1), int(y1)});
  } else if (x0 < x1 && y0 < y1) {
    cairo_save(cr);
    cairo_set_source_surface(cr, picture, px, py);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  return true;
}

// The glyphs themselves, cut to r where they would reach out of it.
void DrawGlyphs(cairo_t* cr, const ShapedText& shaped, const RectF& r, double x, double y,
                Color color) {
  bool limitW = r.w > 0, limitH = r.h > 0;
  // A text whose ink (and a pixel of blur around it) lies inside r needs no
  // clip, which costs more than a short text's glyphs.
  const PangoRectangle& ink = shaped.ink;
  bool inside = (!limitW || (x + ink.x - 1 >= r.x && x + ink.x + ink.width + 1 <= r.Right())) &&
                (!limitH || (y + ink.y - 1 >= r.y && y + ink.y + ink.height + 1 <= r.Bottom()));
  if (!inside) {
    constexpr double kFar = 1e7;
    cairo_rectangle(cr, limitW ? r.x : -kFar, limitH ? r.y : -kFar, limitW ? r.w : 2 * kFar,
                    limitH ? r.h : 2 * kFar);
    cairo_clip(cr);
  }
  cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, shaped.layout);
}

}  // namespace

void DrawTextLayout(cairo_t* cr, PixelTarget* target, std::string_view text, const Font& font,
                    const RectF& r, const TextFormat& fmt, Color color) {
  std::string clean = CleanText(text);
  if (clean.empty() || color.a == 0) return;
  bool limitW = r.w > 0, limitH = r.h > 0;

  std::lock_guard<std::mutex> lock(PangoLock());
  bool boxed = limitW && (fmt.wrap || fmt.ellipsis);
  LayoutBox box;
  if (boxed) {
    box.width = PangoUnits(r.w);
    box.wrap = PANGO_WRAP_WORD_CHAR;
    if (fmt.ellipsis) {
      box.ellipsize = PANGO_ELLIPSIZE_END;
      // With wrapping, lines go on while they fit the height and the last one
      // is cut; without, every paragraph stays one line.
      box.height = fmt.wrap && limitH ? PangoUnits(r.h) : -1;
    }
    box.align = fmt.h == HAlign::Center  ? PANGO_ALIGN_CENTER
                : fmt.h == HAlign::Right ? PANGO_ALIGN_RIGHT
                                         : PANGO_ALIGN_LEFT;
  }
  ShapedText& shaped = Layouts().Get(cr, clean, font, box);
  const PangoRectangle& logical = shaped.logical;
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
  x = std::round(x);
  y = std::round(y);
  if (!DrawPicture(cr, target, shaped, r, x, y, color)) {
    cairo_save(cr);
    DrawGlyphs(cr, shaped, r, x, y, color);
    cairo_restore(cr);
  }
}

SizeF MeasureTextOn(cairo_t* cr, std::string_view text, const Font& font) {
  std::string clean = CleanText(text);
  if (clean.empty()) return {};
  std::lock_guard<std::mutex> lock(PangoLock());
  const PangoRectangle& logical = Layouts().Get(cr, clean, font, {}).logical;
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
