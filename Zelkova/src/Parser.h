// The formula compiler: one parser object compiles one formula at a time, checking
// it (evaluation flag 0), running it over the bars (flag 1) in the same pass, or
// recording the steps of that run into a plan (flag 2).
// CQTPar_NoPrint is the calculator's; CQTPar, the editor's, also writes the compile log.
#pragma once

#include <cstdarg>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "EvalPlan.h"
#include "ParseRecords.h"
#include "Scanner.h"

namespace zelkova {

struct stuFormula;
struct stuFuncEntry;

// An argument of a per-bar routine: a series, or the number at every bar.
struct stuOperand {
  const float* series;
  float number;
  float At(int i) const { return series ? series[i] : number; }
};

// A per-bar routine over its arguments: bars before the first that has every
// argument stay empty.
void PerBar(const stuFuncEntry& e, float* r, stuOperand a, stuOperand b, int n);

constexpr uint8_t kParseCheck = 0;
constexpr uint8_t kParseRun = 1;
constexpr uint8_t kParseRecord = 2;

class CQTParBase {
 public:
  CQTParBase();
  virtual ~CQTParBase();
  CQTParBase(const CQTParBase&) = delete;
  CQTParBase& operator=(const CQTParBase&) = delete;

  bool Prepare(stuFormula* f);
  bool Check();
  bool Run(int count);
  // Compiles the prepared formula into `plan`: its steps, lines, parameters and
  // the formulas it calls; false, as Check, when the text has an error.
  bool Record(stuPlan& plan);
  void Reset();
  void SetOverride(int i, const stuValue& v);
  const std::vector<stuValue>& Overrides() const { return overrides_; }
  const std::vector<bool>& OverridesSet() const { return overrideSet_; }

  const char* ErrorText() const { return errorText_; }
  void SetErrorText(const char* gbk);
  const std::vector<stuOutVar>& OutVars() const { return outVars_; }
  const std::vector<stuRegPar>& RegPars() const { return regPars_; }
  stuFormula* Formula() const { return formula_; }
  int BarCount() const { return barCount_; }
  // Takes over the outcome of a plan's run as if this parser had run the formula.
  void AdoptRun(stuFormula* f, int count, std::vector<stuOutVar>& lines, const std::vector<stuRegPar>& pars);

  // --- used by the grammar's actions -----------------------------------------
  int Lex(stuParseValue& value) { return scanner_.Next(value); }
  void SyntaxError(const char* message);
  bool ParamDefine(const stuVarItem& var);
  bool ParamType(const stuVarItem& var, float digit);
  void AddNumber(float v) { numbers_.push_back(v); }
  bool Assign(const stuVarItem& var, const stuValue& v);
  // kind: 0 plain, 1 with style, 2 signal, 3 return
  bool Output(stuVarItem var, const stuValue& v, int style, int statement);
  bool UseVariable(const stuVarItem& var, stuValue& out);
  stuValue Binary(char op, const stuValue& a, const stuValue& b);
  stuValue Conditional(const stuValue& c, const stuValue& t, const stuValue& f);
  stuValue Negate(const stuValue& v);
  void OpenFrame() { frames_.emplace_back(); }
  void AddArgument(const stuValue& v);
  bool CallFunction(stuParseValue& call);
  bool CallFormula(stuParseValue& call);
  void SetLabel(const char* utf8);

 protected:
  // A parser of the same class, for a formula this one calls.
  virtual std::unique_ptr<CQTParBase> NewSibling() const = 0;
  virtual bool Logs() const { return false; }
  // The error text in the report format, written to the log by the logging class.
  virtual void ErrorReport(const char* message);
  void Log(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

 private:
  bool Parse();
  // Parses and requires at least one output line, reporting "no output" otherwise.
  bool ParseWithOutputs();
  void Report(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  bool CheckRedefinition(const stuVarItem& var);
  void ApplyOverride(size_t index);
  float* NewSeries(int extra = 1);
  void RecordCall(const stuFuncEntry* e, const std::vector<stuValue>& args, stuValue& result);
  float* Broadcast(float v);
  // A series of `v` at every bar: an array in a run, a fill step in a recording.
  stuValue SeriesOf(float v);
  static stuPlanArg PlanArgOf(const stuValue& v);
  // A series value the run has no array for (a run) or no step for (a recording).
  bool Unfilled(const stuValue& v) const {
    return (evalFlag_ == kParseRun && !v.series) || (evalFlag_ == kParseRecord && v.slot < 0);
  }
  const char* KindName(int kind) const;
  bool InCallChain(const stuFormula* f) const;
  void RearrangeSignals();
  void ClearCompile();

  uint8_t evalFlag_ = 0;
  char label_[255] = {};
  char errorText_[255] = {};
  CQTFX scanner_;
  int barCount_ = 0;
  std::vector<std::unique_ptr<float[]>> runArrays_;
  std::string compileText_;
  stuFormula* formula_ = nullptr;
  std::deque<std::vector<stuValue>> frames_;
  std::vector<stuValue> overrides_;
  std::vector<bool> overrideSet_;
  std::vector<float> numbers_;
  std::vector<stuOutVar> outVars_;
  std::vector<stuRegPar> regPars_;
  stuPlan* plan_ = nullptr;  // while recording
  const CQTParBase* caller_ = nullptr;
  int depth_ = 0;
};

class CQTPar_NoPrint : public CQTParBase {
 protected:
  std::unique_ptr<CQTParBase> NewSibling() const override { return std::make_unique<CQTPar_NoPrint>(); }
};

class CQTPar : public CQTParBase {
 protected:
  std::unique_ptr<CQTParBase> NewSibling() const override { return std::make_unique<CQTPar>(); }
  bool Logs() const override { return true; }
  void ErrorReport(const char* message) override;
};

// Formats into a fixed buffer of `size` bytes, cut so that no GBK character is
// split; always NUL-terminated.
void FormatGbk(char* out, size_t size, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
void VFormatGbk(char* out, size_t size, const char* fmt, va_list args);
// The length of the longest prefix of `text` of at most `limit` bytes that ends on
// a character boundary.
size_t GbkPrefix(const char* text, size_t length, size_t limit);

}  // namespace zelkova
