// What the issue market's two quote answerers (the quote engine and the
// chart data) write alike: the little-endian fields and the nine-byte code
// of the quote bodies, the K-line bars and the day's and the days' trend.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exchange_sim/SlQuoteMarket.h"

namespace exsim {

void PutLe16(std::string& out, uint16_t v);
void PutF64(std::string& out, double v);
void PutCode(std::string& out, const std::string& code);
// The code of the nine-byte field at offset; empty when the body is shorter.
std::string CodeAt(const std::string& body, size_t offset);

// The bars of a goods' K-line answer: code, decimals, period, then each bar's
// open, high, low, close and time.
std::string SlKDataBody(const std::string& code, int decimals, uint16_t period,
                        const std::vector<SlBar>& bars);

// The trend of one day from its start: code, day, base price, the points.
std::string SlTrendBody(const std::string& code, int64_t day, uint32_t base,
                        const std::vector<SlBar>& points);

struct SlTrendDay {
  int64_t start = 0;
  std::vector<SlBar> points;
};
// The trends of several days, the earliest first.
std::string SlMultiDayTrendBody(const std::string& code, const std::vector<SlTrendDay>& days);

}  // namespace exsim
