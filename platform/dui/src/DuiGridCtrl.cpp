/*
 * Keeps a table of columns and rows, with text, colours, check marks and optional child controls
 * in the cells, and turns mouse and key input into scrolling, selection and queued events. Two
 * locks guard it: code that changes columns, rows or cells takes m_rowLock first and m_mutex
 * second, while readers, scrolling and selection take m_mutex alone. Child controls are added and
 * removed with m_rowLock held but m_mutex released. ComputeGeometry derives widths, bars and the
 * rows' area afresh from this state, and hit tests, scrolling and Layout work from its result.
 */
#include "dui/DuiGridCtrl.h"

#include <algorithm>

#include "dui/DuiKeys.h"
#include "dui/DuiSystem.h"

bool CDuiGridCtrl::SetAttribute(const std::string& name, const std::string& value) {
  bool known = true;
  {
    std::lock_guard lk(m_mutex);
    if (name == "row-height" || name == "rowheight") {
      // At least 1, because RowAtPoint divides by the row height.
      m_nRowHeight = std::max(DuiAttr::ParseInt(value, 24), 1);
    } else if (name == "header-height" || name == "headerheight") {
      m_nHeaderHeight = std::max(DuiAttr::ParseInt(value, 26), 0);
    } else if (name == "show-header" || name == "showheader") {
      m_bShowHeader = DuiAttr::ParseBool(value);
    } else if (name == "crheader") {
      DuiAttr::ParseColor(value, m_clrHeaderBack);
    } else if (name == "crheadertext") {
      DuiAttr::ParseColor(value, m_clrHeaderText);
    } else if (name == "crselect") {
      DuiAttr::ParseColor(value, m_clrSelect);
    } else if (name == "check-box" || name == "checkbox") {
      m_bCheckBox = DuiAttr::ParseBool(value);
    } else if (name == "crgrid") {
      DuiAttr::ParseColor(value, m_clrGrid);
    } else {
      known = false;
    }
  }
  // The base class is asked only after the lock above has been released.
  if (!known) return CControlBaseFont::SetAttribute(name, value);
  UpdateControl();
  return true;
}

static DuiAlign ParseAlign(const std::string& v) {
  if (v == "left") return DuiAlign::Left;
  if (v == "center") return DuiAlign::Center;
  if (v == "right") return DuiAlign::Right;
  return DuiAlign::Default;
}

// Columns have to be loaded before rows: SetSubItem refuses an item whose index has no column, so
// the texts of rows read first would be dropped.
void CDuiGridCtrl::LoadChildNode(const DuiXmlNode& node) {
  if (node.tag == "columns") {
    for (const auto& c : node.children) {
      if (c.tag != "column") continue;
      Color clr{0, 0, 0, 0};
      DuiAttr::ParseColor(c.Attr("crtext"), clr);
      // The -1 for the position appends the column; a missing width is passed on as -1, which
      // InsertColumn turns into 100.
      InsertColumn(-1, DuiSystem::ExpandStringRefs(c.Attr("title")), DuiAttr::ParseInt(c.Attr("width"), -1), clr,
                   ParseAlign(c.Attr("align")));
    }
  } else if (node.tag == "rows") {
    for (const auto& r : node.children) {
      if (r.tag != "row") continue;
      Color clr{0, 0, 0, 0};
      DuiAttr::ParseColor(r.Attr("crtext"), clr);
      int row = InsertRow(-1, r.Attr("id"), -1, clr);
      int col = 0;
      for (const auto& item : r.children) {
        if (item.tag != "item") continue;
        Color ic{0, 0, 0, 0};
        DuiAttr::ParseColor(item.Attr("crtext"), ic);
        // The cell index counts "item" nodes only, so other tags between them do not shift the
        // cells.
        SetSubItem(row, col++, DuiSystem::ExpandStringRefs(item.Attr("title")), ic);
      }
    }
  } else {
    CControlBaseFont::LoadChildNode(node);
  }
}

