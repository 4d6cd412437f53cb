// The two-operand operators, the conditional and negation over numbers and series.
#include <cmath>
#include <cstdint>

#include "Operators.h"
#include "Parser.h"

namespace zelkova {
namespace {

// A band around zero counts as false: 0.0005 is false, -1 is true. NaN fails the comparison and so
// is false too.
bool True(float v) { return std::fabs(v) > 0.001; }

// Truncates toward zero to a 32-bit integer; false when the value has none.
bool ToInt32(float v, int64_t& out) {
  // Casting a value outside the target's range is undefined, so the range is tested first. Float
  // holds both bounds exactly, while 2147483647 would round up to 2147483648, hence >= at the top.
  // 7.9 gives 7 and -7.9 gives -7.
  if (std::isnan(v) || v >= 2147483648.0f || v < -2147483648.0f) return false;
  out = static_cast<int64_t>(v);
  return true;
}

template <char Op>
float Apply(float a, float b) {
  if constexpr (Op == '+' || Op == '-' || Op == '*' || Op == '/') {
    return Arithmetic<Op>(a, b);
  } else if constexpr (Op == '%') {
    int64_t x, y;
    // Zero is tested after truncation, so a divisor of 0.5 also gives the empty value. The
    // remainder takes the sign of the dividend: -7 % 3 is -1. In 64 bits the lowest 32-bit value %
    // -1 cannot overflow.
    if (!ToInt32(a, x) || !ToInt32(b, y) || y == 0) return EmptyValue();
    return static_cast<float>(x % y);
  } else if constexpr (Op == '<') {
    return static_cast<double>(a) - b < 0.001 ? 1.0f : 0.0f;
  } else if constexpr (Op == 'l') {
    return static_cast<double>(a) - b <= 0.001 ? 1.0f : 0.0f;
  } else if constexpr (Op == '>') {
    return static_cast<double>(a) - b > 0.001 ? 1.0f : 0.0f;
  } else if constexpr (Op == 'g') {
    return static_cast<double>(a) - b >= 0.001 ? 1.0f : 0.0f;
  } else if constexpr (Op == '=') {
    // Equality has a tolerance: 1.0005 equals 1. With a NaN operand both this test and 'n' give 0.
    return std::fabs(a - b) < 0.001 ? 1.0f : 0.0f;
  } else if constexpr (Op == 'n') {
    return std::fabs(a - b) > 0.001 ? 1.0f : 0.0f;
  } else if constexpr (Op == '&') {
    return True(a) && True(b) ? 1.0f : 0.0f;
  } else {
    return True(a) || True(b) ? 1.0f : 0.0f;
  }
}

template <char Op>
void ApplyAll(float* r, const stuValue& a, const stuValue& b, int n) {
  // One loop per shape, so that each is a plain loop the compiler can widen.
  const float* x = a.series;
  const float* y = b.series;
  if (a.type == kTypeSeries && b.type == kTypeSeries) {
    for (int i = 0; i < n; ++i) r[i] = Apply<Op>(x[i], y[i]);
  } else if (a.type == kTypeSeries) {
    const float v = b.number;
    for (int i = 0; i < n; ++i) r[i] = Apply<Op>(x[i], v);
  } else if (b.type == kTypeSeries) {
    const float v = a.number;
    for (int i = 0; i < n; ++i) r[i] = Apply<Op>(v, y[i]);
  } else {
    // Two numbers need one evaluation, which is then copied to each bar.
    const float v = Apply<Op>(a.number, b.number);
    for (int i = 0; i < n; ++i) r[i] = v;
  }
}

using Kernel = void (*)(float*, const stuValue&, const stuValue&, int);
using Scalar = float (*)(float, float);

// Picks the series loop and the scalar function from one switch, so both forms of an operator come
// from the same Apply. For an unknown operator the outputs are left alone.
bool Lookup(char op, Kernel& kernel, Scalar& scalar) {
  switch (op) {
// The case label makes c a compile-time constant, as the template argument needs. A new operator
// needs an entry here and its own branch in Apply, whose final else would otherwise compute it as
// "or".
#define ZK_OP(c)          \
  case c:                 \
    kernel = ApplyAll<c>; \
    scalar = Apply<c>;    \
    return true;
    ZK_OP('+') ZK_OP('-') ZK_OP('*') ZK_OP('/') ZK_OP('%') ZK_OP('<') ZK_OP('l') ZK_OP('>') ZK_OP('g') ZK_OP('=')
    ZK_OP('n') ZK_OP('&') ZK_OP('|')
#undef ZK_OP
    default:
      return false;
  }
}

float At(const stuValue& v, int i) { return v.type == kTypeSeries ? v.series[i] : v.number; }

}  // namespace

bool IsTrue(float v) { return True(v); }

bool BinarySeries(char op, float* r, const stuValue& a, const stuValue& b, int n) {
  Kernel kernel = nullptr;
  Scalar scalar = nullptr;
  if (!Lookup(op, kernel, scalar)) return false;
  kernel(r, a, b, n);
  return true;
}

float BinaryNumber(char op, float a, float b) {
  Kernel kernel = nullptr;
  Scalar scalar = nullptr;
  return Lookup(op, kernel, scalar) ? scalar(a, b) : 0.0f;
}

void ConditionalSeries(float* r, const float* c, const stuValue& t, const stuValue& f, int n) {
  // Both branches are already computed; this picks between them bar by bar, and a NaN condition
  // takes f.
  for (int i = 0; i < n; ++i) r[i] = True(c[i]) ? At(t, i) : At(f, i);
}

void NegateSeries(float* r, const float* v, int n) {
  // An empty bar stays empty: flipping its sign would make it an ordinary NaN.
  for (int i = 0; i < n; ++i) r[i] = IsEmpty(v[i]) ? v[i] : -v[i];
}

// The result's type follows from the operand types alone, so checking, recording and running agree
// on it. Recording adds a plan step and returns its slot, running computes the bars, and checking
// returns a series without data. Two numbers are computed at once in each mode, so 2 * 3 enters a
// plan as 6.
stuValue CQTParBase::Binary(char op, const stuValue& a, const stuValue& b) {
  stuValue result = NumberValue(0);
  if (a.type == kTypeSeries || b.type == kTypeSeries) {
    result.type = kTypeSeries;
    if (evalFlag_ == kParseRecord) {
      stuPlanStep s{PlanOp::kBinary};
      s.binary = op;
      s.args[0] = PlanArgOf(a);
      s.args[1] = PlanArgOf(b);
      result.slot = plan_->AddStep(s);
      return result;
    }
    if (evalFlag_ != kParseRun) return result;
    result.series = NewSeries();
    // NewSeries leaves its memory unset, so an unknown operator still has to fill the bars.
    if (!BinarySeries(op, result.series, a, b, barCount_)) FillFloats(result.series, barCount_, EmptyValue());
    return result;
  }
  result.number = BinaryNumber(op, a.number, b.number);
  return result;
}

// The result is a series in each mode, even when both branches are numbers.
stuValue CQTParBase::Conditional(const stuValue& c, const stuValue& t, const stuValue& f) {
  stuValue result{kTypeSeries, 0, nullptr, nullptr};
  if (evalFlag_ == kParseCheck) return result;
  if (c.type == kTypeSeries) {
    if (evalFlag_ == kParseRecord) {
      stuPlanStep s{PlanOp::kConditional};
      s.args[0] = PlanArgOf(c);
      s.args[1] = PlanArgOf(t);
      s.args[2] = PlanArgOf(f);
      result.slot = plan_->AddStep(s);
      return result;
    }
    result.series = NewSeries();
    ConditionalSeries(result.series, c.series, t, f, barCount_);
    return result;
  }
  // A number decides for the whole series, so no conditional step is recorded and a plan keeps the
  // choice made while recording. A chosen series is passed on without a copy, sharing its data or
  // slot; a chosen 5 becomes a series of 5s.
  const stuValue& chosen = True(c.number) ? t : f;
  if (chosen.type == kTypeSeries) return chosen;
  return SeriesOf(chosen.number);
}

stuValue CQTParBase::Negate(const stuValue& v) {
  // Checking needs the type alone, which negation does not change.
  if (evalFlag_ == kParseCheck) return v;
  if (v.type == kTypeSeries) {
    stuValue result{kTypeSeries, 0, nullptr, nullptr};
    if (evalFlag_ == kParseRecord) {
      stuPlanStep s{PlanOp::kNegate};
      s.args[0] = PlanArgOf(v);
      result.slot = plan_->AddStep(s);
      return result;
    }
    result.series = NewSeries();
    NegateSeries(result.series, v.series, barCount_);
    return result;
  }
  stuValue result = v;
  result.number = -v.number;
  return result;
}

}  // namespace zelkova
