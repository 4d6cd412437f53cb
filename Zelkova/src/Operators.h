// The operators over whole series, shared by the one-pass run and the plans.
#pragma once

#include <cstdint>
#include <cstring>

#include "Value.h"

namespace zelkova {

// a + b, a - b, a * b or a / b; empty when either operand is.
template <char Op>
inline float Arithmetic(float a, float b) {
  static_assert(Op == '+' || Op == '-' || Op == '*' || Op == '/');
  float v;
  if constexpr (Op == '+') v = a + b;
  if constexpr (Op == '-') v = a - b;
  if constexpr (Op == '*') v = a * b;
  if constexpr (Op == '/') v = a / b;
  // Blended bit by bit rather than chosen by a branch, so that a loop of these widens.
  uint32_t x, y, r;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  std::memcpy(&r, &v, sizeof r);
  const uint32_t empty = 0u - static_cast<uint32_t>((x == kEmptyBits) | (y == kEmptyBits));
  r = (r & ~empty) | (kEmptyBits & empty);
  std::memcpy(&v, &r, sizeof v);
  return v;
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
