// Workbooks of the history grids and the customer report. Each is written
// beside the chosen path and renamed over it only once complete, so a failed
// write leaves whatever the file held before.
#pragma once

#include <string>
#include <vector>

#include "account/ReportData.h"

using ExcelRows = std::vector<std::vector<std::string>>;

// Row 0 the column titles, rows 1.. the cells, the first n rows written from
// A1, every column 20 wide and every row 15 high. 0 written, -1 not written
// (no rows, or the file could not be written).
int ExportGridToExcel(const std::string& path, const ExcelRows& rows, std::size_t n);

// The report under the merged title "客户报表" (A1:G2): the header line in
// row 3, the fund pairs three to a row under "账户资金", then each section's
// merged title, header and rows with no blank rows between. 0 or -1 as above.
int ExportReportToExcel(const std::string& path, const stuReportData& report);
