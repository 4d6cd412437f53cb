#include "dui/DuiDamage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

bool CDuiDamage::Overlaps(const CRect& a, const CRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

CRect CDuiDamage::Bounds(const CRect& a, const CRect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

CRect CDuiDamage::Intersection(const CRect& a, const CRect& b) {
  CRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  return IsEmptyRect(r) ? CRect{} : r;
}

void CDuiDamage::Add(const CRect& rc) {
  if (m_bAll || IsEmptyRect(rc)) return;
  Insert(rc);
  // Past the limit the two rectangles whose box adds the least area become
  // one, until the limit holds: the repaint stays near what changed, where a
  // box around everything would span the window from a quote list's cell to
  // the status bar's lamps.
  while (m_rects.size() > kMaxRects) {
    size_t first = 0, second = 1;
    int64_t least = INT64_MAX;
    for (size_t i = 0; i < m_rects.size(); ++i)
      for (size_t j = i + 1; j < m_rects.size(); ++j) {
        const int64_t added = Area(Bounds(m_rects[i], m_rects[j])) - Area(m_rects[i]) - Area(m_rects[j]);
        if (added < least) least = added, first = i, second = j;
      }
    const CRect merged = Bounds(m_rects[first], m_rects[second]);
    m_rects.erase(m_rects.begin() + std::ptrdiff_t(second));
    m_rects.erase(m_rects.begin() + std::ptrdiff_t(first));
    Insert(merged);
  }
}

int64_t CDuiDamage::Area(const CRect& rc) { return int64_t(rc.Width()) * rc.Height(); }

void CDuiDamage::Insert(CRect add) {
  // Overlapping rectangles become their bounding box, which may now overlap
  // others: keep folding until the new one stands apart, so no pixel is
  // painted twice in one frame.
  for (bool folded = true; folded;) {
    folded = false;
    for (auto it = m_rects.begin(); it != m_rects.end(); ++it) {
      if (!Overlaps(*it, add)) continue;
      add = Bounds(*it, add);
      m_rects.erase(it);
      folded = true;
      break;
    }
  }
  m_rects.push_back(add);
}

std::vector<CRect> CDuiDamage::Rects(const CRect& client) const {
  if (IsEmptyRect(client)) return {};
  if (m_bAll) return {client};
  std::vector<CRect> out;
  for (const CRect& r : m_rects)
    if (CRect in = Intersection(r, client); !IsEmptyRect(in)) out.push_back(in);
  return out;
}
