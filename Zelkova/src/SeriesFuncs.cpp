// The whole-series built-ins. Each writes every bar of its result: the empty value
// where it has none, so that no caller has to fill a result before the call. Running sums are
// single-precision and rounded after every addition; quotients and products are
// formed in double and rounded when stored, as the chart's values depend on it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "FuncTable.h"
#include "Operators.h"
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

void Blank(float* r, int from, int to) {
  if (from < to) FillFloats(r + from, to - from, EmptyValue());
}

[[gnu::noinline]] float Exact(double s, double d) { return F(s / d); }

// F(s / d), given inv = 1 / d. The product s * inv is within two units of the
// double's last place of the quotient, so both round to the same float unless a
// float's rounding edge lies in between: then, or when the result is not an
// ordinary float, the quotient is formed after all. The test is on the product's
// own bits and rarely fails, so the division stays off the chain from one bar to
// the next. A zero of either sign is exact both ways.
inline float Quotient(double s, double d, double inv) {
  const double q = s * inv;
  uint64_t bits;
  std::memcpy(&bits, &q, sizeof bits);
  // Two tests a branch each, so that each is one predicted jump: the magnitude far
  // inside the float's normal range (2^-125 to 2^125), the dropped bits far from
  // the half-way point.
  constexpr uint64_t kLow = uint64_t{1023 - 125} << 53, kSpan = uint64_t{250} << 53;
  const uint64_t magnitude = bits << 1;
  if (__builtin_expect(magnitude - kLow < kSpan, 1)) {
    const uint32_t dropped = static_cast<uint32_t>(bits) & 0x1FFFFFFF;
    if (__builtin_expect(dropped - (0x10000000 - 16) > 32, 1)) return F(q);
  } else if (magnitude == 0) {
    return F(q);
  }
  return Exact(s, d);
}

// Whether `x` replaces the current extreme `cur`; the newest bar wins ties, and a
// real value displaces an empty or NaN one.
bool Higher(float x, float cur) { return x >= cur || std::isnan(cur); }
bool Lower(float x, float cur) { return x <= cur || std::isnan(cur); }

bool AnyNaN(const float* x, int from, int n) {
  bool any = false;
  for (int i = from; i < n; ++i) any |= std::isnan(x[i]);
  return any;
}

// Four or eight floats that subtract, multiply and add lane by lane, each lane
// rounded as a single float operation rounds.
using Float4 = float __attribute__((vector_size(16)));
using Float8 = float __attribute__((vector_size(32)));

// The windows side by side, each in a lane of its own: a window's sum is one
// long chain of additions.
template <class V>
[[gnu::always_inline]] inline void SumSquares(const float* x, const float* mean, int i, int N, float* out) {
  constexpr int kLanes = sizeof(V) / sizeof(float), kVectors = kSumWindows / kLanes;
  V acc[kVectors] = {}, mi[kVectors];
  std::memcpy(mi, mean + i, sizeof mi);
  for (int k = 0; k < N; ++k) {
    const float* xk = x + (i - N + 1 + k);
    for (int v = 0; v < kVectors; ++v) {
      V xv;
      std::memcpy(&xv, xk + v * kLanes, sizeof xv);
      V dev = xv - mi[v];
      V sq = dev * dev;
      acc[v] = acc[v] + sq;
    }
  }
  std::memcpy(out, acc, sizeof acc);
}

void SumSquares128(const float* x, const float* mean, int i, int N, float* out) {
  SumSquares<Float4>(x, mean, i, N, out);
}

#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("avx")]] void SumSquares256(const float* x, const float* mean, int i, int N, float* out) {
  SumSquares<Float8>(x, mean, i, N, out);
}
#endif

// Scratch room that outlives a call, so that a long series costs no fresh pages.
float* Scratch(int n) {
  static thread_local std::unique_ptr<float[]> room;
  static thread_local int size = 0;
  if (size < n) {
    room = std::make_unique_for_overwrite<float[]>(static_cast<size_t>(n));
    size = n;
  }
  return room.get();
}

