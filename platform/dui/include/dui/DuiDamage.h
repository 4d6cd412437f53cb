// The parts of a window that changed since its last frame, in window client
// coordinates. It stays small: past a limit the nearest rectangles fold into
// their box, as each rectangle costs a pass over the control tree.
#pragma once

#include <cstdint>
#include <vector>

#include "dui/DuiDefs.h"

class CDuiDamage {
 public:
  static constexpr size_t kMaxRects = 16;

  // An empty rectangle adds nothing.
  void Add(const CRect& rc);
  // The whole window: its size changed, it showed again, its look changed.
  void AddAll() { m_bAll = true; }
  bool IsEmpty() const { return !m_bAll && m_rects.empty(); }
  // The rectangles to repaint inside the client area (the client area itself
  // when the whole window is damaged); none overlaps another.
  std::vector<CRect> Rects(const CRect& client) const;

  static bool IsEmptyRect(const CRect& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }
  static bool Overlaps(const CRect& a, const CRect& b);
  static CRect Bounds(const CRect& a, const CRect& b);
  static CRect Intersection(const CRect& a, const CRect& b);

 private:
  static int64_t Area(const CRect& rc);
  // Adds a rectangle, folding it with those it overlaps.
  void Insert(CRect add);

  bool m_bAll = false;
  std::vector<CRect> m_rects;  // pairwise disjoint
};
