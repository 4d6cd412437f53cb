/*
 * Writes rows of text, or a client report with titled sections, to an Excel workbook through
 * libxlsxwriter. Both exports build the workbook under a temporary name beside the target and end
 * in Finish, which closes it and renames the file over the target. An existing target is therefore
 * replaced only after the workbook has been written without error. Both return 0 on success and -1
 * on failure.
 */
#include "account/ExcelExport.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace {

constexpr double kColumnWidth = 20;
constexpr double kRowHeight = 15;
constexpr lxw_col_t kReportColumns = 7;  // A..G

// A name beside the target, so the final rename stays on one file system.
std::string TempPathFor(const std::string& path) {
  // The suffix is a dot, 8 hex digits and ".tmp", 13 characters in all, so it fits the 24 bytes
  // with its end mark. The random part keeps two exports to one target from sharing a temporary
  // file, unless they draw the same number.
  std::random_device rd;
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(rd()));
  return path + suffix;
}

// Closes the workbook into the temporary file and moves it over the target.
int Finish(lxw_workbook* book, const std::string& tmp, const std::string& path) {
  // The library writes the file at this point and frees the workbook even when it reports an
  // error, so the book, its sheets and its formats must not be used afterwards.
  const lxw_error closed = workbook_close(book);
  std::error_code ec;
  if (closed == LXW_NO_ERROR) {
    std::filesystem::rename(tmp, path, ec);
    if (!ec) return 0;
  }
  // Reached when the close or the rename failed. The error of the removal itself is ignored, as
  // the result is -1 either way.
  std::filesystem::remove(tmp, ec);
  return -1;
}

lxw_format* TitleFormat(lxw_workbook* book, double size) {
  lxw_format* f = workbook_add_format(book);
  format_set_bold(f);
  format_set_font_size(f, size);
  format_set_align(f, LXW_ALIGN_CENTER);
  format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
  return f;
}

// A title over rows first..last and columns A..G (0-based rows).
void MergedTitle(lxw_worksheet* sheet, lxw_row_t first, lxw_row_t last, lxw_format* f,
                 const std::string& text) {
  // The library counts columns from 0 and includes both ends, so the last one is 7 - 1 = 6, column
  // G.
  worksheet_merge_range(sheet, first, 0, last, kReportColumns - 1, text.c_str(), f);
}

}  // namespace

int ExportGridToExcel(const std::string& path, const ExcelRows& rows, std::size_t n) {
  if (n == 0 || rows.empty()) return -1;
  if (n > rows.size()) n = rows.size();
  // The first row sets the width of the sheet: cells of a later row beyond that count are not
  // written. Reading rows[0] relies on the check for an empty list above.
  const std::size_t columns = rows[0].size();
  const std::string tmp = TempPathFor(path);
  lxw_workbook* book = workbook_new(tmp.c_str());
  if (book == nullptr) return -1;
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  // Without the guard, a first row with no cells would make columns - 1 wrap round to the largest
  // size_t.
  if (columns > 0) worksheet_set_column(sheet, 0, static_cast<lxw_col_t>(columns - 1), kColumnWidth, nullptr);
  for (std::size_t r = 0; r < n; ++r) {
    worksheet_set_row(sheet, static_cast<lxw_row_t>(r), kRowHeight, nullptr);
    // A row shorter than the titles ends where its texts end.
    const std::size_t cells = std::min(columns, rows[r].size());
    for (std::size_t c = 0; c < cells; ++c)
      worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                             rows[r][c].c_str(), nullptr);
  }
  return Finish(book, tmp, path);
}

int ExportReportToExcel(const std::string& path, const stuReportData& report) {
  const std::string tmp = TempPathFor(path);
  lxw_workbook* book = workbook_new(tmp.c_str());
  if (book == nullptr) return -1;
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* big = TitleFormat(book, 26);
  lxw_format* title = TitleFormat(book, 18);

  MergedTitle(sheet, 0, 1, big, "客户报表");
  worksheet_set_column(sheet, 0, 4, kColumnWidth, nullptr);
  const std::string* header[] = {&report.login, &report.agency, &report.start, &report.end,
                                 &report.queryTime};
  for (lxw_col_t c = 0; c < 5; ++c) worksheet_write_string(sheet, 2, c, header[c]->c_str(), nullptr);

  lxw_row_t r = 3;  // 0-based: the sheet's row 4
  if (const std::size_t k = report.pairs.size(); k > 0) {
    MergedTitle(sheet, 3, 4, title, "账户资金");
    for (std::size_t i = 0; i < k; ++i) {
      // Three pairs share a row, each taking a name column and a value column. Pair i = 4 goes to
      // row 5 + 1 = 6, columns 2 and 3.
      const auto row = static_cast<lxw_row_t>(5 + i / 3);
      const auto col = static_cast<lxw_col_t>(2 * (i % 3));
      worksheet_write_string(sheet, row, col, report.pairs[i].first.c_str(), nullptr);
      worksheet_write_string(sheet, row, col + 1, report.pairs[i].second.c_str(), nullptr);
    }
    // The next free row after the pairs. With k = 7 they fill rows 5 to 7 and r becomes 8; with k
    // = 6 they fill rows 5 and 6 and r is 8 as well, which leaves row 7 blank.
    r = static_cast<lxw_row_t>(k / 3 + 1 + 5);
  }
  // On entry r is the section's first title row. For r = 8 and three data rows, the title covers 8
  // and 9, the header is on 10, the data on 11 to 13, and r ends as 10 + 3 + 1 = 14 for the next
  // title.
  for (const stuReportSection& s : report.sections) {
    MergedTitle(sheet, r, r + 1, title, s.title);
    r += 2;
    for (std::size_t c = 0; c < s.header.size(); ++c)
      worksheet_write_string(sheet, r, static_cast<lxw_col_t>(c), s.header[c].c_str(), nullptr);
    lxw_row_t row = r + 1;
    for (const auto& [number, cells] : s.rows) {
      for (std::size_t c = 0; c < cells.size(); ++c)
        worksheet_write_string(sheet, row, static_cast<lxw_col_t>(c), cells[c].c_str(), nullptr);
      ++row;
    }
    r += static_cast<lxw_row_t>(s.rows.size() + 1);
  }
  return Finish(book, tmp, path);
}
