// Statements: assignments, output lines and parameter declarations.
#include <strings.h>

#include <cmath>
#include <cstring>

#include "FormulaStore.h"
#include "GbkText.h"
#include "Parser.h"

namespace zelkova {
namespace {

const char* const kTradingOnly =
    "交易系统公式的输出变量下列指定变量之一:\r\n ENTERLONG/BUYPOINT(多头买入)、EXITLONG/SELPOINT(多头卖出)；\r\n "
    "ENTERSHORT(空头买入)、EXITSHORT(空头卖出)! ";
const char* const kTradingNoStyle =
    "交易系统公式的输出变量下列指定变量之一:\r\n ENTERLONG/BUYPOINT(多头买入)、EXITLONG/SELPOINT(多头卖出)；\r\n "
    "ENTERSHORT(空头买入)、EXITSHORT(空头卖出)! 并且交易系统没有修饰符号!";

// Compares without regard to case and only over the characters the stored field can hold, so an
// overlong name still finds the entry kept under its cut form. Returns -1 when none matches.
int FindParam(const std::vector<stuRegPar>& pars, const char* name) {
  for (size_t i = 0; i < pars.size(); ++i)
    if (strncasecmp(pars[i].name, name, sizeof pars[i].name - 1) == 0 &&
        std::strlen(pars[i].name) == std::min(std::strlen(name), sizeof pars[i].name - 1))
      return static_cast<int>(i);
  return -1;
}

}  // namespace

bool CQTParBase::CheckRedefinition(const stuVarItem& var) {
  switch (var.state) {
    case kVarTemporary:
      Report(Gbk("变量%s已经定义为临时变量，不能重复定义!"), var.name);
      return false;
    case kVarOutput:
      Report(Gbk("变量%s已经定义为输出变量，不能重复定义!"), var.name);
      return false;
    case kVarParameter:
      Report(Gbk("变量%s已经定义为参数变量，不能重复定义!"), var.name);
      return false;
    // A name not yet defined passes; a name holding any of the three roles above keeps it.
    default:
      return true;
  }
}

bool CQTParBase::Assign(const stuVarItem& target, const stuValue& v) {
  if (!CheckRedefinition(target)) return false;
  stuVarItem var = target;
  var.value = v;
  var.state = kVarTemporary;
  scanner_.UpdateVariable(var);
  Log("%s:=......OK", var.name);
  return true;
}

bool CQTParBase::Output(stuVarItem var, const stuValue& v, int style, int statement) {
  // In a trading formula only statement 2 gets through; 1 selects the message that also rejects
  // style words, other values the shorter one.
  if (formula_ && formula_->kind == kKindTrading && statement != 2) {
    Report("%s", Gbk(statement == 1 ? kTradingNoStyle : kTradingOnly));
    return false;
  }
  if (!CheckRedefinition(var)) return false;
  stuValue line = v;
  if (line.type != kTypeSeries) {
    // A number is drawn as a level line; a text has nothing to draw.
    line = SeriesOf(line.type == kTypeNumber ? line.number : EmptyValue());
  } else if (Unfilled(line)) {
    // From here on the line is a series in every case, so an output never keeps a number or text
    // type.
    line = SeriesOf(EmptyValue());
  }
  var.value = line;
  outVars_.push_back(stuOutVar{var.name, style, line});
  var.state = kVarOutput;
  scanner_.UpdateVariable(var);
  if (statement <= 1)
    Log("%s:......OK", var.name);
  else if (statement == 2)
    Log(Gbk("[专家系统]%s......OK"), label_);
  else
    Log(Gbk("[自定义函数]%s:... OK"), label_);
  return true;
}

// Hands out a copy: an unfilled series is replaced by an empty one in out alone, and the variable
// itself stays as it was. An unknown name leaves out untouched.
bool CQTParBase::UseVariable(const stuVarItem& var, stuValue& out) {
  if (var.state == kVarNew) {
    Report(Gbk("发现未知变量---> %s"), var.name);
    return false;
  }
  out = var.value;
  if (out.type == kTypeSeries && Unfilled(out)) out = SeriesOf(EmptyValue());
  return true;
}

// Overlays the caller's value on the parameter at the same position. Only the field belonging to
// the override's type is copied, so the others keep what the declaration put there.
void CQTParBase::ApplyOverride(size_t index) {
  if (index >= overrides_.size() || !overrideSet_[index]) return;
  const stuValue& o = overrides_[index];
  stuValue& cur = regPars_[index].current;
  cur.type = o.type;
  if (o.type == kTypeNumber) cur.number = o.number;
  if (o.type == kTypeText) cur.text = o.text;
  if (o.type == kTypeSeries) {
    cur.series = o.series;
    cur.slot = o.slot;
  }
}

bool CQTParBase::ParamDefine(const stuVarItem& target) {
  stuVarItem var = target;
  // Lets a parameter be declared again, while a temporary or output name is still refused. Only
  // the local copy changes until UpdateVariable.
  if (var.state == kVarParameter) var.state = kVarNew;
  if (!CheckRedefinition(var)) return false;
  if (numbers_.size() < 4) {
    Report("%s", Gbk("参数定义不对,至少要四个,依次:最小值，最大值，缺省值，测试步长，周期X..."));
    return false;
  }
  stuRegPar par{};
  CopyField(par.name, sizeof par.name, var.name);
  par.minimum = numbers_[0];
  par.maximum = numbers_[1];
  par.fallback = numbers_[2];
  par.step = numbers_[3];
  // Numbers five to sixteen go into further, and later ones are dropped: with six numbers,
  // further[0] and further[1] are filled.
  for (size_t k = 4; k < numbers_.size() && k - 4 < 12; ++k) par.further[k - 4] = numbers_[k];
  par.current = NumberValue(par.fallback);
  int index = FindParam(regPars_, par.name);
  if (index >= 0) {
    // Replacing in place keeps the parameter's index, which is what ties it to its override.
    regPars_[index] = par;
  } else {
    regPars_.push_back(par);
    index = static_cast<int>(regPars_.size()) - 1;
  }
  // Must follow the storing of par, whose current value is the default and would otherwise
  // overwrite the override.
  ApplyOverride(index);
  var.state = kVarParameter;
  var.value = regPars_[index].current;
  // The variable is a number whatever the override's type: with a default of 5 and a text
  // override, it reads 5.
  var.value.type = kTypeNumber;
  scanner_.UpdateVariable(var);
  numbers_.clear();
  return true;
}

bool CQTParBase::ParamType(const stuVarItem& target, float digit) {
  // Written as a negated range so that a NaN is refused too.
  if (!(digit >= 0.0f && digit < 3.0f)) {  // only number, text and series are types
    ErrorReport("syntax error");
    return false;
  }
  // The fraction is cut off, so 2.5 gives '2', a series.
  char type = static_cast<char>('0' + static_cast<int>(digit));
  stuVarItem var = target;
  // Compared before the state is reset below, since afterwards a repeated declaration looks like a
  // new name.
  if (var.state == kVarParameter && var.value.type != type) {
    Report("%s", Gbk("前后参数类型定义不一致"));
    return false;
  }
  if (var.state == kVarParameter) var.state = kVarNew;
  if (!CheckRedefinition(var)) return false;
  char name[10];
  CopyField(name, sizeof name, var.name);
  int index = FindParam(regPars_, name);
  if (index >= 0) {
    // Only the type letter changes; the number, text or series already stored stays.
    regPars_[index].current.type = type;
  } else {
    stuRegPar par{};
    std::memcpy(par.name, name, sizeof name);
    par.current = stuValue{type, 0, nullptr, nullptr};
    regPars_.push_back(par);
    index = static_cast<int>(regPars_.size()) - 1;
  }
  // Runs before the check for an unfilled series, so a series from the caller is kept and only a
  // lacking one is replaced.
  ApplyOverride(index);
  stuValue& cur = regPars_[index].current;
  // A series parameter no caller supplied is empty at every bar.
  if (cur.type == kTypeSeries && Unfilled(cur)) {
    stuValue empty = SeriesOf(EmptyValue());
    cur.series = empty.series;
    cur.slot = empty.slot;
  }
  var.state = kVarParameter;
  var.value = cur;
  scanner_.UpdateVariable(var);
  return true;
}

// Reduces the outputs to exactly four lines in the order of kWords. A signal without an output
// becomes a series of zeros, outputs under other names are dropped, and of several with the same
// name the last wins.
void CQTParBase::RearrangeSignals() {
  static const char* const kWords[] = {"enterlong", "exitlong", "entershort", "exitshort"};
  std::vector<stuOutVar> lines;
  for (const char* word : kWords) {
    const stuOutVar* found = nullptr;
    for (const stuOutVar& o : outVars_)
      if (o.name && strcasecmp(o.name, word) == 0) found = &o;
    if (found)
      lines.push_back(*found);
    else
      lines.push_back(stuOutVar{nullptr, 0, SeriesOf(0.0f)});
  }
  // Replaced only after the loop, because found points into the old list.
  outVars_ = std::move(lines);
}

}  // namespace zelkova
