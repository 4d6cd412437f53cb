// The drawing surface of every custom control: a small GDI+-like canvas.
// CairoCanvas draws into a Bitmap (screen, PNG); RecordingCanvas keeps the
// calls so tests can inspect what a control drew. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

struct Color {
  uint8_t a = 255, r = 0, g = 0, b = 0;
  static constexpr Color Argb(uint8_t a, uint8_t r, uint8_t g, uint8_t b) { return {a, r, g, b}; }
  static constexpr Color Rgb(uint8_t r, uint8_t g, uint8_t b) { return {255, r, g, b}; }
  // A Windows COLORREF (0x00BBGGRR), as the skins and settings store colours.
  static constexpr Color FromColorRef(uint32_t c) {
    return {255, uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF)};
  }
  friend bool operator==(const Color&, const Color&) = default;
};

struct PointF { float x = 0, y = 0; };
struct SizeF { float w = 0, h = 0; };
struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
  float Right() const { return x + w; }
  float Bottom() const { return y + h; }
};

enum class DashStyle { Solid, Dash, Dot, DashDot };

struct Pen {
  Color color;
  float width = 1.0f;
  DashStyle dash = DashStyle::Solid;
};

// Solid fill, a linear gradient from p1 (c1) to p2 (c2), or a four-corner
// gradient over a quadrilateral (corner colours c1..c4 in the polygon's order).
// The linear gradient keeps its end colours beyond p1 and p2. The four-corner
// gradient blends each corner towards the quadrilateral's centroid, whose colour
// is `center` when hasCenter is set and the corners' average otherwise; a
// polygon of other than four points, a rectangle or an ellipse takes the corners
// of its bounding box (top-left, top-right, bottom-right, bottom-left).
struct Brush {
  enum class Kind { Solid, Linear, FourCorner } kind = Kind::Solid;
  Color c1, c2, c3, c4;
  PointF p1, p2;
  bool hasCenter = false;
  Color center;
  static Brush Solid(Color c) { Brush b; b.c1 = c; return b; }
  static Brush Linear(PointF p1, PointF p2, Color c1, Color c2) {
    Brush b; b.kind = Kind::Linear; b.p1 = p1; b.p2 = p2; b.c1 = c1; b.c2 = c2; return b;
  }
  static Brush FourCorner(Color c1, Color c2, Color c3, Color c4) {
    Brush b; b.kind = Kind::FourCorner; b.c1 = c1; b.c2 = c2; b.c3 = c3; b.c4 = c4; return b;
  }
  Brush WithCenter(Color c) const { Brush b = *this; b.hasCenter = true; b.center = c; return b; }
};

// A face missing on the system, or missing a glyph, falls back to
// kDefaultFontFace and then to the system's sans-serif font.
inline constexpr const char* kDefaultFontFace = "WenQuanYi Micro Hei";

