/*
 * Paints the tab strip and the tree. Both let the base class draw first, then copy the shared
 * state under m_mutex and paint from the copies with the lock released, so that drawing does not
 * hold up threads that change the control.
 */
#include <algorithm>

#include "DuiInternal.h"
#include "dui/DuiTabCtrl.h"
#include "dui/DuiTreeCtrl.h"

using DuiInternal::ToRectF;

void CDuiTabCtrl::DrawControl(gfx::Canvas& canvas, const CRect& rc) {
  CControlBase::DrawControl(canvas, rc);
  std::vector<TabItem> items;
  int select, tabW, tabH;
  {
    std::lock_guard lk(m_mutex);
    items = m_items;
    select = m_nSelect;
    tabW = m_nTabWidth;
    tabH = m_nTabHeight;
  }
  TextSnapshot t = SnapshotText();
  t.format.h = gfx::HAlign::Center;
  float x = float(rc.left);
  for (size_t i = 0; i < items.size(); ++i) {
    // A hidden tab takes no room but keeps its index, which m_nSelect counts by: with left 10,
    // width 80 and tab 1 hidden, tabs 0 and 2 start at 10 and 90.
    if (!items[i].visible) continue;
    gfx::RectF r{x, float(rc.top), float(tabW), float(tabH)};
    bool sel = int(i) == select;
    canvas.FillRect(gfx::Brush::Solid(sel ? Color::Rgb(0x2D, 0x7D, 0xD2) : Color::Rgb(0xD8, 0xD8, 0xD8)), r);
    canvas.DrawRect(gfx::Pen{Color::Rgb(0xA0, 0xA0, 0xA0), 1}, r);
    canvas.DrawText(items[i].title, t.font, r, t.format, sel ? Color::Rgb(255, 255, 255) : t.color);
    x += float(tabW);
  }
}

void CDuiTreeCtrl::DrawControl(gfx::Canvas& canvas, const CRect& rc) {
  CControlBase::DrawControl(canvas, rc);
  auto shown = GetShownNodes();
  std::string select = GetSelectNode();
  int rowH, top;
  DuiScrollRange range;
  DuiScrollBar bar{true};
  Color back;
  {
    std::lock_guard lk(m_mutex);
    rowH = m_nRowHeight;
    range = Range(rc, int(shown.size()));
    // The position is used as a row index: drawing starts with that row and ends at the first one
    // that would begin at or below rc.bottom.
    top = range.pos;
    bar = m_bar;
    back = m_clrBack;
  }
  // Rows end where the scroll bar begins; without overflow the strip handed to the bar has no
  // width.
  const float right = float(range.Overflows() ? rc.right - DuiScrollBar::kSize : rc.right);
  TextSnapshot t = SnapshotText();
  float y = float(rc.top);
  for (size_t i = size_t(top); i < shown.size(); ++i) {
    const auto& [node, depth] = shown[i];
    if (y >= rc.bottom) break;
    gfx::RectF row{float(rc.left), y, right - rc.left, float(rowH)};
    if (node.id == select) canvas.FillRect(gfx::Brush::Solid(Color::Argb(0x60, 0x3A, 0x6E, 0xA5)), row);
    // Depth 2 puts the arrow at left + 36 and the title 12 further, at left + 48.
    float x = rc.left + 4.0f + depth * 16.0f;
    bool parent = false;
    for (const auto& [other, d] : shown)
      if (other.parentId == node.id) parent = true;
    // An expanded node needs a child among the shown nodes to get an arrow; one that is not
    // expanded gets it without that search.
    if (parent || !node.expanded) {
      float cy = y + rowH / 2.0f;
      if (node.expanded)
        canvas.FillPolygon(gfx::Brush::Solid(Color::Rgb(0x60, 0x60, 0x60)), {{x, cy - 3}, {x + 8, cy - 3}, {x + 4, cy + 3}});
      else
        canvas.FillPolygon(gfx::Brush::Solid(Color::Rgb(0x60, 0x60, 0x60)), {{x + 2, cy - 4}, {x + 7, cy}, {x + 2, cy + 4}});
    }
    // Alpha 0 marks a node without a colour of its own, which takes the control's text colour.
    Color c = node.color.a ? node.color : t.color;
    canvas.DrawText(node.title, t.font, {x + 12, y, right - x - 12, float(rowH)}, t.format, c);
    y += float(rowH);
  }
  bar.Paint(canvas, {int(right), rc.top, rc.right, rc.bottom}, range, DuiScrollBar::IsLight(back));
}
