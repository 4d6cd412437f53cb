// The scanner: tokens, numbers, names, comments and line counting.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "FormulaLog.h"
#include "GbkTestUtil.h"
#include "Scanner.h"
#include "Tokens.h"

using namespace zelkova;

namespace {

// Feeds texts to the scanner and compares the tokens, numbers and pooled names it returns, then
// checks the lines that the formula log hands to its sink. Scan converts the text with G, collects
// tokens until kEnd and converts them back with U; Tokens keeps just their codes. The log tests
// share g_lines, so each clears it, installs Collect as the sink and removes the sink before
// comparing.
struct Token {
  int token;
  std::string text;
};

std::vector<Token> Scan(const std::string& utf8, CQTFX& s) {
  // Static because SetInput receives only a pointer, and callers go on using the scanner after
  // Scan has returned.
  static std::string input;
  input = G(utf8.c_str());
  s.Reset();
  s.SetInput(input.c_str());
  std::vector<Token> out;
  stuParseValue v{};
  // The limit of 100 tokens ends the loop even if the scanner fails to reach kEnd.
  for (int t; (t = s.Next(v)) != tok::kEnd && out.size() < 100;) out.push_back(Token{t, U(s.TokenText())});
  return out;
}

std::vector<int> Tokens(const std::string& utf8) {
  CQTFX s;
  std::vector<int> out;
  for (const Token& t : Scan(utf8, s)) out.push_back(t.token);
  return out;
}

}  // namespace

TEST(Scanner, TokenTable) {
  ztest::ClearStore();
  using namespace tok;
  // Some rows show what splits or disappears: 1e5 is the number 1 and the name e5, <> is two
  // tokens, and characters such as & or # yield none.
  const struct {
    const char* text;
    std::vector<int> want;
  } cases[] = {
      {"close", {kFuncName}},
      {"ifx if iff ifn", {kVarName, kIf, kIf, kIfn}},
      {"and or && ||", {kAnd, kOr, kAnd, kOr}},
      {"<= >= == = != := : < > ;", {kLe, kGe, kEq, kEq, kNe, kAssign, kColon, '<', '>', ';'}},
      {"<>", {'<', '>'}},
      {"& | ^ { # $ ? ~", {}},
      {"^p ^t", {kParamDef, kParamType}},
      {"defaultkcolor default nodraw colorred", {286, 287, 291, 270}},
      {"enterlong exitlong entershort exitshort return", {265, 266, 267, 268, 269}},
      {"1e5", {kNumber, kVarName}},
      {"a.b.x", {kVarName, '.', kVarName}},
      {"'abc' \"x\\\"y\"", {kText, kText}},
      {"'abc", {kVarName}},  // an unclosed quote is skipped
      {"均线5", {kVarName, kNumber}},
      {"a/*x;y*/b/*z*/", {kVarName, kVarName}},
      {"a/* never closed", {kVarName}},
      {"!", {'!'}},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokens(c.text), c.want) << c.text;
}

TEST(Scanner, Numbers) {
  const struct {
    const char* text;
    std::vector<float> want;
  } cases[] = {
      {"5.", {5}}, {".5", {0.5f}}, {"1.2.3", {1.2f, 0.3f}}, {"007", {7}}, {"0x1f", {31}}, {"0", {0}}, {"12", {12}},
  };
  // Reading stops at the first token that is not a number. 1.2.3 gives 1.2 and then .3, and 0x1f
  // is read as hexadecimal 31.
  for (const auto& c : cases) {
    CQTFX s;
    std::string input = c.text;
    s.SetInput(input.c_str());
    stuParseValue v{};
    std::vector<float> got;
    while (s.Next(v) == tok::kNumber) got.push_back(v.number);
    EXPECT_EQ(got, c.want) << c.text;
  }
}

TEST(Scanner, NamesAndPool) {
  ztest::ClearStore();
  ztest::AddFormula(0, "Boll", "M:1;");
  ztest::AddFormula(4, "Fn", "RETURN:1;");
  CQTFX s;
  std::vector<Token> t = Scan("boll boll.ub function.fn fn x X", s);
  // A name with its dotted part counts as one token if the formula is stored. The kind 4 formula
  // is recognised after "function." but on its own is a plain variable.
  ASSERT_EQ(t.size(), 6u);
  EXPECT_EQ(t[0].token, tok::kFormulaName);
  EXPECT_EQ(t[1].token, tok::kFormulaName);
  EXPECT_EQ(t[2].token, tok::kFormulaName);
  EXPECT_EQ(t[3].token, tok::kVarName);
  const char* first = s.Pool("ABC");
  // Compares pointers, not texts: spellings that differ only in case must share one entry, kept in
  // upper case.
  EXPECT_EQ(s.Pool("abc"), first);
  EXPECT_STREQ(s.Pool("abc"), "ABC");
  // The formula being compiled is a variable inside itself.
  s.SetFormula(zelkova::FindFormula(0, "boll"));
  EXPECT_EQ(Scan("boll", s)[0].token, tok::kVarName);
}

TEST(Scanner, LinesCountInCommentsAndTexts) {
  ztest::ClearStore();
  ztest::Outcome o = ztest::CheckText("/*\n\n*/ X:'a\nb';");
  EXPECT_NE(o.error.find("[错误行号]：4"), std::string::npos) << o.error;
}

namespace {
std::vector<std::string> g_lines;
void Collect(const char* line, void*) { g_lines.push_back(line); }
}  // namespace

TEST(FormulaLog, UpperCasesAsciiCutsAndKeepsGbk) {
  g_lines.clear();
  // Logged before a sink is set, so it must be dropped; the count of three below depends on it.
  FormulaLog("no sink");
  SetFormulaLogSink(Collect, nullptr);
  FormulaLog("%s:=......OK", "ma5");
  // Cut to 1021 characters plus the line ending, 1023 in all.
  FormulaLog("%s", std::string(1500, 'x').c_str());
  // In GBK the second byte of a character can look like an ASCII letter, so upper-casing has to
  // step over whole characters.
  FormulaLog("%s", G("均线a").c_str());
  SetFormulaLogSink(nullptr, nullptr);
  ASSERT_EQ(g_lines.size(), 3u);
  EXPECT_EQ(g_lines[0], "MA5:=......OK\r\n");
  EXPECT_EQ(g_lines[1], std::string(1021, 'X') + "\r\n");
  EXPECT_EQ(g_lines[2], G("均线A") + "\r\n");
}

TEST(FormulaLog, TheEditorsParserLogsStatementsAndCalls) {
  ztest::ClearStore();
  ztest::AddFormula(0, "Sub", "Y:1;");
  zelkova::stuFormula* f = ztest::AddFormula(0, "Top", "a:=1;X:Sub;ENTERLONG:1;");
  g_lines.clear();
  SetFormulaLogSink(Collect, nullptr);
  CQTPar p;
  ASSERT_TRUE(p.Prepare(f) && p.Check());
  SetFormulaLogSink(nullptr, nullptr);
  // The called formula's lines come between the messages for entering and leaving it, and X is
  // logged only after the call, when its statement is complete.
  std::vector<std::string> want = {"A:=......OK\r\n",
                                   G("------准备递规调用【指标公式】SUB------\r\n"),
                                   G("指标公式公式SUB有0个参数\r\n"),
                                   "Y:......OK\r\n",
                                   G("------退出【指标公式】SUB的递规调用------\r\n"),
                                   "X:......OK\r\n",
                                   G("[专家系统]ENTERLONG(多头买入)......OK\r\n")};
  EXPECT_EQ(g_lines, want);
}
