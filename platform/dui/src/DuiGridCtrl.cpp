#include "dui/DuiGridCtrl.h"

#include <algorithm>

#include "dui/DuiSystem.h"

bool CDuiGridCtrl::SetAttribute(const std::string& name, const std::string& value) {
  bool known = true;
  {
    std::lock_guard lk(m_mutex);
    if (name == "row-height" || name == "rowheight") {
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

void CDuiGridCtrl::LoadChildNode(const DuiXmlNode& node) {
  if (node.tag == "columns") {
    for (const auto& c : node.children) {
      if (c.tag != "column") continue;
      Color clr{0, 0, 0, 0};
      DuiAttr::ParseColor(c.Attr("crtext"), clr);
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
        SetSubItem(row, col++, DuiSystem::ExpandStringRefs(item.Attr("title")), ic);
      }
    }
  } else {
    CControlBaseFont::LoadChildNode(node);
  }
}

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
    row.items.resize(m_columns.size());
    row.controls.resize(m_columns.size());
    if (nRow < 0 || nRow > int(m_rows.size())) nRow = int(m_rows.size());
    m_rows.insert(m_rows.begin() + nRow, std::move(row));
    if (m_nSelect >= nRow) ++m_nSelect;
    index = nRow;
  }
  UpdateControl();
  return index;
}

void CDuiGridCtrl::DropCellControls(Row& row) {
  for (auto& c : row.controls)
    if (c) RemoveControl(c.get());
}

BOOL CDuiGridCtrl::DeleteRow(int nRow) {
  Row removed;
  {
    std::lock_guard rows(m_rowLock);
    {
      std::lock_guard lk(m_mutex);
      if (nRow < 0 || nRow >= int(m_rows.size())) return FALSE;
      removed = std::move(m_rows[size_t(nRow)]);
      m_rows.erase(m_rows.begin() + nRow);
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
    row.items[size_t(nItem)].title = strTitle;
    row.items[size_t(nItem)].color = clrText;
  }
  UpdateControl();
  return TRUE;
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
  std::shared_ptr<CControlBase> sp = pControl->weak_from_this().lock();
  if (!sp) sp.reset(pControl);
  std::shared_ptr<CControlBase> old;
  {
    std::lock_guard rows(m_rowLock);
    {
      std::lock_guard lk(m_mutex);
      if (nRow < 0 || nRow >= int(m_rows.size()) || nItem < 0 || nItem >= int(m_columns.size())) return FALSE;
      Row& row = m_rows[size_t(nRow)];
      row.items.resize(std::max(row.items.size(), m_columns.size()));
      row.controls.resize(std::max(row.controls.size(), m_columns.size()));
      old = row.controls[size_t(nItem)];
      row.controls[size_t(nItem)] = sp;
      row.items[size_t(nItem)].pControl = pControl;
    }
    if (old) RemoveControl(old.get());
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
    m_rows[size_t(nRow)].color = clr;
  }
  UpdateControl();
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

std::vector<int> CDuiGridCtrl::GetCheckedRows() const {
  std::vector<int> out;
  std::lock_guard lk(m_mutex);
  for (size_t r = 0; r < m_rows.size(); ++r)
    if (m_rows[r].checked) out.push_back(int(r));
  return out;
}

bool CDuiGridCtrl::GetCheckRect(int nRow, CRect& out) const {
  CRect rc = GetRect();
  std::lock_guard lk(m_mutex);
  if (!m_bCheckBox || nRow < m_nTopRow || nRow >= int(m_rows.size())) return false;
  const int top = rc.top + (m_bShowHeader ? m_nHeaderHeight : 0) + (nRow - m_nTopRow) * m_nRowHeight;
  if (top + m_nRowHeight > rc.bottom) return false;
  out = {rc.left, top, rc.left + kCheckWidth, top + m_nRowHeight};
  return true;
}

int CDuiGridCtrl::GetSelectRow() const {
  std::lock_guard lk(m_mutex);
  return m_nSelect;
}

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

bool CDuiGridCtrl::ApplySelect(int nRow, std::vector<DuiEvent>& events) {
  {
    std::lock_guard lk(m_mutex);
    if (nRow < 0 || nRow >= int(m_rows.size())) return false;
    m_nSelect = nRow;
  }
  UpdateControl();
  events.push_back({MSG_BUTTON_SELECT, WPARAM(nRow), 0});
  return true;
}

int CDuiGridCtrl::RowAtPoint(int y) const {
  CRect rc = GetRect();
  std::lock_guard lk(m_mutex);
  int top = rc.top + (m_bShowHeader ? m_nHeaderHeight : 0);
  if (y < top) return -1;
  int row = m_nTopRow + (y - top) / m_nRowHeight;
  return row < int(m_rows.size()) ? row : -1;
}

void CDuiGridCtrl::OnPlatformClick(int x, int y, std::vector<DuiEvent>& events) {
  int row = RowAtPoint(y);
  if (row < 0) return;
  CRect box;
  if (GetCheckRect(row, box) && box.PtInRect(x, y)) SetRowCheck(row, !GetRowCheck(row));
  ApplySelect(row, events);
}

std::vector<std::shared_ptr<CControlBase>> CDuiGridCtrl::GetPaintChildren() const { return {}; }

void CDuiGridCtrl::Layout(const CRect& rcParent) {
  CControlBase::Layout(rcParent);
  CRect rc = GetRect();
  struct Cell {
    std::shared_ptr<CControlBase> control;
    CRect rect;
  };
  std::vector<Cell> cells;
  {
    std::lock_guard lk(m_mutex);
    int top = rc.top + (m_bShowHeader ? m_nHeaderHeight : 0);
    for (size_t r = 0; r < m_rows.size(); ++r) {
      int y = top + (int(r) - m_nTopRow) * m_nRowHeight;
      int x = rc.left;
      for (size_t c = 0; c < m_columns.size(); ++c) {
        if (c < m_rows[r].controls.size() && m_rows[r].controls[c])
          cells.push_back({m_rows[r].controls[c], CRect{x, y, x + m_columns[c].width, y + m_nRowHeight}});
        x += m_columns[c].width;
      }
    }
  }
  for (auto& cell : cells) cell.control->Layout(cell.rect);
}
