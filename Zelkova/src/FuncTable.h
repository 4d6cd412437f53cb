// The fixed table of built-in functions: what the scanner looks names up in,
// what calls are checked against and what the function browser lists.
#pragma once

#include <vector>

namespace zelkova {

// A whole-series routine: writes result[0..n-1] from its arguments, the empty
// value where it has none. Every argument is a float array of n values, but a
// parameter whose letter is '0' is read from its first value only, unless the
// row says its numbers are read at every bar.
using SeriesRoutine = void (*)(float* result, const float* const* args, int n);
using NumberRoutine1 = double (*)(double);
using NumberRoutine2 = double (*)(double, double);

struct stuFuncEntry {
  int category;        // index into the category list
  char name[100];      // upper case
  char title[255];     // GBK
  char signature[10];  // result letter, then one letter per parameter
  char help[500];      // GBK
  SeriesRoutine series;     // whole-series routine, or
  NumberRoutine1 number1;   // per-bar routine of one argument, or
  NumberRoutine2 number2;   // per-bar routine of two arguments
  bool emptyOnNaN;          // a NaN from the per-bar routine is stored as the empty value
  bool numbersPerBar;       // the routine reads its '0' parameters at every bar too
};

// The rows in table order, ended by a row whose name is empty.
const stuFuncEntry* FuncTable();
int FuncCount();
// The GBK name of a category 0..15.
const char* FuncCategoryName(int category);
// First row whose name equals `name` ignoring ASCII case; null when none.
const stuFuncEntry* FindFunc(const char* name);

// Routines, by the file that holds them.
namespace quote {
void Open(float*, const float* const*, int);
void High(float*, const float* const*, int);
void Low(float*, const float* const*, int);
void Close(float*, const float* const*, int);
void Vol(float*, const float* const*, int);
void Amount(float*, const float* const*, int);
}  // namespace quote

namespace series {
// The exponential recurrences, r[i] = F((a * x[i] + b * r[i - 1]) / c) for
// from <= i < n, split from their set-up so that two can advance in one loop.
struct Recurrence {
  float* r;
  const float* x;
  int from;
  int n;
  double a, b, c;
};
// Writes the bars before the recurrence and returns the rest of the work.
using RecurrenceStart = Recurrence (*)(float*, const float* const*, int);
// The set-up of a routine that is such a recurrence; null for any other routine.
RecurrenceStart RecurrenceOf(SeriesRoutine routine);
void Advance(const Recurrence& q);
// Both, bar by bar, p before q: q may read what p writes at the same bar.
void Advance2(const Recurrence& p, const Recurrence& q);
// p and q as Advance2, d = p.r op q.r (q.r op p.r when swapped) for op '+' or '-',
// and a third recurrence, set up by `third` with its arguments a3 (a3[0] is d),
// all bar by bar as far as their starts allow: the three chains overlap.
void AdvanceChain(const Recurrence& p, const Recurrence& q, char op, bool swapped, float* d, RecurrenceStart third,
                  float* r3, const float* const* a3, int n);

// STD's sums of squared deviations for kSumWindows windows of N bars at once,
// those ending at bars i to i + kSumWindows - 1, each from its own mean (mean[i]
// onwards) and summed in its own order, first bar to last. One routine per
// instruction set the processor runs, the widest last: STD takes that one.
inline constexpr int kSumWindows = 32;
using SumSquaresRoutine = void (*)(const float* x, const float* mean, int i, int N, float* out);
std::vector<SumSquaresRoutine> SumSquaresRoutines();

void Nothing(float*, const float* const*, int);
void SMA(float*, const float* const*, int);
void MA(float*, const float* const*, int);
void EXPMA(float*, const float* const*, int);
void EMA(float*, const float* const*, int);
void MEMA(float*, const float* const*, int);
void EXPMEMA(float*, const float* const*, int);
void DMA(float*, const float* const*, int);
void BACKSET(float*, const float* const*, int);
void BARSCOUNT(float*, const float* const*, int);
void BARSLAST(float*, const float* const*, int);
void BARSSINCE(float*, const float* const*, int);
void COUNT(float*, const float* const*, int);
void HHV(float*, const float* const*, int);
void HHVBARS(float*, const float* const*, int);
void LLV(float*, const float* const*, int);
void LLVBARS(float*, const float* const*, int);
void REF(float*, const float* const*, int);
void SUM(float*, const float* const*, int);
void SUMBARS(float*, const float* const*, int);
void CROSS(float*, const float* const*, int);
void AVEDEV(float*, const float* const*, int);
void STD(float*, const float* const*, int);
}  // namespace series

}  // namespace zelkova