// Returns the index the column really got: a negative position or one past the end appends. A
// negative width becomes 100, while 0 is kept and gives a hidden column.
int CDuiGridCtrl::InsertColumn(int nColumn, const std::string& strTitle, int nWidth, Color clrText, DuiAlign align,
                               DuiAlign) {
  int index;
  {
    std::lock_guard rows(m_rowLock);
    std::lock_guard lk(m_mutex);
    GridColumnInfo col{strTitle, nWidth < 0 ? 100 : nWidth, clrText, align};
    if (nColumn < 0 || nColumn > int(m_columns.size())) nColumn = int(m_columns.size());
    m_columns.insert(m_columns.begin() + nColumn, col);
    index = nColumn;
  }
  UpdateControl();
  return index;
}

int CDuiGridCtrl::GetColumnCount() const {
  std::lock_guard lk(m_mutex);
  return int(m_columns.size());
}

bool CDuiGridCtrl::GetColumnInfo(int nColumn, GridColumnInfo& out) const {
  std::lock_guard lk(m_mutex);
  if (nColumn < 0 || nColumn >= int(m_columns.size())) return false;
  out = m_columns[size_t(nColumn)];
  return true;
}

int CDuiGridCtrl::InsertRow(int nRow, const std::string& strId, int, Color clrText) {
  int index;
  {
    std::lock_guard rows(m_rowLock);
    std::lock_guard lk(m_mutex);
    Row row;
    row.id = strId;
    row.color = clrText;
    // The row gets a cell for each column known now; SetSubItem and SetSubItemControl grow it if
    // columns are added later.
    row.items.resize(m_columns.size());
    row.controls.resize(m_columns.size());
    if (nRow < 0 || nRow > int(m_rows.size())) nRow = int(m_rows.size());
    m_rows.insert(m_rows.begin() + nRow, std::move(row));
    // Keeps the same row selected when one is put at or above it: with row 2 selected, an insert
    // at 1 makes it 3. No selection, -1, stays as it is since nRow is 0 or more by now.
    if (m_nSelect >= nRow) ++m_nSelect;
    index = nRow;
  }
  UpdateControl();
  return index;
}

// Expects a row already taken out of m_rows. Its shared pointers keep the controls alive while
// they are being removed from the window.
void CDuiGridCtrl::DropCellControls(Row& row) {
  for (auto& c : row.controls)
    if (c) RemoveControl(c.get());
}

BOOL CDuiGridCtrl::DeleteRow(int nRow) {
  // Declared outside the locks so that the row's own references to its controls are let go only
  // after both locks are released.
  Row removed;
  {
    std::lock_guard rows(m_rowLock);
    {
      std::lock_guard lk(m_mutex);
      if (nRow < 0 || nRow >= int(m_rows.size())) return FALSE;
      removed = std::move(m_rows[size_t(nRow)]);
      m_rows.erase(m_rows.begin() + nRow);
      // The selection follows its row: with row 5 selected, deleting row 2 makes it 4, and
      // deleting row 5 itself leaves none.
      if (m_nSelect == nRow)
        m_nSelect = -1;
      else if (m_nSelect > nRow)
        --m_nSelect;
    }
    DropCellControls(removed);
  }
  UpdateControl();
  return TRUE;
}

void CDuiGridCtrl::ClearItems() {
  std::vector<Row> removed;
  {
    std::lock_guard rows(m_rowLock);
    {
      std::lock_guard lk(m_mutex);
      // Swapping empties the grid in one step under m_mutex; the controls are then removed from
      // the detached rows without that lock.
      removed.swap(m_rows);
      m_nSelect = -1;
      m_nTopRow = 0;
    }
    for (auto& r : removed) DropCellControls(r);
  }
  UpdateControl();
}

int CDuiGridCtrl::GetRowCount() const {
  std::lock_guard lk(m_mutex);
  return int(m_rows.size());
}

