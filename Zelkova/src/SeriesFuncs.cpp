// The whole-series built-ins. Each starts from a result already filled with the
// empty value and writes only the bars it has a value for. Running sums are
// single-precision and rounded after every addition; quotients and products are
// formed in double and rounded when stored, as the chart's values depend on it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "FuncTable.h"
#include "Value.h"

namespace zelkova::series {
namespace {

// A number parameter: its first value truncated toward zero to a 16-bit count.
int Count16(const float* p) {
  float v = p[0];
  if (std::isnan(v)) return 0;
  if (v >= 32767.0f) return 32767;
  if (v <= -32768.0f) return -32768;
  return static_cast<int16_t>(v);
}

int First(const float* x, int n) { return LeadingEqual(x, n, EmptyValue()); }

float F(double v) { return static_cast<float>(v); }

// Whether `x` replaces the current extreme `cur`; the newest bar wins ties, and a
// real value displaces an empty or NaN one.
bool Higher(float x, float cur) { return x >= cur || std::isnan(cur); }
bool Lower(float x, float cur) { return x <= cur || std::isnan(cur); }

template <bool (*Better)(float, float), bool kBars>
void Extreme(float* r, const float* const* a, int n) {
  const float* x = a[0];
  int w = Count16(a[1]);
  if (w < 1) w = n;
  int first = First(x, n);
  if (first >= n) return;
  int p = first;
  auto write = [&](int i) { r[i] = kBars ? static_cast<float>(i - p) : x[p]; };
  if (w == n) {
    for (int i = first + 1; i < n; ++i) {
      if (Better(x[i], x[p])) p = i;
      write(i);
    }
    return;
  }
  if (w > n) return;
  int from = std::max(first + w - 1, first + 1);
  for (int i = first + 1; i < from && i < n; ++i)
    if (Better(x[i], x[p])) p = i;
  for (int i = from; i < n; ++i) {
    if (i - p < w) {
      if (Better(x[i], x[p])) p = i;
    } else {
      p = i - w + 1;
      for (int j = p + 1; j <= i; ++j)
        if (Better(x[j], x[p])) p = j;
    }
    write(i);
  }
}

void MovingMean(float* r, const float* x, int first, int w) {
  float s = 0;
  for (int i = first; i < first + w; ++i) s = s + x[i];
  r[first + w - 1] = F(static_cast<double>(s) / w);
}

}  // namespace

void Nothing(float*, const float* const*, int) {}

void SMA(float* r, const float* const* a, int n) {
  const float* x = a[0];
  int N = Count16(a[1]), M = Count16(a[2]);
  int first = First(x, n);
  if (N < 1 || M >= N || first >= n) return;
  r[first] = x[first];
  for (int i = first + 1; i < n; ++i)
    r[i] = F((static_cast<double>(M) * x[i] + static_cast<double>(N - M) * r[i - 1]) / N);
}

void MA(float* r, const float* const* a, int n) {
  const float* x = a[0];
  int N = Count16(a[1]);
  int first = First(x, n);
  if (N < 1 || first + N > n) return;
  float s = 0;
  for (int i = first; i < first + N; ++i) s = s + x[i];
  r[first + N - 1] = F(static_cast<double>(s) / N);
  for (int i = first + N; i < n; ++i) {
    s = s + (x[i] - x[i - N]);
    r[i] = F(static_cast<double>(s) / N);
  }
}

static void ExpRecursion(float* r, const float* x, int n, int from, int N) {
  for (int i = from; i < n; ++i)
    r[i] = F((2.0 * x[i] + static_cast<double>(N - 1) * r[i - 1]) / (N + 1));
}

void EXPMA(float* r, const float* const* a, int n) {
  const float* x = a[0];
  int N = Count16(a[1]);
  int first = First(x, n);
  if (N < 1 || first + N > n) return;
  r[first] = x[first];
  ExpRecursion(r, x, n, first + 1, N);
}

void EMA(float* r, const float* const* a, int n) {
  const float* x = a[0];
  float fN = a[1][0];
  int first = First(x, n);
  if (!(fN >= 1.0f) || !(static_cast<float>(first) + fN <= static_cast<float>(n))) return;
  int N = static_cast<int>(fN);
  r[first] = x[first];
  ExpRecursion(r, x, n, first + 1, N);
}

void MEMA(float* r, const float* const* a, int n) {
  const float* x = a[0];
  int N = Count16(a[1]);
  int first = First(x, n);
  if (N < 1 || first + N >= n) return;
  MovingMean(r, x, first, N);
  for (int i = first + N; i < n; ++i) r[i] = F((static_cast<double>(r[i - 1]) * (N - 1) + x[i]) / N);
}

void EXPMEMA(float* r, const float* const* a, int n) {
  const float* x = a[0];
  int N = Count16(a[1]);
  int first = First(x, n);
  if (N < 1 || first + N > n) return;
  MovingMean(r, x, first, N);
  ExpRecursion(r, x, n, first + N, N);
}

void DMA(float* r, const float* const* a, int n) {
  const float* x = a[0];
  const float* w = a[1];
  int first = 0;
  while (first < n && (IsEmpty(x[first]) || IsEmpty(w[first]))) ++first;
  if (first >= n) return;
  r[first] = x[first];
  for (int i = first + 1; i < n; ++i) {
    if (w[i] >= 1.0f || std::isnan(w[i]))
      r[i] = x[i];
    else
      r[i] = F(static_cast<double>(w[i]) * x[i] + (1.0 - w[i]) * r[i - 1]);
  }
}

void BACKSET(float* r, const float* const* a, int n) {
  const float* x = a[0];
  int first = First(x, n);
  if (first >= n) return;
  int w = std::clamp(Count16(a[1]), 1, n - first);
  for (int i = first; i < n; ++i) r[i] = 0;
  for (int i = first + w - 1; i < n; ++i)
    if (x[i] != 0)
      for (int j = i - w + 1; j <= i; ++j) r[j] = 1;
}

void BARSCOUNT(float* r, const float* const* a, int n) {
  int first = First(a[0], n);
  for (int i = first; i < n; ++i) r[i] = static_cast<float>(i - first);
}

static int FirstTrue(const float* x, int n) {
  int f = 0;
  while (f < n && (IsEmpty(x[f]) || x[f] == 0)) ++f;
  return f;
}

void BARSSINCE(float* r, const float* const* a, int n) {
  int f = FirstTrue(a[0], n);
  for (int i = f; i < n; ++i) r[i] = static_cast<float>(i - f);
}

void BARSLAST(float* r, const float* const* a, int n) {
  const float* x = a[0];
  int c = 0;
  for (int i = FirstTrue(x, n); i < n; ++i) {
    if (x[i] != 0) c = 0;
    r[i] = static_cast<float>(c);
    ++c;
  }
}

void COUNT(float* r, const float* const* a, int n) {
  const float* x = a[0];
  int N = Count16(a[1]);
  if (N < 1) N = n;
  int first = First(x, n);
  int c = 0;
  for (int i = first; i < n && i < first + N; ++i) {
    if (x[i] != 0) ++c;
    r[i] = static_cast<float>(c);
  }
  for (int i = first + N; i < n; ++i) {
    if (x[i - N] != 0 && c > 0) --c;
    if (x[i] != 0) ++c;
    r[i] = static_cast<float>(c);
  }
}

void HHV(float* r, const float* const* a, int n) { Extreme<Higher, false>(r, a, n); }
void HHVBARS(float* r, const float* const* a, int n) { Extreme<Higher, true>(r, a, n); }
void LLV(float* r, const float* const* a, int n) { Extreme<Lower, false>(r, a, n); }
void LLVBARS(float* r, const float* const* a, int n) { Extreme<Lower, true>(r, a, n); }

void REF(float* r, const float* const* a, int n) {
  const float* x = a[0];
  int k = Count16(a[1]);
  if (k < 0 || k >= n) return;
  for (int i = k; i < n; ++i) r[i] = x[i - k];
}

void SUM(float* r, const float* const* a, int n) {
  const float* x = a[0];
  int N = Count16(a[1]);
  if (N <= 0 || N > n) N = n;
  int first = First(x, n);
  float s = 0;
  for (int i = first; i < n && i < first + N; ++i) {
    s = s + x[i];
    r[i] = s;
  }
  for (int i = first + N; i < n; ++i) {
    s = s + (x[i] - x[i - N]);
    r[i] = s;
  }
}

void SUMBARS(float* r, const float* const* a, int n) {
  const float* x = a[0];
  const float* target = a[1];
  int first = First(x, n);
  if (first >= n) return;
  std::vector<char> shortOf(n, 0);
  for (int i = n - 1; i >= first; --i) {
    float s = 0;
    int k = 0;
    for (;;) {
      if (target[i] <= s || std::isnan(target[i])) {
        r[i] = static_cast<float>(k);
        break;
      }
      if (i - k < first) {
        shortOf[i] = 1;
        break;
      }
      s = s + x[i - k];
      ++k;
    }
  }
  for (int i = first + 1; i < n; ++i)
    if (shortOf[i]) r[i] = r[i - 1];
}

void CROSS(float* r, const float* const* a, int n) {
  const float* x = a[0];
  const float* y = a[1];
  int first = 0;
  while (first < n && (IsEmpty(x[first]) || IsEmpty(y[first]))) ++first;
  for (int i = first + 1; i < n; ++i) r[i] = (x[i] > y[i] && x[i - 1] < y[i - 1]) ? 1.0f : 0.0f;
}

void AVEDEV(float* r, const float* const* a, int n) {
  const float* x = a[0];
  int N = Count16(a[1]);
  int first = First(x, n);
  if (N < 1 || first + N > n) return;
  float m = 0;
  for (int j = first; j < first + N; ++j) m = m + F(static_cast<double>(x[j]) / N);
  for (int i = first + N - 1; i < n; ++i) {
    if (i >= first + N) m = m + F(static_cast<double>(x[i] - x[i - N]) / N);
    float dev = 0;
    for (int j = i - N + 1; j <= i; ++j) dev = dev + std::fabs(x[j] - m);
    r[i] = F(static_cast<double>(dev) / N);
  }
}

void STD(float* r, const float* const* a, int n) {
  const float* x = a[0];
  int N = Count16(a[1]);
  int first = First(x, n);
  if (N < 1 || first + N > n) return;
  float s = 0;
  for (int j = first; j < first + N; ++j) s = s + x[j];
  float m = F(static_cast<double>(s) / N);
  for (int i = first + N - 1; i < n; ++i) {
    if (i >= first + N) m = m + F(static_cast<double>(x[i] - x[i - N]) / N);
    float acc = 0;
    for (int j = i - N + 1; j <= i; ++j) {
      float d = x[j] - m;
      float sq = d * d;
      acc = acc + sq;
    }
    r[i] = F(std::sqrt(static_cast<double>(acc) / N));
  }
}

}  // namespace zelkova::series
