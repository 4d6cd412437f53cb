// Whole-series and per-bar built-ins: warm-up, empties and the well-known definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "EngineFixture.h"

using namespace ztest;

namespace {

// Checks the built-in functions in two ways: tables of small inputs with results worked out by
// hand, and a long random walk compared with definitions computed here in double. RunCases clears
// the store, runs each text over bars made from closes and compares the last output line bar by
// bar. The expected empties matter as much as the numbers, since they fix where each function
// starts.
struct Case {
  const char* text;
  std::vector<float> closes;
  std::vector<float> want;
};

void RunCases(const std::vector<Case>& cases) {
  ClearStore();
  for (const Case& c : cases) {
    Outcome o = RunText(c.text, BarsFromCloses(c.closes));
    ASSERT_TRUE(o.ok) << c.text << ": " << o.error;
    const std::vector<float>& got = o.lines.back();
    ASSERT_EQ(got.size(), c.want.size()) << c.text;
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_TRUE(Same(got[i], c.want[i])) << c.text << " bar " << i << ": " << got[i] << " want " << c.want[i];
  }
}

}  // namespace

TEST(SeriesFuncs, WarmUpAndEmpties) {
  const float e = E();
  // In SUMBARS(C,5) over 1, 2, 3, 9 the third bar needs 3 + 2, so 2 bars, and the fourth is enough
  // alone, so 1. HHVBARS(C,3) starts on the second bar when there are exactly 3 bars, because a
  // window as long as the series grows from the start; with 4 bars it waits for a full window. The
  // second AVEDEV window, 2, 3, 5, has mean 10/3 and deviations 4/3, 1/3 and 5/3, so 10/9.
  RunCases({
      {"X:MA(C,5);", {1, 2, 3, 4}, {e, e, e, e}},
      {"X:MA(C,5);", {1, 2, 3, 4, 5}, {e, e, e, e, 3}},
      {"X:MA(REF(C,1),2);", {1, 2, 3, 4}, {e, e, 1.5f, 2.5f}},
      {"X:MA(C,0);", {1, 2}, {e, e}},
      {"X:MEMA(C,5);", {1, 2, 3, 4, 5}, {e, e, e, e, e}},
      {"X:MEMA(C,2);", {1, 2, 3, 4}, {e, 1.5f, 2.25f, 3.125f}},
      {"X:EXPMEMA(C,5);", {1, 2, 3, 4, 5}, {e, e, e, e, 3}},
      {"X:EXPMEMA(C,2);", {1, 2, 3}, {e, 1.5f, (6 + 1.5f) / 3}},
      {"X:EXPMA(C,12);", std::vector<float>(12, 7), std::vector<float>(12, 7)},
      {"X:EXPMA(C,12);", std::vector<float>(11, 7), std::vector<float>(11, e)},
      {"X:EXPMA(C,2);", {1, 2, 3}, {1, 5.0f / 3, (6 + 5.0f / 3) / 3}},
      {"X:EMA(C,3);", {1, 2, 3}, {1, 1.5f, 2.25f}},
      {"X:EMA(C,4);", {1, 2, 3}, {e, e, e}},
      {"X:SMA(C,3,3);", {3, 6, 9}, {e, e, e}},
      {"X:SMA(C,3,1);", {3, 6, 9}, {3, 4, 17.0f / 3}},
      {"X:DMA(C,0.5);", {2, 4, 6}, {2, 3, 4.5f}},
      {"X:DMA(C,1);", {2, 4, 6}, {2, 4, 6}},
      {"X:HHV(H,0);", {1, 3, 2}, {e, 4, 4}},
      {"X:HHV(C,2);", {1, 3, 2, 1}, {e, 3, 3, 2}},
      {"X:HHV(C,9);", {1, 3, 2}, {e, e, e}},
      {"X:HHVBARS(H,0);", {1, 3, 2}, {e, 0, 1}},
      {"X:HHVBARS(C,3);", {5, 5, 1, 0}, {e, e, 1, 2}},
      {"X:HHVBARS(C,3);", {5, 5, 1}, {e, 0, 1}},
      {"X:LLV(C,2);", {3, 1, 2, 4}, {e, 1, 1, 2}},
      {"X:LLVBARS(C,3);", {3, 1, 2, 4}, {e, e, 1, 2}},
      {"X:COUNT(C>3,0);", {1, 5, 5, 2}, {0, 1, 2, 2}},
      {"X:COUNT(C>3,2);", {5, 5, 1, 5}, {1, 2, 1, 1}},
      {"X:COUNT(REF(C,1)>3,3);", {5, 5, 5}, {0, 1, 2}},
      {"X:COUNT(REF(C,1),3);", {5, 5, 5}, {e, 1, 2}},
      {"X:SUM(C,2);", {1, 2, 3, 4}, {1, 3, 5, 7}},
      {"X:SUM(C,0);", {1, 2, 3, 4}, {1, 3, 6, 10}},
      {"X:SUM(V,10);", {1, 2, 3}, {100, 200, 300}},
      {"X:REF(C,1);", {1, 2, 3}, {e, 1, 2}},
      {"X:REF(C,-1);", {1, 2, 3}, {e, e, e}},
      {"X:REF(C,3);", {1, 2, 3}, {e, e, e}},
      {"X:BACKSET(C>2,2);", {1, 2, 3, 1}, {0, 1, 1, 0}},
      {"X:BARSCOUNT(REF(C,1));", {1, 2, 3}, {e, 0, 1}},
      {"X:BARSSINCE(C>2);", {1, 3, 1, 4}, {e, 0, 1, 2}},
      {"X:BARSLAST(C>2);", {1, 3, 1, 4, 1}, {e, 0, 1, 0, 1}},
      {"X:SUMBARS(C,0);", {1, 2, 3}, {0, 0, 0}},
      {"X:SUMBARS(C,6);", {1, 2, 3}, {e, e, 3}},
      {"X:SUMBARS(C,5);", {1, 2, 3, 9}, {e, e, 2, 1}},
      {"X:CROSS(C,3);", {1, 2, 4, 5}, {e, 0, 1, 0}},
      {"X:CROSS(C,3);", {2, 3, 4}, {e, 0, 0}},
      {"X:STD(C,3);", {1, 2, 3}, {e, e, 0.816497f}},
      {"X:AVEDEV(C,3);", {1, 2, 3, 5}, {e, e, 2.0f / 3, 10.0f / 9}},
  });
}