// Changes a cell's text and colour and redraws just that cell. Returns FALSE for a row or column
// that does not exist, and TRUE without a redraw if nothing differs.
BOOL CDuiGridCtrl::SetSubItem(int nRow, int nItem, const std::string& strTitle, Color clrText) {
  {
    std::lock_guard rows(m_rowLock);
    std::lock_guard lk(m_mutex);
    if (nRow < 0 || nRow >= int(m_rows.size()) || nItem < 0) return FALSE;
    Row& row = m_rows[size_t(nRow)];
    // A row inserted before a column was added grows to the cell asked for.
    if (nItem >= int(row.items.size())) {
      if (nItem >= int(m_columns.size())) return FALSE;
      row.items.resize(m_columns.size());
      row.controls.resize(m_columns.size());
    }
    GridItemInfo& item = row.items[size_t(nItem)];
    // A refresh writes every cell again: one that shows the same needs no frame.
    if (item.title == strTitle && item.color == clrText) return TRUE;
    item.title = strTitle;
    item.color = clrText;
  }
  // Called after the block above has released the locks, as UpdateRow takes m_mutex itself.
  UpdateRow(nRow, nItem);
  return TRUE;
}

// Invalidates one row, or one cell if nItem is not negative, instead of the whole grid. A row cut
// off by the lower edge still counts, with its rectangle trimmed to the part in sight.
void CDuiGridCtrl::UpdateRow(int nRow, int nItem) {
  if (!IsShownOnScreen()) return;
  const CRect rc = GetRect();
  CRect row;
  {
    std::lock_guard lk(m_mutex);
    int bottom;
    // A row below the last one in sight changes nothing on the screen.
    if (!PlaceRowLocked(nRow, rc, row, bottom, nItem) || row.top >= bottom || row.right <= row.left) return;
    row.bottom = std::min(row.bottom, bottom);
  }
  if (CDlgBase* dlg = GetOwnerDialog()) dlg->InvalidateRect(row);
}

// The caller holds m_mutex. False means the row is scrolled off above or does not exist; a row
// below the visible area still gives true, so callers must compare the result with bottom.
bool CDuiGridCtrl::PlaceRowLocked(int nRow, const CRect& rc, CRect& row, int& bottom, int nItem) const {
  if (nRow < m_nTopRow || nRow >= int(m_rows.size())) return false;
  const Geometry g = ComputeGeometry(rc);
  // With the rows' area starting at 126, top row 3 and a height of 24, row 5 lands at 126 + 2 * 24
  // = 174.
  const int top = g.rows.top + (nRow - m_nTopRow) * m_nRowHeight;
  row = {g.rows.left, top, g.rows.right, top + m_nRowHeight};
  bottom = g.rows.bottom;
  if (nItem >= 0 && nItem < int(g.widths.size())) {
    // Walks the shown widths from the scrolled left edge, then clips to the rows' area. With left
    // edge 0, scroll 30 and widths 100 and 80, cell 1 spans 70 to 150.
    int x = rc.left - g.hrange.pos;
    for (int c = 0; c < nItem; ++c) x += g.widths[size_t(c)];
    row.left = std::max(row.left, x);
    row.right = std::min(row.right, x + g.widths[size_t(nItem)]);
  }
  return true;
}

BOOL CDuiGridCtrl::SetSubItemContent(int nRow, int nItem, const std::string& strContent) {
  std::lock_guard rows(m_rowLock);
  std::lock_guard lk(m_mutex);
  if (nRow < 0 || nRow >= int(m_rows.size()) || nItem < 0 || nItem >= int(m_rows[size_t(nRow)].items.size()))
    return FALSE;
  m_rows[size_t(nRow)].items[size_t(nItem)].content = strContent;
  return TRUE;
}

