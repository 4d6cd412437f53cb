// The recording canvas: every drawing call becomes an Op in canvas coordinates.
#include <algorithm>
#include <cmath>

#include "gfx/Canvas.h"

namespace gfx {

namespace {

// The width in em of one character: wide scripts (from Hangul Jamo up, which
// covers CJK and the full-width forms) take a full em, the rest half.
float CharEm(uint32_t cp) { return cp >= 0x1100 ? 1.0f : 0.5f; }

// Decodes one UTF-8 sequence at s[i], advancing i; a bad byte counts as one
// narrow character.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
  auto b = uint8_t(s[i]);
  // The lead byte's high bits give the length: 0xC3 starts two bytes, 0xE4 three. A stray
  // continuation byte matches no pattern and gets 0.
  size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  // A sequence cut off by the end of the text is treated as bad too. Only one byte is skipped, so
  // whatever follows is decoded on its own.
  if (len <= 1 || i + len > s.size()) {
    ++i;
    return b < 0x80 ? b : 0xFFFD;
  }
  // The mask strips the length bits from the lead byte, and each further byte adds six bits: E4 B8
  // AD goes 0x4, 0x138, 0x4E2D.
  uint32_t cp = b & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) cp = cp << 6 | (uint8_t(s[i + k]) & 0x3F);
  i += len;
  return cp;
}

}  // namespace

// Duplicates the current offset, so later Translate calls change only the copy and Restore
// uncovers the old one. No op is recorded for either.
void RecordingCanvas::Save() { offsets_.push_back(offsets_.back()); }

void RecordingCanvas::Restore() {
  // The bottom offset stays, because every Moved call reads back(); a Restore without a Save does
  // nothing.
  if (offsets_.size() > 1) offsets_.pop_back();
}

void RecordingCanvas::Translate(float dx, float dy) {
  offsets_.back().x += dx;
  offsets_.back().y += dy;
}

// Recorded in sequence with the drawing calls, as given apart from the offset: it is not combined
// with earlier clips here.
void RecordingCanvas::IntersectClip(const RectF& r) {
  Op op;
  op.kind = "clip";
  op.rect = Moved(r);
  ops_.push_back(std::move(op));
}

void RecordingCanvas::Clear(Color c) {
  Op op;
  op.kind = "clear";
  op.color = c;
  ops_.push_back(std::move(op));
}

void RecordingCanvas::DrawLine(const Pen& pen, PointF a, PointF b) {
  AddStroke("line", pen, {a, b});
}
void RecordingCanvas::DrawPolyline(const Pen& pen, const std::vector<PointF>& pts) {
  AddStroke("polyline", pen, pts);
}
void RecordingCanvas::DrawPolygon(const Pen& pen, const std::vector<PointF>& pts) {
  AddStroke("polygon", pen, pts);
}

void RecordingCanvas::FillPolygon(const Brush& brush, const std::vector<PointF>& pts) {
  Op op;
  op.kind = "fillpolygon";
  op.brush = Moved(brush);
  // The points are moved one by one as they are now, so a later Translate does not affect an op
  // already recorded.
  for (const PointF& p : pts) op.points.push_back(Moved(p));
  ops_.push_back(std::move(op));
}

void RecordingCanvas::DrawRect(const Pen& pen, const RectF& r) { AddStrokeRect("rect", pen, r); }
void RecordingCanvas::DrawEllipse(const Pen& pen, const RectF& r) {
  AddStrokeRect("ellipse", pen, r);
}
void RecordingCanvas::FillRect(const Brush& brush, const RectF& r) {
  AddFillRect("fillrect", brush, r);
}
void RecordingCanvas::FillEllipse(const Brush& brush, const RectF& r) {
  AddFillRect("fillellipse", brush, r);
}

