// What a quote reader hands back (a value or why none), and the readers of
// the spot chart's packed records, which need no part of the wire schema.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "session/quote/QuoteRecords.h"

// Largest uncompressed body accepted: well above a 1000-row list page
// (218,008 bytes), far below what a hostile stated size could ask for.
inline constexpr uint32_t kQuoteUnzipCeiling = 16u << 20;

enum class EQuoteError {
  None,
  Truncated,    // fewer bytes than the head announces, or no whole head
  ShortBody,    // a body shorter than its own fixed head
  ZipTooShort,  // a compressed body without its stated size and one byte of data
  ZipSize,      // a stated uncompressed size of 0 or above the ceiling
  ZipData,      // a zlib stream that does not inflate into the stated size
  NotRead,      // a type that this reader does not decode
};
const char* QuoteErrorName(EQuoteError error);

template <class T>
struct QuoteRead {
  EQuoteError error = EQuoteError::None;
  T value{};
  explicit operator bool() const { return error == EQuoteError::None; }
};

template <class T>
QuoteRead<T> QuoteFailure(EQuoteError error) {
  return {error, T{}};
}

// 'g': the spot chart's bars after code, decimals and period.
struct SKDataSeries {
  std::string strCode;
  uint8_t cDecimals = 0;
  uint16_t uiPeriod = 0;
  std::vector<stuKDataItem> bars;
};
QuoteRead<SKDataSeries> ReadKData(QuoteBytes body);
// 'a': the spot chart's ticks.
QuoteRead<std::vector<stuStkDataItem>> ReadStkData(QuoteBytes body);