BOOL CDuiGridCtrl::SetSubItemControl(int nRow, int nItem, CControlBase* pControl) {
  if (!pControl) return FALSE;
  // A control that already has a shared owner joins that ownership; otherwise the grid takes the
  // raw pointer over here. That happens before the index check, so a control nobody else owns is
  // destroyed when the call returns FALSE.
  std::shared_ptr<CControlBase> sp = pControl->weak_from_this().lock();
  if (!sp) sp.reset(pControl);
  std::shared_ptr<CControlBase> old;
  {
    std::lock_guard rows(m_rowLock);
    {
      std::lock_guard lk(m_mutex);
      if (nRow < 0 || nRow >= int(m_rows.size()) || nItem < 0 || nItem >= int(m_columns.size())) return FALSE;
      Row& row = m_rows[size_t(nRow)];
      // The larger of both sizes is used, so that a row can grow to the columns but no existing
      // cell is cut off.
      row.items.resize(std::max(row.items.size(), m_columns.size()));
      row.controls.resize(std::max(row.controls.size(), m_columns.size()));
      old = row.controls[size_t(nItem)];
      row.controls[size_t(nItem)] = sp;
      // The cell's info holds a plain pointer for callers to read; the shared pointer in
      // row.controls is what keeps the control alive.
      row.items[size_t(nItem)].pControl = pControl;
    }
    // The same control set again stays: a control removed leaves the window.
    if (old && old != sp) RemoveControl(old.get());
    // Cell controls are children so that names find them and clicks reach
    // the window's handlers through the grid.
    AddControl(pControl);
  }
  UpdateControl();
  return TRUE;
}

BOOL CDuiGridCtrl::SetRowTextColor(int nRow, Color clr) {
  {
    std::lock_guard rows(m_rowLock);
    std::lock_guard lk(m_mutex);
    if (nRow < 0 || nRow >= int(m_rows.size())) return FALSE;
    if (m_rows[size_t(nRow)].color == clr) return TRUE;
    m_rows[size_t(nRow)].color = clr;
  }
  UpdateRow(nRow);
  return TRUE;
}

BOOL CDuiGridCtrl::GetRowInfo(int nRow, GridRowInfo& out) const {
  std::lock_guard lk(m_mutex);
  if (nRow < 0 || nRow >= int(m_rows.size())) return FALSE;
  const Row& r = m_rows[size_t(nRow)];
  out.id = r.id;
  out.color = r.color;
  out.items = r.items;
  return TRUE;
}

BOOL CDuiGridCtrl::GetCellInfo(int nRow, int nItem, GridItemInfo& out) const {
  std::lock_guard lk(m_mutex);
  if (nRow < 0 || nRow >= int(m_rows.size())) return FALSE;
  const Row& r = m_rows[size_t(nRow)];
  if (nItem < 0 || nItem >= int(r.items.size())) return FALSE;
  out = r.items[size_t(nItem)];
  return TRUE;
}

// Gives an empty string both for an empty cell and for one that does not exist; GetCellInfo tells
// the two apart.
std::string CDuiGridCtrl::GetSubItemText(int nRow, int nItem) const {
  GridItemInfo info;
  return GetCellInfo(nRow, nItem, info) ? info.title : std::string();
}

bool CDuiGridCtrl::HasCheckBox() const {
  std::lock_guard lk(m_mutex);
  return m_bCheckBox;
}

BOOL CDuiGridCtrl::SetRowCheck(int nRow, BOOL bCheck) {
  {
    std::lock_guard rows(m_rowLock);
    std::lock_guard lk(m_mutex);
    if (!m_bCheckBox || nRow < 0 || nRow >= int(m_rows.size())) return FALSE;
    m_rows[size_t(nRow)].checked = bCheck != FALSE;
  }
  UpdateControl();
  return TRUE;
}

BOOL CDuiGridCtrl::GetRowCheck(int nRow) const {
  std::lock_guard lk(m_mutex);
  if (nRow < 0 || nRow >= int(m_rows.size())) return FALSE;
  return m_rows[size_t(nRow)].checked ? TRUE : FALSE;
}

// Reads the marks alone, so rows checked earlier are still listed after the check boxes have been
// switched off.
std::vector<int> CDuiGridCtrl::GetCheckedRows() const {
  std::vector<int> out;
  std::lock_guard lk(m_mutex);
  for (size_t r = 0; r < m_rows.size(); ++r)
    if (m_rows[r].checked) out.push_back(int(r));
  return out;
}

