// "gridctrl": columns, rows and cells with text and colour, controls inside
// cells, row selection, and with "check-box" 1 a check box at the left of
// each row that a click toggles. Program code that scans rows holds the row lock so
// that no other thread inserts or deletes rows under the scan.
//
// A click on a row selects it (MSG_BUTTON_SELECT, wParam = row), a double
// click raises MSG_BUTTON_DBLCLK, a right click selects the row under it and
// raises MSG_MOUSE_RUP (wParam = the row, -1 below the last). With the focus,
// Up, Down, Page Up, Page Down, Home and End select, Space ticks the
// selected row's box. Each column is at least as wide as its title. Rows
// that do not fit scroll by the wheel and a scroll bar at the right;
// columns wider than the grid scroll by a bar at the bottom.
#pragma once

#include <mutex>

#include "dui/ControlBase.h"
#include "dui/DuiScrollBar.h"

// Horizontal alignment of a column.
enum class DuiAlign { Default, Left, Center, Right };

struct GridColumnInfo {
  std::string title;
  int width = 100;
  Color color{0, 0, 0, 0};  // alpha 0 = the grid's text colour
  DuiAlign align = DuiAlign::Default;
};

struct GridItemInfo {
  std::string title;
  std::string content;
  Color color{0, 0, 0, 0};  // alpha 0 = the row's colour
  CControlBase* pControl = nullptr;  // a control in the cell, owned by the grid
};

struct GridRowInfo {
  std::string id;
  Color color{0, 0, 0, 0};  // alpha 0 = the grid's text colour
  std::vector<GridItemInfo> items;
};

class CDuiGridCtrl : public CControlBaseFont {
 public:
  using CControlBaseFont::CControlBaseFont;
  bool SetAttribute(const std::string& name, const std::string& value) override;
  void LoadChildNode(const DuiXmlNode& node) override;
  bool IsClickable() const override { return true; }
  bool TakesFocus() const override { return true; }

  // The recursive row lock. Row insertion, deletion and cell writes take it
  // too; painting and reading never do.
  void LockRows() { m_rowLock.lock(); }
  void UnlockRows() { m_rowLock.unlock(); }
  std::recursive_mutex& RowLock() { return m_rowLock; }

  int InsertColumn(int nColumn, const std::string& strTitle, int nWidth = -1,
                   Color clrText = Color{0, 0, 0, 0}, DuiAlign align = DuiAlign::Default,
                   DuiAlign vAlign = DuiAlign::Default);
  int GetColumnCount() const;
  bool GetColumnInfo(int nColumn, GridColumnInfo& out) const;

  // Inserts a row before nRow (-1 or past the end = append); returns its index.
  int InsertRow(int nRow, const std::string& strId = "", int nImageIndex = -1,
                Color clrText = Color{0, 0, 0, 0});
  BOOL DeleteRow(int nRow);
  void ClearItems();
  int GetRowCount() const;
  BOOL SetSubItem(int nRow, int nItem, const std::string& strTitle,
                  Color clrText = Color{0, 0, 0, 0});
  BOOL SetSubItemContent(int nRow, int nItem, const std::string& strContent);
  // Puts a control (created by the factory) into a cell; the grid owns it.
  BOOL SetSubItemControl(int nRow, int nItem, CControlBase* pControl);
  BOOL SetRowTextColor(int nRow, Color clr);
  // Copies of a row or a cell; false when out of range.
  BOOL GetRowInfo(int nRow, GridRowInfo& out) const;
  BOOL GetCellInfo(int nRow, int nItem, GridItemInfo& out) const;
  std::string GetSubItemText(int nRow, int nItem) const;
  // The rows' check boxes ("check-box" 1); a grid without them ticks nothing.
  bool HasCheckBox() const;
  BOOL SetRowCheck(int nRow, BOOL bCheck);
  BOOL GetRowCheck(int nRow) const;
  // The ticked rows, top to bottom.
  std::vector<int> GetCheckedRows() const;
  // A row's check box in window coordinates; false without check boxes or
  // for a row out of range or out of sight.
  bool GetCheckRect(int nRow, CRect& out) const;
  int GetSelectRow() const;
  void SetSelectRow(int nRow);
  // The first row shown; the grid scrolls by rows.
  void SetTopRow(int nRow);
  int GetTopRow() const;
  int GetRowHeight() const;
  // How far the columns are scrolled to the left, in pixels.
  int GetScrollLeft() const;
  // A column's width as drawn: its own, or its title's when that is wider.
  int GetShownColumnWidth(int nColumn) const;
  // The row's rectangle in window coordinates as last laid out (its part
  // inside the grid); false for a row out of range or out of sight.
  bool GetRowRect(int nRow, CRect& out) const;
  // The grid's scroll bars in window coordinates; empty when not shown.
  CRect GetVScrollRect() const;
  CRect GetHScrollRect() const;