// Of two NaN-free values, `later` unless `earlier` is strictly better: ties go to
// the later bar, as Higher and Lower decide them.
template <bool kHigh>
inline float Keep(float earlier, float later) {
  if constexpr (kHigh)
    return earlier > later ? earlier : later;
  else
    return earlier < later ? earlier : later;
}

// The best value of every window of w bars ending at i >= from, over NaN-free
// bars: blocks of w bars from `first`, the best of each block's tail from the
// right and of its head from the left; a window is one tail and one head. Ties
// go to the later bar everywhere, so the value is the latest best bar's, as a
// scan would find it.
template <bool kHigh>
void WindowBest(float* r, const float* x, int first, int from, int w, int n) {
  float* tail = Scratch(n);
  for (int end = n; end > first;) {
    int start = first + (end - 1 - first) / w * w;
    float best = x[end - 1];
    tail[end - 1] = best;
    for (int j = end - 2; j >= start; --j) {
      best = Keep<kHigh>(x[j], best);
      tail[j] = best;
    }
    end = start;
  }
  for (int start = first; start < n; start += w) {
    const int end = std::min(start + w, n);
    float head = x[start];
    if (start >= from) r[start] = Keep<kHigh>(tail[start - w + 1], head);
    for (int i = start + 1; i < end; ++i) {
      head = Keep<kHigh>(head, x[i]);
      if (i >= from) r[i] = Keep<kHigh>(tail[i - w + 1], head);
    }
  }
}