// The caller holds m_mutex. Nothing is cached, so the result fits only the state and rectangle of
// this moment.
CDuiGridCtrl::Geometry CDuiGridCtrl::ComputeGeometry(const CRect& rc) const {
  Geometry g;
  const int headH = m_bShowHeader ? m_nHeaderHeight : 0;
  int content = 0;
  for (size_t c = 0; c < m_columns.size(); ++c) {
    const int own = m_columns[c].width;
    // A hidden column (narrower than its margins) stays hidden.
    const int title = own > 4 && c < m_titleWidths.size() ? m_titleWidths[c] : 0;
    // A column is at least as wide as its measured title: a set width of 60 with a title width of
    // 82 shows as 82.
    g.widths.push_back(std::max(own, title));
    content += g.widths.back();
  }
  const int rows = int(m_rows.size()), rowH = std::max(m_nRowHeight, 1);
  // Each bar takes room from the other's direction: settle both in two passes.
  bool vbar = false, hbar = false;
  for (int pass = 0; pass < 2; ++pass) {
    const int width = rc.Width() - (vbar ? DuiScrollBar::kSize : 0);
    const int height = rc.Height() - headH - (hbar ? DuiScrollBar::kSize : 0);
    // Example: the columns just fit, but there are too many rows. The first pass finds only the
    // vertical bar; the second has less width because of it and adds the horizontal one. An area
    // without width or height gets no bar in that direction.
    hbar = content > width && width > 0;
    vbar = rows * rowH > height && height > 0;
  }
  const int right = rc.right - (vbar ? DuiScrollBar::kSize : 0);
  const int bottom = rc.bottom - (hbar ? DuiScrollBar::kSize : 0);
  g.header = {rc.left, rc.top, right, rc.top + headH};
  g.rows = {rc.left, rc.top + headH, right, std::max(rc.top + headH, bottom)};
  if (vbar) g.vbar = {right, rc.top + headH, rc.right, bottom};
  if (hbar) g.hbar = {rc.left, bottom, right, rc.bottom};
  // The vertical range counts rows, the horizontal one pixels. A page is the number of whole rows
  // that fit, so a height of 100 with rows of 24 gives 4, and never less than 1.
  g.vrange = {rows, std::max(1, g.rows.Height() / rowH), 0};
  g.vrange.pos = std::clamp(m_nTopRow, 0, std::max(0, rows - 1));
  // The stored offset can be too large after a resize, so the clamped position is the one to use.
  // With 500 pixels of columns in a view of 300, a stored 260 becomes 200.
  g.hrange = {content, g.rows.Width(), std::clamp(m_nLeft, 0, std::max(0, content - g.rows.Width()))};
  return g;
}

// Finds the check box at the left edge of the columns, where it scrolls along with them. False if
// boxes are off, the row is not wholly visible or the box has scrolled out of view.
bool CDuiGridCtrl::GetCheckRect(int nRow, CRect& out) const {
  CRect row;
  if (!HasCheckBox() || !GetRowRect(nRow, row)) return false;
  const CRect rc = GetRect();
  int left;
  {
    std::lock_guard lk(m_mutex);
    left = rc.left - ComputeGeometry(rc).hrange.pos;
  }
  if (left + kCheckWidth <= row.left) return false;
  out = {left, row.top, left + kCheckWidth, row.bottom};
  return true;
}

bool CDuiGridCtrl::GetRowRect(int nRow, CRect& out) const {
  const CRect rc = GetRect();
  std::lock_guard lk(m_mutex);
  CRect row;
  int bottom;
  // Only a row that shows in full has a rectangle here, unlike in UpdateRow, which also accepts a
  // trimmed one.
  if (!PlaceRowLocked(nRow, rc, row, bottom) || row.bottom > bottom) return false;
  out = row;
  return true;
}

CRect CDuiGridCtrl::GetVScrollRect() const {
  const CRect rc = GetRect();
  std::lock_guard lk(m_mutex);
  return ComputeGeometry(rc).vbar;
}

CRect CDuiGridCtrl::GetHScrollRect() const {
  const CRect rc = GetRect();
  std::lock_guard lk(m_mutex);
  return ComputeGeometry(rc).hbar;
}

int CDuiGridCtrl::GetSelectRow() const {
  std::lock_guard lk(m_mutex);
  return m_nSelect;
}

// Selects from code: an index out of range clears the selection, and there is neither an event nor
// scrolling, which ApplySelect does for user input.
void CDuiGridCtrl::SetSelectRow(int nRow) {
  {
    std::lock_guard lk(m_mutex);
    m_nSelect = nRow >= 0 && nRow < int(m_rows.size()) ? nRow : -1;
  }
  UpdateControl();
}

