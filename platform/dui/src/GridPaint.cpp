#include "DuiInternal.h"
#include "dui/DuiGridCtrl.h"

using DuiInternal::ToRectF;

void CDuiGridCtrl::DrawControl(gfx::Canvas& canvas, const CRect& rc) {
  CControlBase::DrawControl(canvas, rc);
  // Only the rows that fit are copied: a long grid costs what it shows.
  std::vector<GridColumnInfo> columns;
  struct ShownRow {
    int index;
    Color color;
    std::vector<GridItemInfo> items;
    std::vector<std::shared_ptr<CControlBase>> controls;
    bool checked;
  };
  std::vector<ShownRow> rows;
  int rowH, headH, select;
  bool header, checkBox;
  Color headBack, headText, selColor, gridColor;
  {
    std::lock_guard lk(m_mutex);
    columns = m_columns;
    rowH = m_nRowHeight;
    headH = m_bShowHeader ? m_nHeaderHeight : 0;
    header = m_bShowHeader;
    checkBox = m_bCheckBox;
    select = m_nSelect;
    headBack = m_clrHeaderBack;
    headText = m_clrHeaderText;
    selColor = m_clrSelect;
    gridColor = m_clrGrid;
    int fit = (rc.Height() - headH + rowH - 1) / rowH;
    for (int r = m_nTopRow; r < int(m_rows.size()) && r < m_nTopRow + fit; ++r)
      rows.push_back({r, m_rows[size_t(r)].color, m_rows[size_t(r)].items, m_rows[size_t(r)].controls,
                      m_rows[size_t(r)].checked});
  }
  TextSnapshot t = SnapshotText();
  t.format.ellipsis = true;
  auto alignOf = [&](DuiAlign a) {
    return a == DuiAlign::Center ? gfx::HAlign::Center : a == DuiAlign::Right ? gfx::HAlign::Right : gfx::HAlign::Left;
  };
  if (header) {
    canvas.FillRect(gfx::Brush::Solid(headBack), {float(rc.left), float(rc.top), float(rc.Width()), float(headH)});
    float x = float(rc.left);
    for (const auto& col : columns) {
      // A column narrower than its margins (a hidden one) shows nothing.
      if (col.width <= 4) {
        x += float(col.width);
        continue;
      }
      gfx::TextFormat f = t.format;
      f.h = gfx::HAlign::Center;
      canvas.DrawText(col.title, t.font, {x + 2, float(rc.top), col.width - 4.0f, float(headH)}, f, headText);
      x += float(col.width);
    }
  }
  float y = float(rc.top + headH);
  for (const auto& row : rows) {
    gfx::RectF rr{float(rc.left), y, float(rc.Width()), float(rowH)};
    if (row.index == select) canvas.FillRect(gfx::Brush::Solid(selColor), rr);
    if (checkBox) {
      const gfx::RectF box{rc.left + (kCheckWidth - 12) / 2.0f + 0.5f, y + (rowH - 12) / 2.0f + 0.5f, 12, 12};
      canvas.FillRect(gfx::Brush::Solid(Color::Rgb(255, 255, 255)), box);
      canvas.DrawRect(gfx::Pen{Color::Rgb(0x80, 0x80, 0x80), 1}, box);
      if (row.checked)
        canvas.DrawPolyline(gfx::Pen{Color::Rgb(0x00, 0x78, 0xD7), 2},
                            {{box.x + 2.5f, box.y + 6}, {box.x + 5, box.y + 9}, {box.x + 9.5f, box.y + 3}});
    }
    float x = float(rc.left);
    for (size_t c = 0; c < columns.size(); ++c) {
      // The check box takes the left of the first column.
      const float indent = checkBox && c == 0 ? float(kCheckWidth) - 3 : 0;
      bool hasControl = c < row.controls.size() && row.controls[c];
      if (c < row.items.size() && !hasControl && columns[c].width > 6) {
        const GridItemInfo& item = row.items[c];
        Color color = item.color.a ? item.color : row.color.a ? row.color : columns[c].color.a ? columns[c].color : t.color;
        gfx::TextFormat f = t.format;
        f.h = alignOf(columns[c].align);
        canvas.DrawText(item.title, t.font, {x + 3 + indent, y, columns[c].width - 6.0f - indent, float(rowH)}, f, color);
      }
      x += float(columns[c].width);
    }
    canvas.DrawLine(gfx::Pen{gridColor, 1}, {float(rc.left), y + rowH - 0.5f}, {float(rc.right), y + rowH - 0.5f});
    for (const auto& ctl : row.controls)
      if (ctl) ctl->Paint(canvas);
    y += float(rowH);
  }
}