struct Font {
  std::string face = kDefaultFontFace;
  float pixelSize = 12.0f;
  bool bold = false;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextFormat {
  HAlign h = HAlign::Left;
  VAlign v = VAlign::Top;
  bool wrap = false;      // break lines at the rectangle's width
  bool ellipsis = false;  // end a cut line with "..."
};

// Decoded pixels (premultiplied ARGB32), shared and immutable once loaded.
// Images larger than kMaxImageSide on a side or kMaxImagePixels in all are refused.
class Image {
 public:
  static constexpr int kMaxImageSide = 16384;
  static constexpr int64_t kMaxImagePixels = int64_t(1) << 25;
  static std::shared_ptr<Image> Load(const std::string& path);  // PNG, BMP, JPEG; null on failure
  static std::shared_ptr<Image> LoadFromMemory(const void* data, size_t size);
  int Width() const { return width_; }
  int Height() const { return height_; }
  const uint32_t* Pixels() const { return pixels_.data(); }
  // Width x height pixels are present (an image built by hand may lie); the
  // canvas draws nothing of an image that fails this.
  bool Valid() const {
    return width_ > 0 && height_ > 0 && pixels_.size() == size_t(width_) * size_t(height_);
  }
  Image(int w, int h, std::vector<uint32_t> px) : width_(w), height_(h), pixels_(std::move(px)) {}

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> pixels_;
};

// An offscreen ARGB32 surface, transparent when created. Sizes are clamped to
// 0..kMaxImageSide. One thread draws into a bitmap at a time; different bitmaps
// may be drawn on different threads at once.
class Bitmap {
 public:
  Bitmap(int width, int height);
  ~Bitmap();
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  int Width() const;
  int Height() const;
  Color PixelAt(int x, int y) const;  // un-premultiplied; transparent outside
  // Takes every pixel of src, which must have the same size; false otherwise.
  bool CopyFrom(const Bitmap& src);
  // Written to a temporary file beside path and renamed over it.
  bool SavePng(const std::string& path) const;
  // 32 bits per pixel, uncompressed, the alpha in the fourth byte of each pixel.
  bool SaveBmp(const std::string& path) const;
  // With the encoder of that MIME type (gfx/ImageEncoders.h), written like
  // SavePng; false, and nothing written, when there is none or writing fails.
  bool SaveAs(const std::string& path, const std::string& mimeType) const;
  void* CairoSurface() const;  // cairo_surface_t*, for the toolkit's backends

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Lines and rectangles gathered to be stroked or filled by one call: a chart
// that draws a thousand candles, sticks or bars of one colour pays for one
// call instead of a thousand. Each shape comes out as its own call (DrawLine,
// DrawRect, FillRect) would draw it.
class Path {
 public:
  struct Shape {
    bool rect = false;
    RectF r;     // a rectangle
    PointF a, b;  // a line
  };
  void AddLine(PointF a, PointF b) { shapes_.push_back({false, {}, a, b}); }
  void AddRect(const RectF& r) { shapes_.push_back({true, r, {}, {}}); }
  void Clear() { shapes_.clear(); }
  bool Empty() const { return shapes_.empty(); }
  const std::vector<Shape>& Shapes() const { return shapes_; }

 private:
  std::vector<Shape> shapes_;
};

// Frames for readers on other threads: each is handed out shared and comes
// back, once its last holder lets go, to be drawn over again, so that a control
// that renders often neither allocates nor clears a large bitmap per frame.
class FramePool {
 public:
  // A bitmap of the size, holding whatever its last frame left: the caller
  // draws every pixel of it.
  std::shared_ptr<Bitmap> Take(int width, int height);

 private:
  struct Returned {
    std::mutex mutex;
    std::vector<std::unique_ptr<Bitmap>> bitmaps;
  };
  // Shared with the frames out there, which may outlive the pool.
  std::shared_ptr<Returned> returned_ = std::make_shared<Returned>();
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual void Save() = 0;     // pushes clip and translation
  virtual void Restore() = 0;  // a Restore without its Save is ignored
  virtual void Translate(float dx, float dy) = 0;
  virtual void IntersectClip(const RectF& r) = 0;

  virtual void Clear(Color c) = 0;
  virtual void DrawLine(const Pen& pen, PointF a, PointF b) = 0;
  virtual void DrawPolyline(const Pen& pen, const std::vector<PointF>& pts) = 0;
  virtual void DrawPolygon(const Pen& pen, const std::vector<PointF>& pts) = 0;
  virtual void FillPolygon(const Brush& brush, const std::vector<PointF>& pts) = 0;
  virtual void DrawRect(const Pen& pen, const RectF& r) = 0;
  virtual void FillRect(const Brush& brush, const RectF& r) = 0;
  virtual void DrawEllipse(const Pen& pen, const RectF& r) = 0;
  virtual void FillEllipse(const Brush& brush, const RectF& r) = 0;

  // Every line of the path as DrawLine and every rectangle as DrawRect would
  // stroke it, one after the other; FillPath fills the rectangles as FillRect
  // would (lines have no inside). Unless a canvas does better, each shape is
  // drawn by its own call.
  virtual void StrokePath(const Pen& pen, const Path& path);
  virtual void FillPath(const Brush& brush, const Path& path);

  // Text is clipped to r; a width or height of 0 or less means no limit (and
  // no clipping) in that direction, aligned about r.x / r.y.
  virtual void DrawText(std::string_view text, const Font& font, const RectF& r,
                        const TextFormat& fmt, Color color) = 0;
  virtual SizeF MeasureText(std::string_view text, const Font& font) = 0;

