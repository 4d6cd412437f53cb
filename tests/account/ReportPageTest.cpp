// The printable page: where its cells go, and the pictures it saves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "account/ReportPage.h"

namespace fs = std::filesystem;

namespace {

// Rows are keyed from 0 without gaps, and all cells hold the same text. With cells = 0 the rows
// exist but are empty.
std::map<int, std::vector<std::string>> Rows(int count, int cells) {
  std::map<int, std::vector<std::string>> rows;
  for (int r = 0; r < count; ++r) rows[r] = std::vector<std::string>(cells, "1234.56");
  return rows;
}

// The process id in the name keeps test runs at the same time from touching each other's files.
std::string Temp(const std::string& name) {
  return (fs::temp_directory_path() / ("korvane_page_" + std::to_string(::getpid()) + "_" + name)).string();
}

}  // namespace

TEST(ReportPage, ColumnsShareTheWidthAndTheLastTakesTheRest) {
  CReportPage page;
  page.AddTable("限价单", {"a", "b", "c", "d", "e", "f", "g"}, Rows(1, 7));
  const int h = page.LayoutReport(1000);
  const auto& t = page.Tables()[0];
  // The width is divided in whole units: 1000 / 7 = 142. The sixth column starts at 5 * 142 = 710,
  // and the last takes 1000 - 6 * 142 = 148.
  EXPECT_EQ(t.header[0].rc.w, 142);
  EXPECT_EQ(t.header[5].rc.x, 710);
  EXPECT_EQ(t.header[6].rc.w, 148);
  // No pairs: the tables start at 145; title 35, header 30, a row 35, footer 30.
  EXPECT_EQ(t.title.rc.y, 145);
  EXPECT_EQ(h, 145 + 35 + 30 + 35 + 30);
}

TEST(ReportPage, PairsRowsAndHeaderlessTables) {
  // Two and three pairs push the table down by the same 25, from 145 to 170; a fourth adds another
  // 25.
  const struct {
    int pairs;
    int tableTop;
  } cases[] = {{0, 145}, {2, 170}, {3, 170}, {4, 195}};
  for (const auto& c : cases) {
    CReportPage page;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int k = 0; k < c.pairs; ++k) pairs.emplace_back("项", "1.00");
    page.SetHeader("客户报表", {"登陆账号:a", "", "开始时间:", "结束时间:", "查询时间:"}, false);
    page.SetPairs("账户资金", pairs);
    page.AddTable("持仓单", {"a", "b"}, {{0, {"1", "2", "3"}}, {1, {"1"}}, {2, {"1", "2"}}});
    const int h = page.LayoutReport(600);
    const auto& t = page.Tables()[0];
    EXPECT_EQ(t.title.rc.y, c.tableTop) << c.pairs;
    // The long row is left out; the short one keeps its height.
    ASSERT_EQ(t.rows.size(), 2u);
    // One row lies above this one, so it starts 35 + 30 + 35 = 100 below the table's top: at 245
    // when there are no pairs.
    EXPECT_EQ(t.rows.at(1)[1].rc.y, c.tableTop + 35 + 30 + 35);
    EXPECT_EQ(h, c.tableTop + 35 + 30 + 2 * 35 + 30);
  }
  CReportPage none;
  none.AddTable("空", {}, Rows(3, 0));
  none.AddTable("后", {"a"}, Rows(3, 1));
  // A table without columns ends the layout. The one after it would need 35 + 30 + 3 * 35 = 170
  // for its title, header and rows, yet only the footer's 30 follows the 145.
  EXPECT_EQ(none.LayoutReport(600), 145 + 30);
}

TEST(ReportPage, PicturesByExtensionWithATransparentPage) {
  CReportPage page;
  page.SetHeader("客户报表", {"登陆账号:trader", "", "开始时间:2026-12-01", "结束时间:2026-12-16", "查询时间:2026:12:17 09:00:00"}, false);
  page.AddTable("资金流水", {"时间", "金额"}, Rows(3, 2));
  page.LayoutReport(800);
  const std::string png = Temp("r.png"), bmp = Temp("r.bmp"), jpg = Temp("r.jpg");
  ASSERT_TRUE(page.Save(png, gfx::Color::Argb(0, 0, 0, 0)));
  ASSERT_TRUE(page.Save(bmp, gfx::Color::Rgb(255, 255, 255)));
  // The short extension "jpg" is refused and leaves no file behind, while "jpeg" is accepted
  // below.
  EXPECT_FALSE(page.Save(jpg, gfx::Color::Argb(0, 0, 0, 0)));
  EXPECT_FALSE(fs::exists(jpg));
  for (const char* name : {"r.jpeg", "r.gif", "r.tiff"}) {
    EXPECT_TRUE(page.Save(Temp(name), gfx::Color::Argb(0, 0, 0, 0))) << name;
    EXPECT_GT(fs::file_size(Temp(name)), 0u) << name;
    fs::remove(Temp(name));
  }
  // The format is chosen by extension, so a name without one cannot be saved.
  EXPECT_FALSE(page.Save(Temp("noext"), gfx::Color::Argb(0, 0, 0, 0)));
  const auto img = gfx::Image::Load(png);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->Width(), 800);
  EXPECT_EQ(img->Height(), page.Height());
  // The page between cells is see-through; a cell is not.
  EXPECT_EQ(img->Pixels()[0] >> 24, 0u);
  // The index is row * width + column: row 25, column 400. The top byte of each pixel is its
  // alpha.
  EXPECT_EQ(img->Pixels()[25 * 800 + 400] >> 24, 0xFFu);
  if (std::getenv("KORVANE_KEEP_RENDERS") == nullptr) {
    fs::remove(png);
    fs::remove(bmp);
  } else {
    std::printf("render: %s\n", png.c_str());
  }
}

TEST(ReportPage, APageTooTallForOnePictureIsRefused) {
  CReportPage page;
  // The division rounds down and one row is added, so the rows alone, at 35 each, already exceed
  // the limit.
  page.AddTable("流水", {"a"}, Rows(CReportPage::kMaxPageHeight / 35 + 1, 1));
  EXPECT_GT(page.LayoutReport(400), CReportPage::kMaxPageHeight);
  EXPECT_FALSE(page.Save(Temp("tall.png"), gfx::Color::Argb(0, 0, 0, 0)));
  EXPECT_FALSE(fs::exists(Temp("tall.png")));
}

TEST(ReportPage, OnlyCellsInTheWindowArePainted) {
  CReportPage page;
  page.AddTable("流水", {"a", "b"}, Rows(400, 2));
  page.LayoutReport(600);
  gfx::RecordingCanvas all, window;
  page.Draw(all, gfx::RectF{0, 0, 600, static_cast<float>(page.Height())});
  // The page is 145 + 35 + 30 + 400 * 35 + 30 = 14240 high. A window of 400 starting at 5000 lies
  // wholly among the rows and meets about a dozen of the 400, hence the factor of ten below.
  page.Draw(window, gfx::RectF{0, 5000, 600, 400});
  EXPECT_GT(all.Ops().size(), 10 * window.Ops().size());
  // Without this check, a window that painted nothing would satisfy the comparison above.
  EXPECT_GT(window.Ops().size(), 0u);
}
