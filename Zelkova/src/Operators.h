// The operators over whole series, shared by the one-pass run and the plans.
#pragma once

#include "Value.h"

namespace zelkova {

// a + b, a - b, a * b or a / b; empty when either operand is.
template <char Op>
inline float Arithmetic(float a, float b) {
  static_assert(Op == '+' || Op == '-' || Op == '*' || Op == '/');
  if (IsEmpty(a) || IsEmpty(b)) return EmptyValue();
  if constexpr (Op == '+') return a + b;
  if constexpr (Op == '-') return a - b;
  if constexpr (Op == '*') return a * b;
  return a / b;
}

// r[i] = a op b at every bar; either operand may be a number. False, with r
// untouched, for an operator that is not one of the language's.
bool BinarySeries(char op, float* r, const stuValue& a, const stuValue& b, int n);
// The operator over two numbers; 0 for an unknown operator.
float BinaryNumber(char op, float a, float b);
// r[i] = c[i] true ? t : f, either branch a number or a series.
void ConditionalSeries(float* r, const float* c, const stuValue& t, const stuValue& f, int n);
// Whether a number counts as true.
bool IsTrue(float v);
// r[i] = -v[i], an empty bar staying empty.
void NegateSeries(float* r, const float* v, int n);

}  // namespace zelkova
