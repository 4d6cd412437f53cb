/*
 * Reads the first sheet of a workbook by running a Python script with openpyxl and parsing what it
 * prints. The script writes tab-separated records for cells, bold fonts, column widths, row
 * heights and merged ranges, and ReadWorkbook sorts them into the view by their first field. Texts
 * are escaped on the Python side and restored by Unescape, so a tab or line break in a cell can't
 * split a record.
 */
#include "WorkbookReader.h"

#include <cstdio>
#include <sstream>

#include <unistd.h>

namespace {

// One record a line, fields split by a tab; texts are written with their
// line breaks and tabs escaped.
const char* const kScript = R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
esc = lambda s: str(s).replace('\\', '\\\\').replace('\t', '\\t').replace('\n', '\\n')
for row in ws.iter_rows():
    for c in row:
        if c.value is not None:
            print('cell\t%s\t%s\t%s' % (c.coordinate, c.data_type, esc(c.value)))
        if c.font is not None and c.font.b:
            print('bold\t%s\t%s' % (c.coordinate, c.font.sz))
for k, d in ws.column_dimensions.items():
    if d.width:
        for i in range(d.min or 0, (d.max or 0) + 1):
            if i > 0:
                print('width\t%s\t%s' % (openpyxl.utils.get_column_letter(i), d.width))
# A row without a height of its own has the sheet's default one.
for k in range(1, ws.max_row + 1):
    d = ws.row_dimensions[k] if k in ws.row_dimensions else None
    print('height\t%d\t%s' % (k, (d.height if d is not None and d.height else None) or ws.sheet_format.defaultRowHeight))
for m in ws.merged_cells.ranges:
    print('merged\t%s' % m.coord)
)PY";

// Works in one pass from the left, so an escaped backslash followed by "n" comes back as those two
// characters and not as a line break. A lone backslash at the end is kept.
std::string Unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char n = s[++i];
      out += n == 't' ? '\t' : n == 'n' ? '\n' : n;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

WorkbookView ReadWorkbook(const std::string& path) {
  WorkbookView view;
  // One script per process: suites run side by side.
  const std::string script = "/tmp/korvane_read_workbook_" + std::to_string(::getpid()) + ".py";
  if (FILE* f = std::fopen(script.c_str(), "w")) {
    std::fputs(kScript, f);
    std::fclose(f);
  }
  // The Debian interpreter, which holds the packaged openpyxl.
  const std::string cmd = "/usr/bin/python3 " + script + " '" + path + "'";
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return view;
  std::string out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  // pclose waits for the script and returns its exit status; a Python exception makes it nonzero.
  // The script file may go only after that.
  view.ok = pclose(p) == 0;
  std::remove(script.c_str());
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> f;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      f.push_back(line.substr(start, tab - start));
    // The piece after the last tab is added even when empty, so a cell with an empty text still
    // has its four fields.
    f.push_back(line.substr(start));
    if (f[0] == "cell" && f.size() == 4) {
      view.types[f[1]] = f[2];
      view.cells[f[1]] = Unescape(f[3]);
    } else if (f[0] == "bold" && f.size() == 3) {
      // The script prints this record for bold cells alone, so a missing entry means the cell
      // isn't bold.
      view.fontSizes[f[1]] = std::stod(f[2]);
    } else if (f[0] == "width" && f.size() == 3) {
      view.columnWidths[f[1]] = std::stod(f[2]);
    } else if (f[0] == "height" && f.size() == 3) {
      view.rowHeights[std::stoi(f[1])] = std::stod(f[2]);
    } else if (f[0] == "merged" && f.size() == 2) {
      view.merged.push_back(f[1]);
    }
  }
  return view;
}
