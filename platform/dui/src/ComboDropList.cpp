// The drop-down list of a combobox: where it sits, what the pointer, the
// wheel and its scroll bar do in it, and how it looks. The window draws it
// over its controls.
#include "DuiInternal.h"
#include "dui/DuiComboBox.h"

using DuiInternal::ToRectF;

namespace {

const Color kListBack = Color::Rgb(255, 255, 255);
const Color kListFrame = Color::Rgb(0x64, 0x64, 0x64);
const Color kHighlight = Color::Rgb(0x00, 0x78, 0xD7);
const Color kHighlightText = Color::Rgb(255, 255, 255);

bool HasScrollBar(int count, int visible) { return count > visible; }

// The rows' area: inside the one-pixel frame, left of the scroll bar.
CRect RowsArea(const CRect& list, bool scroll) {
  return {list.left + 1, list.top + 1, list.right - 1 - (scroll ? DuiScrollBar::kSize : 0), list.bottom - 1};
}

CRect BarRect(const CRect& list) {
  return {list.right - 1 - DuiScrollBar::kSize, list.top + 1, list.right - 1, list.bottom - 1};
}

}  // namespace

// Works the list's place out afresh on each call, so a changed item count, window height or
// control position needs no bookkeeping. GetRect takes m_mutex itself, so it is called before the
// lock here; callers must not hold the lock either.
CDuiComboBox::DropGeometry CDuiComboBox::ComputeDropGeometry() const {
  CRect rc = GetRect();
  CDlgBase* dlg = GetOwnerDialog();
  int windowHeight = dlg ? dlg->GetWindowRect().Height() : 0;
  DropGeometry g;
  std::lock_guard lk(m_mutex);
  // A closed list gives the empty geometry, which callers recognise by a zero height or by no
  // visible rows.
  if (!m_bDropOpen) return g;
  g.count = int(m_items.size());
  int itemHeight = std::max(m_nItemHeight, 1);
  // An empty list still gets the height of one row, though g.visible then comes out as 0.
  int rows = std::clamp(g.count, 1, std::max(m_nDropCount, 1));
  int below = windowHeight - rc.bottom, above = rc.top;
  bool down = true;
  // The 2 is the frame's top and bottom pixel. With 80 below, 200 above and rows of 20, 8 rows
  // need 162 and go above whole. 12 rows need 242, which fits neither side, so the roomier upper
  // side shows (200 - 2) / 20 = 9.
  if (rows * itemHeight + 2 > below) {
    down = rows * itemHeight + 2 > above && below >= above;
    // Neither side holds every row: the roomier one shows what fits.
    int room = down ? below : above;
    if (rows * itemHeight + 2 > room) rows = std::max(1, (room - 2) / itemHeight);
  }
  int height = rows * itemHeight + 2;
  g.list = {rc.left, down ? rc.bottom : rc.top - height, rc.right, down ? rc.bottom + height : rc.top};
  g.visible = std::min(rows, g.count);
  // The stored top item may be out of range after the items or the room changed, so callers use
  // this clamped value.
  g.top = std::clamp(m_nTopItem, 0, std::max(0, g.count - g.visible));
  return g;
}

void CDuiComboBox::OpenDropList() {
  CDlgBase* dlg = GetOwnerDialog();
  if (!dlg) return;
  {
    // The flag must be set before the geometry is computed, since a closed list has none. The lock
    // is released in between because ComputeDropGeometry takes it.
    std::lock_guard lk(m_mutex);
    m_bDropOpen = true;
    m_nHot = m_nSelect;
    m_dropBar.EndDrag();
  }
  // The current item shows when the list opens; it keeps its place when it already would.
  DropGeometry g = ComputeDropGeometry();
  {
    std::lock_guard lk(m_mutex);
    // An item out of view goes to the top row, then the clamp pulls it back near the end: item 8
    // of 10 with 4 visible gives top 6, showing 6 to 9.
    if (m_nSelect >= 0 && (m_nSelect < g.top || m_nSelect >= g.top + g.visible)) m_nTopItem = m_nSelect;
    m_nTopItem = std::clamp(m_nTopItem, 0, std::max(0, g.count - g.visible));
  }
  dlg->SetDropDown(this);
  UpdateControl();
}

void CDuiComboBox::CloseDropList() {
  {
    std::lock_guard lk(m_mutex);
    if (!m_bDropOpen) return;
    m_bDropOpen = false;
    m_dropBar.EndDrag();
  }
  UpdateControl();
}

CRect CDuiComboBox::GetDropListRect() const { return ComputeDropGeometry().list; }

// False when the list is closed or the item is scrolled out of view. With the list's top at 100,
// top item 5 and rows of 20, item 7 starts at 101 + 2 * 20 = 141.
bool CDuiComboBox::GetDropItemRect(int index, CRect& out) const {
  DropGeometry g = ComputeDropGeometry();
  if (g.visible == 0 || index < g.top || index >= g.top + g.visible) return false;
  CRect rows = RowsArea(g.list, HasScrollBar(g.count, g.visible));
  int itemHeight;
  {
    std::lock_guard lk(m_mutex);
    itemHeight = std::max(m_nItemHeight, 1);
  }
  int y = rows.top + (index - g.top) * itemHeight;
  out = {rows.left, y, rows.right, y + itemHeight};
  return true;
}

int CDuiComboBox::GetDropTopItem() const { return ComputeDropGeometry().top; }

int CDuiComboBox::GetDropVisibleCount() const { return ComputeDropGeometry().visible; }

