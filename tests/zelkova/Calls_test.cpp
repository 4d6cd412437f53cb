// Calls of built-ins and of stored formulas: argument checks, parameters and
// overrides, line choice, failures and call cycles.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "GbkTestUtil.h"

using namespace ztest;

namespace {

std::string MessageOf(const std::string& error) {
  const std::string tag = "[错误信息]：";
  size_t at = error.find(tag);
  if (at == std::string::npos) return error;
  at += tag.size();
  return error.substr(at, error.find("\r\n[参考下文]", at) - at);
}

class Calls : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearStore();
    AddFormula(0, "F2", "A:N;B:M;", "N:^P(1,100,5,1);M:^P(1,100,7,1);");
    AddFormula(0, "Ser", "Y:S*2;", "S:^T(2);");
    AddFormula(0, "Bad", "Y:ZZ;");
    AddFormula(0, "CycA", "Y:CycB;");
    AddFormula(0, "CycB", "Y:CycA+1;");
    AddFormula(0, "Semi", "Y:N;", "N:^P(1,100,5,1);/*;*/");
    AddFormula(4, "Twice", "RETURN:C*2;");
  }
  std::vector<SHistoryUnit> bars_ = BarsFromCloses({1, 2, 3});
};

}  // namespace

TEST_F(Calls, BuiltinArgumentChecks) {
  const std::pair<const char*, const char*> cases[] = {
      {"X:MA(C);", "参数个不对，函数MA( 浮点数组, 浮点数 ) 有2个参数"},
      {"X:OPEN(1);", "参数个不对，函数OPEN 有0个参数"},
      {"X:MA('X',5);", "函数MA的第1个参数类型不匹配，应当是浮点数组类型"},
      {"X:F2(1,2,3);", "参数个太多，指标公式公式F2有2个参数!"},
      {"X:F2('a');", "指标公式公式F2的第1个参数类型不匹配，应当是浮点常数"},
      {"X:Bad;", "调用指标公式公式Bad计算出错!"},
      {"X:CycA;", "调用指标公式公式CycA计算出错!"},
  };
  for (const auto& [text, message] : cases) {
    Outcome o = RunText(text, bars_);
    EXPECT_FALSE(o.ok) << text;
    EXPECT_EQ(MessageOf(o.error), message) << text;
  }
}

TEST_F(Calls, FormulaArgumentsAndLines) {
  const float e = E();
  const struct {
    const char* text;
    std::vector<float> want;
  } cases[] = {
      {"X:F2;", {5, 5, 5}},
      {"X:F2(1);", {1, 1, 1}},
      {"X:F2.B(1);", {7, 7, 7}},  // the second parameter keeps its default
      {"X:F2.b(1,2);", {2, 2, 2}},
      {"X:F2.zz;", {5, 5, 5}},  // a line nobody has gives the first
      {"X:F2(C);", {5, 5, 5}},  // a ^P parameter ignores a series
      {"X:Ser(C);", {2, 4, 6}},
      {"X:Ser;", {e, e, e}},  // a series parameter nobody supplied is empty
      {"X:Semi(1,2);", {1, 1, 1}},  // a ';' inside a comment counts as a parameter
      {"X:function.Twice;", {2, 4, 6}},
      {"X:F2+F2(2);", {7, 7, 7}},
  };
  for (const auto& c : cases) {
    Outcome o = RunText(c.text, bars_);
    ASSERT_TRUE(o.ok) << c.text << ": " << o.error;
    for (size_t i = 0; i < c.want.size(); ++i) EXPECT_TRUE(Same(o.lines[0][i], c.want[i])) << c.text << " bar " << i;
  }
}

TEST_F(Calls, OtherKindsNeedTheirKindWord) {
  Outcome o = RunText("X:Twice;", bars_);
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(MessageOf(o.error), "发现未知变量---> twice");
}

TEST_F(Calls, AFormulaNeverCallsItself) {
  zelkova::stuFormula* self = AddFormula(0, "Self", "Y:Self+1;");
  zelkova::CQTPar_NoPrint p;
  ASSERT_TRUE(p.Prepare(self));
  EXPECT_FALSE(p.Check());
  EXPECT_EQ(MessageOf(U(p.ErrorText())), "发现未知变量---> self");
}

TEST_F(Calls, TradingSystemLinesAreRearranged) {
  Outcome o = RunText("EXITSHORT:C>1;ENTERLONG:C>2;ENTERLONG:C>0;", bars_, 2);
  ASSERT_TRUE(o.ok) << o.error;
  ASSERT_EQ(o.names, (std::vector<std::string>{"enterlong", "", "", "exitshort"}));
  EXPECT_EQ(o.lines[0], (std::vector<float>{1, 1, 1}));  // the last ENTERLONG wins
  EXPECT_EQ(o.lines[1], (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(o.lines[2], (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(o.lines[3], (std::vector<float>{0, 1, 1}));
  EXPECT_EQ(o.styles[1], 0);
}

// A text parameter written as a line has nothing to draw: every bar is empty.
TEST_F(Calls, TextLinesBecomeEmptySeries) {
  Outcome o = RunText("P:^T(1);X:P;", bars_);
  ASSERT_TRUE(o.ok) << o.error;
  for (float v : o.lines[0]) EXPECT_TRUE(Same(v, E()));
}