void CDuiGridCtrl::SetTopRow(int nRow) {
  {
    std::lock_guard lk(m_mutex);
    // Any existing row may become the top one, even the last. The inner max keeps the upper limit
    // at 0 for an empty grid.
    m_nTopRow = std::clamp(nRow, 0, std::max(int(m_rows.size()) - 1, 0));
  }
  UpdateControl();
}

int CDuiGridCtrl::GetTopRow() const {
  std::lock_guard lk(m_mutex);
  return m_nTopRow;
}

int CDuiGridCtrl::GetRowHeight() const {
  std::lock_guard lk(m_mutex);
  return m_nRowHeight;
}

int CDuiGridCtrl::GetScrollLeft() const {
  const CRect rc = GetRect();
  std::lock_guard lk(m_mutex);
  return ComputeGeometry(rc).hrange.pos;
}

int CDuiGridCtrl::GetShownColumnWidth(int nColumn) const {
  const CRect rc = GetRect();
  std::lock_guard lk(m_mutex);
  const Geometry g = ComputeGeometry(rc);
  return nColumn >= 0 && nColumn < int(g.widths.size()) ? g.widths[size_t(nColumn)] : 0;
}

// Scrolls as little as needed to show the row; the caller holds m_mutex. With top row 0 and a page
// of 4, revealing row 6 sets the top to 3, so rows 3 to 6 show.
void CDuiGridCtrl::RevealRowLocked(int nRow, const Geometry& g) {
  if (nRow < 0) return;
  if (nRow < m_nTopRow) m_nTopRow = nRow;
  if (nRow >= m_nTopRow + g.vrange.page) m_nTopRow = nRow - g.vrange.page + 1;
}

// The common path for selection by mouse and keys. The event is queued even if the row was already
// selected; a row out of range changes nothing and returns false.
bool CDuiGridCtrl::ApplySelect(int nRow, std::vector<DuiEvent>& events) {
  const CRect rc = GetRect();
  {
    std::lock_guard lk(m_mutex);
    if (nRow < 0 || nRow >= int(m_rows.size())) return false;
    m_nSelect = nRow;
    RevealRowLocked(nRow, ComputeGeometry(rc));
  }
  UpdateControl();
  events.push_back({MSG_BUTTON_SELECT, WPARAM(nRow), 0});
  return true;
}

int CDuiGridCtrl::RowAtPoint(int y) const {
  const CRect rc = GetRect();
  std::lock_guard lk(m_mutex);
  const Geometry g = ComputeGeometry(rc);
  if (y < g.rows.top || y >= g.rows.bottom) return -1;
  // With top row 3, the rows' area at 26 and a height of 24, y = 80 gives 3 + 54 / 24 = 5. A last
  // row that shows only in part is hit too.
  int row = m_nTopRow + (y - g.rows.top) / m_nRowHeight;
  return row < int(m_rows.size()) ? row : -1;
}

// Offers a press to the vertical bar, then to the horizontal one. True means a bar took it and the
// caller should not treat it as a press on a row.
bool CDuiGridCtrl::PressScrollBar(int x, int y) {
  const CRect rc = GetRect();
  {
    std::lock_guard lk(m_mutex);
    const Geometry g = ComputeGeometry(rc);
    int pos;
    if (m_vbar.Press(g.vbar, g.vrange, 1, x, y, pos)) {
      m_nTopRow = pos;
    } else if (m_hbar.Press(g.hbar, g.hrange, 20, x, y, pos)) {
      m_nLeft = pos;
    } else {
      return false;
    }
  }
  UpdateControl();
  return true;
}

void CDuiGridCtrl::OnLButtonDown(const DuiInput& in, std::vector<DuiEvent>&) {
  {
    std::lock_guard lk(m_mutex);
    // A fresh first press ends any earlier double click, so the click that follows may toggle a
    // check box again.
    m_bSecondPress = false;
  }
  PressScrollBar(in.x, in.y);
}

