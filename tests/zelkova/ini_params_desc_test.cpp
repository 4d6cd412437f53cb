/*
 * Checks the parser of parameter descriptions, texts in which each line carries a "Param#" mark
 * with optional words before and after it. SetDesc takes the text in, and GetLine, GetPrefix and
 * GetSuffix then copy parts of a line into the caller's buffer. The static quoting helpers are
 * tested on their own, since they edit a buffer in place.
 */
#include "ParamsDescParse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GbkTestUtil.h"

using namespace zelkova;

TEST(ParamsDesc, Validity) {
  struct Case {
    const char* text;
    int valid;
  };
  // A line break at the end adds no line, but an empty line between two marked ones makes the
  // whole text invalid. Null and empty texts are invalid too.
  const Case cases[] = {
      {nullptr, 0},          {"", 0},
      {"Param#1", 1},        {"a Param#1 b\r\nParam#2\r\n", 1},
      {"Param#1\r\n\r\nParam#2", 0}, {"Param#1\r\nno mark", 0},
      {"\"Param#1\"", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CParamsDescParse::IsValidDesc(c.text), c.valid) << (c.text ? c.text : "null");
}

TEST(ParamsDesc, PrefixAndSuffixOfEachLine) {
  CParamsDescParse p;
  const std::string desc = "  \"" + G("周期Param#1日") + "\r\nParam#2" + G("天") + "\r\n\"";
  EXPECT_EQ(p.SetDesc(("\"" + G("周期Param#1日") + "\r\nno mark").c_str()), 0);
  ASSERT_EQ(p.SetDesc(desc.c_str()), 0);  // the last line (a lone quote) has no mark
  ASSERT_EQ(p.SetDesc(("  \"" + G("周期Param#1日") + "\r\nParam#2" + G("天") + "\"").c_str()), 1);
  char buf[64];
  ASSERT_EQ(p.GetPrefix(0, buf, sizeof buf), 1);
  EXPECT_EQ(std::string(buf), G("周期"));
  ASSERT_EQ(p.GetSuffix(0, buf, sizeof buf), 1);
  EXPECT_EQ(std::string(buf), G("日"));
  // A line that begins with its mark has an empty prefix, which is still a success; 0 is kept for
  // a line that does not exist, such as 2 or -1 here.
  ASSERT_EQ(p.GetPrefix(1, buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "");
  ASSERT_EQ(p.GetSuffix(1, buf, sizeof buf), 1);
  EXPECT_EQ(std::string(buf), G("天"));
  EXPECT_EQ(p.GetLine(2, buf, sizeof buf), 0);
  EXPECT_EQ(p.GetLine(-1, buf, sizeof buf), 0);
  // The line with its terminator must fit.
  ASSERT_EQ(p.GetLine(1, buf, sizeof buf), 1);
  const int need = static_cast<int>(std::strlen(buf)) + 1;
  EXPECT_EQ(p.GetLine(1, buf, need - 1), 0);
  EXPECT_EQ(p.GetLine(1, buf, need), 1);
}

TEST(ParamsDesc, NothingKeptAnswersNothing) {
  CParamsDescParse p;
  char buf[16];
  EXPECT_EQ(p.GetLine(0, buf, sizeof buf), 0);
  EXPECT_EQ(p.GetPrefix(0, buf, sizeof buf), 0);
}

TEST(ParamsDesc, QuoteAndUnquote) {
  char a[32] = "  abc  ";
  CParamsDescParse::QuoteText(a, sizeof a);
  EXPECT_STREQ(a, "\"abc\"");
  // Quoting text that already has its quotes leaves one pair.
  CParamsDescParse::QuoteText(a, sizeof a);
  EXPECT_STREQ(a, "\"abc\"");
  // Five bytes hold three letters, one quote and the NUL, so just the closing quote gets in.
  char tight[5] = "abc";
  CParamsDescParse::QuoteText(tight, sizeof tight);
  EXPECT_STREQ(tight, "abc\"");
  char b[32] = " \"\"x\"\" ";
  // Repeated quotes and the blanks around them go from both ends, not just one pair.
  CParamsDescParse::UnquoteText(b);
  EXPECT_STREQ(b, "x");
  char c[8] = "xxyxx";
  EXPECT_STREQ(CParamsDescParse::TrimChar(c, 'x'), "y");
}
