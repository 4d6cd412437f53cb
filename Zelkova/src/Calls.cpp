// Calls of built-in functions and of other stored formulas.
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "FormulaLog.h"
#include "FormulaStore.h"
#include "FuncTable.h"
#include "GbkText.h"
#include "Parser.h"

namespace zelkova {
namespace {

// How deep formulas may call formulas; a deeper chain is refused like a failed call.
constexpr int kMaxCallDepth = 16;

const char* TypeName(char type) {
  switch (type) {
    case kTypeNumber:
      return Gbk("浮点数");
    case kTypeText:
      return Gbk("字符串");
    default:
      return Gbk("浮点数组");
  }
}

std::string Upper(const char* name) {
  std::string s(name);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

// Finds the first bar at which the operands have values, marks the bars before it empty and
// applies the routine from there on. If a begins at bar 3 and b at bar 5, bars 0 to 4 are empty.
// An empty single number for a gives start = n, so the whole result is empty.
void PerBar(const stuFuncEntry& e, float* r, stuOperand a, stuOperand b, int n) {
  int start = a.series ? LeadingEqual(a.series, n, EmptyValue()) : (IsEmpty(a.number) ? n : 0);
  if (e.number2)
    while (start < n && IsEmpty(b.At(start))) ++start;
  FillFloats(r, start, EmptyValue());
  for (int j = start; j < n; ++j) {
    double d = e.number1 ? e.number1(a.At(j)) : e.number2(a.At(j), b.At(j));
    // An empty bar after `start` is not skipped but goes through the routine; NaN becomes the
    // empty value only where the table entry asks for it.
    r[j] = (e.emptyOnNaN && std::isnan(d)) ? EmptyValue() : static_cast<float>(d);
  }
}

void CQTParBase::AddArgument(const stuValue& v) {
  // Without an open frame the value is dropped, so the frame must be opened before its arguments
  // are added.
  if (!frames_.empty()) frames_.back().push_back(v);
}

// Follows caller_ from this parser to the outermost one, so it finds a formula calling itself as
// well as a loop such as A to B to A. Records are compared by address.
bool CQTParBase::InCallChain(const stuFormula* f) const {
  for (const CQTParBase* p = this; p; p = p->caller_)
    if (p->formula_ == f) return true;
  return false;
}

// Takes the innermost argument frame and checks it against the function's signature, whatever the
// mode. After that kParseRecord adds a step to the plan, kParseRun computes the values, and other
// modes stop with just the result type set.
bool CQTParBase::CallFunction(stuParseValue& call) {
  const stuFuncEntry* e = call.func;
  // Guarantees a frame to take, so a call without one counts as having no arguments.
  if (frames_.empty()) OpenFrame();
  std::vector<stuValue> args = std::move(frames_.back());
  frames_.pop_back();
  // The first letter of the signature is the result and the rest are the arguments: three letters
  // mean two parameters, with their types at positions 1 and 2.
  const int params = static_cast<int>(std::strlen(e->signature)) - 1;
  if (static_cast<int>(args.size()) != params) {
    std::string message = Gbk("参数个不对，函数%s");
    if (params > 0) {
      message += "( ";
      for (int i = 0; i < params; ++i) {
        if (i) message += ", ";
        message += TypeName(e->signature[i + 1]);
      }
      message += " )";
    }
    message += Gbk(" 有%d个参数");
    Report(message.c_str(), e->name, params);
    return false;
  }
  for (int i = 0; i < params; ++i)
    if (!TypesMatch(args[i].type, e->signature[i + 1])) {
      Report(Gbk("函数%s的第%d个参数类型不匹配，应当是%s类型"), e->name, i + 1, TypeName(e->signature[i + 1]));
      return false;
    }
  if (!e->series && !e->number1 && !e->number2) {
    Report(Gbk("函数%s的指针为空，无法继续运算"), e->name);
    return false;
  }
  // Every call yields a series, whatever the table's result letter says.
  call.value = stuValue{kTypeSeries, 0, nullptr, nullptr};
  if (evalFlag_ == kParseRecord) {
    RecordCall(e, args, call.value);
    return true;
  }
  if (evalFlag_ != kParseRun) return true;
  const int n = barCount_;
  float* r = NewSeries();
  call.value.series = r;
  // Routines read every argument as an array of n values, numbers included.
  const float* in[3] = {};
  for (int i = 0; i < params; ++i)
    in[i] = args[i].type == kTypeSeries ? args[i].series : Broadcast(args[i].number);
  if (e->series)
    e->series(r, in, n);
  else
    PerBar(*e, r, stuOperand{in[0], 0}, stuOperand{in[1], 0}, n);
  return true;
}

// Turns a call into one plan step and puts the step's slot into `result`, where later steps can
// refer to it. No values are computed here.
void CQTParBase::RecordCall(const stuFuncEntry* e, const std::vector<stuValue>& args, stuValue& result) {
  stuPlanStep s{e->series ? PlanOp::kSeries : PlanOp::kPerBar};
  s.func = e;
  // Quote functions are recognised by the address of their routine, not by name, so every table
  // entry that points to quote::Close becomes a kColumn step.
  if (e->series == quote::Open || e->series == quote::High || e->series == quote::Low ||
      e->series == quote::Close || e->series == quote::Vol || e->series == quote::Amount) {
    s.op = PlanOp::kColumn;
    s.column = e->series == quote::Open    ? kColumnOpen
               : e->series == quote::High  ? kColumnHigh
               : e->series == quote::Low   ? kColumnLow
               : e->series == quote::Close ? kColumnClose
               : e->series == quote::Vol   ? kColumnVol
                                           : kColumnAmount;
  }
  for (size_t i = 0; i < args.size(); ++i) {
    // A number stays a number where the routine reads only its first value, and
    // for the per-bar routines, which read one bar at a time anyway.
    bool single = e->signature[i + 1] == kTypeNumber && !e->numbersPerBar;
    // What remains is a number given to a series routine that reads it at each bar or expects a
    // series there, so a 5 has to be supplied as a series.
    if (args[i].type == kTypeSeries || single || !e->series)
      s.args[i] = PlanArgOf(args[i]);
    else
      s.args[i] = PlanArgOf(SeriesOf(args[i].number));
  }
  result.slot = plan_->AddStep(s);
}

// Evaluates another stored formula in a parser of its own. The arguments become overrides of its
// parameters, it is checked, recorded or run according to the caller's mode, and one of its output
// lines becomes the value of the call.
bool CQTParBase::CallFormula(stuParseValue& call) {
  const stuFormula* f = call.formula;
  if (frames_.empty()) OpenFrame();
  std::vector<stuValue> args = std::move(frames_.back());
  frames_.pop_back();
  const char* kindName = KindName(f->kind);
  const std::string upper = Upper(f->name);
  const char* paramEnd = f->paramText + strnlen(f->paramText, sizeof f->paramText);
  // The number of semicolons in the parameter text is taken as the number of parameters, so "a;b;"
  // counts as two. Too many arguments are refused; with fewer, the remaining parameters are simply
  // not overridden.
  const int params = static_cast<int>(std::count(static_cast<const char*>(f->paramText), paramEnd, ';'));
  if (static_cast<int>(args.size()) > params) {
    Report(Gbk("参数个太多，%s公式%s有%d个参数!"), kindName, upper.c_str(), params);
    return false;
  }
  Log(Gbk("------准备递规调用【%s】%s------"), kindName, f->name);
  Log(Gbk("%s公式%s有%d个参数"), kindName, f->name, static_cast<int>(args.size()));
  for (size_t i = 0; i < args.size(); ++i)
    if (args[i].type != kTypeNumber && args[i].type != kTypeSeries) {
      Report(Gbk("%s公式%s的第%d个参数类型不匹配，应当是浮点常数"), kindName, f->name, static_cast<int>(i) + 1);
      return false;
    }
  // A formula that is already being compiled up the chain would recurse for ever.
  stuFormula* target = FindFormula(f->kind, f->name);
  std::unique_ptr<CQTParBase> callee = NewSibling();
  callee->caller_ = this;
  callee->depth_ = depth_ + 1;
  // The tests run from left to right, so Prepare is not reached for a missing formula, a loop or a
  // chain that is too deep. With the limit of 16, a parser at depth 14 may still call one at 15,
  // but that one may call no further.
  bool ok = target && !InCallChain(target) && depth_ + 1 < kMaxCallDepth && callee->Prepare(target);
  if (ok) {
    // Argument i overrides parameter i. This has to happen before the callee is evaluated below,
    // or it would work with its own values.
    for (size_t i = 0; i < args.size(); ++i) callee->SetOverride(static_cast<int>(i), args[i]);
    // The callee records into the caller's plan, so a formula and those it calls end up in one
    // list of steps.
    if (evalFlag_ == kParseRecord)
      ok = callee->Record(*plan_);
    else
      ok = evalFlag_ == kParseRun ? callee->Run(barCount_) : callee->Check();
  }
  if (!ok) {
    Report(Gbk("调用%s公式%s计算出错!"), kindName, f->name);
    return false;
  }
  const std::vector<stuOutVar>& lines = callee->OutVars();
  const char* lineName = nullptr;
  // An indicator's line name is the second part of the dotted name, for other kinds it is the
  // third. A shorter name leaves lineName null.
  if (call.dotted.count >= 2 && f->kind == kKindIndicator) lineName = call.dotted.parts[1];
  if (call.dotted.count >= 3 && f->kind != kKindIndicator) lineName = call.dotted.parts[2];
  size_t chosen = 0;
  if (lineName)
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].name && strcasecmp(lines[i].name, lineName) == 0) {
        chosen = i;
        break;
      }
  stuValue v = lines[chosen].value;
  // A plan's arrays all live as long as the plan: the callee's line is used as it is.
  if (evalFlag_ == kParseRecord && v.type == kTypeSeries && v.slot < 0) v = SeriesOf(EmptyValue());
  if (evalFlag_ == kParseRun && v.type == kTypeSeries) {
    // The callee's arrays die with it.
    float* copy = NewSeries();
    // A line without an array becomes a series of empty values, so the caller gets barCount_
    // values either way.
    if (v.series)
      std::memcpy(copy, v.series, sizeof(float) * barCount_);
    else
      FillFloats(copy, barCount_, EmptyValue());
    v.series = copy;
  }
  call.value = v;
  Log(Gbk("------退出【%s】%s的递规调用------"), kindName, f->name);
  return true;
}

}  // namespace zelkova