  // Anti-aliasing of shapes (on by default); text stays anti-aliased.
  virtual void SetAntialias(bool on) { (void)on; }

  // Draws src (the whole image when empty) scaled into dst.
  virtual void DrawImage(const Image& img, const RectF& dst, const RectF& src = {}) = 0;
  virtual void DrawBitmap(const Bitmap& bmp, const RectF& dst, const RectF& src = {}) = 0;
};

// Draws into a Bitmap with cairo and pango, anti-aliased. Fills have their
// edges on whole coordinates; a stroke whose width rounds to an odd number (or
// is under 1.5) is centred on the pixel, so a 1-pixel line at y = 3 fills
// exactly row 3. Dashes are 3:1 (Dash), 1:1 (Dot) and 3:1:1:1 (DashDot) pen
// widths, at least 1 pixel each; a width of 0 or less draws 1 pixel wide.
// The canvas must not outlive the bitmap.
std::unique_ptr<Canvas> MakeCairoCanvas(Bitmap& target);

// The size of the text as a CairoCanvas would lay it out (one line per "\n"),
// without a canvas; safe from any thread.
SizeF MeasureTextLayout(std::string_view text, const Font& font);

// Keeps every call as a record, for tests of what a control drew. Save and
// Restore are not recorded; each shape of a path is a record of its own, as
// its own call would make it ("line", "rect", "fillrect"). MeasureText is a deterministic estimate that does
// not depend on the installed fonts: per line, half the pixel size for each
// character below U+1100 and the full pixel size for each wider one (bold adds
// a tenth), times the line count of ceil(1.25 * pixel size).
class RecordingCanvas : public Canvas {
 public:
  struct Op {
    std::string kind;          // "line", "polyline", "polygon", "fillpolygon", "rect", "fillrect",
                               // "ellipse", "fillellipse", "text", "image", "bitmap", "clear", "clip"
    std::vector<PointF> points;  // translated to canvas coordinates
    RectF rect;                  // translated
    RectF src;                   // "image" and "bitmap": the source rectangle as given
    Pen pen;
    Brush brush;                 // a linear gradient's p1 and p2 translated
    Font font;
    TextFormat format;
    Color color;
    std::string text;
  };
  const std::vector<Op>& Ops() const { return ops_; }
  void ClearOps() { ops_.clear(); }

  void Save() override;
  void Restore() override;
  void Translate(float dx, float dy) override;
  void IntersectClip(const RectF& r) override;
  void Clear(Color c) override;
  void DrawLine(const Pen& pen, PointF a, PointF b) override;
  void DrawPolyline(const Pen& pen, const std::vector<PointF>& pts) override;
  void DrawPolygon(const Pen& pen, const std::vector<PointF>& pts) override;
  void FillPolygon(const Brush& brush, const std::vector<PointF>& pts) override;
  void DrawRect(const Pen& pen, const RectF& r) override;
  void FillRect(const Brush& brush, const RectF& r) override;
  void DrawEllipse(const Pen& pen, const RectF& r) override;
  void FillEllipse(const Brush& brush, const RectF& r) override;
  void DrawText(std::string_view text, const Font& font, const RectF& r, const TextFormat& fmt,
                Color color) override;
  SizeF MeasureText(std::string_view text, const Font& font) override;
  void DrawImage(const Image& img, const RectF& dst, const RectF& src = {}) override;
  void DrawBitmap(const Bitmap& bmp, const RectF& dst, const RectF& src = {}) override;

 private:
  PointF Moved(PointF p) const;
  RectF Moved(const RectF& r) const;
  Brush Moved(const Brush& b) const;  // a linear gradient's ends
  void AddStroke(const char* kind, const Pen& pen, const std::vector<PointF>& pts);
  void AddStrokeRect(const char* kind, const Pen& pen, const RectF& r);
  void AddFillRect(const char* kind, const Brush& brush, const RectF& r);
  void AddPicture(const char* kind, const RectF& dst, const RectF& src);

  std::vector<PointF> offsets_{{0, 0}};
  std::vector<Op> ops_;
};

}  // namespace gfx
