/*
 * Turns times into local-time text, compares days as eight-digit strings and steps back over
 * weekdays.
 */
#include "exchange_sim/SimDays.h"

#include <cctype>
#include <ctime>

namespace exsim {

std::string TimeText(int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

// Takes eight digits, skipping '-' and '/', and ignores what follows them. Another character
// before the eighth digit gives an empty result.
std::string DayDigits(const std::string& text) {
  std::string digits;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c)))
      digits += c;
    else if (c != '-' && c != '/')
      break;
    if (digits.size() == 8) return digits;
  }
  return {};
}

bool WithinDays(const std::string& time, const std::string& begin, const std::string& end) {
  const std::string day = DayDigits(time), from = DayDigits(begin), to = DayDigits(end);
  // An empty bound leaves that side open, but a bound without a readable day matches nothing.
  // Strings of equal length sort in date order.
  if (day.empty() || (!begin.empty() && from.empty()) || (!end.empty() && to.empty())) return false;
  return (from.empty() || from <= day) && (to.empty() || day <= to);
}

std::string DayOfTime(int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", &tm);
  return text;
}

std::string TradingDayBefore(int64_t now, int days) {
  std::time_t t = static_cast<std::time_t>(now);
  std::tm tm{};
  for (int left = days; left > 0;) {
    t -= 86400;
    localtime_r(&t, &tm);
    // Only weekdays count, so one day before a Monday is Friday. With days at 0, now's own day
    // comes back.
    if (tm.tm_wday != 0 && tm.tm_wday != 6) --left;
  }
  localtime_r(&t, &tm);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
  return text;
}

}  // namespace exsim
