// zelkova-calc: compiles a formula and prints the messages and the compile log
// (check), or runs it over a CSV of bars and prints its output lines as CSV (run).
// Texts on the command line, in files and on the terminal are UTF-8; the library
// works in GBK.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include "BarsCsv.h"
#include "CalcFace.h"
#include "FormulaLog.h"
#include "FormulaFolder.h"
#include "FormulaStore.h"
#include "GbkText.h"
#include "Parser.h"
#include "zelkova/FormulaFace.h"

namespace {

constexpr const char* kUsage =
    "usage: zelkova-calc check [options]\n"
    "       zelkova-calc run --bars FILE.csv [options]\n"
    "formula, one of:\n"
    "  --text TEXT      the formula text\n"
    "  --file FILE      a file holding the formula text\n"
    "  --store NAME     a formula of the store\n"
    "options:\n"
    "  --store-dir DIR  the folder of the formula store (default: beside the library)\n"
    "  --kind K         formula kind 0..4 (default 0)\n"
    "  --params TEXT    parameter declarations compiled ahead of the text\n"
    "  --set I=V        run with parameter I set to V (repeatable)\n";

// Exactly one of text, file and store may name the formula. haveText is kept apart from text so
// that an empty --text still counts as given.
struct Options {
  std::string command, text, file, store, params, bars;
  bool haveText = false;
  int kind = 0;
  std::vector<std::pair<int, float>> sets;
};

// A text that does not convert is returned unchanged, so that a message or name is still printed
// in some form.
std::string ToUtf8(const std::string& gbk) {
  std::string out;
  return zelkova::GbkToUtf8(gbk, out) ? out : gbk;
}

std::string ToGbk(const std::string& utf8) {
  std::string out;
  return zelkova::Utf8ToGbk(utf8, out) ? out : utf8;  // a text that is not UTF-8 is taken as GBK already
}

// The whole text as a number: nothing before or after it, in range and finite.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  // from_chars takes no leading blank and no plus sign, so " 3" and "+3" fail. For an int, "1.5"
  // stops at the point, short of the end, and fails too.
  auto [stop, ec] = std::from_chars(text.data(), end, out);
  if (ec != std::errc() || stop != end || text.empty()) return false;
  // from_chars also reads "inf" and "nan" into a float without an error, so these are turned away
  // here.
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

// Returns false so that ParseArgs can report and fail in one statement; main then prints the usage
// text as well.
bool BadValue(const std::string& option, const std::string& value, const char* want) {
  std::fprintf(stderr, "zelkova-calc: %s wants %s, not '%s'\n", option.c_str(), want, value.c_str());
  return false;
}

// After the command come pairs of option and value, so an option left without its value fails.
// Given twice, an option keeps its last value, except --set, which collects them all.
bool ParseArgs(int argc, char** argv, Options& o) {
  if (argc < 2) return false;
  o.command = argv[1];
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return false;
    std::string v = argv[++i];
    if (a == "--text") {
      o.text = v;
      o.haveText = true;
    } else if (a == "--file") {
      o.file = v;
    } else if (a == "--store") {
      o.store = v;
    } else if (a == "--store-dir") {
      // Takes effect at once, while the arguments are still being read, so it is in place before
      // PrepareFormula looks into the store. "/a/b" is passed on as "/a/b/".
      zelkova::SetFormulaFolder(v.empty() || v.back() == '/' ? v : v + '/');
    } else if (a == "--params") {
      o.params = v;
    } else if (a == "--bars") {
      o.bars = v;
    } else if (a == "--kind") {
      if (!ParseNumber(v, o.kind) || o.kind < 0 || o.kind >= zelkova::kFormulaKindCount)
        return BadValue(a, v, "a kind from 0 to 4");
    } else if (a == "--set") {
      // "3=1.5" gives index 3 and value 1.5. The first '=' splits the text, so "3=1=2" fails
      // because "1=2" is not a number.
      const size_t eq = v.find('=');
      int index = 0;
      float value = 0;
      if (eq == std::string::npos || !ParseNumber(std::string_view(v).substr(0, eq), index) || index < 0 ||
          !ParseNumber(std::string_view(v).substr(eq + 1), value))
        return BadValue(a, v, "a parameter number, '=' and a number");
      o.sets.emplace_back(index, value);
    } else {
      return false;
    }
  }
  // Each source that was given adds one: --text together with --file makes 2 and is refused, as is
  // none at all. Bars are demanded for run and ignored by check.
  int sources = o.haveText + !o.file.empty() + !o.store.empty();
  return sources == 1 && o.kind >= 0 && o.kind < zelkova::kFormulaKindCount &&
         (o.command == "check" || (o.command == "run" && !o.bars.empty()));
}

