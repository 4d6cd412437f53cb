// Days and times of the simulated market's records: the texts the schema
// carries ("YYYY-MM-DD HH:MM:SS"), and the day ranges of the history and
// report queries.
#pragma once

#include <cstdint>
#include <string>

namespace exsim {

// "YYYY-MM-DD HH:MM:SS" of the local time.
std::string TimeText(int64_t seconds);
// The day of a time text ("YYYY-MM-DD ..." or "YYYYMMDD...") as eight digits;
// empty when the text holds no such day.
std::string DayDigits(const std::string& text);
// True when the day of the time text lies within the days of begin and end;
// an empty bound is open, a bound that is no day holds nothing.
bool WithinDays(const std::string& time, const std::string& begin, const std::string& end);
// Today's day in the same form, by the clock's seconds.
std::string DayOfTime(int64_t seconds);
// "YYYY-MM-DD" of the trading day `days` before the one of `now` (0: that day), weekends skipped.
std::string TradingDayBefore(int64_t now, int days);

}  // namespace exsim
