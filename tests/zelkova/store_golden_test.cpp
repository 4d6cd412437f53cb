// zelkova-calc, reading the ten shipped indicators from the packed store beside
// it, against values computed independently (golden_store/make_golden.py).
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef ZELKOVA_CALC
namespace {

using Table = std::vector<std::vector<std::string>>;

// Splits on plain commas and knows no quoting. Empty cells are kept, so "a,,b" gives three cells
// and "a," gives two; the comparison below needs them to tell a missing value from a number. Blank
// lines are dropped and don't count as rows.
Table ParseCsv(const std::string& text) {
  Table t;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // getline stops at the line feed, so a CRLF file would otherwise leave a carriage return stuck
    // to the last cell and break the text comparisons.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> cells;
    size_t pos = 0;
    for (;;) {
      size_t comma = line.find(',', pos);
      cells.push_back(line.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
      if (comma == std::string::npos) break;
      pos = comma + 1;
    }
    t.push_back(cells);
  }
  return t;
}

std::string GoldenPath(const std::string& file) {
  // Without the variable the path is relative, so the test then has to be started from the source
  // root.
  const char* root = std::getenv("KORVANE_SOURCE_DIR");
  return std::string(root ? root : ".") + "/tests/zelkova/golden_store/" + file;
}

std::string ReadAll(FILE* f) {
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  return out;
}

}  // namespace
#endif

TEST(StoreGolden, ShippedIndicatorsFromTheStore) {
#ifndef ZELKOVA_CALC
  GTEST_SKIP() << "zelkova-calc is not part of this build";
#else
  // Relative tolerance of single-precision series against a double computation.
  // CCI divides by a mean deviation that is tiny right after a flat stretch, which
  // magnifies the rounding of its running sums.
  const struct {
    const char* name;
    double relative;
  } indicators[] = {{"MA", 2e-4},  {"BOLL", 2e-4}, {"MACD", 2e-4}, {"KDJ", 2e-4}, {"RSI", 2e-4},
                    {"CCI", 2e-3}, {"PSY", 2e-4},  {"DMI", 2e-4},  {"DMA", 2e-4}, {"VOL", 2e-4}};
  for (const auto& [name, relative] : indicators) {
    SCOPED_TRACE(name);
    // Standard error is merged into the output so that a failed run explains itself in the
    // assertion. It also means that a warning printed by a successful run would be parsed as a
    // row.
    const std::string cmd =
        std::string(ZELKOVA_CALC) + " run --store " + name + " --bars " + GoldenPath("bars.csv") + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    // Read to the end before pclose, which closes the pipe and would cut off a child that is still
    // writing.
    const std::string out = ReadAll(pipe);
    ASSERT_EQ(pclose(pipe), 0) << out;
    const Table got = ParseCsv(out);
    std::ifstream in(GoldenPath(std::string(name) + ".csv"));
    std::stringstream want_text;
    want_text << in.rdbuf();
    const Table want = ParseCsv(want_text.str());
    // One header and 240 bars. A golden file that can't be opened reads as an empty table and is
    // caught here too.
    ASSERT_EQ(want.size(), 241u);
    ASSERT_EQ(got.size(), want.size()) << out;
    // Line names come back as written in the formula, in lower case.
    std::vector<std::string> header = got[0];
    for (auto& cell : header)
      for (char& ch : cell) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // The first heading names no formula line, so it is compared exactly as printed.
    header[0] = got[0][0];
    EXPECT_EQ(header, want[0]);
    int mismatches = 0;
    // The limit is checked between rows, so one bad row can carry the count past ten. It starts
    // again for the next indicator.
    for (size_t r = 1; r < want.size() && mismatches < 10; ++r) {
      ASSERT_EQ(got[r].size(), want[r].size()) << "row " << r;
      EXPECT_EQ(got[r][0], want[r][0]);
      for (size_t c = 1; c < want[r].size(); ++c) {
        const std::string where = "bar " + std::to_string(r - 1) + " line " + want[0][c];
        // atof turns an empty cell into 0, which could pass for a real value near zero, so empties
        // are settled first: two empties agree, one alone is a mismatch.
        if (want[r][c].empty() || got[r][c].empty()) {
          if (want[r][c] != got[r][c] && !(want[r][c].empty() && got[r][c].empty())) {
            ADD_FAILURE() << where << ": got '" << got[r][c] << "', want '" << want[r][c] << "'";
            ++mismatches;
          }
          continue;
        }
        const double g = std::atof(got[r][c].c_str()), w = std::atof(want[r][c].c_str());
        // The fixed 0.001 keeps values near zero from needing an exact match. For a wanted 50 at
        // 2e-4 the allowance is 0.001 + 0.01 = 0.011.
        if (std::fabs(g - w) > 1e-3 + relative * std::fabs(w)) {
          ADD_FAILURE() << where << ": got " << g << ", want " << w;
          ++mismatches;
        }
      }
    }
  }
#endif
}
