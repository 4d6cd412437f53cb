// Operators: the 0.001 tolerance of comparisons, empty values, remainder, IF/IFN,
// negation and precedence.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "EngineFixture.h"
#include "Value.h"

using namespace ztest;

namespace {

// Runs short formula texts through the engine and checks the result bar by bar against values
// worked out by hand. RunText gets bars built from closes, and want holds one number per bar for
// the last line the text outputs. Two smaller tests pin down the empty value itself and show that
// checking a text yields lines without numbers.
struct Case {
  const char* text;
  std::vector<float> closes;
  std::vector<float> want;
};

const float kInf = std::numeric_limits<float>::infinity();

}  // namespace

TEST(Operators, Table) {
  ClearStore();
  const float e = E();
  // Several rows fix how operators group. In 2*3%2 the remainder binds tighter, so it is 2*(3%2) =
  // 2. AND and OR share one level and run left to right, so 1 or 0 and 0 is (1 or 0) and 0 = 0.
  // Operands of % lose their fraction first: 7%2.9 is 7%2 = 1.
  const Case cases[] = {
      {"X:1<1;", {1}, {1}},  // equal values compare as less
      {"X:1>=1;", {1}, {0}},
      {"X:1=1;", {1}, {1}},
      {"X:1<=1;", {1}, {1}},
      {"X:1!=1.0005;", {1}, {0}},
      {"X:5>4.9995;", {1}, {0}},
      {"X:C<O;", {3}, {0}},
      {"X:C=O+0.5;", {3}, {1}},
      {"X:7%2.9;", {1}, {1}},
      {"X:0-7%2;", {1}, {-1}},
      {"X:1-2-3;", {1}, {-4}},
      {"X:2*3%2;", {1}, {2}},
      {"X:-2%3;", {1}, {-2}},
      {"X:1 or 0 and 0;", {1}, {0}},
      {"X:0 and 1 or 1;", {1}, {1}},
      {"X:1/0;", {1}, {kInf}},
      {"X:7%0;", {1}, {e}},
      {"X:(0/0)%2;", {1}, {e}},
      {"X:3000000000%2;", {1}, {e}},
      {"X:REF(C,1)+1;", {1, 2}, {e, 2}},
      {"X:REF(C,1)*0;", {1, 2}, {e, 0}},
      {"X:REF(C,1)>0;", {1, 2}, {0, 1}},
      {"X:REF(C,1)<9;", {1, 2}, {0, 1}},
      {"X:REF(C,1)&&1;", {1, 2}, {0, 1}},
      {"X:REF(C,1)||1;", {1, 2}, {1, 1}},
      {"X:REF(C,1)%2;", {1, 2}, {e, 1}},
      {"X:IF(C>2,1,0);", {1, 3}, {0, 1}},
      {"X:IFN(C>2,1,0);", {1, 3}, {1, 0}},
      {"X:IFF(1,2,3);", {1, 3}, {2, 2}},
      {"X:IF(0,C,3);", {1, 4}, {3, 3}},
      {"X:IF(REF(C,1),1,2);", {1, 4}, {2, 1}},
      {"X:-REF(C,1);", {1, 4}, {e, -1}},
      {"x:=C;y:=-x;z:x;", {1, 4}, {1, 4}},
  };
  for (const Case& c : cases) {
    Outcome o = RunText(c.text, BarsFromCloses(c.closes));
    ASSERT_TRUE(o.ok) << c.text << ": " << o.error;
    // Only the last line is compared, so a row may set up variables first and output them at its
    // end.
    const std::vector<float>& got = o.lines.back();
    ASSERT_EQ(got.size(), c.want.size()) << c.text;
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_TRUE(Same(got[i], c.want[i])) << c.text << " bar " << i << ": " << got[i] << " want " << c.want[i];
  }
}

TEST(Operators, EmptyIsExactBitPattern) {
  EXPECT_TRUE(zelkova::IsEmpty(E()));
  EXPECT_FALSE(zelkova::IsEmpty(std::nanf("")));
  EXPECT_FALSE(zelkova::IsEmpty(-std::nanf("")));
  uint32_t bits;
  float e = E();
  // The pattern is itself a NaN, so == could not tell it from other NaNs and the bytes have to be
  // compared.
  std::memcpy(&bits, &e, 4);
  EXPECT_EQ(bits, 0xFFFFFF7Fu);
}

TEST(Operators, ChecksDoNotComputeValues) {
  ClearStore();
  Outcome o = CheckText("X:C+1;Y:IF(1,2,3);");
  ASSERT_TRUE(o.ok) << o.error;
  EXPECT_TRUE(o.lines[0].empty());
  EXPECT_TRUE(o.lines[1].empty());
}
