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
  void Clear() override;
  void SetGoods(const stuChartGoods& goods) override;
  void SetQuote(const stuQuoteRow& row);
  void AddTick(const stuChartQuote& quote);
  void SetDisplayType(int type) { m_displayType = type; }
  void Draw(gfx::Canvas& g) override;
  int OnLButtonDown(unsigned flags, int x, int y, int& kind, int64_t& value) override;
  int OnLButtonDblClk(unsigned flags, int x, int y) override;
  int OnRButtonUp(unsigned flags, int x, int y, int& kind, int64_t& value) override;
  CRightPanelData* Data() const { return static_cast<CRightPanelData*>(m_pData); }

 private:
  int m_displayType = 0;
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
  // The row under a point, 0 with none.
  int RowAt(int x, int y) const;
  // Row numbers in the order shown.
  std::vector<int> OrderedRows() const;

 private:
  std::vector<std::pair<int, ChartRect>> m_rowRects;
};
