// The workbooks of the history grids and the customer report, read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "WorkbookReader.h"
#include "account/ExcelExport.h"

namespace fs = std::filesystem;

namespace {

// Gives each test an empty directory of its own, so that FilesIn can also prove that no temporary
// file stayed beside the workbook.
class ExcelExport : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name keeps the tests apart; clearing the directory first removes what an
    // interrupted run left, which would upset the file counts.
    dir = fs::temp_directory_path() /
          ("korvane_xlsx_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::size_t FilesIn() { return std::distance(fs::directory_iterator(dir), fs::directory_iterator()); }
  fs::path dir;
};

// Builds cells that name their own place: title, row index, dot, column. The text uses the index
// and not the map key, so the row stored under key 10 reads 限价单1.4 in its fifth column.
stuReportSection Section(const std::string& title, int columns, int rows) {
  stuReportSection s;
  s.title = title;
  for (int c = 0; c < columns; ++c) s.header.push_back("h" + std::to_string(c));
  for (int r = 0; r < rows; ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < columns; ++c) row.push_back(title + std::to_string(r) + "." + std::to_string(c));
    s.rows[r * 10] = row;  // row numbers need not be dense
  }
  return s;
}

}  // namespace

TEST_F(ExcelExport, AGridIsEveryCellAsTextUnderItsTitles) {
  const ExcelRows rows = {{"时间", "变动金额", "余额", "类型", "流水号", "备注"},
                          {"2026-12-16 09:30:00", "-12.50", "1000.00", "入金", "00017", "首笔"},
                          {"2026-12-16 10:00:00", "131072.01", "2000.00", "出金", "18", ""},
                          {"合计：", "131059.51"}};
  const fs::path out = dir / "grid.xlsx";
  ASSERT_EQ(ExportGridToExcel(out, rows, rows.size()), 0);
  const WorkbookView wb = ReadWorkbook(out);
  ASSERT_TRUE(wb.ok);
  EXPECT_EQ(wb.cells.at("A1"), "时间");
  EXPECT_EQ(wb.cells.at("F1"), "备注");
  EXPECT_EQ(wb.cells.at("A2"), "2026-12-16 09:30:00");
  EXPECT_EQ(wb.cells.at("F2"), "首笔");
  // Numbers stay the texts the grid showed, leading zeros included.
  EXPECT_EQ(wb.cells.at("E2"), "00017");
  // In the workbook format "s" marks a shared string, so 131072.01 was stored as text and not as a
  // number.
  EXPECT_EQ(wb.types.at("B3"), "s");
  EXPECT_EQ(wb.cells.at("B4"), "131059.51");
  // The totals row has two texts, and no empty cells are made up to the width of the title row.
  EXPECT_EQ(wb.cells.count("C4"), 0u);
  EXPECT_EQ(wb.cells.count("G1"), 0u);
  for (const char* col : {"A", "B", "C", "D", "E", "F"}) {
    ASSERT_TRUE(wb.columnWidths.count(col)) << col;
    // The sheet stores the width with the program's cell padding.
    EXPECT_NEAR(wb.columnWidths.at(col), 20, 1) << col;
  }
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(wb.rowHeights.at(r), 15) << r;
  // One file means that nothing but the finished workbook is left in the directory.
  EXPECT_EQ(FilesIn(), 1u);
}

// Both refusals return -1, and the earlier content shows that the target is not opened for writing
// before the input has been checked.
TEST_F(ExcelExport, NothingToWriteOrNoPlaceToWriteLeavesTheFileAlone) {
  const fs::path out = dir / "kept.xlsx";
  std::ofstream(out) << "earlier content";
  EXPECT_EQ(ExportGridToExcel(out, {}, 0), -1);
  // A row is there but the count passed is 0, so the count alone is enough to refuse.
  EXPECT_EQ(ExportGridToExcel(out, {{"a"}}, 0), -1);
  EXPECT_EQ(Slurp(out), "earlier content");
  EXPECT_EQ(FilesIn(), 1u);
  // A folder that does not exist: nothing written anywhere.
  EXPECT_EQ(ExportGridToExcel(dir / "missing" / "x.xlsx", {{"a"}, {"b"}}, 2), -1);
  stuReportData report;
  // The report is empty here, yet the missing folder must still give -1 and must not be created.
  EXPECT_EQ(ExportReportToExcel(dir / "missing" / "r.xlsx", report), -1);
  EXPECT_EQ(FilesIn(), 1u);
}