// The name the formula is known by: the store's, or a scratch one for a text.
bool PrepareFormula(const Options& o, std::string& name) {
  CFormulaFace::InitDefineTech();
  if (!o.store.empty()) {
    name = o.store;
    if (!zelkova::FindFormula(o.kind, name.c_str())) {
      std::fprintf(stderr, "no formula %s of kind %d in the store\n", name.c_str(), o.kind);
      return false;
    }
    // A formula of the store is used as it stands; --params goes only into the scratch formula
    // built below.
    return true;
  }
  std::string text = o.text;
  if (!o.file.empty()) {
    // Binary mode hands the parser the file's bytes with their line ends as they are.
    std::ifstream in(o.file, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot open %s\n", o.file.c_str());
      return false;
    }
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
  }
  // Check and Run get just the kind and this name, so the scratch formula is put in the same list
  // as the store's formulas, where it can be found by them. It is added in memory and not saved.
  name = "ZELKOVA_CALC";
  auto f = std::make_unique<zelkova::stuFormula>();
  f->kind = static_cast<int16_t>(o.kind);
  zelkova::CopyField(f->name, sizeof f->name, name.c_str());
  zelkova::CopyField(f->paramText, sizeof f->paramText, ToGbk(o.params).c_str());
  f->body = ToGbk(text);
  zelkova::KindLists(o.kind).formulas.push_back(std::move(f));
  return true;
}

void PrintLog(const char* line, void*) { std::printf("log: %s", ToUtf8(line).c_str()); }

// Compiles without running. Returns 0 with the output lines and parameters printed, or 1 with the
// parser's error text.
int Check(const Options& o, const std::string& name) {
  zelkova::SetFormulaLogSink(PrintLog, nullptr);
  zelkova::CQTPar parser;
  // The overrides go in before Prepare and Check, so that the compile already sees them.
  for (const auto& [i, v] : o.sets) parser.SetOverride(i, zelkova::NumberValue(v));
  // Check is not reached when Prepare fails; either way the parser's error text is what gets
  // printed.
  bool ok = parser.Prepare(zelkova::FindFormula(o.kind, name.c_str())) && parser.Check();
  // The sink is taken off before any result is printed, on success and failure alike.
  zelkova::SetFormulaLogSink(nullptr, nullptr);
  if (!ok) {
    std::printf("error:\n%s\n", ToUtf8(parser.ErrorText()).c_str());
    return 1;
  }
  std::printf("ok\n");
  for (const auto& line : parser.OutVars()) std::printf("line: %s style %d\n", line.name, line.property);
  for (const auto& par : parser.RegPars())
    std::printf("param: %s %g %g %g %g\n", par.name, par.minimum, par.maximum, par.fallback, par.step);
  return 0;
}

// Returns 2 when the bars cannot be used and 1 when the formula fails, so a script can tell bad
// input from a bad formula.
int Run(const Options& o, const std::string& name) {
  std::vector<SHistoryUnit> bars;
  std::string error;
  if (!ReadBarsCsv(o.bars, bars, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  // Calc takes the number of bars as a short, whose largest value is 32767; 32768 would not fit
  // the cast below.
  if (bars.size() > 32767) {
    std::fprintf(stderr, "at most 32767 bars\n");
    return 2;
  }
  CFormulaFace face;
  // Requests for further data are answered with 0 and the buffer is left untouched: the bars given
  // to Calc are the data this tool supplies.
  face.RegisterDataIO([](SCodeInfo, DATA_TYPE, void*, short) -> long { return 0; });
  for (const auto& [i, v] : o.sets) face.SetRegParFloat(i, v);
  if (!face.Calc(static_cast<short>(o.kind), name.c_str(), bars.data(), static_cast<short>(bars.size()))) {
    // Two texts are printed, the one kept by the face and the one of the calculator behind it.
    std::printf("error:\n%s\n", ToUtf8(face.GetLastErr()).c_str());
    std::printf("%s\n", ToUtf8(zelkova::Calculator().ErrorText()).c_str());
    return 1;
  }
  int lines = face.GetOutVarSize();
  std::printf("time");
  for (int i = 0; i < lines; ++i) {
    const char* word = face.GetOutVarWord(i);
    // A line without a name still gets its comma, so that the header has as many columns as the
    // rows.
    std::printf(",%s", word ? ToUtf8(word).c_str() : "");
  }
  std::printf("\n");
  for (size_t b = 0; b < bars.size(); ++b) {
    std::printf("%d", bars[b].time);
    for (int i = 0; i < lines; ++i) {
      // A line without values, or with an empty value at this bar, leaves its cell blank and keeps
      // the later columns in place. Nine significant digits are enough to read a float back
      // exactly.
      const float* values = face[i];
      if (!values || zelkova::IsEmpty(values[b]))
        std::printf(",");
      else
        std::printf(",%.9g", values[b]);
    }
    std::printf("\n");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, o)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string name;
  // Must come before Check and Run, which find the formula by its kind and name.
  if (!PrepareFormula(o, name)) return 2;
  return o.command == "check" ? Check(o, name) : Run(o, name);
}
