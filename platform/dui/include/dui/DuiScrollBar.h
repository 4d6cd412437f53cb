// A scroll bar inside a control that shows part of its content (a list's
// rows, a text's lines, an area's pixels): arrows at both ends, a track, and
// a thumb as long as the share shown. An arrow steps, the track above or
// below the thumb pages, the thumb drags. The owner keeps the bar with its
// state and calls it under its own lock; positions are in the owner's units.
#pragma once

#include "dui/DuiDefs.h"

struct DuiScrollRange {
  int total = 0;  // units of content
  int page = 0;   // units shown at once
  int pos = 0;    // the first unit shown
  int MaxPos() const { return total > page ? total - page : 0; }
  // Whether there is more than shows, so a bar is needed.
  bool Overflows() const { return page > 0 && total > page; }
};

class DuiScrollBar {
 public:
  // The width of a vertical bar, the height of a horizontal one.
  static constexpr int kSize = 14;

  explicit DuiScrollBar(bool vertical) : m_vertical(vertical) {}
  bool IsVertical() const { return m_vertical; }

  // The parts of a bar lying in rc (window coordinates).
  CRect ArrowRect(const CRect& rc, bool forward) const;
  CRect ThumbRect(const CRect& rc, const DuiScrollRange& r) const;

  // A press at a point of rc: pos becomes the new first unit (an arrow
  // moves it by step, the track by a page, a press on the thumb starts a
  // drag and keeps it). False when the point is not in rc.
  bool Press(const CRect& rc, const DuiScrollRange& r, int step, int x, int y, int& pos);
  // While a drag runs: pos follows the pointer; false when none runs.
  bool Drag(const CRect& rc, const DuiScrollRange& r, int x, int y, int& pos) const;
  bool IsDragging() const { return m_dragging; }
  void EndDrag() { m_dragging = false; }

  // Light bars for light content (lists that drop down, white text areas),
  // dark ones for the dark panels.
  void Paint(gfx::Canvas& canvas, const CRect& rc, const DuiScrollRange& r, bool light) const;
  // Whether content on this background is light (an unset one is the toolkit's light grey).
  static bool IsLight(Color back) { return back.a == 0 || int(back.r) + back.g + back.b > 3 * 128; }

 private:
  CRect TrackRect(const CRect& rc) const;
  bool m_vertical;
  bool m_dragging = false;
  int m_grab = 0;  // where in the thumb the drag took hold, in pixels
};
