/*
 * Drives one formula through the parser to check it, run it over bars or record it as a plan.
 * Prepare loads the text; Check, Run or Record then sets evalFlag_ and parses, and the operators
 * act on that flag during the parse, so there is no separate evaluation pass. Results collect in
 * outVars_, their arrays in runArrays_, and failures end as a message in errorText_.
 */
#include "Parser.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "FormulaLog.h"
#include "FormulaStore.h"
#include "GbkText.h"

namespace zelkova {

bool ParseFormula(CQTParBase* p);

CQTParBase::CQTParBase() = default;
CQTParBase::~CQTParBase() = default;

void CQTParBase::ClearCompile() {
  scanner_.Reset();
  // Frees the arrays of the last run, so series pointers handed out by NewSeries are invalid from
  // here on.
  runArrays_.clear();
  compileText_.clear();
  regPars_.clear();
  outVars_.clear();
  numbers_.clear();
  frames_.clear();
  barCount_ = 0;
  formula_ = nullptr;
  scanner_.SetFormula(nullptr);
}

bool CQTParBase::Prepare(stuFormula* f) {
  // Overrides are not cleared here, so those set earlier survive into the next parse; Reset is
  // what drops them.
  ClearCompile();
  if (Logs()) {
    label_[0] = '\0';
    errorText_[0] = '\0';
  }
  if (!f) {
    ErrorReport(Gbk("公式内容空，无法分析!"));
    return false;
  }
  formula_ = f;
  scanner_.SetFormula(f);
  compileText_ = CompileText(*f);
  for (char& c : compileText_)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  scanner_.SetInput(compileText_.c_str());
  return true;
}

void CQTParBase::Reset() {
  ClearCompile();
  label_[0] = '\0';
  errorText_[0] = '\0';
  overrides_.clear();
  overrideSet_.clear();
}

void CQTParBase::SetOverride(int i, const stuValue& v) {
  if (i < 0) return;
  if (overrides_.size() <= static_cast<size_t>(i)) {
    // Indexes may arrive in any order. Setting 2 first makes three slots, with 0 and 1 marked
    // unset, so a gap can be told from an override of zero.
    overrides_.resize(i + 1, stuValue{});
    overrideSet_.resize(i + 1, false);
  }
  overrides_[i] = v;
  overrideSet_[i] = true;
}

bool CQTParBase::Parse() { return ParseFormula(this); }

bool CQTParBase::ParseWithOutputs() {
  errorText_[0] = '\0';
  if (!Parse()) return false;
  // A formula that parses but yields no output line counts as failed.
  if (outVars_.empty()) {
    CopyField(errorText_, sizeof errorText_, Gbk("公式没有输出"));
    Log("%s", errorText_);
    return false;
  }
  return true;
}

bool CQTParBase::Check() {
  evalFlag_ = kParseCheck;
  return ParseWithOutputs();
}

bool CQTParBase::Run(int count) {
  evalFlag_ = kParseRun;
  // Set before parsing, because NewSeries sizes its arrays from barCount_ during the parse. A
  // negative count becomes 0.
  barCount_ = count < 0 ? 0 : count;
  if (!ParseWithOutputs()) return false;
  if (formula_ && formula_->kind == kKindTrading) RearrangeSignals();
  return true;
}

bool CQTParBase::Record(stuPlan& plan) {
  evalFlag_ = kParseRecord;
  plan_ = &plan;
  if (formula_) plan.sources.push_back(stuPlanSource{formula_->kind, formula_->name, CompileText(*formula_)});
  bool ok = ParseWithOutputs();
  if (ok && formula_ && formula_->kind == kKindTrading) RearrangeSignals();
  // The plan belongs to the caller, so the pointer is dropped once recording ends. The signals are
  // rearranged before that, while plan_ is still set.
  plan_ = nullptr;
  return ok;
}

void CQTParBase::AdoptRun(stuFormula* f, int count, std::vector<stuOutVar>& lines, const std::vector<stuRegPar>& pars) {
  ClearCompile();
  errorText_[0] = '\0';
  formula_ = f;
  barCount_ = count;
  // outVars_ was just cleared, so the caller gets an empty vector back. The arrays behind the
  // lines do not enter runArrays_; their owner has to keep them alive while the lines are used.
  outVars_.swap(lines);
  regPars_ = pars;
}

void CQTParBase::SetErrorText(const char* gbk) { CopyField(errorText_, sizeof errorText_, gbk); }

void CQTParBase::SyntaxError(const char* message) { ErrorReport(message); }

void CQTParBase::ErrorReport(const char* message) {
  const std::string& word = scanner_.TokenText();
  const char* input = scanner_.Input();
  size_t inputLength = std::strlen(input);
  // Clamped so that a token start past the end gives an empty excerpt instead of reading beyond
  // the input.
  size_t start = std::min(scanner_.TokenStart(), inputLength);
  std::string follow(input + start, GbkPrefix(input + start, inputLength - start, 499));
  // Adds a hint when the offending word is also the name of an indicator formula, ignoring case.
  if (!word.empty())
    for (const auto& f : KindLists(kKindIndicator).formulas)
      if (strcasecmp(f->name, word.c_str()) == 0)
        follow += std::string(Gbk("\r\n【推断】可能错误原因在于，用指标名")) + "\"" + word + "\"" + Gbk("作为变量");
  FormatGbk(errorText_, sizeof errorText_, Gbk("[错误行号]：%d\r\n[错误单词]：%s\r\n[错误信息]：%s\r\n[参考下文]：%s\r\n"),
            scanner_.Line(), word.c_str(), message, follow.c_str());
}

void CQTPar::ErrorReport(const char* message) {
  // The base call comes first because it formats the text that is logged next.
  CQTParBase::ErrorReport(message);
  Log("%s", ErrorText());
}

void CQTParBase::Report(const char* fmt, ...) {
  char message[512];
  va_list args;
  va_start(args, fmt);
  VFormatGbk(message, sizeof message, fmt, args);
  va_end(args);
  ErrorReport(message);
}

void CQTParBase::Log(const char* fmt, ...) {
  if (!Logs()) return;
  va_list args;
  va_start(args, fmt);
  FormulaLogV(fmt, args);
  va_end(args);
}

void CQTParBase::SetLabel(const char* utf8) { CopyField(label_, sizeof label_, Gbk(utf8)); }

float* CQTParBase::NewSeries(int extra) {
  // Whoever asks for an array writes every bar of it.
  runArrays_.push_back(std::make_unique_for_overwrite<float[]>(static_cast<size_t>(barCount_) + extra));
  return runArrays_.back().get();
}

float* CQTParBase::Broadcast(float v) {
  float* s = NewSeries();
  FillFloats(s, barCount_, v);
  return s;
}

// Recording adds a fill step, running fills a new array, and checking returns just the type.
stuValue CQTParBase::SeriesOf(float v) {
  stuValue result{kTypeSeries, 0, nullptr, nullptr};
  if (evalFlag_ == kParseRecord) {
    stuPlanStep s{PlanOp::kFill};
    s.fill = v;
    result.slot = plan_->AddStep(s);
  } else if (evalFlag_ == kParseRun) {
    result.series = Broadcast(v);
  }
  return result;
}

stuPlanArg CQTParBase::PlanArgOf(const stuValue& v) {
  // Slot -1 marks a plain number; for a series the number is 0 and the slot counts.
  return v.type == kTypeSeries ? stuPlanArg{v.slot, 0} : stuPlanArg{-1, v.number};
}

const char* CQTParBase::KindName(int kind) const { return FormulaKind(kind).name; }

}  // namespace zelkova
