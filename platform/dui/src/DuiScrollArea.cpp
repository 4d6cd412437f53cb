/*
 * Scrolls a panel's children by shifting the area they are laid out in. A layout pass measures how
 * far the children reach, decides which bars are needed and stores content and view sizes; the bar
 * rectangles, the ranges and the limits on the offset are worked out from those, so they are
 * current only after a layout. Wheel, bar presses, drags and reveal requests end in SetScrollPos,
 * which clamps the offset and has the dialog lay out again. Sizes and offsets are atomics, while
 * m_mutex covers the bars' drag state.
 */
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
  // Children already sit shifted by the offset, so their reach is measured from the shifted
  // origin. With rc.top 100 and m_top 30 the origin is 70, and a child ending at 470 gives a
  // content height of 400 wherever the view is scrolled.
  const int originY = rc.top - m_top.load(), originX = rc.left - m_left.load();
  int h = 0, w = 0;
  for (const auto& c : GetChildren()) {
    const CRect r = c->GetRect();
    h = std::max(h, r.bottom - originY);
    w = std::max(w, r.right - originX);
  }
  m_contentH = h;
  m_contentW = w;
  // A bar takes its strip from the view, which may call for the other bar.
  bool vbar = h > rc.Height();
  // Example with a bar width of 10: content 300 high and 195 wide in a 200 by 200 area needs the
  // vertical bar, and 195 > 190 then brings in the horizontal one.
  const bool hbar = w > rc.Width() - (vbar ? kBarWidth : 0);
  vbar = vbar || h > rc.Height() - (hbar ? kBarWidth : 0);
  m_viewH = rc.Height() - (hbar ? kBarWidth : 0);
  m_viewW = rc.Width() - (vbar ? kBarWidth : 0);
  // Content that shrank may leave the view past its end.
  const int top = std::clamp(m_top.load(), 0, MaxTop());
  const int left = std::clamp(m_left.load(), 0, MaxLeft());
  if (top != m_top.exchange(top) || left != m_left.exchange(left)) CDuiPanel::Layout(rcParent);
}

int CDuiScrollArea::MaxTop() const { return std::max(0, m_contentH.load() - m_viewH.load()); }
int CDuiScrollArea::MaxLeft() const { return std::max(0, m_contentW.load() - m_viewW.load()); }

DuiScrollRange CDuiScrollArea::VRange() const { return {m_contentH.load(), m_viewH.load(), m_top.load()}; }
DuiScrollRange CDuiScrollArea::HRange() const { return {m_contentW.load(), m_viewW.load(), m_left.load()}; }

CRect CDuiScrollArea::GetVScrollRect() const {
  // VRange overflows only when content exceeds the view, so a bar that is not needed has an empty
  // rectangle. The bar's length is the view height, which leaves the corner free when both bars
  // show.
  if (!VRange().Overflows()) return {};
  const CRect rc = GetRect();
  return {rc.right - kBarWidth, rc.top, rc.right, rc.top + m_viewH.load()};
}

CRect CDuiScrollArea::GetHScrollRect() const {
  if (!HRange().Overflows()) return {};
  const CRect rc = GetRect();
  return {rc.left, rc.bottom - kBarWidth, rc.left + m_viewW.load(), rc.bottom};
}

void CDuiScrollArea::SetScrollPos(int left, int top) {
  m_top = std::clamp(top, 0, MaxTop());
  m_left = std::clamp(left, 0, MaxLeft());
  // The children's places depend on the offset, so storing it is not enough: they move when the
  // dialog lays out.
  if (CDlgBase* dlg = GetOwnerDialog()) dlg->LayoutControls();
  UpdateControl();
}

bool CDuiScrollArea::ScrollRows(int nRows) {
  const int top = m_top.load(), left = m_left.load();
  // The wheel moves sideways only when there is nothing to scroll vertically. The result is false
  // when clamping left the offset as it was, as with a wheel up at the top.
  if (MaxTop() > 0) SetScrollPos(left, top + nRows * kPixelsPerRow);
  else SetScrollPos(left + nRows * kPixelsPerRow, top);
  return m_top.load() != top || m_left.load() != left;
}

