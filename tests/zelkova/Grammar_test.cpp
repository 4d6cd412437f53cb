// Grammar and compile checks: every message, the error-report format and the
// statements' effects on lines and parameters.
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "GbkTestUtil.h"
#include "GbkText.h"

using namespace ztest;

namespace {

struct ErrorCase {
  const char* text;
  int kind;
  const char* message;  // UTF-8; the [错误信息] part, or the whole text when it has no report
};

// Cuts out the text between the message tag and the heading that follows it. If that heading is
// absent, find gives npos and substr takes the rest of the report.
std::string MessageOf(const std::string& error) {
  const std::string tag = "[错误信息]：";
  size_t at = error.find(tag);
  if (at == std::string::npos) return error;
  at += tag.size();
  return error.substr(at, error.find("\r\n[参考下文]", at) - at);
}

const char* const kTradingOnly =
    "交易系统公式的输出变量下列指定变量之一:\r\n ENTERLONG/BUYPOINT(多头买入)、EXITLONG/SELPOINT(多头卖出)；\r\n "
    "ENTERSHORT(空头买入)、EXITSHORT(空头卖出)! ";
const char* const kTradingNoStyle =
    "交易系统公式的输出变量下列指定变量之一:\r\n ENTERLONG/BUYPOINT(多头买入)、EXITLONG/SELPOINT(多头卖出)；\r\n "
    "ENTERSHORT(空头买入)、EXITSHORT(空头卖出)! 并且交易系统没有修饰符号!";

}  // namespace

TEST(Grammar, Errors) {
  // An earlier test's formulas could otherwise resolve names that these cases need to be unknown.
  ClearStore();
  // Nests 12000 parentheses to pass the parser's limit of 10000. The string is a named variable
  // because the table keeps only its c_str pointer.
  std::string deep = "X:" + std::string(12000, '(') + "1" + std::string(12000, ')') + ";";
  const ErrorCase cases[] = {
      {"", 0, "公式没有输出"},
      {"/* 只有注释 */", 0, "公式没有输出"},
      {"a:=1;", 0, "公式没有输出"},
      {"X:1", 0, "syntax error"},
      {"X:1;;", 0, "syntax error"},
      {"X:1,COLORRED,COLORBLUE;", 0, "syntax error"},
      {"X:'ABC';", 0, "syntax error"},
      {"X:MA(C,);", 0, "syntax error"},
      {"a.b:=1;X:a.b.c;", 0, "syntax error"},
      {"X:1<>2;", 0, "syntax error"},
      {"X:1!2;", 0, "syntax error"},
      {"N:^T(5);X:1;", 0, "syntax error"},
      {deep.c_str(), 0, "parser stack overflow (10000)"},
      {"a:=1;a:=2;", 0, "变量a已经定义为临时变量，不能重复定义!"},
      {"a:=1;a:2;", 0, "变量a已经定义为临时变量，不能重复定义!"},
      {"x:1;x:2;", 0, "变量x已经定义为输出变量，不能重复定义!"},
      {"x:1;x:=2;", 0, "变量x已经定义为输出变量，不能重复定义!"},
      {"N:^P(1,9,2,1);N:=2;", 0, "变量n已经定义为参数变量，不能重复定义!"},
      {"x:=1;x:^P(1,2,3,4);", 0, "变量x已经定义为临时变量，不能重复定义!"},
      {"N:^P(1,2,3);X:N;", 0, "参数定义不对,至少要四个,依次:最小值，最大值，缺省值，测试步长，周期X..."},
      {"N:^P(1,100,5,1);N:^T(2);X:N;", 0, "前后参数类型定义不一致"},
      {"X:Y;", 0, "发现未知变量---> y"},
      {"a:=a+1;", 0, "发现未知变量---> a"},
      {"X:1;", 2, kTradingOnly},
      {"RETURN:1;", 2, kTradingOnly},
      {"X:1,COLORRED;", 2, kTradingNoStyle},
      {"ENTERLONG:=1;", 2, "syntax error"},
  };
  for (const ErrorCase& c : cases) {
    Outcome o = CheckText(c.text, c.kind);
    EXPECT_FALSE(o.ok) << c.text;
    EXPECT_EQ(MessageOf(o.error), c.message) << c.text << "\n" << o.error;
  }
}

