// Field loads of the issue-market records, on top of the spot ones: explicit
// little-endian reads from the received bytes, whatever their alignment.
#pragma once

#include <bit>
#include <cstdint>

#include "session/QuoteBytes.h"

inline uint16_t LoadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline int32_t LoadI32(const uint8_t* p) { return static_cast<int32_t>(LoadU32(p)); }
inline double LoadF64(const uint8_t* p) { return std::bit_cast<double>(static_cast<uint64_t>(LoadI64(p))); }
