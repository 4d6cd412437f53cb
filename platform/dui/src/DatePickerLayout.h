// The date picker's calendar: six weeks from Sunday under a month header
// with two arrows, and a "today" line at the foot. Geometry and calendar
// arithmetic only, shared by the picker's clicks and its painting.
#pragma once

#include <algorithm>

#include "dui/DuiDateTime.h"

namespace DatePickerLayout {

inline constexpr int kCellWidth = 30, kCellHeight = 22, kHeader = 28, kWeekRow = 22, kFooter = 24;
inline constexpr int kCells = 42;
inline constexpr int kWidth = 7 * kCellWidth + 2;
inline constexpr int kHeight = kHeader + kWeekRow + 6 * kCellHeight + kFooter + 2;

inline int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return days[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Days since 1970-01-01 of a proleptic Gregorian date.
inline long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

inline DuiDate CivilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const int d = int(doy - (153 * mp + 2) / 5 + 1);
  const int m = int(mp < 10 ? mp + 3 : mp - 9);
  return {int(yoe + era * 400) + (m <= 2), m, d};
}

// The day number of the first cell: the Sunday on or before the 1st.
inline long FirstCellDay(int year, int month) {
  const long first = DaysFromCivil(year, month, 1);
  const long weekday = ((first % 7) + 11) % 7;  // 1970-01-01 was a Thursday; 0 = Sunday
  return first - weekday;
}

inline DuiDate CellDate(int year, int month, int index) { return CivilFromDays(FirstCellDay(year, month) + index); }

inline int CellIndex(int year, int month, const DuiDate& date) {
  const long index = DaysFromCivil(date.year, date.month, date.day) - FirstCellDay(year, month);
  return index >= 0 && index < kCells ? int(index) : -1;
}

// Under the field, or above it when only there is room; kept inside the window.
inline CRect PanelRect(const CRect& field, int windowWidth, int windowHeight) {
  const bool above = field.bottom + kHeight > windowHeight && field.top - kHeight >= 0;
  const int left = std::max(0, std::min(field.left, windowWidth - kWidth));
  const int top = above ? field.top - kHeight : field.bottom;
  return {left, top, left + kWidth, top + kHeight};
}

inline CRect ArrowRect(const CRect& panel, bool next) {
  const int left = next ? panel.right - 1 - kHeader : panel.left + 1;
  return {left, panel.top + 1, left + kHeader, panel.top + 1 + kHeader};
}

inline CRect DayCell(const CRect& panel, int index) {
  const int left = panel.left + 1 + (index % 7) * kCellWidth;
  const int top = panel.top + 1 + kHeader + kWeekRow + (index / 7) * kCellHeight;
  return {left, top, left + kCellWidth, top + kCellHeight};
}

inline CRect TodayRect(const CRect& panel) {
  return {panel.left + 1, panel.bottom - 1 - kFooter, panel.right - 1, panel.bottom - 1};
}

}  // namespace DatePickerLayout