// The neighbours of the error cases: a parameter may be declared again if its type agrees,
// ENTERLONG may repeat in a trading system, and kind 0 may use ENTERLONG and RETURN as ordinary
// line names.
TEST(Grammar, Accepted) {
  ClearStore();
  const std::pair<const char*, int> cases[] = {
      {"X:MA(,C,5);", 0},  // an empty first argument adds nothing
      {"N:^P(1,100,5,1);N:^T(0);X:N;", 0},
      {"N:^P(1,100,5,1);N:^P(1,50,10,1);X:N;", 0},
      {"ENTERLONG:CROSS(C,O);EXITLONG:C<O;ENTERLONG:1;", 2},
      {"ENTERLONG:1;X:2;RETURN:C;", 0},
      {"a:=1; /* x */ b:=2; /* y */ Z:a+b;", 0},
      {"X:1;\nY:5.;Z:.5;W:1.2;", 0},
      {"N:1;M:2,COLORRED;", 0},
  };
  for (const auto& [text, kind] : cases) {
    Outcome o = CheckText(text, kind);
    EXPECT_TRUE(o.ok) << text << "\n" << o.error;
  }
}

TEST(Grammar, ParameterRedefinitionReplacesAtItsIndex) {
  ClearStore();
  zelkova::CQTPar_NoPrint p;
  zelkova::stuFormula* f = AddFormula(0, "P", "M:^P(1,9,3,1);N:^P(1,100,5,1);N:^P(1,50,10,1,7,8);X:N;");
  ASSERT_TRUE(p.Prepare(f) && p.Check()) << U(p.ErrorText());
  // N is declared twice but counts once: the second declaration takes over index 1 and M stays at
  // index 0.
  ASSERT_EQ(p.RegPars().size(), 2u);
  const zelkova::stuRegPar& n = p.RegPars()[1];
  EXPECT_STREQ(n.name, "n");
  // The arguments are minimum, maximum, default and step, then further values: 1,50,10,1,7,8 puts
  // 7 and 8 into further and leaves the next entry 0.
  EXPECT_EQ(static_cast<float>(n.maximum), 50);
  EXPECT_EQ(static_cast<float>(n.fallback), 10);
  EXPECT_EQ(static_cast<float>(n.further[0]), 7);
  EXPECT_EQ(static_cast<float>(n.further[1]), 8);
  EXPECT_EQ(static_cast<float>(n.further[2]), 0);
}

TEST(Grammar, StylesAndNames) {
  ClearStore();
  Outcome o = CheckText("MA5:1;B:2,COLORRED;C1:3,NODRAW;D:4,volstick;E:5,DEFAULTKCOLOR;");
  ASSERT_TRUE(o.ok) << o.error;
  EXPECT_EQ(o.names, (std::vector<std::string>{"ma5", "b", "c1", "d", "e"}));
  // A line without a style word gets 287, and style words are accepted in either case, as volstick
  // shows.
  EXPECT_EQ(o.styles, (std::vector<int>{287, 270, 291, 288, 286}));
}

TEST(Grammar, ErrorReportFormat) {
  ClearStore();
  Outcome o = CheckText("A:=1;\nX:A+;");
  EXPECT_FALSE(o.ok);
  // A+ still needs an operand, so the parser stops at the ';' on the second line; that token is
  // the reported word and also starts the quoted context.
  EXPECT_EQ(o.error, "[错误行号]：2\r\n[错误单词]：;\r\n[错误信息]：syntax error\r\n[参考下文]：;\r\n");
}

TEST(Grammar, ErrorAtAnIndicatorNameAddsTheInference) {
  ClearStore();
  AddFormula(0, "Boll", "M:MA(C,20);");
  // The 1 already completes the expression, so the name after it is the offending token. Because
  // that token matches a stored indicator, the report adds its inference.
  Outcome o = CheckText("X:1 BOLL;");
  EXPECT_FALSE(o.ok);
  EXPECT_NE(o.error.find("[错误单词]：boll\r\n"), std::string::npos) << o.error;
  EXPECT_NE(o.error.find("【推断】可能错误原因在于，用指标名\"boll\"作为变量"), std::string::npos) << o.error;
}

// The report is cut to 254 bytes without splitting a double-byte character.
TEST(Grammar, LongReportsAreCutOnCharacterBoundaries) {
  ClearStore();
  // Each of the 150 characters takes two bytes in GBK, so the name alone exceeds 254 bytes. The 0
  // to 3 leading letters shift the characters by one byte at a time, which puts byte 254 at the
  // end of a character in some rounds and in the middle of one in others.
  for (int pad = 0; pad < 4; ++pad) {
    std::string name(pad, 'a');
    for (int i = 0; i < 150; ++i) name += "均";
    Outcome o = CheckText("X:" + name + ";");
    EXPECT_FALSE(o.ok);
    // The parser is used directly because Outcome holds the text after conversion, while both the
    // byte count and the decoding check need the raw GBK.
    zelkova::CQTPar_NoPrint p;
    p.Prepare(AddFormula(0, "Q", "X:" + name + ";"));
    p.Check();
    std::string gbk = p.ErrorText();
    EXPECT_LE(gbk.size(), 254u);
    std::string utf8;
    // Half a character left at the end would make this conversion fail.
    EXPECT_TRUE(zelkova::GbkToUtf8(gbk, utf8)) << "pad " << pad;
  }
}
