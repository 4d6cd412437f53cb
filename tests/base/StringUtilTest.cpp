/*
 * Tables of inputs and expected results for the string helpers: padding, path splitting, last-of
 * search, hex output and printf-style formatting.
 */
#include <gtest/gtest.h>

#include <string>

#include "link/StringUtil.h"

// Side 1 puts the fill on the right, while 2 and 0 put it on the left. Text that is too long loses
// its end whichever side is given.
TEST(StringUtil, PadString) {
  struct Case {
    const char* text;
    int width;
    int side;
    const char* want;
  } cases[] = {
      {"abc", 5, 1, "abc--"}, {"abc", 5, 2, "--abc"}, {"abc", 5, 0, "--abc"},
      {"abcdef", 4, 1, "abcd"}, {"abcdef", 4, 2, "abcd"}, {"", 3, 1, "---"},
      {"abc", 0, 1, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PadString(c.text, c.width, c.side, '-'), c.want) << c.text << " " << c.width;
}

TEST(StringUtil, SplitPath) {
  struct Case {
    const char* path;
    const char* dir;
    const char* name;
  } cases[] = {
      {"a/b/c.cpp", "a/b", "c.cpp"}, {"C:\\src\\ftmsgq.cpp", "C:\\src", "ftmsgq.cpp"},
      {"/top", "", "top"},           {"plain", "", "plain"},
      {"dir/", "dir", ""},
  };
  for (const Case& c : cases) {
    // Both outputs start as "x", so a part that is empty must be cleared, not just left alone.
    // "/top" and "plain" both give an empty folder.
    std::string dir = "x", name = "x";
    SplitPath(c.path, &dir, &name);
    EXPECT_EQ(dir, c.dir) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
  }
}

TEST(StringUtil, FindLastOf) {
  EXPECT_EQ(FindLastOf("a/b\\c", "/\\"), 3u);
  EXPECT_EQ(FindLastOf("abc", "/"), std::string::npos);
  EXPECT_EQ(FindLastOf("", "/"), std::string::npos);
}

TEST(StringUtil, HexString) {
  const unsigned char bytes[] = {0x01, 0xAB};
  EXPECT_EQ(HexString(bytes, 2, 0), "01AB");
  EXPECT_EQ(HexString(bytes, 2, 1), "01ab");
  EXPECT_EQ(HexString(bytes, 0, 1), "");
}

namespace {
// Passes one va_list twice. This works only if VFormatString reads from a copy, because a list
// that has been consumed cannot be read again.
std::string FormatTwice(int size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string first = VFormatString(size, format, args);
  std::string second = VFormatString(size, format, args);
  va_end(args);
  return first + "|" + second;
}
}  // namespace

TEST(StringUtil, FormattingRetriesWithAFreshArgumentList) {
  // The result needs 3003 characters, far beyond the starting size of 4.
  std::string long_text(3000, 'z');
  // A 4-byte start forces a second attempt over the same arguments.
  EXPECT_EQ(FormatTwice(4, "%s-%d", long_text.c_str(), 42),
            long_text + "-42|" + long_text + "-42");
  EXPECT_EQ(FormatString("%04d%s", 7, "x"), "0007x");
}
