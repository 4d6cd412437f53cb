// Reading fields of quote-link records straight from the received bytes:
// explicit little-endian loads, codes bounded by their 9-byte field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/LittleEndian.h"
#include "session/WireText.h"

inline uint32_t LoadU32(const uint8_t* p) { return base::le::Load32(p); }

inline int64_t LoadI64(const uint8_t* p) { return static_cast<int64_t>(base::le::Load64(p)); }

inline int8_t LoadI8(const uint8_t* p) { return static_cast<int8_t>(p[0]); }

// A goods code field: the bytes up to the first NUL, never beyond the 9 of the field.
inline std::string LoadCode(const uint8_t* p) {
  size_t n = 0;
  while (n < 9 && p[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

// A goods code field as program text.
inline std::string LoadCodeText(const uint8_t* p) { return WireToText(LoadCode(p)); }

// Sizes of the spot-market quote records.
inline constexpr size_t kPkgHeadSize = 5;
inline constexpr size_t kBoardItemSize = 30;
inline constexpr size_t kRealItemSize = 22;
