#include "dui/DuiScrollArea.h"

#include <algorithm>

#include "dui/DlgBase.h"

CRect CDuiScrollArea::GetChildArea(const CRect& rc) const {
  const int top = m_top.load(), left = m_left.load();
  return CRect{rc.left - left, rc.top - top, rc.right - left, rc.bottom - top};
}

void CDuiScrollArea::Layout(const CRect& rcParent) {
  CDuiPanel::Layout(rcParent);
  const CRect rc = GetRect();
  const int originY = rc.top - m_top.load(), originX = rc.left - m_left.load();
  int h = 0, w = 0;
  for (const auto& c : GetChildren()) {
    const CRect r = c->GetRect();
    h = std::max(h, r.bottom - originY);
    w = std::max(w, r.right - originX);
  }
  m_contentH = h;
  m_contentW = w;
  m_viewH = rc.Height();
  m_viewW = rc.Width();
  // Content that shrank may leave the view past its end.
  const int top = std::clamp(m_top.load(), 0, MaxTop());
  const int left = std::clamp(m_left.load(), 0, MaxLeft());
  if (top != m_top.exchange(top) || left != m_left.exchange(left)) CDuiPanel::Layout(rcParent);
}

int CDuiScrollArea::MaxTop() const { return std::max(0, m_contentH.load() - m_viewH.load()); }
int CDuiScrollArea::MaxLeft() const { return std::max(0, m_contentW.load() - m_viewW.load()); }

void CDuiScrollArea::SetScrollPos(int left, int top) {
  m_top = std::clamp(top, 0, MaxTop());
  m_left = std::clamp(left, 0, MaxLeft());
  if (CDlgBase* dlg = GetOwnerDialog()) dlg->LayoutControls();
  UpdateControl();
}

bool CDuiScrollArea::ScrollRows(int nRows) {
  const int top = m_top.load(), left = m_left.load();
  if (MaxTop() > 0) SetScrollPos(left, top + nRows * kPixelsPerRow);
  else SetScrollPos(left + nRows * kPixelsPerRow, top);
  return m_top.load() != top || m_left.load() != left;
}

void CDuiScrollArea::DrawControl(gfx::Canvas& canvas, const CRect& rc) {
  CDuiPanel::DrawControl(canvas, rc);
  const gfx::Brush track = gfx::Brush::Solid(gfx::Color::Argb(0x40, 0x80, 0x80, 0x80));
  const gfx::Brush thumb = gfx::Brush::Solid(gfx::Color::Argb(0xC0, 0x9A, 0xA3, 0xB2));
  const int contentH = m_contentH.load(), contentW = m_contentW.load();
  const float viewH = float(rc.Height()), viewW = float(rc.Width());
  if (contentH > rc.Height() && rc.Height() > 0) {
    const float x = float(rc.right - kBarWidth);
    canvas.FillRect(track, gfx::RectF{x, float(rc.top), float(kBarWidth), viewH});
    const float len = std::max(24.0f, viewH * viewH / contentH);
    const float y = rc.top + (viewH - len) * m_top.load() / std::max(1, contentH - rc.Height());
    canvas.FillRect(thumb, gfx::RectF{x + 2, y, float(kBarWidth - 4), len});
  }
  if (contentW > rc.Width() && rc.Width() > 0) {
    const float y = float(rc.bottom - kBarWidth);
    canvas.FillRect(track, gfx::RectF{float(rc.left), y, viewW, float(kBarWidth)});
    const float len = std::max(24.0f, viewW * viewW / contentW);
    const float x = rc.left + (viewW - len) * m_left.load() / std::max(1, contentW - rc.Width());
    canvas.FillRect(thumb, gfx::RectF{x, y + 2, len, float(kBarWidth - 4)});
  }
}
