// The spot book's records as the core schema carries them, and the day
// ranges of the history and report queries.
#pragma once

#include <cstdint>
#include <string>

#include "exchange_sim/SpotBook.h"

namespace QX::TRADE::OUTSTRUCT_PROTO {
class OutOrder;
class OutUserFund;
class OutUserFundFlow;
class OutInOutFund;
}  // namespace QX::TRADE::OUTSTRUCT_PROTO

namespace exsim {

void FillSpotOrder(QX::TRADE::OUTSTRUCT_PROTO::OutOrder& out, int64_t uid, const SpotRecord& record);
void FillSpotFund(QX::TRADE::OUTSTRUCT_PROTO::OutUserFund& out, int64_t uid, const SpotFunds& funds);
void FillSpotFlow(QX::TRADE::OUTSTRUCT_PROTO::OutUserFundFlow& out, int64_t uid, const SpotFundFlow& flow);
void FillSpotTransfer(QX::TRADE::OUTSTRUCT_PROTO::OutInOutFund& out, int64_t uid, const SpotTransfer& transfer);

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
