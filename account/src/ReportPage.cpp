/*
 * Places a report or a contract as text cells on a page and paints them on a canvas or into an
 * image file. Content is set first, then LayoutReport or LayoutContract computes rectangles in
 * page pixels and the page size, which Draw and Save rely on. Head, block and footer cells go into
 * m_cells, while table cells keep their rectangles inside m_tables. Draw therefore has to find the
 * index in m_cells where the tables belong. Content changed after a layout needs another layout
 * before it is drawn.
 */
#include "account/ReportPage.h"

#include <algorithm>
#include <cmath>

#include "gfx/ImageEncoders.h"

using gfx::HAlign;
using gfx::RectF;

namespace {

constexpr gfx::Color kHeaderBack = gfx::Color::Rgb(175, 175, 175);
constexpr gfx::Color kDataBack = gfx::Color::Rgb(225, 225, 225);
constexpr const char* kFooter = "如对本协议有任何异议,请在24小时内与本公司联系，否则视为有效!";

// Takes two corners and stores origin and size. Callers pass four zeros when a layout step sets
// the rectangle later.
stuReportCell Cell(const std::string& text, float x0, float y0, float x1, float y1, float size = 12,
                   HAlign align = HAlign::Center) {
  stuReportCell c;
  c.text = text;
  c.rc = RectF{x0, y0, x1 - x0, y1 - y0};
  c.size = size;
  c.align = align;
  return c;
}

// Wide enough for the text at its size: a full em for CJK and other
// non-ASCII characters, six tenths of one for ASCII.
float TextWidth(const std::string& text, float size) {
  float w = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    // UTF-8 continuation bytes add nothing, so a character of several bytes counts once, at its
    // lead byte. "A1中" at size 12 gives 7.2 + 7.2 + 12 = 26.4.
    if (ch < 0x80) w += 0.6f * size;
    else if ((ch & 0xC0) != 0x80) w += size;
  }
  return w;
}

// The comparisons are strict, so rectangles that merely share an edge do not meet.
bool Meets(const RectF& a, const RectF& b) {
  return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

void DrawCell(gfx::Canvas& canvas, const stuReportCell& c) {
  // The inset takes one pixel from each side, so a cell this small would have nothing left to
  // fill.
  if (c.rc.w <= 2 || c.rc.h <= 2) return;
  // The one-pixel inset lets the page show between cells as their lines.
  canvas.FillRect(gfx::Brush::Solid(c.backColor), RectF{c.rc.x + 1, c.rc.y + 1, c.rc.w - 2, c.rc.h - 2});
  if (c.text.empty()) return;
  gfx::Font font;
  font.pixelSize = c.size;
  font.bold = c.bold;
  gfx::TextFormat fmt;
  fmt.h = c.align;
  fmt.v = gfx::VAlign::Middle;
  fmt.ellipsis = true;
  canvas.DrawText(c.text, font, RectF{c.rc.x + 4, c.rc.y, c.rc.w - 8, c.rc.h}, fmt, c.textColor);
}

}  // namespace

void CReportPage::Clear() { *this = CReportPage(); }

void CReportPage::SetHeader(const std::string& title, const std::vector<std::string>& items, bool showItem3) {
  m_title = title;
  m_items = items;
  // LayoutReport reads five items whenever there is a title, so a shorter list is padded with
  // empty texts and a longer one cut.
  m_items.resize(5);
  // Blanked rather than erased, so that the fifth item keeps its index and thus its place on the
  // page.
  if (!showItem3) m_items[3].clear();
  m_footer = kFooter;
}

void CReportPage::SetPairs(const std::string& title,
                           const std::vector<std::pair<std::string, std::string>>& pairs) {
  m_pairTitle = title;
  m_pairs = pairs;
}

void CReportPage::AddTable(const std::string& title, const std::vector<std::string>& header,
                           const std::map<int, std::vector<std::string>>& rows) {
  stuReportTable t;
  t.title.text = title;
  for (const auto& h : header) {
    t.header.push_back(Cell(h, 0, 0, 0, 0));
    t.header.back().backColor = kHeaderBack;
  }
  // Rows are renumbered from 0 in key order, and a skipped row leaves no gap: with keys 0, 1, 2
  // and row 1 too long, rows 0 and 2 become 0 and 1. A row shorter than the header is kept.
  int next = 0;
  for (const auto& [n, row] : rows) {
    // A row longer than its header has no columns to go in.
    if (row.size() > header.size()) continue;
    auto& cells = t.rows[next++];
    for (const auto& text : row) {
      cells.push_back(Cell(text, 0, 0, 0, 0));
      cells.back().backColor = kDataBack;
    }
  }
  m_tables.push_back(std::move(t));
}


void CReportPage::SetTopBlock(const std::string& title, const std::vector<std::vector<std::string>>& rows) {
  m_topTitle = title;
  m_topRows = rows;
}

void CReportPage::SetBottomBlock(const std::string& title, const std::vector<std::vector<std::string>>& rows) {
  m_bottomTitle = title;
  m_bottomRows = rows;
}

