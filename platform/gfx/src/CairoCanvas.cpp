// The canvas over cairo. Shapes follow GDI+'s defaults where the controls'
// drawing depends on them: flat line ends, mitred joins, even-odd filling,
// dashes measured in pen widths, and thin strokes on whole coordinates
// centred on pixels.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "Hairline.h"
#include "PixelTarget.h"
#include "TextLayout.h"
#include "gfx/Canvas.h"

namespace gfx {

namespace {

void SetSource(cairo_t* cr, Color c) {
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

void AddStop(cairo_pattern_t* p, double offset, Color c) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.r / 255.0, c.g / 255.0, c.b / 255.0,
                                    c.a / 255.0);
}

void SetCornerColor(cairo_pattern_t* p, unsigned corner, Color c) {
  cairo_mesh_pattern_set_corner_color_rgba(p, corner, c.r / 255.0, c.g / 255.0, c.b / 255.0,
                                           c.a / 255.0);
}

Color Average(const std::array<Color, 4>& cs) {
  int a = 0, r = 0, g = 0, b = 0;
  for (const Color& c : cs) {
    a += c.a;
    r += c.r;
    g += c.g;
    b += c.b;
  }
  return Color::Argb(uint8_t((a + 2) / 4), uint8_t((r + 2) / 4), uint8_t((g + 2) / 4),
                     uint8_t((b + 2) / 4));
}

// A fan of four triangles from the centroid, each blending two neighbouring
// corners with the centre colour. The corners are pushed out by a pixel so that
// anti-aliased edge pixels, sampled just outside the shape, still get colour.
cairo_pattern_t* FourCornerPattern(const Brush& b, const std::array<PointF, 4>& quad) {
  double cx = 0, cy = 0;
  for (const PointF& p : quad) {
    cx += p.x / 4.0;
    cy += p.y / 4.0;
  }
  std::array<Color, 4> colors = {b.c1, b.c2, b.c3, b.c4};
  Color center = b.hasCenter ? b.center : Average(colors);
  std::array<std::array<double, 2>, 4> pts;
  for (size_t i = 0; i < 4; ++i) {
    double dx = quad[i].x - cx, dy = quad[i].y - cy, len = std::hypot(dx, dy);
    double grow = len > 0 ? (len + 1.0) / len : 1.0;
    pts[i] = {cx + dx * grow, cy + dy * grow};
  }
  cairo_pattern_t* p = cairo_pattern_create_mesh();
  for (size_t i = 0; i < 4; ++i) {
    size_t j = (i + 1) % 4;
    cairo_mesh_pattern_begin_patch(p);
    cairo_mesh_pattern_move_to(p, cx, cy);
    cairo_mesh_pattern_line_to(p, pts[i][0], pts[i][1]);
    cairo_mesh_pattern_line_to(p, pts[j][0], pts[j][1]);
    SetCornerColor(p, 0, center);
    SetCornerColor(p, 1, colors[i]);
    SetCornerColor(p, 2, colors[j]);
    SetCornerColor(p, 3, center);
    cairo_mesh_pattern_end_patch(p);
  }
  return p;
}

// cairo turns a non-finite transform or pattern matrix into an error state of
// the whole context, after which nothing more draws: one NaN from a chart's
// arithmetic would blank the rest of the window. Such calls draw nothing.
bool Finite(PointF p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool Finite(const RectF& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}
bool Finite(const std::vector<PointF>& pts) {
  return std::all_of(pts.begin(), pts.end(), [](PointF p) { return Finite(p); });
}
bool Finite(const Brush& b) {
  return b.kind != Brush::Kind::Linear || (Finite(b.p1) && Finite(b.p2));
}

std::array<PointF, 4> BoxCorners(const RectF& r) {
  return {PointF{r.x, r.y}, PointF{r.Right(), r.y}, PointF{r.Right(), r.Bottom()},
          PointF{r.x, r.Bottom()}};
}

std::array<PointF, 4> BoundingCorners(const std::vector<PointF>& pts) {
  if (pts.size() == 4) return {pts[0], pts[1], pts[2], pts[3]};
  float x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
  for (const PointF& p : pts) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return BoxCorners({x0, y0, x1 - x0, y1 - y0});
}

class CairoCanvas final : public Canvas {
 public:
  explicit CairoCanvas(Bitmap& target)
      : target_(target), cr_(cairo_create(static_cast<cairo_surface_t*>(target.CairoSurface()))) {
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
  }
  ~CairoCanvas() override { cairo_destroy(cr_); }

  void Save() override {
    cairo_save(cr_);
    clipped_.push_back(clipped_.back());
  }
  void Restore() override {
    // cairo puts the whole context into an error state on an unmatched restore,
    // after which nothing draws; a stray Restore in a control must not blank the window.
    if (clipped_.size() == 1) return;
    cairo_restore(cr_);
    clipped_.pop_back();
  }
  void Translate(float dx, float dy) override {
    if (std::isfinite(dx) && std::isfinite(dy)) cairo_translate(cr_, dx, dy);
  }
  void IntersectClip(const RectF& r) override {
    if (!Finite(r)) return;
    cairo_rectangle(cr_, r.x, r.y, std::max(r.w, 0.0f), std::max(r.h, 0.0f));
    cairo_clip(cr_);
    clipped_.back() = true;
  }
  void SetAntialias(bool on) override {
    cairo_set_antialias(cr_, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  }

  void Clear(Color c) override {
    // A frame's clearing is the most pixels it writes: straight, where the
    // colour's pixel is plain (opaque or none).
    PixelTarget t;
    if ((c.a == 255 || c.a == 0) && Direct(t)) {
      const int w = cairo_image_surface_get_width(Surface()),
                h = cairo_image_surface_get_height(Surface());
      t.Fill({{-t.dx, -t.dy, w - t.dx, h - t.dy}}, c.a == 0 ? 0 : OpaquePixel(c));
      MarkDirty(Surface(), t.dirty);
      return;
    }
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    SetSource(cr_, c);
    cairo_paint(cr_);
    cairo_restore(cr_);
  }

  void DrawLine(const Pen& pen, PointF a, PointF b) override {
    DrawPolyline(pen, {a, b});
  }
  void DrawPolyline(const Pen& pen, const std::vector<PointF>& pts) override {
    if (pts.size() < 2 || !Finite(pts) || StrokeAsHairline(pen, pts)) return;
    double o = StrokeOffset(pen);
    cairo_new_path(cr_);
    cairo_move_to(cr_, pts[0].x + o, pts[0].y + o);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr_, pts[i].x + o, pts[i].y + o);
    Stroke(pen);
  }
  void DrawPolygon(const Pen& pen, const std::vector<PointF>& pts) override {
    if (pts.size() < 2 || !Finite(pts)) return;
    double o = StrokeOffset(pen);
    PolygonPath(pts, o);
    Stroke(pen);
  }
  void FillPolygon(const Brush& brush, const std::vector<PointF>& pts) override {
    if (pts.size() < 3 || !Finite(pts) || !Finite(brush)) return;
    PolygonPath(pts, 0);
    Fill(brush, BoundingCorners(pts));
  }
  void DrawRect(const Pen& pen, const RectF& r) override {
    if (!Finite(r)) return;
    double o = StrokeOffset(pen);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.x + o, r.y + o, r.w, r.h);
    Stroke(pen);
  }
  void FillRect(const Brush& brush, const RectF& r) override {
    if (!Finite(r) || !Finite(brush) || r.w <= 0 || r.h <= 0) return;
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
    Fill(brush, BoxCorners(r));
  }
  void StrokePath(const Pen& pen, const Path& path) override {
    if (!StrokeAsPixels(pen, path)) Canvas::StrokePath(pen, path);
  }
  void FillPath(const Brush& brush, const Path& path) override {
    if (!FillAsPixels(brush, path)) Canvas::FillPath(brush, path);
  }
  void DrawEllipse(const Pen& pen, const RectF& r) override {
    if (!Finite(r) || r.w <= 0 || r.h <= 0) return;
    double o = StrokeOffset(pen);
    EllipsePath({r.x + float(o), r.y + float(o), r.w, r.h});
    Stroke(pen);
  }
  void FillEllipse(const Brush& brush, const RectF& r) override {
    if (!Finite(r) || !Finite(brush) || r.w <= 0 || r.h <= 0) return;
    EllipsePath(r);
    Fill(brush, BoxCorners(r));
  }

  void DrawText(std::string_view text, const Font& font, const RectF& r, const TextFormat& fmt,
                Color color) override {
    if (!Finite(r)) return;
    PixelTarget t;
    bool direct = Direct(t);
    DrawTextLayout(cr_, direct ? &t : nullptr, text, font, r, fmt, color);
    if (direct) MarkDirty(Surface(), t.dirty);
  }
  SizeF MeasureText(std::string_view text, const Font& font) override {
    return MeasureTextOn(cr_, text, font);
  }

  void DrawImage(const Image& img, const RectF& dst, const RectF& src) override {
    if (!img.Valid()) return;
    // cairo only reads a source surface, so wrapping the image's pixels is safe.
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(img.Pixels())),
        CAIRO_FORMAT_ARGB32, img.Width(), img.Height(), img.Width() * 4);
    DrawSurface(s, img.Width(), img.Height(), dst, src);
    cairo_surface_destroy(s);
  }
  void DrawBitmap(const Bitmap& bmp, const RectF& dst, const RectF& src) override {
    auto* s = static_cast<cairo_surface_t*>(bmp.CairoSurface());
    if (&bmp != &target_) {
      cairo_surface_flush(s);
      DrawSurface(s, bmp.Width(), bmp.Height(), dst, src);
      return;
    }
    // Copying a bitmap onto itself reads what it writes; copy the source first.
    cairo_surface_t* copy =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bmp.Width(), bmp.Height());
    cairo_t* c = cairo_create(copy);
    cairo_set_source_surface(c, s, 0, 0);
    cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
    cairo_paint(c);
    cairo_destroy(c);
    DrawSurface(copy, bmp.Width(), bmp.Height(), dst, src);
    cairo_surface_destroy(copy);
  }

 private:
  // A path of opaque shapes that cover whole pixels (a chart's candles, sticks
  // and bars) is written straight into the pixels, where cairo costs
  // microseconds a shape: these are the pixels cairo sets for filled rectangles
  // and outlines on whole coordinates, anti-aliased or not, and for lines along
  // an axis when anti-aliasing is off (with it, their ends are half pixels).
  // Anything else, or a transform or clip other than whole-pixel offsets and
  // rectangles, is drawn a call per shape: cairo's own stroke of many shapes
  // at once sets a few pixels that the shapes one by one do not.
  bool StrokeAsPixels(const Pen& pen, const Path& path) {
    if (pen.color.a != 255 || StrokeWidth(pen) != 1.0) return false;
    bool aliased = cairo_get_antialias(cr_) == CAIRO_ANTIALIAS_NONE;
    std::vector<PixelBox> boxes;
    for (const Path::Shape& s : path.Shapes()) {
      if (s.rect) {
        if (!Finite(s.r)) continue;
        RectF r = s.r;
        if (r.w < 0) r = {r.x + r.w, r.y, -r.w, r.h};
        if (r.h < 0) r = {r.x, r.y + r.h, r.w, -r.h};
        if (!WholePixels(r.x) || !WholePixels(r.y) || !WholePixels(r.w) || !WholePixels(r.h) ||
            r.w < 1 || r.h < 1)
          return false;
        // The outline runs along the rectangle's edges, half a pixel inside
        // and out: a ring from (x, y) to (x + w + 1, y + h + 1).
        int x = int(r.x), y = int(r.y), w = int(r.w), h = int(r.h);
        if (w < 2 || h < 2) {
          boxes.push_back({x, y, x + w + 1, y + h + 1});
          continue;
        }
        boxes.push_back({x, y, x + w + 1, y + 1});
        boxes.push_back({x, y + h, x + w + 1, y + h + 1});
        boxes.push_back({x, y + 1, x + 1, y + h});
        boxes.push_back({x + w, y + 1, x + w + 1, y + h});
      } else {
        if (!Finite(s.a) || !Finite(s.b)) continue;
        if (!aliased || !WholePixels(s.a.x) || !WholePixels(s.a.y) || !WholePixels(s.b.x) ||
            !WholePixels(s.b.y))
          return false;
        int ax = int(s.a.x), ay = int(s.a.y), bx = int(s.b.x), by = int(s.b.y);
        // From pixel centre to pixel centre with flat ends: the far end's pixel is not set.
        if (ax == bx)
          boxes.push_back({ax, std::min(ay, by), ax + 1, std::max(ay, by)});
        else if (ay == by)
          boxes.push_back({std::min(ax, bx), ay, std::max(ax, bx), ay + 1});
        else
          return false;
      }
    }
    return SetPixels(pen.color, boxes);
  }

  bool FillAsPixels(const Brush& brush, const Path& path) {
    if (brush.kind != Brush::Kind::Solid || brush.c1.a != 255) return false;
    std::vector<PixelBox> boxes;
    for (const Path::Shape& s : path.Shapes()) {
      if (!s.rect || !Finite(s.r) || s.r.w <= 0 || s.r.h <= 0) continue;
      if (!WholePixels(s.r.x) || !WholePixels(s.r.y) || !WholePixels(s.r.w) || !WholePixels(s.r.h))
        return false;
      int x = int(s.r.x), y = int(s.r.y);
      boxes.push_back({x, y, x + int(s.r.w), y + int(s.r.h)});
    }
    return SetPixels(brush.c1, boxes);
  }

  // Sets the pixels of the boxes (user space) inside the clip to the opaque
  // colour; false, with nothing drawn, unless user space is device space moved
  // by whole pixels and the clip is whole-pixel rectangles.
  bool SetPixels(Color c, const std::vector<PixelBox>& boxes) {
    PixelTarget t;
    if (!Direct(t)) return false;
    t.Fill(boxes, OpaquePixel(c));
    MarkDirty(Surface(), t.dirty);
    return true;
  }

  static uint32_t OpaquePixel(Color c) {
    return 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
  }

  cairo_surface_t* Surface() const { return static_cast<cairo_surface_t*>(target_.CairoSurface()); }

  // The surface's pixels for the canvas's own writers; false unless user space
  // is device space moved by whole pixels and the clip whole-pixel rectangles.
  bool Direct(PixelTarget& t) {
    cairo_matrix_t m;
    cairo_surface_t* surface = Surface();
    if (!OnWholePixels(surface, m, t.clip)) return false;
    t.data = PixelsOf(surface);
    t.stride = cairo_image_surface_get_stride(surface);
    t.dx = int(m.x0);
    t.dy = int(m.y0);
    return t.data != nullptr;
  }

  // An anti-aliased polyline one pixel wide, solid and opaque, written into the
  // pixels by the canvas's own rasteriser where cairo's stroker walks the whole
  // outline on every row it spans (a chart's indicator line of a thousand
  // points); only where user space is device space moved by whole pixels and
  // the clip one rectangle.
  static constexpr float kReach = 4096;
  bool StrokeAsHairline(const Pen& pen, const std::vector<PointF>& pts) {
    if (pen.color.a != 255 || pen.dash != DashStyle::Solid || StrokeWidth(pen) != 1.0 ||
        cairo_get_antialias(cr_) == CAIRO_ANTIALIAS_NONE)
      return false;
    PixelTarget t;
    if (!Direct(t) || t.clip.size() > 1) return false;
    if (t.clip.empty()) return true;
    const std::vector<PixelBox>& clip = t.clip;
    double o = StrokeOffset(pen);
    std::vector<PointF> device(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
      device[i] = {float(pts[i].x + o + t.dx), float(pts[i].y + o + t.dy)};
      // The rasteriser measures each piece over its whole extent: a line
      // reaching far beyond the clip is cairo's.
      const PointF& p = device[i];
      if (p.x < float(clip[0].x0) - kReach || p.x > float(clip[0].x1) + kReach || p.y < float(clip[0].y0) - kReach ||
          p.y > float(clip[0].y1) + kReach)
        return false;
    }
    MarkDirty(Surface(), StrokeHairline(t.data, t.stride, clip[0], pen.color, std::move(device)));
    return true;
  }

  // The surface's pixels, with what cairo still holds back written to them;
  // null where it has none to hand out.
  static unsigned char* PixelsOf(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    return cairo_image_surface_get_data(surface);
  }

  // Tells cairo which of the pixels handed out were written.
  static void MarkDirty(cairo_surface_t* surface, const PixelBox& dirty) {
    if (!dirty.Empty())
      cairo_surface_mark_dirty_rectangle(surface, dirty.x0, dirty.y0, dirty.x1 - dirty.x0,
                                         dirty.y1 - dirty.y0);
  }

  // Whether user space is device space moved by whole pixels (m) and the clip
  // whole-pixel rectangles (in device space, inside the surface).
  bool OnWholePixels(cairo_surface_t* surface, cairo_matrix_t& m, std::vector<PixelBox>& clip) {
    cairo_get_matrix(cr_, &m);
    return MovedByWholePixels(m) && ClipBoxes(surface, m, clip);
  }

  // The clip in device space as whole-pixel boxes inside the surface.
  bool ClipBoxes(cairo_surface_t* surface, const cairo_matrix_t& m, std::vector<PixelBox>& out) {
    const PixelBox all{0, 0, cairo_image_surface_get_width(surface),
                       cairo_image_surface_get_height(surface)};
    if (!clipped_.back()) {
      out.push_back(all);
      return true;
    }
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr_);
    bool ok = list->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; ok && i < list->num_rectangles; ++i) {
      const cairo_rectangle_t& r = list->rectangles[i];
      double x = r.x + m.x0, y = r.y + m.y0;
      ok = WholePixels(x) && WholePixels(y) && WholePixels(r.width) && WholePixels(r.height);
      PixelBox b{std::max(int(x), all.x0), std::max(int(y), all.y0),
                 std::min(int(x + r.width), all.x1), std::min(int(y + r.height), all.y1)};
      if (ok && b.x0 < b.x1 && b.y0 < b.y1) out.push_back(b);
    }
    cairo_rectangle_list_destroy(list);
    return ok;
  }

  static double StrokeWidth(const Pen& pen) {
    return pen.width > 0 && std::isfinite(pen.width) ? pen.width : 1.0;
  }
  // Half a pixel when the stroke's nearest whole width (at least 1) is odd,
  // so thin and odd strokes on whole coordinates fall on one pixel's centre,
  // as in GDI+, while even ones keep their edges on pixel boundaries.
  static double StrokeOffset(const Pen& pen) {
    return std::fmod(std::max(1.0, std::round(StrokeWidth(pen))), 2.0) == 1.0 ? 0.5 : 0;
  }

  void PolygonPath(const std::vector<PointF>& pts, double o) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, pts[0].x + o, pts[0].y + o);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr_, pts[i].x + o, pts[i].y + o);
    cairo_close_path(cr_);
  }

  void EllipsePath(const RectF& r) {
    cairo_new_path(cr_);
    cairo_save(cr_);
    cairo_translate(cr_, r.x + r.w / 2.0, r.y + r.h / 2.0);
    cairo_scale(cr_, r.w / 2.0, r.h / 2.0);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr_);
    cairo_restore(cr_);
  }

  void Stroke(const Pen& pen) {
    cairo_set_line_width(cr_, StrokeWidth(pen));
    // Dashes are measured in pen widths; a hairline's would vanish in the blur.
    double w = std::max(1.0, StrokeWidth(pen));
    switch (pen.dash) {
      case DashStyle::Solid: cairo_set_dash(cr_, nullptr, 0, 0); break;
      case DashStyle::Dash: {
        const double d[] = {3 * w, w};
        cairo_set_dash(cr_, d, 2, 0);
        break;
      }
      case DashStyle::Dot: {
        const double d[] = {w, w};
        cairo_set_dash(cr_, d, 2, 0);
        break;
      }
      case DashStyle::DashDot: {
        const double d[] = {3 * w, w, w, w};
        cairo_set_dash(cr_, d, 4, 0);
        break;
      }
    }
    SetSource(cr_, pen.color);
    cairo_stroke(cr_);
  }

  // Fills the current path; quad gives the four-corner brush its corners.
  void Fill(const Brush& b, const std::array<PointF, 4>& quad) {
    cairo_pattern_t* p = nullptr;
    if (b.kind == Brush::Kind::Linear && (b.p1.x != b.p2.x || b.p1.y != b.p2.y)) {
      p = cairo_pattern_create_linear(b.p1.x, b.p1.y, b.p2.x, b.p2.y);
      AddStop(p, 0, b.c1);
      AddStop(p, 1, b.c2);
      cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    } else if (b.kind == Brush::Kind::FourCorner) {
      p = FourCornerPattern(b, quad);
    }
    if (p != nullptr) {
      cairo_set_source(cr_, p);
      cairo_pattern_destroy(p);
    } else {
      SetSource(cr_, b.c1);
    }
    cairo_fill(cr_);
  }

  void DrawSurface(cairo_surface_t* s, int w, int h, const RectF& dst, RectF src) {
    if (!Finite(dst) || !Finite(src)) return;
    if (src.w <= 0 || src.h <= 0) src = {0, 0, float(w), float(h)};
    // Only the part of src inside the picture can be shown.
    float x0 = std::clamp(src.x, 0.0f, float(w)), y0 = std::clamp(src.y, 0.0f, float(h));
    float x1 = std::clamp(src.Right(), 0.0f, float(w)), y1 = std::clamp(src.Bottom(), 0.0f, float(h));
    if (x1 <= x0 || y1 <= y0 || dst.w <= 0 || dst.h <= 0) return;
    double sx = dst.w / src.w, sy = dst.h / src.h;
    cairo_surface_t* part = cairo_surface_create_for_rectangle(s, x0, y0, x1 - x0, y1 - y0);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(part);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    if (sx == 1.0 && sy == 1.0) cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
    cairo_matrix_t m;
    // Pattern space is the sub-surface: device point (dst.x + (u + x0 - src.x) * sx, ...).
    cairo_matrix_init_scale(&m, 1 / sx, 1 / sy);
    cairo_matrix_translate(&m, -(dst.x + (x0 - src.x) * sx), -(dst.y + (y0 - src.y) * sy));
    cairo_pattern_set_matrix(p, &m);
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, dst.x + (x0 - src.x) * sx, dst.y + (y0 - src.y) * sy, (x1 - x0) * sx,
                    (y1 - y0) * sy);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    cairo_restore(cr_);
    cairo_pattern_destroy(p);
    cairo_surface_destroy(part);
  }

  Bitmap& target_;
  cairo_t* cr_;
  // Per Save level, whether a clip was set (cairo's clip list cannot tell
  // "none" from "not rectangles").
  std::vector<bool> clipped_{false};
};

}  // namespace

std::unique_ptr<Canvas> MakeCairoCanvas(Bitmap& target) {
  return std::make_unique<CairoCanvas>(target);
}

}  // namespace gfx