template <bool (*Better)(float, float), bool kBars>
void Extreme(float* r, const float* const* a, int n) {
  const float* x = a[0];
  int w = Count16(a[1]);
  if (w < 1) w = n;
  int first = First(x, n);
  if (first >= n) {
    Blank(r, 0, n);
    return;
  }
  int p = first;
  auto write = [&](int i) { r[i] = kBars ? static_cast<float>(i - p) : x[p]; };
  if (w == n) {
    Blank(r, 0, first + 1);
    for (int i = first + 1; i < n; ++i) {
      if (Better(x[i], x[p])) p = i;
      write(i);
    }
    return;
  }
  if (w > n) {
    Blank(r, 0, n);
    return;
  }
  int from = std::max(first + w - 1, first + 1);
  Blank(r, 0, std::min(from, n));
  if (!kBars && !AnyNaN(x, first, n)) {
    WindowBest<Better == Higher>(r, x, first, from, w, n);
    return;
  }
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

void Nothing(float* r, const float* const*, int n) { Blank(r, 0, n); }

namespace {

// One recurrence being advanced: its terms in registers and its last value
// carried from bar to bar rather than read back from the array.
struct Runner {
  Runner(const Recurrence& q, int from)
      : r(q.r), x(q.x), a(q.a), b(q.b), c(q.c), inv(1.0 / q.c), last(from > 0 ? q.r[from - 1] : 0.0f) {}
  float Next(int i, float in) {
    last = Quotient(a * in + b * last, c, inv);
    r[i] = last;
    return last;
  }
  float* const r;
  const float* const x;
  const double a, b, c, inv;
  float last;
};

}  // namespace

void Advance(const Recurrence& q) {
  if (q.from >= q.n) return;
  Runner p(q, q.from);
  for (int i = q.from; i < q.n; ++i) p.Next(i, p.x[i]);
}

void Advance2(const Recurrence& p, const Recurrence& q) {
  if (p.from >= p.n || q.from >= q.n || p.n != q.n) {
    Advance(p);
    Advance(q);
    return;
  }
  // The one that starts earlier runs alone up to where the other starts; bar by
  // bar, p comes first, so q may read what p has just written.
  const int joint = std::max(p.from, q.from);
  Advance(Recurrence{p.r, p.x, p.from, joint, p.a, p.b, p.c});
  Advance(Recurrence{q.r, q.x, q.from, joint, q.a, q.b, q.c});
  Runner one(p, joint), two(q, joint);
  for (int i = joint; i < p.n; ++i) {
    one.Next(i, one.x[i]);
    two.Next(i, two.x[i]);
  }
}

namespace {

template <char Op, bool kSwapped>
void ChainLoop(const Recurrence& p, const Recurrence& q, float* d, const Recurrence& t, int from) {
  Runner one(p, from), two(q, from), three(t, from);
  const int n = p.n;
  for (int i = from; i < n; ++i) {
    const float u = one.Next(i, one.x[i]);
    const float v = two.Next(i, two.x[i]);
    const float fed = kSwapped ? Arithmetic<Op>(v, u) : Arithmetic<Op>(u, v);
    d[i] = fed;
    three.Next(i, fed);
  }
}

void Feed(char op, float* d, const float* a, const float* b, int from, int to) {
  if (from >= to) return;
  stuValue x{kTypeSeries, 0, const_cast<float*>(a + from), nullptr};
  stuValue y{kTypeSeries, 0, const_cast<float*>(b + from), nullptr};
  BinarySeries(op, d + from, x, y, to - from);
}

}  // namespace

void AdvanceChain(const Recurrence& p, const Recurrence& q, char op, bool swapped, float* d, RecurrenceStart third,
                  float* r3, const float* const* a3, int n) {
  const float* left = swapped ? q.r : p.r;
  const float* right = swapped ? p.r : q.r;
  const bool joint = p.from < p.n && q.from < q.n && p.n == n && q.n == n && (op == '+' || op == '-');
  const int j = joint ? std::max(p.from, q.from) : n;
  if (joint) {
    Advance(Recurrence{p.r, p.x, p.from, j, p.a, p.b, p.c});
    Advance(Recurrence{q.r, q.x, q.from, j, q.a, q.b, q.c});
    Feed(op, d, left, right, 0, j);
  }
  // The third one starts where its input does: within the bars already done,
  // or else the three run one after the other.
  if (!joint || First(d, j) >= j) {
    if (joint) {
      Advance2(Recurrence{p.r, p.x, j, n, p.a, p.b, p.c}, Recurrence{q.r, q.x, j, n, q.a, q.b, q.c});
      Feed(op, d, left, right, j, n);
    } else {
      Advance2(p, q);
      Feed(op, d, left, right, 0, n);
    }
    Advance(third(r3, a3, n));
    return;
  }
  Recurrence t = third(r3, a3, n);
  if (t.from >= t.n) {
    Advance2(Recurrence{p.r, p.x, j, n, p.a, p.b, p.c}, Recurrence{q.r, q.x, j, n, q.a, q.b, q.c});
    Feed(op, d, left, right, j, n);
    return;
  }
  Advance(Recurrence{t.r, t.x, t.from, j, t.a, t.b, t.c});
  if (op == '+')
    swapped ? ChainLoop<'+', true>(p, q, d, t, j) : ChainLoop<'+', false>(p, q, d, t, j);
  else
    swapped ? ChainLoop<'-', true>(p, q, d, t, j) : ChainLoop<'-', false>(p, q, d, t, j);
}

namespace {

// A recurrence with nothing left to advance.
Recurrence Done(float* r, const float* x) { return Recurrence{r, x, 0, 0, 1, 0, 1}; }

Recurrence ExpFrom(float* r, const float* x, int n, int from, int N) {
  return Recurrence{r, x, from, n, 2.0, static_cast<double>(N - 1), static_cast<double>(N + 1)};
}

}  // namespace

Recurrence StartSMA(float* r, const float* const* a, int n) {
  const float* x = a[0];
  int N = Count16(a[1]), M = Count16(a[2]);
  int first = First(x, n);
  if (N < 1 || M >= N || first >= n) {
    Blank(r, 0, n);
    return Done(r, x);
  }
  Blank(r, 0, first);
  r[first] = x[first];
  return Recurrence{r, x, first + 1, n, static_cast<double>(M), static_cast<double>(N - M), static_cast<double>(N)};
}

Recurrence StartEXPMA(float* r, const float* const* a, int n) {
  const float* x = a[0];
  int N = Count16(a[1]);
  int first = First(x, n);
  if (N < 1 || first + N > n) {
    Blank(r, 0, n);
    return Done(r, x);
  }
  Blank(r, 0, first);
  r[first] = x[first];
  return ExpFrom(r, x, n, first + 1, N);
}

Recurrence StartEMA(float* r, const float* const* a, int n) {
  const float* x = a[0];
  float fN = a[1][0];
  int first = First(x, n);
  if (!(fN >= 1.0f) || !(static_cast<float>(first) + fN <= static_cast<float>(n))) {
    Blank(r, 0, n);
    return Done(r, x);
  }
  Blank(r, 0, first);
  r[first] = x[first];
  return ExpFrom(r, x, n, first + 1, static_cast<int>(fN));
}

RecurrenceStart RecurrenceOf(SeriesRoutine routine) {
  if (routine == SMA) return StartSMA;
  if (routine == EXPMA) return StartEXPMA;
  if (routine == EMA) return StartEMA;
  return nullptr;
}

void SMA(float* r, const float* const* a, int n) { Advance(StartSMA(r, a, n)); }

void MA(float* r, const float* const* a, int n) {
  const float* x = a[0];
  int N = Count16(a[1]);
  int first = First(x, n);
  if (N < 1 || first + N > n) {
    Blank(r, 0, n);
    return;
  }
  Blank(r, 0, first + N - 1);
  const double d = N, inv = 1.0 / d;
  float s = 0;
  for (int i = first; i < first + N; ++i) s = s + x[i];
  r[first + N - 1] = Quotient(s, d, inv);
  for (int i = first + N; i < n; ++i) {
    s = s + (x[i] - x[i - N]);
    r[i] = Quotient(s, d, inv);
  }
}

void EXPMA(float* r, const float* const* a, int n) { Advance(StartEXPMA(r, a, n)); }

void EMA(float* r, const float* const* a, int n) { Advance(StartEMA(r, a, n)); }

void MEMA(float* r, const float* const* a, int n) {
  const float* x = a[0];
  int N = Count16(a[1]);
  int first = First(x, n);
  if (N < 1 || first + N >= n) {
    Blank(r, 0, n);
    return;
  }
  Blank(r, 0, first + N - 1);
  MovingMean(r, x, first, N);
  // (r * (N - 1) + x) / N: the sum of the same two exact products in the other order.
  Advance(Recurrence{r, x, first + N, n, 1.0, static_cast<double>(N - 1), static_cast<double>(N)});
}

void EXPMEMA(float* r, const float* const* a, int n) {
  const float* x = a[0];
  int N = Count16(a[1]);
  int first = First(x, n);
  if (N < 1 || first + N > n) {
    Blank(r, 0, n);
    return;
  }
  Blank(r, 0, first + N - 1);
  MovingMean(r, x, first, N);
  Advance(ExpFrom(r, x, n, first + N, N));
}

void DMA(float* r, const float* const* a, int n) {
  const float* x = a[0];
  const float* w = a[1];
  int first = 0;
  while (first < n && (IsEmpty(x[first]) || IsEmpty(w[first]))) ++first;
  Blank(r, 0, first);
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
  Blank(r, 0, first);
  if (first >= n) return;
  int w = std::clamp(Count16(a[1]), 1, n - first);
  for (int i = first; i < n; ++i) r[i] = 0;
  for (int i = first + w - 1; i < n; ++i)
    if (x[i] != 0)
      for (int j = i - w + 1; j <= i; ++j) r[j] = 1;
}

void BARSCOUNT(float* r, const float* const* a, int n) {
  int first = First(a[0], n);
  Blank(r, 0, first);
  for (int i = first; i < n; ++i) r[i] = static_cast<float>(i - first);
}

static int FirstTrue(const float* x, int n) {
  int f = 0;
  while (f < n && (IsEmpty(x[f]) || x[f] == 0)) ++f;
  return f;
}

void BARSSINCE(float* r, const float* const* a, int n) {
  int f = FirstTrue(a[0], n);
  Blank(r, 0, f);
  for (int i = f; i < n; ++i) r[i] = static_cast<float>(i - f);
}

void BARSLAST(float* r, const float* const* a, int n) {
  const float* x = a[0];
  int c = 0;
  int f = FirstTrue(x, n);
  Blank(r, 0, f);
  for (int i = f; i < n; ++i) {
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
  Blank(r, 0, first);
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
  if (k < 0 || k >= n) {
    Blank(r, 0, n);
    return;
  }
  Blank(r, 0, k);
  for (int i = k; i < n; ++i) r[i] = x[i - k];
}

void SUM(float* r, const float* const* a, int n) {
  const float* x = a[0];
  int N = Count16(a[1]);
  if (N <= 0 || N > n) N = n;
  int first = First(x, n);
  Blank(r, 0, first);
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
  // Bars the backward walk cannot settle keep the empty value or copy their neighbour.
  Blank(r, 0, n);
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
  Blank(r, 0, std::min(first + 1, n));
  for (int i = first + 1; i < n; ++i) r[i] = (x[i] > y[i] && x[i - 1] < y[i - 1]) ? 1.0f : 0.0f;
}

void AVEDEV(float* r, const float* const* a, int n) {
  const float* x = a[0];
  int N = Count16(a[1]);
  int first = First(x, n);
  if (N < 1 || first + N > n) {
    Blank(r, 0, n);
    return;
  }
  Blank(r, 0, first + N - 1);
  float m = 0;
  for (int j = first; j < first + N; ++j) m = m + F(static_cast<double>(x[j]) / N);
  for (int i = first + N - 1; i < n; ++i) {
    if (i >= first + N) m = m + F(static_cast<double>(x[i] - x[i - N]) / N);
    float dev = 0;
    for (int j = i - N + 1; j <= i; ++j) dev = dev + std::fabs(x[j] - m);
    r[i] = F(static_cast<double>(dev) / N);
  }
}

std::vector<SumSquaresRoutine> SumSquaresRoutines() {
  std::vector<SumSquaresRoutine> routines{SumSquares128};
#if defined(__x86_64__) || defined(__i386__)
  if (__builtin_cpu_supports("avx")) routines.push_back(SumSquares256);
#endif
  return routines;
}

void STD(float* r, const float* const* a, int n) {
  const float* x = a[0];
  int N = Count16(a[1]);
  int first = First(x, n);
  if (N < 1 || first + N > n) {
    Blank(r, 0, n);
    return;
  }
  const int from = first + N - 1;
  Blank(r, 0, from);
  // The running mean, one bar after another as ever: each bar's step first,
  // all at once, then their chain of additions, kept a block of windows ahead
  // of the sums so that it runs while they do.
  const double d = N;
  float* mean = Scratch(n);
  float s = 0;
  for (int j = first; j < first + N; ++j) s = s + x[j];
  float m = F(static_cast<double>(s) / d);
  mean[from] = m;
  for (int j = from + 1; j < n; ++j) mean[j] = F(static_cast<double>(x[j] - x[j - N]) / d);
  int meant = from + 1;  // the first bar that holds its step, not its mean yet
  auto meansUpTo = [&](int end) {
    for (end = std::min(end, n); meant < end; ++meant) {
      m = m + mean[meant];
      mean[meant] = m;
    }
  };
  static const SumSquaresRoutine sumSquares = SumSquaresRoutines().back();
  meansUpTo(from + kSumWindows);
  int i = from;
  for (; i + kSumWindows <= n; i += kSumWindows) {
    meansUpTo(i + 2 * kSumWindows);
    float acc[kSumWindows];
    sumSquares(x, mean, i, N, acc);
    double q[kSumWindows];
    for (int w = 0; w < kSumWindows; ++w) q[w] = static_cast<double>(acc[w]) / d;
    for (int w = 0; w < kSumWindows; ++w) r[i + w] = F(std::sqrt(q[w]));
  }
  meansUpTo(n);
  for (; i < n; ++i) {
    float acc = 0;
    for (int j = i - N + 1; j <= i; ++j) {
      float dev = x[j] - mean[i];
      float sq = dev * dev;
      acc = acc + sq;
    }
    r[i] = F(std::sqrt(static_cast<double>(acc) / d));
  }
}

}  // namespace zelkova::series
