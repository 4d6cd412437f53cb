/*
 * Runs a MACD formula over 60 made-up closes and then a malformed formula through the engine
 * fixture, to see one success and one reported failure.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"

using namespace ztest;

TEST(Smoke, MacdRuns) {
  ClearStore();
  std::vector<float> c;
  for (int i = 0; i < 60; ++i) c.push_back(10 + (i % 7));
  Outcome o = RunText("DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2,COLORSTICK;", BarsFromCloses(c));
  ASSERT_TRUE(o.ok) << o.error;
  ASSERT_EQ(o.names.size(), 3u);
  // The formula spells the label MACD, yet the name comes back in lower case.
  EXPECT_EQ(o.names[2], "macd");
  EXPECT_EQ(o.styles[2], 289);
  EXPECT_EQ(o.lines[0].size(), 60u);
  Outcome bad = CheckText("X:MA(C);");
  EXPECT_FALSE(bad.ok);
  std::printf("%s\n", bad.error.c_str());
}