// Stacks the tables from y downwards and returns the y below the last one. Both layouts set
// m_width before calling it, since the columns divide that width.
int CReportPage::LayoutTables(int y) {
  const float w = static_cast<float>(m_width);
  for (stuReportTable& t : m_tables) {
    const std::size_t n = t.header.size();
    // Draw stops at the same table, so cells that got no rectangle here are not painted.
    if (n == 0) return y;  // no columns: the remaining tables take no room
    t.title = Cell(t.title.text, 0, y, w, y + 35, 20);
    t.title.bold = true;
    y += 35;
    // Whole pixels per column, with the remainder going to the last one: 12 columns on a width of
    // 1000 are 83 each, and the last is 1000 - 913 = 87.
    const int cw = m_width / static_cast<int>(n);
    float x = 0;
    int bottom = y + 30;
    for (std::size_t c = 0; c < n; ++c) {
      const float width = c + 1 == n ? static_cast<float>(m_width - cw * static_cast<int>(n - 1)) : cw;
      t.header[c].rc = RectF{x, static_cast<float>(y), width, 30};
      // Every column walks all rows from the top again and ends at the same bottom; a short row
      // still takes its full height. With y at 145 before the title, the header starts at 180, two
      // rows at 210 and 245, and the table ends at 280.
      int slot = y + 30;
      for (auto& [number, cells] : t.rows) {
        if (c < cells.size()) cells[c].rc = RectF{x, static_cast<float>(slot), width, 35};
        slot += 35;
      }
      bottom = slot;
      x += width;
    }
    y = bottom;
  }
  return y;
}

int CReportPage::LayoutReport(int width) {
  m_contract = false;
  m_width = width;
  m_cells.clear();
  const float w = static_cast<float>(width);
  if (!m_title.empty()) {
    stuReportCell title = Cell(m_title, 0, 0, w, 50, 26);
    title.bold = true;
    m_cells.push_back(title);
    // Five items of 300 by 20: even indexes sit at the right edge, odd ones at the left.
    const float right = w - 300;
    const RectF at[] = {{right, 50, 300, 20}, {0, 70, 300, 20}, {right, 70, 300, 20},
                        {0, 90, 300, 20}, {right, 90, 300, 20}};
    for (std::size_t i = 0; i < 5; ++i) {
      stuReportCell item = Cell(m_items[i], 0, 0, 0, 0, 12, i % 2 == 0 ? HAlign::Right : HAlign::Left);
      item.rc = at[i];
      m_cells.push_back(item);
    }
  }
  // The head area keeps its 110 pixels even when there is no title.
  int y = 110;
  if (!m_pairs.empty()) {
    m_cells.push_back(Cell(m_pairTitle, 0, 110, w, 145, 20));
    // Three pairs share a line, each taking a label column and a value column, hence six columns.
    const int c = width / 6;
    for (std::size_t k = 0; k < m_pairs.size(); ++k) {
      const float x = static_cast<float>((k % 3) * 2 * c);
      const float top = static_cast<float>(145 + (k / 3) * 25);
      m_cells.push_back(Cell(m_pairs[k].first, x, top, x + c, top + 25, 12, HAlign::Left));
      m_cells.back().backColor = kHeaderBack;
      m_cells.push_back(Cell(m_pairs[k].second, x + c, top, x + 2 * c, top + 25, 12, HAlign::Right));
      m_cells.back().backColor = kDataBack;
    }
    // Rounds up to whole lines: 15 pairs give 17 / 3 = 5 lines and y = 270, and a sixteenth pair
    // would open a sixth line.
    y = 145 + static_cast<int>((m_pairs.size() + 2) / 3) * 25;
  } else {
    y = 145;
  }
  y = LayoutTables(y);
  // The footer has to be the last cell pushed, because Draw paints the last one after the tables.
  if (!m_footer.empty()) m_cells.push_back(Cell(m_footer, 0, y, w, y + 30, 16));
  // The 30 pixels are added with or without a footer.
  m_height = y + 30;
  return m_height;
}

namespace {

// A cell of a block is 300 wide, or wider when its text needs it.
float BlockCellWidth(const stuReportCell& c) { return std::max(300.0f, TextWidth(c.text, c.size) + 16); }

float BlockRowWidth(const std::vector<stuReportCell>& row) {
  float w = 0;
  for (const auto& c : row) w += BlockCellWidth(c);
  return w;
}

}  // namespace

void CReportPage::LayoutBlock(std::vector<std::vector<stuReportCell>>& rows, int& y) const {
  for (auto& row : rows) {
    // Cells follow each other from the left; the last of several sits at the
    // right edge. A row is as high as its largest text needs.
    float x = 0;
    float rowHeight = 20;
    // Size 26 needs 39 pixels; size 12 would need 18 and gets the minimum of 20.
    for (const auto& c : row) rowHeight = std::max(rowHeight, c.size * 1.5f);
    for (std::size_t i = 0; i < row.size(); ++i) {
      const float w = BlockCellWidth(row[i]);
      // A row with a single cell keeps it at the left.
      const bool lastOfMany = row.size() >= 2 && i + 1 == row.size();
      row[i].rc = RectF{lastOfMany ? static_cast<float>(m_width) - w : x, static_cast<float>(y), w, rowHeight};
      x += w;
    }
    y += static_cast<int>(rowHeight);
  }
}