// Walks the layout from the top: main title in rows 1 and 2, account line in row 3, then the funds
// block if there are pairs, then the sections one after another.
TEST_F(ExcelExport, TheReportPutsEachBlockWhereTheRunningRowSays) {
  // Pairs stand three to a row from row 6 on, below a two-row title. Two pairs fill row 6, so the
  // first section starts at 7; seven need rows 6 to 8, so it starts at 9. Without pairs the block
  // and its title drop out and the section moves up to row 4.
  const struct {
    int pairs;
    int firstSectionRow;
  } cases[] = {{0, 4}, {2, 7}, {7, 9}};
  for (const auto& c : cases) {
    stuReportData report;
    report.login = "登陆账号:trader";
    report.agency = "所属机构:A01";
    report.start = "开始时间:2026-12-01";
    report.end = "结束时间:2026-12-16";
    report.queryTime = "查询时间:2026:12:17 09:00:00";
    for (int k = 0; k < c.pairs; ++k)
      report.pairs.emplace_back("项" + std::to_string(k), std::to_string(k * 100) + ".00");
    report.sections = {Section("限价单", 5, 2), Section("资金流水", 3, 1)};
    const fs::path out = dir / ("report" + std::to_string(c.pairs) + ".xlsx");
    ASSERT_EQ(ExportReportToExcel(out, report), 0);
    const WorkbookView wb = ReadWorkbook(out);
    ASSERT_TRUE(wb.ok);
    const auto merged = [&](const std::string& m) {
      return std::find(wb.merged.begin(), wb.merged.end(), m) != wb.merged.end();
    };
    EXPECT_TRUE(merged("A1:G2"));
    EXPECT_EQ(wb.cells.at("A1"), "客户报表");
    EXPECT_EQ(wb.fontSizes.at("A1"), 26);
    EXPECT_EQ(wb.cells.at("A3"), "登陆账号:trader");
    EXPECT_EQ(wb.cells.at("B3"), "所属机构:A01");
    EXPECT_EQ(wb.cells.at("E3"), "查询时间:2026:12:17 09:00:00");
    // Holds in all three cases for different reasons: with pairs this is the title of the funds
    // block, without them that of the first section.
    EXPECT_TRUE(merged("A4:G5")) << c.pairs;
    EXPECT_EQ(wb.cells.at("A4") == "账户资金", c.pairs > 0) << c.pairs;
    if (c.pairs == 7) {
      EXPECT_EQ(wb.cells.at("A4"), "账户资金");
      EXPECT_EQ(wb.cells.at("A6"), "项0");
      EXPECT_EQ(wb.cells.at("B6"), "0.00");
      // The third pair of a row begins in column E, as each pair takes a name cell and a value
      // cell; the seventh opens the third row at A8.
      EXPECT_EQ(wb.cells.at("E6"), "项2");
      EXPECT_EQ(wb.cells.at("A8"), "项6");
      EXPECT_EQ(wb.cells.at("B8"), "600.00");
    }
    const int r = c.firstSectionRow;
    const std::string title1 = "A" + std::to_string(r) + ":G" + std::to_string(r + 1);
    EXPECT_TRUE(merged(title1)) << c.pairs << " " << title1;
    EXPECT_EQ(wb.cells.at("A" + std::to_string(r)), "限价单");
    EXPECT_EQ(wb.fontSizes.at("A" + std::to_string(r)), 18);
    // The header follows the two title rows, and the data starts at r + 3.
    EXPECT_EQ(wb.cells.at("E" + std::to_string(r + 2)), "h4");
    EXPECT_EQ(wb.cells.at("A" + std::to_string(r + 3)), "限价单0.0");
    EXPECT_EQ(wb.cells.at("E" + std::to_string(r + 4)), "限价单1.4");
    // The next section follows at once: 2 title rows, a header and 2 rows.
    const int next = r + 5;
    EXPECT_TRUE(merged("A" + std::to_string(next) + ":G" + std::to_string(next + 1)));
    EXPECT_EQ(wb.cells.at("A" + std::to_string(next)), "资金流水");
    // Two title rows and a header again, so the only row of the second section is at next + 3.
    EXPECT_EQ(wb.cells.at("C" + std::to_string(next + 3)), "资金流水0.2");
  }
}