bool CDuiScrollArea::OnMouseWheel(const DuiInput& in) {
  return ScrollRows((in.key == 0 ? -1 : 1) * std::max(in.count, 1));
}

void CDuiScrollArea::OnLButtonDown(const DuiInput& in, std::vector<DuiEvent>&) {
  // The rectangles are worked out before the lock and SetScrollPos runs after it, so no layout
  // happens while m_mutex is held.
  const CRect vbar = GetVScrollRect(), hbar = GetHScrollRect();
  int pos;
  bool vertical;
  {
    std::lock_guard lk(m_mutex);
    if (m_vbar.Press(vbar, VRange(), kPixelsPerRow, in.x, in.y, pos))
      vertical = true;
    else if (m_hbar.Press(hbar, HRange(), kPixelsPerRow, in.x, in.y, pos))
      vertical = false;
    else
      return;
  }
  vertical ? SetScrollPos(m_left.load(), pos) : SetScrollPos(pos, m_top.load());
}

void CDuiScrollArea::OnLButtonDblClk(const DuiInput& in, std::vector<DuiEvent>& events) { OnLButtonDown(in, events); }

void CDuiScrollArea::OnLButtonUp(const DuiInput&, std::vector<DuiEvent>&) {
  std::lock_guard lk(m_mutex);
  m_vbar.EndDrag();
  m_hbar.EndDrag();
}

void CDuiScrollArea::OnMouseMove(const DuiInput& in) {
  const CRect vbar = GetVScrollRect(), hbar = GetHScrollRect();
  int pos;
  bool vertical;
  {
    std::lock_guard lk(m_mutex);
    // Drag fails unless a press took hold of that bar's thumb, so plain pointer moves end at the
    // return below.
    if (m_vbar.Drag(vbar, VRange(), in.x, in.y, pos))
      vertical = true;
    else if (m_hbar.Drag(hbar, HRange(), in.x, in.y, pos))
      vertical = false;
    else
      return;
  }
  vertical ? SetScrollPos(m_left.load(), pos) : SetScrollPos(pos, m_top.load());
}

void CDuiScrollArea::RevealRect(const CRect& r) {
  const CRect rc = GetRect();
  // Past the far edge it moves in by what is out; then its near edge shows.
  const int dy = std::max(0, r.bottom - (rc.top + m_viewH.load()));
  const int dx = std::max(0, r.right - (rc.left + m_viewW.load()));
  // In a view from 0 to 100, a rectangle from 150 to 170 gives dy 70 and scrolls by 70. One from
  // 150 to 300 gives dy 200, which would put its top at -50, so 50 is taken back and its top meets
  // the view's.
  const int top = m_top.load() + dy - std::max(0, rc.top - (r.top - dy));
  const int left = m_left.load() + dx - std::max(0, rc.left - (r.left - dx));
  if (top != m_top.load() || left != m_left.load()) SetScrollPos(left, top);
}

bool CDuiScrollArea::HitsSelfAt(int x, int y) const {
  return GetVScrollRect().PtInRect(x, y) || GetHScrollRect().PtInRect(x, y);
}

void CDuiScrollArea::Paint(gfx::Canvas& canvas) {
  // The bars go over the children.
  CDuiPanel::Paint(canvas);
  if (!GetVisible()) return;
  DuiScrollBar vbar{true}, hbar{false};
  Color back;
  {
    // Copies are taken so that drawing goes on without the lock.
    std::lock_guard lk(m_mutex);
    vbar = m_vbar;
    hbar = m_hbar;
    back = m_clrBack;
  }
  const bool light = DuiScrollBar::IsLight(back);
  vbar.Paint(canvas, GetVScrollRect(), VRange(), light);
  hbar.Paint(canvas, GetHScrollRect(), HRange(), light);
}
