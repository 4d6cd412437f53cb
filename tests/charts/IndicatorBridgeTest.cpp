// The K-line's indicators through the formula library.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "ChartFixture.h"
#include "zelkova/FormulaFace.h"

namespace {

// The data is declared ahead of the graph that is given its address, so it is destroyed after it.
// SetUp installs the indicators and attaches the data before the period is set.
struct Indicators : ::testing::Test {
  // Runs once before the suite's first test, so the formula library is initialised before anything
  // is calculated.
  static void SetUpTestSuite() { CFormulaFace::InitDefineTech(); }
  CKLineData data;
  CKLineGraph graph;
  void SetUp() override {
    data.InstallDefaultIndicators(true);
    graph.SetData(&data);
    graph.SetPeriod(100);
  }
  // Pushes n history records ten minutes apart, so no two share a time. Record 0 closes at 50,
  // opens at 49.6, with high 50.9, low 48.9 and volume 1000; the sine gives turning points and the
  // drift a slow rise.
  void Feed(int n) {
    for (int i = 0; i < n; ++i) {
      double c = 50 + 8 * std::sin(i / 7.0) + 0.05 * i;
      stuChartQuote q = Quote(LocalSeconds(2020, 1, 1) + i * 600, c - 0.4, c + 0.9, c - 1.1, c, 1000 + (i * 37) % 500);
      graph.PushRecord(q, 0);
    }
  }
};

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream ss(line);
  std::string cell;
  while (std::getline(ss, cell, ',')) out.push_back(cell);
  return out;
}

}  // namespace

TEST_F(Indicators, TitlesAndTheMacdValuesOfTheCalculator) {
  Feed(120);
  graph.CalcIndexes();
  stuIndexDesc* macd = data.FindIndicatorByName("MACD");
  stuIndexDesc* vol = data.FindIndicatorByName("VOL");
  ASSERT_NE(macd, nullptr);
  ASSERT_NE(vol, nullptr);
  EXPECT_EQ(macd->title, "MACD(12,26,9)");
  EXPECT_EQ(vol->title, "VOL(5,10)");
  EXPECT_EQ(vol->paramCount, 3);
  ASSERT_EQ(macd->lineCount, 3);
  EXPECT_EQ(macd->line[0].name, "DIF");
  EXPECT_EQ(macd->line[2].style, 2);
  // The parameter entry writes its title with square brackets, the indicator's own title with
  // round ones.
  EXPECT_EQ(data.Param("MACD").title, "MACD[12,26,9]");

  // The same bars through zelkova-calc.
  std::string csv = ::testing::TempDir() + "chart_bars.csv";
  {
    // The inner block closes the stream, so the file is flushed before the calculator opens it.
    std::ofstream f(csv);
    f << "time,open,high,low,close,volume,amount\n";
    char line[256];
    for (auto& [key, b] : data.bars) {
      // The time leaves out year and seconds to fit an int: key 20200101001000 becomes 1010010,
      // January 1, 00:10. Nine significant digits restore a float exactly.
      std::snprintf(line, sizeof line, "%d,%.9g,%.9g,%.9g,%.9g,%u,%u\n", int((key % 10000000000ULL) / 100), b.open,
                    b.high, b.low, b.close, unsigned(b.volume), unsigned(b.amount));
      f << line;
    }
  }
  std::string cmd = std::string(ZELKOVA_CALC) + " run --store MACD --bars " + csv;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out, last;
  char buf[4096];
  // Reads to the end before pclose and keeps the last non-empty line, the row compared with the
  // newest bar.
  while (fgets(buf, sizeof buf, p)) {
    std::string l(buf);
    while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
    if (!l.empty()) last = l;
  }
  ASSERT_EQ(pclose(p), 0) << cmd;
  auto cells = Split(last);
  // One leading cell and three indicator lines, hence the l + 1 below.
  ASSERT_EQ(cells.size(), 4u) << last;
  const stuKLineBar& newest = data.bars.rbegin()->second;
  for (int l = 0; l < 3; ++l) EXPECT_NEAR(newest.index[macd->pane][l], std::stof(cells[size_t(l + 1)]), 1e-5) << l;
  // The main pane's MA5 is the mean of the last five closes.
  double sum = 0;
  auto it = data.bars.rbegin();
  for (int i = 0; i < 5; ++i, ++it) sum += it->second.close;
  EXPECT_NEAR(newest.index[0][0], sum / 5, 1e-3);
}

TEST_F(Indicators, OnlyTheNewest32767BarsGoIn) {
  Feed(32767 + 100);
  graph.CalcIndexes();
  auto oldest = data.bars.begin();
  EXPECT_EQ(oldest->second.index[0][0], kNoValue);
  EXPECT_NE(data.bars.rbegin()->second.index[0][0], kNoValue);
  EXPECT_TRUE(std::isfinite(data.bars.rbegin()->second.index[0][0]));
}

TEST_F(Indicators, NothingIsRecalculatedWhileTheBarsStayTheSame) {
  Feed(60);
  graph.CalcIndexes();
  stuKLineBar& newest = data.bars.rbegin()->second;
  float ma5 = newest.index[0][0];
  // A planted marker: it survives as long as the calculation is skipped.
  newest.index[0][0] = 12345;
  graph.CalcIndexes();
  EXPECT_EQ(newest.index[0][0], 12345);
  // A merged real-time quote changes no indicator; a new history bar does.
  graph.PushRecord(Quote(LocalSeconds(2020, 1, 1) + 60 * 600, 50, 50, 50, 50, 1), 0);
  graph.CalcIndexes();
  EXPECT_NE(data.bars.rbegin()->second.index[0][0], kNoValue);
  // The bar before the last is the one that held the marker, so the new bar made older bars
  // calculate again too.
  EXPECT_NE(std::prev(data.bars.end(), 2)->second.index[0][0], 12345);
  (void)ma5;
}

TEST_F(Indicators, MoreThanThreeDisplayedNamesCalculateNothing) {
  Feed(30);
  // Thirty bars are plenty for MA5, so a missing value comes from the fourth name and not from too
  // few bars.
  data.calcNames = {"MA", "VOL", "MACD", "KDJ"};
  ++data.revision;
  graph.CalcIndexes();
  EXPECT_EQ(data.bars.rbegin()->second.index[0][0], kNoValue);
}

TEST_F(Indicators, HugeVolumesSaturateInsteadOfWrapping) {
  Feed(20);
  stuChartQuote q = Quote(LocalSeconds(2020, 1, 1) + 20 * 600, 50, 50, 50, 50, 0);
  q.volume = 1e13;  // beyond the library's 32-bit volume
  graph.PushRecord(q, 0);
  graph.CalcIndexes();
  stuIndexDesc* vol = data.FindIndicatorByName("VOL");
  ASSERT_NE(vol, nullptr);
  // Wrapping 1e13 to 32 bits would leave 1316134912 and show about 131613; the saturated volume
  // shows about 429496.73.
  float v = data.bars.rbegin()->second.index[vol->pane][0];
  // The library's value, divided by 10000 as every line above a million is.
  EXPECT_FLOAT_EQ(v, 4294967295.0f / 10000);
}