void RecordingCanvas::DrawText(std::string_view text, const Font& font, const RectF& r,
                               const TextFormat& fmt, Color color) {
  Op op;
  op.kind = "text";
  // The op outlives the call, so it needs its own copy of the viewed text.
  op.text = std::string(text);
  op.font = font;
  op.rect = Moved(r);
  op.format = fmt;
  op.color = color;
  ops_.push_back(std::move(op));
}

// Estimates the size from character counts alone, without any font, so results are the same on
// every machine. "Hi" at 12 pixels is 2 * 0.5 * 12 = 12 wide and ceil(1.25 * 12) = 15 high; in
// bold the width is 13.2, rounded up to 14.
SizeF RecordingCanvas::MeasureText(std::string_view text, const Font& font) {
  if (text.empty()) return {};
  // A zero, negative or non-finite size falls back to 12 pixels, as it does when real layouts are
  // made.
  float em = font.pixelSize > 0 && std::isfinite(font.pixelSize) ? font.pixelSize : 12.0f;
  float widest = 0, line = 0;
  int lines = 1;
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = NextCodePoint(text, i);
    // A newline adds a line even at the end of the text, so "a\n" is two lines high.
    if (cp == '\n') {
      ++lines;
      line = 0;
      continue;
    }
    line += CharEm(cp) * em * (font.bold ? 1.1f : 1.0f);
    // Updated after each character rather than at line ends, so the last line counts without a
    // closing newline.
    widest = std::max(widest, line);
  }
  return {std::ceil(widest), float(lines) * std::ceil(1.25f * em)};
}

void RecordingCanvas::DrawImage(const Image& img, const RectF& dst, const RectF& src) {
  (void)img;
  // Only the placement is kept, not the pixels, so ops for different images with equal rectangles
  // look alike.
  AddPicture("image", dst, src);
}

void RecordingCanvas::DrawBitmap(const Bitmap& bmp, const RectF& dst, const RectF& src) {
  (void)bmp;
  AddPicture("bitmap", dst, src);
}

PointF RecordingCanvas::Moved(PointF p) const {
  return {p.x + offsets_.back().x, p.y + offsets_.back().y};
}

// Offsets are pure translations, so width and height pass through unchanged.
RectF RecordingCanvas::Moved(const RectF& r) const {
  return {r.x + offsets_.back().x, r.y + offsets_.back().y, r.w, r.h};
}

// The brush's points are in the same coordinates as the shape it fills and must move with it, or
// its colours would shift relative to the shape.
Brush RecordingCanvas::Moved(const Brush& b) const {
  Brush out = b;
  out.p1 = Moved(b.p1);
  out.p2 = Moved(b.p2);
  return out;
}

// Lines, polylines and polygons differ only in kind: a polygon's points are stored as given,
// without repeating the first to close it.
void RecordingCanvas::AddStroke(const char* kind, const Pen& pen, const std::vector<PointF>& pts) {
  Op op;
  op.kind = kind;
  op.pen = pen;
  for (const PointF& p : pts) op.points.push_back(Moved(p));
  ops_.push_back(std::move(op));
}

void RecordingCanvas::AddStrokeRect(const char* kind, const Pen& pen, const RectF& r) {
  Op op;
  op.kind = kind;
  op.pen = pen;
  op.rect = Moved(r);
  ops_.push_back(std::move(op));
}

void RecordingCanvas::AddFillRect(const char* kind, const Brush& brush, const RectF& r) {
  Op op;
  op.kind = kind;
  op.brush = Moved(brush);
  op.rect = Moved(r);
  ops_.push_back(std::move(op));
}

void RecordingCanvas::AddPicture(const char* kind, const RectF& dst, const RectF& src) {
  Op op;
  op.kind = kind;
  op.rect = Moved(dst);
  // src is not moved, as it selects part of the picture rather than a place on the canvas: after
  // Translate(10, 5), a dst at (0, 0) is recorded at (10, 5) and src is unchanged.
  op.src = src;
  ops_.push_back(std::move(op));
}

}  // namespace gfx
