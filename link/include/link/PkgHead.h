#pragma once
// The 5-byte head that starts every packet on every server link, in both
// directions: unsigned 32-bit body length (little-endian, head not counted)
// and one type character. A packet is the head followed by its body.

#include <cstdint>

#pragma pack(push, 1)
struct stuPkgHead {
  uint32_t bodyLen;
  char type;
};
#pragma pack(pop)
static_assert(sizeof(stuPkgHead) == 5);

inline constexpr int kPkgHeadSize = 5;
// A packet of this many bytes or more (head included) is refused as too big.
inline constexpr int kMaxPkgLen = 0x500000;
// The heartbeat is a head alone: body length 0, type '1'.
inline constexpr char kHeartbeatType = '1';

// Length of the first whole packet in data (head included), or 0 while fewer
// than 5 bytes are there. A body length that would overflow is reported as
// the largest int, so callers see "too big", never a small or zero length.
int PkgHeadLength(const char* data, int len);
