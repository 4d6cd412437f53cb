// The right information panel, the deal list and the quote list's rows.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "charts/GraphData.h"

class CQuoteDealDetails : public CBaseGTT, public CBaseDTT {
 public:
  ChartRect SetRect(int left, int top, int right, int bottom) override;
  void Clear() override;
  void SetGoods(const stuChartGoods& goods) override;
  void SetBasePrice(float price);
  // Appends a copy of the deal; with onlyWithVolume, only one whose volume is above 0.0001.
  void AppendDeal(const stuPricePoint& deal, int onlyWithVolume);
  void Draw(gfx::Canvas& g) override;
  void DrawFrame(gfx::Canvas& g) override;
  int OnScroll(unsigned flags, int direction, int x, int y) override;
  CDealListData* Data() const { return static_cast<CDealListData*>(m_pData); }

  struct Layout {
    int groups = 0, groupWidth = 0, columnWidth = 0, rowsPerGroup = 0;
  };
  // The column groups of a drawing area; never fewer than one.
  static Layout LayoutFor(int width, int height);
};

class CRightPartGraph : public CBaseGTT, public CBaseDTT {
 public:
  ChartRect SetRect(int left, int top, int right, int bottom) override;
  void Clear() override;
  void SetGoods(const stuChartGoods& goods) override;
  void SetQuote(const stuQuoteRow& row);
  // Appends a deal to the panel's latest deals; with positiveOnly, only one with volume.
  void AddTick(const stuPricePoint& deal, int positiveOnly);
  // 1, 3 or 5 order-book levels; any other value shows five (the rows kept for it).
  void SetDisplayType(int type) { m_levelMode = type == 1 || type == 3 ? type : 5; }
  void Draw(gfx::Canvas& g) override;
  void DrawFrame(gfx::Canvas& g) override;
  int OnLButtonDown(unsigned flags, int x, int y, int& kind, int64_t& value) override;
  int OnLButtonDblClk(unsigned flags, int x, int y) override;
  int OnRButtonUp(unsigned flags, int x, int y, int& kind, int64_t& value) override;
  CRightPanelData* Data() const { return static_cast<CRightPanelData*>(m_pData); }
  int RowHeight() const { return m_rowHeight; }

 private:
  bool HitTest(int x, int y, int& kind, int64_t& value) const;
  int LevelsHeight() const;
  void DrawHeader(gfx::Canvas& g);
  void DrawLevels(gfx::Canvas& g, const ChartRect& L);
  void DrawDeals(gfx::Canvas& g, const ChartRect& T);

  int m_levelMode = 5;
  int m_rowHeight = 18;
};

// The quote list's rows; drawing, sorting and paging live with the list graph.
struct CQuoteListData : CGraphData {
  std::map<int, stuQuoteRow> rows;       // by row number
  std::map<int, bool> visible;           // by row number
  int selected = 1;
  uint16_t firstRow = 1;
  uint16_t rowCount = 1000;
  int inView = 0;
  int labelSelected = 0;
  int sortColumn = 0;
  int ascending = 0;
  int serverPaging = 0;
  std::vector<int> widths;  // per column
  std::vector<int> aligns;
  int mode = 0;             // 4 while the scroll thumb is dragged
  int firstScrolled = 0;    // first column shown after the fixed ones
  int lastFixed = 4;        // columns 0 to lastFixed never scroll
  int visibleColumns = 0;
  int extraWidth = 0;
  struct LabelTab {
    ChartRect rect;
    std::string name;
    int id = 0;
    int width = 100;
  };
  std::map<int16_t, LabelTab> tabs{{0, {{}, "所有商品", 0, 90}}};
  int arrowWidth = 16;
  int thumbStart = 0, thumbEnd = 0, scrollable = 0, visibleScrollable = 0;
};

class CQuoteLstGraph : public CBaseGTT, public CBaseDTT {
 public:
  ChartRect SetRect(int left, int top, int right, int bottom) override;
  void Clear() override;
  CQuoteListData* Data() const { return static_cast<CQuoteListData*>(m_pData); }
  // Adds or replaces a row by its row number (or by its code for a negative number).
  void UpdateRow(const stuQuoteRow& row);
  // The row of a code (letter case ignored), or null.
  const stuQuoteRow* FindRow(const std::string& code) const;
  std::string SelectedCode() const;
  std::string NextCode(const std::string& code, int direction) const;
  void PageBlock(uint8_t out[8]) const;
  void Draw(gfx::Canvas& g) override;
  int OnScroll(unsigned flags, int direction, int x, int y) override;
  int OnLButtonDown(unsigned flags, int x, int y, int& kind, int64_t& value) override;
  int OnLButtonDblClk(unsigned flags, int x, int y) override;
  int OnRButtonUp(unsigned flags, int x, int y, int& kind, int64_t& value) override;
  int OnMouseMove(unsigned flags, int x, int y) override;
  int OnLButtonUp(unsigned flags, int x, int y) override;
  int OnKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
  // The row under a point, 0 with none.
  int RowAt(int x, int y) const;
  // Row numbers in the order shown (visible rows only).
  std::vector<int> OrderedRows() const;
  // Sorts by the sort column and numbers the rows 1, 2, 3 ... in that order;
  // the selection follows its row.
  void SortRows();

 private:
  // What a point hits: kind 1 a row (value its number, 0 none) or the header
  // (value 0; the sort changes), 3 a label tab (value its id), 4 the scroll bar.
  bool HitTest(int x, int y, int& kind, int64_t& value);
  void LayoutColumns();
  void ScrollColumns(int d);
  void DrawTabs(gfx::Canvas& g, const gfx::Font& f);
  void DrawScrollBar(gfx::Canvas& g);

  ChartRect m_header, m_rows, m_labels, m_scroll;
  std::vector<std::pair<int, int>> m_columns;  // shown column and its x
  std::vector<std::pair<int, ChartRect>> m_rowRects;
};
