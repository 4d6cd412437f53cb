/*
 * Supplies tick times, wall-clock time, local calendar fields and a sleep. GetTickTime turns the
 * wrapping 32-bit tick counter into a time that does not run backwards, by comparing each raw
 * reading with the last one returned, which is shared under g_clockLock. ReadTickRaw skips that
 * correction.
 */
#include "link/TickTime.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>

#include "base/TickCount.h"

namespace {

// The tick counter spans 2^32 - 1 ms before it wraps back to zero.
constexpr uint32_t kWrapSeconds = 4294967;
constexpr int16_t kWrapMilliseconds = 295;

std::mutex g_clockLock;
stuTickTime g_last;
bool g_haveReading = false;

}  // namespace

bool operator==(const stuTickTime& a, const stuTickTime& b) {
  return a.secondsLow == b.secondsLow && a.secondsHigh == b.secondsHigh &&
         a.milliseconds == b.milliseconds;
}

stuTickTime ReadTickRaw() {
  uint32_t t = base::GetTickCount();
  stuTickTime r;
  r.secondsLow = t / 1000;
  r.secondsHigh = 0;
  r.milliseconds = static_cast<int16_t>(t % 1000);
  return r;
}

bool TickLess(const stuTickTime& a, const stuTickTime& b) {
  if (a.secondsHigh != b.secondsHigh) return a.secondsHigh < b.secondsHigh;
  if (a.secondsLow != b.secondsLow) return a.secondsLow < b.secondsLow;
  return a.milliseconds < b.milliseconds;
}

// Works modulo 2^32 ms, so secondsHigh is not needed and the sign holds for gaps up to about 24
// days. 5 s 10 ms minus 3 s 990 ms is 2000 - 980 = 1020.
int32_t TickDiffMs(const stuTickTime& a, const stuTickTime& b) {
  uint32_t ms = (a.secondsLow - b.secondsLow) * 1000u +
                static_cast<uint32_t>(a.milliseconds - b.milliseconds);
  return static_cast<int32_t>(ms);
}

stuTickTime GetTickTime() {
  // The lock must cover the reading too: an older reading compared with another thread's newer
  // g_last would pass for a wrap.
  std::lock_guard<std::mutex> lock(g_clockLock);
  stuTickTime r = ReadTickRaw();
  if (!g_haveReading) {
    g_last = r;
    g_haveReading = true;
  }
  // Each pass adds one counter span, so raw second 5 after a last value of 4294960 becomes
  // 4294972.
  while (TickLess(r, g_last)) {
    uint32_t low = r.secondsLow + kWrapSeconds;
    // An unsigned sum below its operand has overflowed, so carry.
    if (low < r.secondsLow) ++r.secondsHigh;
    r.secondsLow = low;
    r.milliseconds = static_cast<int16_t>(r.milliseconds + kWrapMilliseconds);
  }
  g_last = r;
  return r;
}

// Returns the milliseconds within the current second; both outputs come from one clock reading.
int GetTimeMs(int64_t* time, int* ms) {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  int m = static_cast<int>(ts.tv_nsec / 1000000);
  if (time) *time = ts.tv_sec;
  if (ms) *ms = m;
  return m;
}

void SplitLocalTime(int64_t time, int* year, int* month, int* day, int* hour, int* minute,
                    int* second, int* weekday) {
  time_t t = static_cast<time_t>(time);
  tm local{};
  localtime_r(&t, &local);
  if (year) *year = local.tm_year + 1900;
  if (month) *month = local.tm_mon + 1;
  if (day) *day = local.tm_mday;
  if (hour) *hour = local.tm_hour;
  if (minute) *minute = local.tm_min;
  if (second) *second = local.tm_sec;
  // Sunday is 7 rather than 0, so weeks run Monday 1 to Sunday 7.
  if (weekday) *weekday = local.tm_wday == 0 ? 7 : local.tm_wday;
}

void Sleep(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
