#include "dui/DuiDamage.h"

#include <algorithm>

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
  // Overlapping rectangles become their bounding box, which may now overlap
  // others: keep folding until the new one stands apart, so no pixel is
  // painted twice in one frame.
  CRect add = rc;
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
  if (m_rects.size() > kMaxRects) {
    CRect all = m_rects.front();
    for (const CRect& r : m_rects) all = Bounds(all, r);
    m_rects.assign(1, all);
  }
}

std::vector<CRect> CDuiDamage::Rects(const CRect& client) const {
  if (IsEmptyRect(client)) return {};
  if (m_bAll) return {client};
  std::vector<CRect> out;
  for (const CRect& r : m_rects)
    if (CRect in = Intersection(r, client); !IsEmptyRect(in)) out.push_back(in);
  return out;
}