void CDuiGridCtrl::OnLButtonDblClk(const DuiInput& in, std::vector<DuiEvent>& events) {
  // Fast repeated presses on a bar go on scrolling instead of being reported as a double click on
  // a row.
  if (PressScrollBar(in.x, in.y)) return;
  {
    std::lock_guard lk(m_mutex);
    m_bSecondPress = true;
  }
  const int row = RowAtPoint(in.y);
  if (row >= 0) events.push_back({MSG_BUTTON_DBLCLK, WPARAM(row), 0});
}

void CDuiGridCtrl::OnLButtonUp(const DuiInput&, std::vector<DuiEvent>&) {
  std::lock_guard lk(m_mutex);
  m_vbar.EndDrag();
  m_hbar.EndDrag();
}

void CDuiGridCtrl::OnPlatformClick(int x, int y, std::vector<DuiEvent>& events) {
  const CRect rc = GetRect();
  bool second;
  {
    std::lock_guard lk(m_mutex);
    // Read and cleared in one go, ahead of the early return, so that a double click on the header
    // cannot affect a later click on a row.
    second = std::exchange(m_bSecondPress, false);
    const Geometry g = ComputeGeometry(rc);
    if (!g.rows.PtInRect(x, y)) return;  // the header and the scroll bars
  }
  int row = RowAtPoint(y);
  if (row < 0) return;
  // A double click's second click leaves the box as the first one set it.
  CRect box;
  if (!second && GetCheckRect(row, box) && box.PtInRect(x, y)) SetRowCheck(row, !GetRowCheck(row));
  // Toggling the box queues no event of its own; the selection event comes after it, when
  // GetRowCheck already gives the new state.
  ApplySelect(row, events);
}

void CDuiGridCtrl::OnRButtonUp(const DuiInput& in, std::vector<DuiEvent>& events) {
  const int row = RowAtPoint(in.y);
  if (row >= 0) ApplySelect(row, events);
  // Queued after any selection event, and also when no row was hit. The row is then -1 stored in a
  // WPARAM, so the receiver has to cast it back to int.
  events.push_back({MSG_MOUSE_RUP, WPARAM(row), MakePointParam(in.x, in.y)});
}

void CDuiGridCtrl::OnMouseMove(const DuiInput& in) {
  const CRect rc = GetRect();
  {
    std::lock_guard lk(m_mutex);
    const Geometry g = ComputeGeometry(rc);
    int pos;
    if (m_vbar.Drag(g.vbar, g.vrange, in.x, in.y, pos))
      m_nTopRow = pos;
    else if (m_hbar.Drag(g.hbar, g.hrange, in.x, in.y, pos))
      m_nLeft = pos;
    else
      return;
  }
  UpdateControl();
}

bool CDuiGridCtrl::OnMouseWheel(const DuiInput& in) {
  const CRect rc = GetRect();
  {
    std::lock_guard lk(m_mutex);
    const Geometry g = ComputeGeometry(rc);
    // Key 0 scrolls towards the start. From top row 5, two such notches ask for 5 - 6 = -1, which
    // is clamped to 0.
    const int sign = in.key == 0 ? -1 : 1, notches = std::max(in.count, 1);
    // Rows go by three a notch; a grid whose rows all show moves its columns instead.
    if (g.vrange.Overflows())
      m_nTopRow = std::clamp(m_nTopRow + sign * 3 * notches, 0, g.vrange.MaxPos());
    else if (g.hrange.Overflows())
      m_nLeft = std::clamp(g.hrange.pos + sign * 60 * notches, 0, g.hrange.MaxPos());
    else
      return false;
  }
  UpdateControl();
  return true;
}

