// zelkova-calc over 2000 bars against values computed independently from the
// textbook definitions (golden/make_golden.py).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Table = std::vector<std::vector<std::string>>;

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream s(line);
  std::string cell;
  while (std::getline(s, cell, ',')) cells.push_back(cell);
  // getline yields no cell after a final comma: "1,2," would give two cells, so the empty third is
  // added here to keep the columns aligned.
  if (!line.empty() && line.back() == ',') cells.emplace_back();
  return cells;
}

Table Parse(std::istream& in) {
  Table t;
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) t.push_back(Split(line));
  return t;
}

std::string Golden(const std::string& file) {
  // Falls back to the current directory, so without the variable the tests must be started from
  // the source root.
  const char* root = std::getenv("KORVANE_SOURCE_DIR");
  return std::string(root ? root : ".") + "/tests/zelkova/golden/" + file;
}

// The engine's own checks run against an empty store of their own, so the
// shipped indicators' names do not shadow the formulas' variables.
struct EmptyStore {
  std::string dir;
  EmptyStore() {
    char tmpl[] = "/tmp/zelkova-calc-XXXXXX";
    // mkdtemp writes the real name into tmpl; on failure dir stays empty, which the destructor
    // checks before removing anything.
    if (mkdtemp(tmpl)) dir = tmpl;
  }
  ~EmptyStore() {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
};

const std::string& EmptyStoreDir() {
  // Created on first use and shared by all runs of this process, then removed at exit.
  static EmptyStore store;
  return store.dir;
}

// The command goes through the shell, so args must quote formula text: a bare ';' would end the
// command. Only standard output is captured. status receives the raw value from pclose, or -1 if
// no pipe opened, so 0 means success but other exit codes need WEXITSTATUS.
std::string Output(const std::string& args, int* status = nullptr) {
  std::string cmd = std::string(ZELKOVA_CALC) + " " + args + " --store-dir " + EmptyStoreDir();
  FILE* pipe = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  size_t n;
  while (pipe && (n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  int rc = pipe ? pclose(pipe) : -1;
  if (status) *status = rc;
  return out;
}

Table RunCalc(const std::string& formula) {
  std::stringstream s(Output("run --file " + Golden(formula) + " --bars " + Golden("bars2000.csv")));
  return Parse(s);
}

void ExpectMatches(const std::string& formula, const std::string& golden, double tolerance) {
  Table got = RunCalc(formula);
  std::ifstream in(Golden(golden));
  Table want = Parse(in);
  // One header row plus 2000 bars.
  ASSERT_EQ(want.size(), 2001u);
  // The sizes must be asserted, not just expected, because the loops below index both tables by
  // the golden one.
  ASSERT_EQ(got.size(), want.size());
  EXPECT_EQ(got[0], want[0]);
  for (size_t r = 1; r < want.size(); ++r) {
    ASSERT_EQ(got[r].size(), want[r].size()) << "row " << r;
    EXPECT_EQ(got[r][0], want[r][0]);
    for (size_t c = 1; c < want[r].size(); ++c) {
      // An empty cell stands for a bar without a value, and the engine has to leave the same bars
      // empty.
      if (want[r][c].empty()) {
        EXPECT_TRUE(got[r][c].empty()) << "row " << r << " column " << want[0][c];
        continue;
      }
      // atof turns an empty text into 0, which could pass for a golden value close to 0.
      ASSERT_FALSE(got[r][c].empty()) << "row " << r << " column " << want[0][c];
      double g = std::atof(got[r][c].c_str()), w = std::atof(want[r][c].c_str());
      // The tolerance is relative above 1: at 2e-4 a golden value of 50 allows 0.01.
      EXPECT_NEAR(g, w, tolerance * std::max(1.0, std::fabs(w))) << "row " << r << " column " << want[0][c];
    }
  }
}

}  // namespace

TEST(Golden, MacdOver2000Bars) { ExpectMatches("macd.txt", "macd.golden.csv", 2e-4); }

TEST(Golden, KdjOver2000Bars) { ExpectMatches("kdj.txt", "kdj.golden.csv", 1e-4); }

TEST(Golden, CheckPrintsTheLogAndTheError) {
  int status = 0;
  std::string ok = Output("check --text 'A:=C;MA5:MA(A,5),COLORRED;'", &status);
  EXPECT_EQ(status, 0);
  // The assignment A:= is logged but produces no line entry; only MA5 does, with its name in lower
  // case.
  EXPECT_EQ(ok, "log: A:=......OK\r\nlog: MA5:......OK\r\nok\nline: ma5 style 270\n");
  std::string bad = Output("check --text 'X:MA(C);'", &status);
  EXPECT_NE(status, 0);
  EXPECT_NE(bad.find("[错误信息]：参数个不对，函数MA( 浮点数组, 浮点数 ) 有2个参数"), std::string::npos) << bad;
  std::string store = Output("check --store zb2param", &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(store.find("param: m 1 100 80 2"), std::string::npos) << store;
}

// A number on the command line is read whole: anything else is a usage error
// (status 2), never a silent 0.
TEST(Golden, BadNumbersOnTheCommandLineAreRefused) {
  // Covers text that is no number, trailing characters, empty values, kinds outside 0 to 4, a
  // missing index or '=', and a value too large for a 32-bit int.
  const char* refused[] = {"--kind x",     "--kind 1x",   "--kind ''", "--kind 5",    "--kind -1",
                           "--set 1=abc", "--set 1=",    "--set x=1", "--set 1=2.5z", "--set 1=nan",
                           "--set =1",    "--set 1",     "--kind 99999999999"};
  for (const char* args : refused) {
    int status = 0;
    Output(std::string("check --text 'A:C;' ") + args + " 2>/dev/null", &status);
    // WIFEXITED comes first so that a process killed by a signal is not mistaken for a usage
    // error.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << args;
  }
  int status = 0;
  // Fractions and negative values are valid overrides, and the options may repeat.
  Output("check --text 'A:C;' --kind 1 --set 0=2.5 --set 1=-3", &status);
  EXPECT_EQ(status, 0);
}