bool CDuiComboBox::ScrollDropList(int nItems) {
  DropGeometry g = ComputeDropGeometry();
  if (g.list.Height() == 0) return false;
  {
    std::lock_guard lk(m_mutex);
    // Counts from the clamped top, not the stored one, so a stale value cannot swallow the first
    // steps of the wheel.
    m_nTopItem = std::clamp(g.top + nItems, 0, std::max(0, g.count - g.visible));
  }
  UpdateControl();
  return true;
}

void CDuiComboBox::SetHot(int index) {
  DropGeometry g = ComputeDropGeometry();
  {
    std::lock_guard lk(m_mutex);
    // An index outside the items clears the highlight with -1 and leaves the scroll position
    // alone.
    m_nHot = index >= 0 && index < int(m_items.size()) ? index : -1;
    // The highlighted item scrolls into the list.
    if (m_nHot >= 0 && g.visible > 0) {
      if (m_nHot < g.top) m_nTopItem = m_nHot;
      // Scrolls just far enough to make the item the last visible row: item 9 with 4 visible gives
      // top 6.
      if (m_nHot >= g.top + g.visible) m_nTopItem = m_nHot - g.visible + 1;
    }
  }
  UpdateControl();
}

// True means the scroll bar took the press; otherwise the list has no bar or the press missed it,
// and the top item stays.
bool CDuiComboBox::OnDropListPress(int x, int y) {
  DropGeometry g = ComputeDropGeometry();
  if (!HasScrollBar(g.count, g.visible)) return false;
  int pos;
  {
    std::lock_guard lk(m_mutex);
    if (!m_dropBar.Press(BarRect(g.list), {g.count, g.visible, g.top}, 1, x, y, pos)) return false;
    m_nTopItem = pos;
  }
  UpdateControl();
  return true;
}

void CDuiComboBox::OnDropListDrag(int x, int y) {
  DropGeometry g = ComputeDropGeometry();
  int pos;
  {
    std::lock_guard lk(m_mutex);
    if (!m_dropBar.Drag(BarRect(g.list), {g.count, g.visible, g.top}, x, y, pos)) return;
    m_nTopItem = pos;
  }
  UpdateControl();
}

void CDuiComboBox::OnDropListRelease() {
  std::lock_guard lk(m_mutex);
  m_dropBar.EndDrag();
}

// Over the frame or the scroll bar no row matches, so the last highlight stays. Moving within the
// same row asks for no repaint.
void CDuiComboBox::OnDropListHover(int x, int y) {
  DropGeometry g = ComputeDropGeometry();
  for (int i = g.top; i < g.top + g.visible; ++i) {
    CRect row;
    if (GetDropItemRect(i, row) && row.PtInRect(x, y)) {
      {
        std::lock_guard lk(m_mutex);
        if (m_nHot == i) return;
        m_nHot = i;
      }
      UpdateControl();
      return;
    }
  }
}

void CDuiComboBox::OnDropListClick(int x, int y, std::vector<DuiEvent>& events) {
  DropGeometry g = ComputeDropGeometry();
  if (!g.list.PtInRect(x, y)) return;
  // A click on the scroll bar must not select the row beside it.
  if (HasScrollBar(g.count, g.visible) && BarRect(g.list).PtInRect(x, y)) return;
  for (int i = g.top; i < g.top + g.visible; ++i) {
    CRect row;
    if (GetDropItemRect(i, row) && row.PtInRect(x, y)) {
      // No lock is held here; the row index is an index into the items because the loop starts at
      // g.top.
      ApplySelect(i, events);
      return;
    }
  }
}

void CDuiComboBox::PaintDropList(gfx::Canvas& canvas) {
  DropGeometry g = ComputeDropGeometry();
  if (g.list.Height() == 0) return;
  gfx::Font font = SnapshotText().font;
  std::vector<DuiComboItem> shown;
  int hot, itemHeight;
  DuiScrollBar bar{true};
  {
    std::lock_guard lk(m_mutex);
    // The items may have shrunk since the geometry was computed under an earlier lock, so their
    // count is checked again.
    for (int i = g.top; i < g.top + g.visible && i < int(m_items.size()); ++i) shown.push_back(m_items[size_t(i)]);
    hot = m_nHot;
    itemHeight = std::max(m_nItemHeight, 1);
    // Paints from a copy of the bar, so the lock is not held while drawing.
    bar = m_dropBar;
  }
  bool scroll = HasScrollBar(g.count, g.visible);
  canvas.Save();
  canvas.IntersectClip(ToRectF(g.list));
  canvas.FillRect(gfx::Brush::Solid(kListBack), ToRectF(g.list));
  CRect rows = RowsArea(g.list, scroll);
  gfx::TextFormat format;
  format.v = gfx::VAlign::Middle;
  format.ellipsis = true;
  for (size_t k = 0; k < shown.size(); ++k) {
    int index = g.top + int(k);
    CRect row{rows.left, rows.top + int(k) * itemHeight, rows.right, rows.top + int(k + 1) * itemHeight};
    bool current = index == hot;
    if (current) canvas.FillRect(gfx::Brush::Solid(kHighlight), ToRectF(row));
    canvas.DrawText(shown[k].name, font, {row.left + 4.0f, float(row.top), row.Width() - 8.0f, float(row.Height())},
                    format, current ? kHighlightText : shown[k].color);
  }
  if (scroll) bar.Paint(canvas, BarRect(g.list), {g.count, g.visible, g.top}, true);
  // The half-pixel inset centres the one-pixel pen on the outermost pixels; on the edge itself
  // half the line would be clipped away.
  canvas.DrawRect(gfx::Pen{kListFrame, 1},
                  {g.list.left + 0.5f, g.list.top + 0.5f, g.list.Width() - 1.0f, g.list.Height() - 1.0f});
  canvas.Restore();
}
