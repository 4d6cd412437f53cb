// The issue-market area's rules: button numbers, chart periods and the unlock
// check against the log-in digest.
#include <gtest/gtest.h>

#include "session/Digests.h"
#include "shell/IssueAreaRules.h"

// The whole text after the prefix must be a decimal number that fits an int. "SLGPBtn17" gives 17,
// while an empty tail, a trailing letter, a sign, a different prefix or a number past the int
// range such as 99999999999 each give -1.
TEST(IssueAreaRules, ButtonNumbersAreTheWholeDecimalTail) {
  const struct {
    const char* name;
    const char* prefix;
    int number;
  } cases[] = {{"SLGPBtn1", "SLGPBtn", 1},        {"SLGPBtn17", "SLGPBtn", 17},  {"SLQKBtn8", "SLQKBtn", 8},
               {"SLGPBtn", "SLGPBtn", -1},        {"SLGPBtn1a", "SLGPBtn", -1},  {"SLGPBtn-1", "SLGPBtn", -1},
               {"SLQKBtn7", "SLGPBtn", -1},       {"item_MultTChart5", "item_MultTChart", 5},
               {"SLGPBtn99999999999", "SLGPBtn", -1}};
  for (const auto& c : cases) EXPECT_EQ(NameNumber(c.name, c.prefix), c.number) << c.name;
}

TEST(IssueAreaRules, ChartButtonsTwoToTenAreTheKLinePeriods) {
  // The index is the button number: button 2 gives period 1, button 7 gives 60 and button 8 gives
  // 100. Buttons 0, 1, 11 and 12 lie outside the range and give 0, as does a negative number.
  const int expected[] = {0, 0, 1, 5, 10, 15, 30, 60, 100, 101, 102, 0, 0};
  for (int button = 0; button <= 12; ++button) EXPECT_EQ(SlChartButtonPeriod(button), expected[button]) << button;
  EXPECT_EQ(SlChartButtonPeriod(-3), 0);
}

TEST(IssueAreaRules, UnlockComparesTheDigestOfTheTrimmedPassword) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    // The digest is built the way the check must rebuild it, from mode, account and password, so
    // both modes run through the same cases. Only blanks around the typed text are forgiven; case
    // and length still count, and an empty typed text or an empty stored digest is refused.
    const std::string digest = PasswordDigest(mode, PasswordBytes("trader"), PasswordBytes("secret1"));
    EXPECT_TRUE(UnlockPasswordMatches("secret1", mode, "trader", digest));
    EXPECT_TRUE(UnlockPasswordMatches("  secret1 ", mode, "trader", digest));
    EXPECT_FALSE(UnlockPasswordMatches("secret2", mode, "trader", digest));
    EXPECT_FALSE(UnlockPasswordMatches("secret", mode, "trader", digest));
    EXPECT_FALSE(UnlockPasswordMatches("Secret1", mode, "trader", digest));
    EXPECT_FALSE(UnlockPasswordMatches("", mode, "trader", digest));
    EXPECT_FALSE(UnlockPasswordMatches("secret1", mode, "trader", ""));
  }
  // An empty log-in password still never unlocks with an empty text.
  EXPECT_FALSE(UnlockPasswordMatches("   ", 0, "trader", PasswordDigest(0, "trader", "")));
  // Mode 1 covers the account: another account's digest does not match.
  EXPECT_FALSE(UnlockPasswordMatches("pw", 1, "trader", PasswordDigest(1, "other", "pw")));
}