  // Input on rows, the check boxes and the scroll bars.
  void OnLButtonDown(const DuiInput& in, std::vector<DuiEvent>& events) override;
  void OnLButtonDblClk(const DuiInput& in, std::vector<DuiEvent>& events) override;
  void OnLButtonUp(const DuiInput& in, std::vector<DuiEvent>& events) override;
  void OnPlatformClick(int x, int y, std::vector<DuiEvent>& events) override;
  void OnRButtonUp(const DuiInput& in, std::vector<DuiEvent>& events) override;
  void OnMouseMove(const DuiInput& in) override;
  bool OnMouseWheel(const DuiInput& in) override;
  bool OnKeyDown(const DuiInput& in, std::vector<DuiEvent>& events) override;
  // The row under a point's height; -1 above the first or below the last.
  int RowAtPoint(int y) const;
  void Layout(const CRect& rcParent) override;

 protected:
  void DrawControl(gfx::Canvas& canvas, const CRect& rc) override;
  std::vector<std::shared_ptr<CControlBase>> GetPaintChildren() const override;

 private:
  // Where everything lies for a rectangle of the grid (window coordinates).
  struct Geometry {
    CRect header, rows;  // the header strip and the rows' area
    CRect vbar, hbar;    // the scroll bars; empty when not needed
    std::vector<int> widths;  // the columns as drawn
    DuiScrollRange vrange, hrange;
  };
  Geometry ComputeGeometry(const CRect& rc) const;  // call with m_mutex held
  bool ApplySelect(int nRow, std::vector<DuiEvent>& events);
  // Repaints the part of the row in sight, if any, as last laid out; of one
  // cell only when a column is given (a cell's text stays within its cell).
  void UpdateRow(int nRow, int nItem = -1);
  // The row's whole rectangle as last laid out (of one cell when a column is
  // given, cut to the rows' area), and the bottom of the rows' area it may
  // run past; false for a row out of range or scrolled above the first one
  // shown (call with m_mutex held).
  bool PlaceRowLocked(int nRow, const CRect& rc, CRect& row, int& bottom, int nItem = -1) const;
  // Scrolls so that the row shows (call with m_mutex held).
  void RevealRowLocked(int nRow, const Geometry& g);
  // A press on a scroll bar; false when the point is on neither.
  bool PressScrollBar(int x, int y);

  struct Row {
    std::string id;
    Color color{0, 0, 0, 0};
    std::vector<GridItemInfo> items;
    std::vector<std::shared_ptr<CControlBase>> controls;  // per cell, may be null
    bool checked = false;
  };
  static constexpr int kCheckWidth = 22;  // the check box's part of the first column
  void DropCellControls(Row& row);
  std::recursive_mutex m_rowLock;
  std::vector<GridColumnInfo> m_columns;
  std::vector<Row> m_rows;
  int m_nSelect = -1;
  int m_nTopRow = 0;
  int m_nLeft = 0;
  std::vector<int> m_titleWidths;  // each column's title, measured at a layout
  std::vector<std::string> m_measuredTitles;  // what m_titleWidths measured,
  std::string m_measuredFont;                 // in which font
  DuiScrollBar m_vbar{true}, m_hbar{false};
  bool m_bSecondPress = false;  // the press is a double click's second
  int m_nRowHeight = 24;
  int m_nHeaderHeight = 26;
  bool m_bShowHeader = true;
  bool m_bCheckBox = false;
  Color m_clrHeaderBack = Color::Rgb(0x30, 0x30, 0x38);
  Color m_clrHeaderText = Color::Rgb(0xE0, 0xE0, 0xE0);
  Color m_clrSelect = Color::Argb(0x60, 0x3A, 0x6E, 0xA5);
  Color m_clrGrid = Color::Rgb(0x50, 0x50, 0x50);
};
