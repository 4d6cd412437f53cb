/*
 * Paints the grid in two stages: it copies the columns, the visible rows and the scroll state
 * under m_mutex, then draws from the copies with the lock released. One Geometry, computed under
 * that lock, places the header, rows and scroll bars, so they agree with each other and with the
 * copied rows. Header and rows are each drawn inside their own clip, and the scroll bars come
 * last, after the clips are lifted.
 */
#include "DuiInternal.h"
#include "dui/DuiGridCtrl.h"

using DuiInternal::ToRectF;

void CDuiGridCtrl::DrawControl(gfx::Canvas& canvas, const CRect& rc) {
  CControlBase::DrawControl(canvas, rc);
  // Only the rows that fit are copied: a long grid costs what it shows.
  std::vector<GridColumnInfo> columns;
  // A row as it was when copied; index is its place in m_rows. The shared pointers keep the cell
  // controls alive while they are painted outside the lock.
  struct ShownRow {
    int index;
    Color color;
    std::vector<GridItemInfo> items;
    std::vector<std::shared_ptr<CControlBase>> controls;
    bool checked;
  };
  std::vector<ShownRow> rows;
  int rowH, select;
  bool header, checkBox;
  Color headBack, headText, selColor, gridColor, back;
  Geometry g;
  DuiScrollBar vbar{true}, hbar{false};
  {
    std::lock_guard lk(m_mutex);
    g = ComputeGeometry(rc);
    columns = m_columns;
    rowH = m_nRowHeight;
    header = m_bShowHeader;
    checkBox = m_bCheckBox;
    select = m_nSelect;
    headBack = m_clrHeaderBack;
    headText = m_clrHeaderText;
    selColor = m_clrSelect;
    gridColor = m_clrGrid;
    back = m_clrBack;
    vbar = m_vbar;
    hbar = m_hbar;
    // Rounds up so a partly visible last row is included: height 100 with rows of 30 gives (100 +
    // 29) / 30 = 4. The row height must be above zero.
    int fit = (g.rows.Height() + rowH - 1) / rowH;
    for (int r = m_nTopRow; r < int(m_rows.size()) && r < m_nTopRow + fit; ++r)
      rows.push_back({r, m_rows[size_t(r)].color, m_rows[size_t(r)].items, m_rows[size_t(r)].controls,
                      m_rows[size_t(r)].checked});
  }
  TextSnapshot t = SnapshotText();
  t.format.ellipsis = true;
  auto alignOf = [&](DuiAlign a) {
    return a == DuiAlign::Center ? gfx::HAlign::Center : a == DuiAlign::Right ? gfx::HAlign::Right : gfx::HAlign::Left;
  };
  // Header and cells both start from this x, so scrolling sideways moves them together; a position
  // of 40 shifts both 40 to the left.
  const float left = float(rc.left - g.hrange.pos);
  if (header) {
    canvas.FillRect(gfx::Brush::Solid(headBack), {float(rc.left), float(rc.top), float(rc.Width()), float(g.header.Height())});
    canvas.Save();
    canvas.IntersectClip(ToRectF(g.header));
    float x = left;
    for (size_t c = 0; c < columns.size(); ++c) {
      const int width = g.widths[c];
      // A column narrower than its margins (a hidden one) shows nothing.
      if (width > 4) {
        gfx::TextFormat f = t.format;
        f.h = gfx::HAlign::Center;
        canvas.DrawText(columns[c].title, t.font, {x + 2, float(rc.top), width - 4.0f, float(g.header.Height())}, f,
                        headText);
      }
      x += float(width);
    }
    canvas.Restore();
  }
  canvas.Save();
  canvas.IntersectClip(ToRectF(g.rows));
  float y = float(g.rows.top);
  const CRect& bounds = DuiInternal::PaintBounds();
  for (const auto& row : rows) {
    // A row wholly outside the part repainted now is not drawn; its line
    // below is half in the next row's first pixels.
    if (y + float(rowH) + 1 <= float(bounds.top) || y >= float(bounds.bottom)) {
      // A skipped row must still advance y, or the rows after it would be drawn too high.
      y += float(rowH);
      continue;
    }
    gfx::RectF rr{float(g.rows.left), y, float(g.rows.Width()), float(rowH)};
    // The selection spans the whole visible width and does not move with sideways scrolling.
    if (row.index == select) canvas.FillRect(gfx::Brush::Solid(selColor), rr);
    if (checkBox) {
      // Centres a box of 12 in the check column and the row: with a row height of 24 its top edge
      // lies 6.5 below y.
      const gfx::RectF box{left + (kCheckWidth - 12) / 2.0f + 0.5f, y + (rowH - 12) / 2.0f + 0.5f, 12, 12};
      canvas.FillRect(gfx::Brush::Solid(Color::Rgb(255, 255, 255)), box);
      canvas.DrawRect(gfx::Pen{Color::Rgb(0x80, 0x80, 0x80), 1}, box);
      if (row.checked)
        canvas.DrawPolyline(gfx::Pen{Color::Rgb(0x00, 0x78, 0xD7), 2},
                            {{box.x + 2.5f, box.y + 6}, {box.x + 5, box.y + 9}, {box.x + 9.5f, box.y + 3}});
    }
    float x = left;
    for (size_t c = 0; c < columns.size(); ++c) {
      const int width = g.widths[c];
      // The check box takes the left of the first column.
      const float indent = checkBox && c == 0 ? float(kCheckWidth) - 3 : 0;
      bool hasControl = c < row.controls.size() && row.controls[c];
      // A cell that holds a control draws no text; its control is painted further down. The width
      // must exceed the two side margins of 3.
      if (c < row.items.size() && !hasControl && width > 6) {
        const GridItemInfo& item = row.items[c];
        // The first colour with non-zero alpha wins: cell, row, column, then the grid's own text
        // colour.
        Color color = item.color.a ? item.color : row.color.a ? row.color : columns[c].color.a ? columns[c].color : t.color;
        gfx::TextFormat f = t.format;
        f.h = alignOf(columns[c].align);
        canvas.DrawText(item.title, t.font, {x + 3 + indent, y, width - 6.0f - indent, float(rowH)}, f, color);
      }
      x += float(width);
    }
    // Lies in the last pixel row of this grid row. Cell controls are painted after it and so cover
    // it where they overlap.
    canvas.DrawLine(gfx::Pen{gridColor, 1}, {float(g.rows.left), y + rowH - 0.5f}, {float(g.rows.right), y + rowH - 0.5f});
    for (const auto& ctl : row.controls)
      if (ctl) ctl->Paint(canvas);
    y += float(rowH);
  }
  canvas.Restore();
  // Both bars take their light or dark look from the grid's background colour.
  const bool light = DuiScrollBar::IsLight(back);
  vbar.Paint(canvas, g.vbar, g.vrange, light);
  hbar.Paint(canvas, g.hbar, g.hrange, light);
}
