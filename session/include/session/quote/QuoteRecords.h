// The issue-market records of the quote link, as the readers hand them out:
// the fields that the program reads, decoded from the packed little-endian
// wire records. Codes are program text (UTF-8); prices stay in ticks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A received quote-link body, read in place.
using QuoteBytes = std::span<const uint8_t>;

// Sizes of the packed wire records and heads.
inline constexpr size_t kQuoteDataSize = 218;
inline constexpr size_t kListHeadSize = 8;
inline constexpr size_t kQuoteDepthSize = 138;
inline constexpr size_t kTickHeadSize = 12;
inline constexpr size_t kStkDataSize = 37;        // SL_STKDATA, one tick of 'H'
inline constexpr size_t kTickDepthItemSize = 157;  // one tick of 'h'
inline constexpr size_t kKLineItemSize = 40;
inline constexpr size_t kKDataItemSize = 20;
inline constexpr size_t kStkDataItemSize = 12;     // one tick of 'a'
inline constexpr size_t kBarHeadSize = 12;         // code[9], decimals, period of 'l', 'L' and 'g'
inline constexpr size_t kTrendHeadSize = 21;       // code[9], day time, base price of 't', 'T' and 'u'
inline constexpr size_t kMultiTrendHeadSize = 17;  // code[9], 8 bytes of 'v'
inline constexpr size_t kCodeFieldSize = 9;
inline constexpr int kMaxDepthLevels = 5;

// One price level of a depth block: price in ticks and volume.
struct stuDepthLevel {
  uint32_t uiPrice = 0;
  double dbVolume = 0;
  bool operator==(const stuDepthLevel&) const = default;
};

// The ten levels in wire order: bid 1, ask 1, bid 2, ask 2, ..., bid 5, ask 5.
using DepthBlock = std::array<stuDepthLevel, 2 * kMaxDepthLevels>;
inline const stuDepthLevel& BidLevel(const DepthBlock& d, int i) { return d[2 * i]; }
inline const stuDepthLevel& AskLevel(const DepthBlock& d, int i) { return d[2 * i + 1]; }

// One quote snapshot (218 bytes on the wire).
struct stuQuoteData {
  int32_t iTime = 0;
  std::string strCode;
  uint32_t uiPreClose = 0;
  uint32_t uiPreSettle = 0;
  uint32_t uiOpen = 0;
  uint32_t uiHigh = 0;
  uint32_t uiLow = 0;
  uint32_t uiLast = 0;  // 0: no deal yet
  double dbCurVolume = 0;
  uint8_t cTickKind = 0;
  uint32_t uiVolRatio = 0;  // hundredths of a percent
  double dbVolume = 0;
  int64_t iAmount = 0;  // hundredths
  double dbOuterVolume = 0;  // bought at the ask
  double dbInnerVolume = 0;  // sold at the bid
  int iDepthLevels = 0;  // clamped to 0..5
  DepthBlock depth{};
  bool operator==(const stuQuoteData&) const = default;
};

// One depth record of 'x' (138 bytes on the wire).
struct stuQuoteDepth {
  std::string strCode;
  int iDepthLevels = 0;  // clamped to 0..5
  DepthBlock depth{};
  bool operator==(const stuQuoteDepth&) const = default;
};

// The 12-byte head of the deal details and ticks.
struct stuTickHead {
  uint8_t cDecimals = 0;
  std::string strCode;
  bool operator==(const stuTickHead&) const = default;
};

// One tick of 'h' and 'H'.
struct stuTickItem {
  int64_t iTime = 0;
  uint8_t cTickKind = 0;
  uint32_t uiPrice = 0;
  double dbVolume = 0;
  bool operator==(const stuTickItem&) const = default;
};

// One bar of 'l' and 'L'.
struct stuKLineItem {
  int64_t iTime = 0;
  uint32_t uiOpen = 0;
  uint32_t uiClose = 0;
  uint32_t uiHigh = 0;
  uint32_t uiLow = 0;
  int64_t iAmount = 0;
  double dbVolume = 0;
  bool operator==(const stuKLineItem&) const = default;
};

// One bar of 'g'.
struct stuKDataItem {
  uint32_t uiOpen = 0;
  uint32_t uiHigh = 0;
  uint32_t uiLow = 0;
  uint32_t uiClose = 0;
  int32_t iTime = 0;
  bool operator==(const stuKDataItem&) const = default;
};

// One tick of 'a'.
struct stuStkDataItem {
  uint32_t uiPrice = 0;
  int32_t iTime = 0;
  bool operator==(const stuStkDataItem&) const = default;
};
