// Chart datetimes: yyyymmddhhmmss as one unsigned decimal number, in local
// time (localtime_r, never a shared buffer).
#pragma once

#include <cstdint>
#include <ctime>

struct ChartDateParts {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// The local datetime of seconds since 1970; the seconds dropped when asked.
uint64_t ChartDateTimeOf(int64_t seconds, bool withSeconds);
ChartDateParts SplitChartDateTime(uint64_t dt);
uint64_t JoinChartDateTime(const ChartDateParts& p);
// Seconds since 1970 of a chart datetime read as local time; -1 when it is no valid date.
int64_t ChartDateTimeToSeconds(uint64_t dt);
// The datetime moved by whole minutes through the local calendar (midnight, month ends).
uint64_t AddChartMinutes(uint64_t dt, int minutes);
// HHMMSS part of a chart datetime.
inline int ChartTimeOfDay(uint64_t dt) { return int(dt % 1000000); }
inline uint64_t ChartDay(uint64_t dt) { return dt / 1000000; }
