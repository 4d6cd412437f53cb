// A printable page of text cells: the customer report (title, five header
// items, fund pairs, tables, footer) and the delivery order (top block,
// tables, bottom block). Layout places every cell; drawing paints only the
// cells that meet the asked window, so a tall page scrolls cheaply.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Canvas.h"

struct stuReportCell {
  std::string text;
  gfx::RectF rc;
  float size = 12;
  bool bold = true;
  gfx::HAlign align = gfx::HAlign::Center;
  gfx::Color textColor = gfx::Color::Rgb(10, 10, 10);
  gfx::Color backColor = gfx::Color::Rgb(255, 255, 255);
};

struct stuReportTable {
  stuReportCell title;
  std::vector<stuReportCell> header;
  std::map<int, std::vector<stuReportCell>> rows;  // by row number
};

class CReportPage {
 public:
  // Pages above this height cannot be held as one picture.
  static constexpr int kMaxPageHeight = gfx::Image::kMaxImageSide;

  void Clear();
  // The report's title, its five header items (item 3 left empty unless
  // shown) and the standing notice under the tables.
  void SetHeader(const std::string& title, const std::vector<std::string>& items, bool showItem3);
  void SetPairs(const std::string& title, const std::vector<std::pair<std::string, std::string>>& pairs);
  void AddTable(const std::string& title, const std::vector<std::string>& header,
                const std::map<int, std::vector<std::string>>& rows);
  // The delivery order's blocks: a title and rows of texts.
  void SetTopBlock(const std::string& title, const std::vector<std::vector<std::string>>& rows);
  void SetBottomBlock(const std::string& title, const std::vector<std::vector<std::string>>& rows);

  // Places every cell for the width; returns the page height.
  int LayoutReport(int width);
  int LayoutContract(int width);
  int Height() const { return m_height; }
  int Width() const { return m_width; }

  // Paints the cells that meet the window (page coordinates) translated so
  // the window's top-left lands at the canvas origin.
  void Draw(gfx::Canvas& canvas, const gfx::RectF& window) const;
  // The whole page as a picture of the page's size on the background (alpha
  // 0 leaves it transparent), with the encoder of "image/" + the path's
  // extension (png, bmp, jpeg, gif, tiff). False, and nothing written, for
  // another extension ("jpg" included), a page too tall, or a failed write.
  bool Save(const std::string& path, gfx::Color background) const;

  const std::vector<stuReportTable>& Tables() const { return m_tables; }
  const std::vector<stuReportCell>& Cells() const { return m_cells; }

 private:
  int LayoutTables(int y);
  void LayoutBlock(std::vector<std::vector<stuReportCell>>& rows, int& y) const;

  std::string m_title;
  std::vector<std::string> m_items;
  std::string m_pairTitle;
  std::vector<std::pair<std::string, std::string>> m_pairs;
  std::vector<stuReportTable> m_tables;
  std::string m_footer;
  std::string m_topTitle, m_bottomTitle;
  std::vector<std::vector<std::string>> m_topRows, m_bottomRows;
  bool m_contract = false;

  // Every placed cell but the tables', in drawing order.
  std::vector<stuReportCell> m_cells;
  int m_width = 0;
  int m_height = 0;
};