TEST(SeriesFuncs, PerBarRoutines) {
  const float e = E();
  // A routine with only numbers still yields one value per bar, as SQRT(4) does, and an empty
  // input stays empty in the result. STD(5,3) treats 5 as a constant series: two bars of warm-up,
  // then a deviation of 0.
  RunCases({
      {"X:SQRT(4);", {1, 2}, {2, 2}},
      {"X:SQRT(REF(C,2));", {4, 9, 16, 25}, {e, e, 2, 3}},
      {"X:SQRT(C)+1;", {4, 9}, {3, 4}},
      {"X:EXP(1);", {1}, {2.718282f}},
      {"X:MAX(C,O+0.5);", {2}, {2}},
      {"X:MIN(C,9);", {2, 10}, {2, 9}},
      {"X:MOD(7,3);", {1}, {1}},
      {"X:FMOD(0-7,2);", {1}, {-1}},
      {"X:MOD(C,0);", {5}, {e}},
      {"X:POW(C,2);", {3}, {9}},
      {"X:ABS(0-C);", {3}, {3}},
      {"X:STD(5,3);", {1, 2, 3}, {e, e, 0}},
      {"X:WEEKDAY;", {1, 2}, {e, e}},
      {"X:NOT(C,C);", {1, 2}, {e, e}},
  });
}

TEST(SeriesFuncs, QuoteAccessors) {
  ClearStore();
  // The volume is 2^32 - 1, which a float cannot hold, so the expected result is the rounded 2^32.
  // AMOUNT comes out as a hundredth of the stored number: 123456 becomes 1234.56.
  SHistoryUnit bar{0, 1.5f, 3, 1, 2, 4294967295u, 123456};
  Outcome o = RunText("A:AMOUNT;B:VOL;C1:o;D:OPEN;E1:Open;", {bar});
  ASSERT_TRUE(o.ok) << o.error;
  EXPECT_FLOAT_EQ(o.lines[0][0], 1234.56f);
  EXPECT_EQ(o.lines[1][0], 4294967296.0f);
  EXPECT_EQ(o.lines[2][0], 1.5f);
  EXPECT_EQ(o.lines[3][0], 1.5f);
  EXPECT_EQ(o.lines[4][0], 1.5f);
}

// After warm-up the averages and deviations agree with their textbook definitions.
TEST(SeriesFuncs, MatchWellKnownDefinitions) {
  ClearStore();
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> step(-1.0f, 1.0f);
  std::vector<float> c;
  float v = 50;
  for (int i = 0; i < 400; ++i) c.push_back(v += step(rng));
  // Must equal the 14 written in the formula text below, or the definitions would describe other
  // windows.
  const int n = 14;
  Outcome o = RunText("M:MA(C,14);S:STD(C,14);HI:HHV(C,14);LO:LLV(C,14);E1:EMA(C,14);", BarsFromCloses(c));
  ASSERT_TRUE(o.ok) << o.error;
  // Seeded with the first close, as the engine's EMA is, so the two can be compared from bar 0 and
  // not only after warm-up.
  double ema = c[0];
  for (size_t i = 0; i < c.size(); ++i) {
    if (i > 0) ema = (2.0 * c[i] + (n - 1) * ema) / (n + 1);
    EXPECT_NEAR(o.lines[4][i], ema, 1e-3) << i;
    // The other four lines need a full window, which first exists at bar 13. Skipping earlier bars
    // also keeps i + 1 - n from wrapping around, as it is unsigned.
    if (i + 1 < static_cast<size_t>(n)) continue;
    double sum = 0, hi = -1e9, lo = 1e9;
    for (size_t j = i + 1 - n; j <= i; ++j) {
      sum += c[j];
      hi = std::max<double>(hi, c[j]);
      lo = std::min<double>(lo, c[j]);
    }
    double mean = sum / n, var = 0;
    for (size_t j = i + 1 - n; j <= i; ++j) var += (c[j] - mean) * (c[j] - mean);
    // The engine keeps its running values in floats, so small differences from the double result
    // are expected.
    EXPECT_NEAR(o.lines[0][i], mean, 1e-3) << i;
    // The squares are divided by n, not n - 1, matching the engine's deviation.
    EXPECT_NEAR(o.lines[1][i], std::sqrt(var / n), 1e-3) << i;
    // An extreme is one of the input values and involves no arithmetic, so it must match exactly.
    EXPECT_EQ(o.lines[2][i], static_cast<float>(hi)) << i;
    EXPECT_EQ(o.lines[3][i], static_cast<float>(lo)) << i;
  }
}