int CReportPage::LayoutContract(int width) {
  m_contract = true;
  m_cells.clear();
  // Outer texts are small and face their page edge, inner ones are large and centred. Three texts
  // become 12 left, 26 centre, 12 right; two texts have no inner one.
  const auto cellsOf = [](const std::vector<std::vector<std::string>>& texts) {
    std::vector<std::vector<stuReportCell>> rows;
    for (const auto& r : texts) {
      std::vector<stuReportCell> cells;
      for (std::size_t i = 0; i < r.size(); ++i) {
        const bool edge = i == 0 || (r.size() >= 2 && i + 1 == r.size());
        cells.push_back(Cell(r[i], 0, 0, 0, 0, edge ? 12 : 26,
                             i == 0 ? HAlign::Left : edge ? HAlign::Right : HAlign::Center));
      }
      rows.push_back(std::move(cells));
    }
    return rows;
  };
  auto top = cellsOf(m_topRows), bottom = cellsOf(m_bottomRows);
  // The page widens to its longest row rather than cut the texts.
  float needed = static_cast<float>(width);
  for (const auto* rows : {&top, &bottom})
    for (const auto& r : *rows) needed = std::max(needed, BlockRowWidth(r));
  // Rounded up so the widest row still fits. It must be set before the blocks and tables are
  // placed, as both read m_width.
  m_width = static_cast<int>(std::ceil(needed));
  const float w = static_cast<float>(m_width);
  const auto block = [&](const std::string& title, std::vector<std::vector<stuReportCell>>& rows, int& y) {
    // Pushed even when the title is empty, since Draw counts exactly one title cell before the top
    // rows.
    m_cells.push_back(Cell(title, 0, y, w, y + 50, 26));
    y += 50;
    LayoutBlock(rows, y);
    // The cells are copied, so this has to follow LayoutBlock or the copies would lack their
    // rectangles.
    for (auto& r : rows) m_cells.insert(m_cells.end(), r.begin(), r.end());
  };
  int y = 0;
  block(m_topTitle, top, y);
  y = LayoutTables(y);
  block(m_bottomTitle, bottom, y);
  m_height = y;
  return m_height;
}

// The window is in page coordinates. Its corner moves to the canvas origin, so with window.y at
// 200 a cell at 210 is painted at 10. The clip is set after the shift and so uses page coordinates
// too.
void CReportPage::Draw(gfx::Canvas& canvas, const RectF& window) const {
  canvas.Save();
  canvas.Translate(-window.x, -window.y);
  canvas.IntersectClip(window);
  const auto paint = [&](const stuReportCell& c) {
    if (Meets(c.rc, window)) DrawCell(canvas, c);
  };
  // The tables come between the head cells and the last block.
  std::size_t split = m_cells.size();
  if (!m_footer.empty() && !m_contract) split = m_cells.size() - 1;
  if (m_contract) {
    split = 1;  // the top title, then its rows
    // Must match the cells LayoutContract pushed: top rows of 2 and 3 texts give 1 + 5 = 6.
    // Changing the top block without a new layout would put the tables at the wrong index.
    for (const auto& r : m_topRows) split += r.size();
  }
  for (std::size_t i = 0; i < split && i < m_cells.size(); ++i) paint(m_cells[i]);
  for (const stuReportTable& t : m_tables) {
    if (t.header.empty()) break;
    paint(t.title);
    for (const auto& h : t.header) paint(h);
    for (const auto& [n, cells] : t.rows)
      for (const auto& c : cells) paint(c);
  }
  for (std::size_t i = split; i < m_cells.size(); ++i) paint(m_cells[i]);
  canvas.Restore();
}

bool CReportPage::Save(const std::string& path, gfx::Color background) const {
  // The encoder is found by "image/" + the extension: "jpeg" finds one, "jpg" none.
  const std::string mimeType = gfx::MimeTypeOfPath(path);
  if (!gfx::HasImageEncoder(mimeType)) return false;
  // Checked before the bitmap is allocated; a width or height of zero or less is refused as well
  // as an oversized page.
  if (m_width <= 0 || m_height <= 0 || m_height > kMaxPageHeight || m_width > gfx::Image::kMaxImageSide)
    return false;
  gfx::Bitmap bmp(m_width, m_height);
  auto canvas = gfx::MakeCairoCanvas(bmp);
  canvas->Clear(background);
  // The window is the whole page, so nothing is shifted.
  Draw(*canvas, RectF{0, 0, static_cast<float>(m_width), static_cast<float>(m_height)});
  return bmp.SaveAs(path, mimeType);
}
