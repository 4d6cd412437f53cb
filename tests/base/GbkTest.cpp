/*
 * Checks conversion between UTF-8 and GBK and the cutting of GBK text to a byte limit. The plain
 * calls put a mark where something doesn't convert; the strict ones refuse the whole text. Several
 * threads also convert at once, to show that calls don't disturb one another.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/Gbk.h"

TEST(Gbk, PromptRoundTrip) {
  EXPECT_EQ(base::Utf8ToGbk("提示"), "\xCC\xE1\xCA\xBE");
  EXPECT_EQ(base::GbkToUtf8("\xCC\xE1\xCA\xBE"), "提示");
}

TEST(Gbk, MixedTextAndEmpty) {
  std::string text = "现货 order 挂牌/发售 123";
  EXPECT_EQ(base::GbkToUtf8(base::Utf8ToGbk(text)), text);
  EXPECT_EQ(base::Utf8ToGbk(""), "");
  EXPECT_EQ(base::GbkToUtf8(""), "");
}

TEST(Gbk, BadInputIsReplacedNotDropped) {
  struct Case {
    std::string utf8;
    std::string gbk;
  } toGbk[] = {
      {"a\xF0\x9F\x98\x80" "b", "a?b"},   // an emoji GBK lacks
      {"a\xE6" "b", "a?b"},               // a lead byte without its tail
      {"\xE6\x8F", "?"},                  // cut short at the end
  };
  for (const Case& c : toGbk) EXPECT_EQ(base::Utf8ToGbk(c.utf8), c.gbk);
  // Towards UTF-8 the mark is U+FFFD, the three bytes EF BF BD, where the other direction uses
  // '?'.
  EXPECT_EQ(base::GbkToUtf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(base::GbkToUtf8("\xCC"), "\xEF\xBF\xBD");
}

TEST(Gbk, ConvertsOnManyThreads) {
  std::vector<std::thread> threads;
  // One int per thread, so no two threads write the same element and no lock is needed.
  std::vector<int> ok(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&ok, t] {
      for (int i = 0; i < 200; ++i) {
        std::string text = std::string("提示").append(std::to_string(i));
        ok[t] += base::GbkToUtf8(base::Utf8ToGbk(text)) == text;
      }
    });
  for (auto& th : threads) th.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(ok[t], 200);
}

TEST(Gbk, StrictFormsRefuseWhatDoesNotConvert) {
  EXPECT_EQ(base::Utf8ToGbkStrict("提示"), "\xCC\xE1\xCA\xBE");
  EXPECT_EQ(base::GbkToUtf8Strict("\xCC\xE1\xCA\xBE"), "提示");
  // Empty text is a valid result, distinct from a refusal.
  EXPECT_EQ(base::Utf8ToGbkStrict(""), "");
  EXPECT_FALSE(base::Utf8ToGbkStrict("a\xF0\x9F\x98\x80"));  // no GBK form
  EXPECT_FALSE(base::Utf8ToGbkStrict("a\xFF"));              // not UTF-8
  EXPECT_FALSE(base::GbkToUtf8Strict("a\xCC"));              // cut in the middle of a character
}

TEST(Gbk, CutKeepsWholeCharacters) {
  const std::string code = base::Utf8ToGbk("AB白银CD");  // 2 + 4 + 2 bytes
  struct Case {
    size_t limit;
    std::string expected;
  } cases[] = {{9, code}, {8, code}, {5, base::Utf8ToGbk("AB白")}, {3, "AB"}, {0, ""}};
  // At limit 5, "AB白" fills 4 bytes and the fifth would be half of the next character, so that
  // byte goes unused.
  for (const Case& c : cases) EXPECT_EQ(base::CutGbk(code, c.limit), c.expected) << c.limit;
  EXPECT_EQ(base::CutGbk(base::Utf8ToGbk("白银黄金铜"), 9), base::Utf8ToGbk("白银黄金"));
}
