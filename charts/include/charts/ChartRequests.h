// The quote-link requests by which the chart's owner asks for chart data,
// byte for byte. Codes are given in the wire's code page (the owner's
// UnicodeToAnsi) and take at most 9 bytes, zero-padded. Multi-byte numbers
// are little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ChartRequest {
// The whole 20-byte packet: body length 15, the type, the code, the period
// (as a signed byte widened to 16 bits), the flag and the count.
std::vector<uint8_t> Packet(const std::string& wireCode, char type, int period, int count, int flag);
// Payloads handed to the owner's OnChartData with their packet type:
// 'a' recent ticks (15 bytes), 'l' K-lines (15), 't' the day's time-share (21),
// 'v' several days (17), 'h' the day's ticks (12), 'u' one day's time-share
// of a bar (21), 's' the deal list (12).
std::vector<uint8_t> Ticks(const std::string& wireCode, int count);
std::vector<uint8_t> KLines(const std::string& wireCode, int period, int held, int count);
std::vector<uint8_t> TimeShare(const std::string& wireCode);
std::vector<uint8_t> MultiDay(const std::string& wireCode, int days);
std::vector<uint8_t> DayTicks(const std::string& wireCode);
std::vector<uint8_t> HistoryTimeShare(const std::string& wireCode, int64_t seconds);
std::vector<uint8_t> DealList(const std::string& wireCode, uint8_t decimals);
}  // namespace ChartRequest
