// The toolkit's monotonic clock and calendar-time helpers. Every time-out of
// the network toolkit is measured with stuTickTime.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct stuTickTime {
  uint32_t secondsLow = 0;   // seconds since system start
  int32_t secondsHigh = 0;   // carry of secondsLow across tick-counter wraps
  int16_t milliseconds = 0;  // 0..999 on a fresh reading; may exceed 999 after a wrap adjustment
};
#pragma pack(pop)

bool operator==(const stuTickTime& a, const stuTickTime& b);

// Non-decreasing across threads and across wraps of the 32-bit tick counter.
stuTickTime GetTickTime();
// One reading of the tick counter, unadjusted.
stuTickTime ReadTickRaw();
// a before b.
bool TickLess(const stuTickTime& a, const stuTickTime& b);
// a - b in milliseconds.
int32_t TickDiffMs(const stuTickTime& a, const stuTickTime& b);

// Current calendar time: seconds since 1970 into *time, milliseconds into *ms
// (either may be null); the result is the milliseconds.
int GetTimeMs(int64_t* time, int* ms);
// Local time of `time`; month 1..12, full year, weekday 1 (Monday)..7 (Sunday).
// Every output may be null.
void SplitLocalTime(int64_t time, int* year, int* month, int* day, int* hour, int* minute,
                    int* second, int* weekday);
void Sleep(int ms);
