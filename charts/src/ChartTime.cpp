/*
 * Converts between seconds since 1970 and chart datetimes, decimal numbers of the form
 * YYYYMMDDhhmmss that sort in time order. Conversions to and from seconds use the local time zone,
 * while minute steps use plain calendar arithmetic.
 */
#include "charts/ChartTime.h"

uint64_t ChartDateTimeOf(int64_t seconds, bool withSeconds) {
  time_t t = time_t(seconds);
  struct tm tm {};
  // 0 marks a time that cannot be converted.
  if (!localtime_r(&t, &tm)) return 0;
  ChartDateParts p{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, withSeconds ? tm.tm_sec : 0};
  return JoinChartDateTime(p);
}

ChartDateParts SplitChartDateTime(uint64_t dt) {
  ChartDateParts p;
  p.year = int(dt / 10000000000ULL);
  p.month = int(dt % 10000000000ULL / 100000000ULL);
  p.day = int(dt % 100000000ULL / 1000000ULL);
  p.hour = int(dt % 1000000ULL / 10000ULL);
  p.minute = int(dt % 10000ULL / 100ULL);
  p.second = int(dt % 100ULL);
  return p;
}

uint64_t JoinChartDateTime(const ChartDateParts& p) {
  return uint64_t(p.year) * 10000000000ULL + uint64_t(p.month) * 100000000ULL + uint64_t(p.day) * 1000000ULL +
         uint64_t(p.hour) * 10000ULL + uint64_t(p.minute) * 100ULL + uint64_t(p.second);
}

int64_t ChartDateTimeToSeconds(uint64_t dt) {
  ChartDateParts p = SplitChartDateTime(dt);
  // Day 31 passes for every month, so mktime rolls a date such as 30 February into March. No lower
  // bound is needed for the clock fields, since digits of an unsigned number are never negative.
  if (p.year < 1900 || p.month < 1 || p.month > 12 || p.day < 1 || p.day > 31 || p.hour > 23 || p.minute > 59 ||
      p.second > 59)
    return -1;
  struct tm tm {};
  tm.tm_year = p.year - 1900;
  tm.tm_mon = p.month - 1;
  tm.tm_mday = p.day;
  tm.tm_hour = p.hour;
  tm.tm_min = p.minute;
  tm.tm_sec = p.second;
  // Lets mktime decide whether daylight saving applies on that date.
  tm.tm_isdst = -1;
  return int64_t(mktime(&tm));
}

uint64_t AddChartMinutes(uint64_t dt, int minutes) {
  ChartDateParts p = SplitChartDateTime(dt);
  struct tm tm {};
  tm.tm_year = p.year - 1900;
  tm.tm_mon = p.month - 1;
  tm.tm_mday = p.day;
  tm.tm_hour = p.hour;
  // May leave 0 to 59; timegm carries it, so 20231231235900 plus 1 becomes 20240101000000.
  tm.tm_min = p.minute + minutes;
  tm.tm_sec = p.second;
  tm.tm_isdst = -1;
  // timegm normalises on the plain calendar, so a daylight-saving change
  // neither skips nor repeats a minute of the chart.
  time_t t = timegm(&tm);
  struct tm out {};
  if (!gmtime_r(&t, &out)) return dt;
  return JoinChartDateTime({out.tm_year + 1900, out.tm_mon + 1, out.tm_mday, out.tm_hour, out.tm_min, out.tm_sec});
}