bool CDuiGridCtrl::OnKeyDown(const DuiInput& in, std::vector<DuiEvent>& events) {
  const CRect rc = GetRect();
  // Copied under one lock and used after it is released, since ApplySelect locks again and checks
  // the row against the current count.
  int select, count, page, left, maxLeft;
  {
    std::lock_guard lk(m_mutex);
    const Geometry g = ComputeGeometry(rc);
    select = m_nSelect;
    count = int(m_rows.size());
    page = g.vrange.page;
    left = g.hrange.pos;
    maxLeft = g.hrange.MaxPos();
  }
  // Clamps the target, so moves past either end stop at the first or last row. An empty grid still
  // reports the key as handled.
  auto go = [&](int row) {
    if (count > 0) ApplySelect(std::clamp(row, 0, count - 1), events);
    return true;
  };
  switch (in.key) {
    case DuiKey::Up: return go(select < 0 ? 0 : select - 1);
    // Without a selection select is -1, so Down goes to row 0.
    case DuiKey::Down: return go(select + 1);
    case DuiKey::PageUp: return go(select - page);
    case DuiKey::PageDown: return go(select < 0 ? page - 1 : select + page);
    case DuiKey::Home: return go(0);
    case DuiKey::End: return go(count - 1);
    case DuiKey::Left:
    case DuiKey::Right: {
      std::lock_guard lk(m_mutex);
      m_nLeft = std::clamp(left + (in.key == DuiKey::Left ? -40 : 40), 0, maxLeft);
    }
      UpdateControl();
      return true;
    case DuiKey::Space:
      if (!HasCheckBox() || select < 0) return false;
      SetRowCheck(select, !GetRowCheck(select));
      return true;
    default: return false;
  }
}

// Returns none, although the cells' controls are children of the grid through AddControl.
std::vector<std::shared_ptr<CControlBase>> CDuiGridCtrl::GetPaintChildren() const { return {}; }

void CDuiGridCtrl::Layout(const CRect& rcParent) {
  // The grid's children are its cells' controls, laid out in their cells
  // below and nowhere else: one place per layout, so a layout that changes
  // nothing moves nothing.
  const CRect rc = PlaceIn(rcParent);
  // The titles' widths, measured in the grid's font, for the columns' least
  // widths; measured again only when the titles or the font change, as the
  // window is laid out at every input.
  std::vector<std::string> titles;
  std::string fontName;
  bool measure;
  {
    std::lock_guard lk(m_mutex);
    for (const auto& c : m_columns) titles.push_back(c.title);
    fontName = m_strFont;
    measure = titles != m_measuredTitles || fontName != m_measuredFont;
  }
  std::vector<int> measured;
  if (measure) {
    const gfx::Font font = SnapshotText().font;
    // The 12 pixels are added to the text width cut to an int, so 70.6 gives 82. An empty title
    // asks for no width at all.
    for (const auto& t : titles) measured.push_back(t.empty() ? 0 : int(gfx::MeasureTextLayout(t, font).w) + 12);
  }
  // Holds a shared reference, so a control stays alive until its Layout call below even if its row
  // is deleted once the lock is released.
  struct Cell {
    std::shared_ptr<CControlBase> control;
    CRect rect;
  };
  std::vector<Cell> cells;
  {
    std::lock_guard lk(m_mutex);
    if (measure) {
      // Stored together with the titles and font they were measured from. If a column changed in
      // between, the next layout sees a difference and measures again.
      m_titleWidths = measured;
      m_measuredTitles = titles;
      m_measuredFont = fontName;
    }
    const Geometry g = ComputeGeometry(rc);
    for (size_t r = 0; r < m_rows.size(); ++r) {
      const int y = g.rows.top + (int(r) - m_nTopRow) * m_nRowHeight;
      // A cell's control outside the rows' area is out of sight: nothing may hit it.
      const bool shown = int(r) >= m_nTopRow && y + m_nRowHeight <= g.rows.bottom;
      int x = rc.left - g.hrange.pos;
      for (size_t c = 0; c < m_columns.size() && c < g.widths.size(); ++c) {
        if (c < m_rows[r].controls.size() && m_rows[r].controls[c]) {
          CRect cell{std::max(x, g.rows.left), y, std::min(x + g.widths[c], g.rows.right), y + m_nRowHeight};
          if (!shown || cell.right <= cell.left) cell = {};
          cells.push_back({m_rows[r].controls[c], cell});
        }
        x += g.widths[c];
      }
    }
  }
  // Hidden controls are laid out as well, with an empty rectangle, so that they give up the place
  // they had before scrolling.
  for (auto& cell : cells) cell.control->Layout(cell.rect);
}
