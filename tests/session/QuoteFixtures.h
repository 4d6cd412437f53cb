// Byte images of spot-market quote packets, written field by field in little-endian.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Low byte first: 12345 is 0x3039 and is written as 39 30 00 00.
inline void PutU32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
inline void PutI64(std::vector<uint8_t>& b, int64_t v) {
  // The cast to unsigned comes before the shift, so negative times are split by their two's
  // complement bits.
  for (int i = 0; i < 8; ++i) b.push_back(uint8_t(uint64_t(v) >> (8 * i)));
}
// Shorter codes are padded with zeros and longer ones cut at nine bytes; a code of exactly nine
// has no NUL.
inline void PutCode(std::vector<uint8_t>& b, const std::string& code) {
  for (size_t i = 0; i < 9; ++i) b.push_back(i < code.size() ? uint8_t(code[i]) : 0);
}

// One 30-byte board entry.
inline void PutBoardItem(std::vector<uint8_t>& b, const std::string& code, int8_t decimals, uint32_t open, uint32_t high,
                         uint32_t low, uint32_t last) {
  PutCode(b, code);
  b.push_back(uint8_t(decimals));
  PutU32(b, open);
  PutU32(b, high);
  PutU32(b, low);
  PutU32(b, last);
  // Completes the 30 bytes: 9 + 1 + 4 x 4 + 4.
  PutU32(b, 0xDEADBEEF);
}

struct RealItem {
  std::string code;
  int8_t decimals;
  uint32_t last;
  int64_t time;
};

// A whole '2' packet: head {22 n, '2'} and n 22-byte entries.
inline std::vector<uint8_t> RealPacket(const std::vector<RealItem>& items) {
  std::vector<uint8_t> b;
  // The length counts the entries without the 5-byte head: two items give 44 in a packet of 49
  // bytes.
  PutU32(b, uint32_t(22 * items.size()));
  b.push_back('2');
  for (const RealItem& it : items) {
    PutCode(b, it.code);
    b.push_back(uint8_t(it.decimals));
    PutU32(b, it.last);
    PutI64(b, it.time);
  }
  return b;
}
