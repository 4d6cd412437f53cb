/*
 * Works out the geometry of one scroll bar, vertical or horizontal, and turns pointer input into
 * scroll positions. The bar is cut into two arrows and a track, and the thumb is placed in the
 * track from the range passed in; painting and hit testing use the same rectangles, so what is
 * drawn is what can be pressed. The position itself belongs to the caller: Press and Drag only
 * propose one through pos. Between calls the object keeps just the drag flag and the grab offset,
 * which Press sets and Drag reads until the drag is ended.
 */
#include "dui/DuiScrollBar.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kMinThumb = 16;

// The coordinate along the bar, and the bar's extent along it.
int Along(bool vertical, int x, int y) { return vertical ? y : x; }

gfx::RectF F(const CRect& r) {
  return {float(r.left), float(r.top), float(r.Width()), float(r.Height())};
}

}  // namespace

CRect DuiScrollBar::ArrowRect(const CRect& rc, bool forward) const {
  if (m_vertical) {
    // Capping each arrow at half the bar keeps the two from overlapping; a very short bar is all
    // arrows and has no track left.
    const int h = std::min(kSize, rc.Height() / 2);
    return forward ? CRect{rc.left, rc.bottom - h, rc.right, rc.bottom}
                   : CRect{rc.left, rc.top, rc.right, rc.top + h};
  }
  const int w = std::min(kSize, rc.Width() / 2);
  return forward ? CRect{rc.right - w, rc.top, rc.right, rc.bottom}
                 : CRect{rc.left, rc.top, rc.left + w, rc.bottom};
}

CRect DuiScrollBar::TrackRect(const CRect& rc) const {
  const CRect back = ArrowRect(rc, false), fwd = ArrowRect(rc, true);
  return m_vertical ? CRect{rc.left, back.bottom, rc.right, fwd.top}
                    : CRect{back.right, rc.top, fwd.left, rc.bottom};
}

CRect DuiScrollBar::ThumbRect(const CRect& rc, const DuiScrollRange& r) const {
  const CRect track = TrackRect(rc);
  const int length = m_vertical ? track.Height() : track.Width();
  if (!r.Overflows() || length <= 0) return {};
  // Example: a 200 pixel track with page 250 of total 1000 gives a thumb of 50 and a travel of
  // 150; at pos 375 of a MaxPos of 750 it starts 75 pixels in. The thumb keeps at least kMinThumb
  // pixels unless the track is shorter, and the 64-bit products keep long content from overflowing
  // int.
  int size = std::max(std::min(kMinThumb, length), int(int64_t(length) * r.page / r.total));
  size = std::min(size, length);
  const int travel = length - size;
  const int at = int(int64_t(travel) * std::clamp(r.pos, 0, r.MaxPos()) / std::max(1, r.MaxPos()));
  if (m_vertical) return {track.left + 2, track.top + at, track.right - 2, track.top + at + size};
  return {track.left + at, track.top + 2, track.left + at + size, track.bottom - 2};
}

bool DuiScrollBar::Press(const CRect& rc, const DuiScrollRange& r, int step, int x, int y,
                         int& pos) {
  // False means the point is outside the bar and pos is untouched. Any point inside returns true,
  // even if the position stays the same, so the caller knows the bar took the press.
  if (!rc.PtInRect(x, y)) return false;
  pos = r.pos;
  if (!r.Overflows()) return true;
  if (ArrowRect(rc, false).PtInRect(x, y)) {
    pos = r.pos - std::max(step, 1);
  } else if (ArrowRect(rc, true).PtInRect(x, y)) {
    pos = r.pos + std::max(step, 1);
  } else {
    const CRect thumb = ThumbRect(rc, r);
    const int p = Along(m_vertical, x, y);
    const int begin = m_vertical ? thumb.top : thumb.left,
              end = m_vertical ? thumb.bottom : thumb.right;
    if (p < begin) {
      pos = r.pos - r.page;
    } else if (p >= end) {
      pos = r.pos + r.page;
    } else {
      m_dragging = true;
      // Remembering where in the thumb it was taken keeps the thumb from jumping to the pointer on
      // the first move.
      m_grab = p - begin;
    }
  }
  pos = std::clamp(pos, 0, r.MaxPos());
  return true;
}

bool DuiScrollBar::Drag(const CRect& rc, const DuiScrollRange& r, int x, int y, int& pos) const {
  // The pointer may leave the bar during a drag, since rc is not hit-tested and only the
  // coordinate along the bar counts.
  if (!m_dragging || !r.Overflows()) return false;
  const CRect track = TrackRect(rc), thumb = ThumbRect(rc, r);
  const int size = m_vertical ? thumb.Height() : thumb.Width();
  const int travel = (m_vertical ? track.Height() : track.Width()) - size;
  const int at = Along(m_vertical, x, y) - m_grab - (m_vertical ? track.top : track.left);
  // A thumb as long as its track cannot move, and the division below would be by zero.
  if (travel <= 0) {
    pos = 0;
    return true;
  }
  // The nearest position to where the thumb is pulled.
  pos = int((int64_t(std::clamp(at, 0, travel)) * r.MaxPos() + travel / 2) / travel);
  return true;
}

void DuiScrollBar::Paint(gfx::Canvas& canvas, const CRect& rc, const DuiScrollRange& r,
                         bool light) const {
  if (!r.Overflows() || rc.Width() <= 0 || rc.Height() <= 0) return;
  const Color track = light ? Color::Rgb(0xF0, 0xF0, 0xF0) : Color::Rgb(0x1E, 0x23, 0x2C);
  const Color thumb = light ? Color::Rgb(0xC2, 0xC2, 0xC2) : Color::Rgb(0x4A, 0x53, 0x62);
  const Color arrow = light ? Color::Rgb(0x60, 0x60, 0x60) : Color::Rgb(0x9A, 0xA3, 0xB2);
  canvas.FillRect(gfx::Brush::Solid(track), F(rc));
  canvas.FillRect(gfx::Brush::Solid(thumb), F(ThumbRect(rc, r)));
  for (bool forward : {false, true}) {
    const CRect a = ArrowRect(rc, forward);
    const float cx = (a.left + a.right) / 2.0f, cy = (a.top + a.bottom) / 2.0f, d = 3.5f;
    std::vector<gfx::PointF> tri;
    if (m_vertical)
      tri = forward ? std::vector<gfx::PointF>{{cx - d, cy - 2}, {cx + d, cy - 2}, {cx, cy + 2}}
                    : std::vector<gfx::PointF>{{cx - d, cy + 2}, {cx + d, cy + 2}, {cx, cy - 2}};
    else
      tri = forward ? std::vector<gfx::PointF>{{cx - 2, cy - d}, {cx - 2, cy + d}, {cx + 2, cy}}
                    : std::vector<gfx::PointF>{{cx + 2, cy - d}, {cx + 2, cy + d}, {cx - 2, cy}};
    canvas.FillPolygon(gfx::Brush::Solid(arrow), tri);
  }
}
