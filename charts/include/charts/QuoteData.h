// The chart's view of the quote link's 218-byte quote snapshot, read field
// by field from the received bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr size_t kQuoteDataSize = 218;

// The chart's own records: the session's quote records carry the same names
// with other layouts, and both live in one program.
namespace chart_records {

struct stuQuoteLevel {
  uint32_t bidPrice = 0;
  double bidVolume = 0;
  uint32_t askPrice = 0;
  double askVolume = 0;
};

struct stuQuoteData {
  int64_t time = 0;          // seconds since 1970
  std::string code;          // program text, at most 9 wire bytes
  uint32_t prevClose = 0;    // scaled by 10^decimals
  uint32_t prevSettle = 0;
  uint32_t open = 0, high = 0, low = 0, last = 0;
  double currentVolume = 0;
  uint8_t direction = 0;     // 'b' or 's'
  uint32_t volumeRatio = 0;  // hundredths
  double volume = 0;
  int64_t amount = 0;        // hundredths
  double outerVolume = 0;
  double innerVolume = 0;
  stuQuoteLevel level[5];

  // Reads a snapshot; false (and nothing read) when fewer than 218 bytes are given.
  static bool Read(const uint8_t* p, size_t n, stuQuoteData& out);
};

}  // namespace chart_records

using chart_records::stuQuoteData;
using chart_records::stuQuoteLevel;
