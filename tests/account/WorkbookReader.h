// Reads a workbook back through openpyxl, as another spreadsheet program
// would, so the tests judge the file and not our writer's view of it.
#pragma once

#include <map>
#include <string>
#include <vector>

struct WorkbookView {
  bool ok = false;
  std::map<std::string, std::string> cells;      // "B3" -> text
  std::map<std::string, double> columnWidths;    // "A" -> width
  std::map<int, double> rowHeights;              // 1-based row -> height
  std::vector<std::string> merged;               // "A1:G2"
  std::map<std::string, std::string> types;      // "B3" -> openpyxl data type
  std::map<std::string, double> fontSizes;       // "A1" -> size, for bold cells
};

WorkbookView ReadWorkbook(const std::string& path);
