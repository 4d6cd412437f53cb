// Builds Windows bitmap files for tests and the fuzz seed corpus.
#pragma once

#include <cstdint>
#include <vector>

namespace gfx::test {

struct BmpSpec {
  int32_t width = 0, height = 0;  // height < 0: rows top-down
  uint16_t bpp = 24;
  uint32_t compression = 0;
  uint32_t headerSize = 40;          // 12 (core), 40 (info), 56, 108 or 124
  std::vector<uint32_t> palette;     // 0x00RRGGBB
  std::vector<uint32_t> masks;       // R, G, B[, A] for bit-field kinds
  std::vector<std::vector<uint8_t>> rows;  // in file order, without padding
};

inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

inline std::vector<uint8_t> BuildBmp(const BmpSpec& s) {
  std::vector<uint8_t> b = {'B', 'M'};
  Put32(b, 0);  // file size, set below
  Put32(b, 0);
  Put32(b, 0);  // pixel offset, set below
  Put32(b, s.headerSize);
  if (s.headerSize == 12) {
    Put16(b, uint32_t(s.width));
    Put16(b, uint32_t(s.height));
    Put16(b, 1);
    Put16(b, s.bpp);
  } else {
    Put32(b, uint32_t(s.width));
    Put32(b, uint32_t(s.height));
    Put16(b, 1);
    Put16(b, s.bpp);
    Put32(b, s.compression);
    Put32(b, 0);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, uint32_t(s.palette.size()));
    Put32(b, 0);
    if (s.headerSize == 40) {
      for (uint32_t m : s.masks) Put32(b, m);
    } else {
      for (size_t i = 0; i < 4; ++i) Put32(b, i < s.masks.size() ? s.masks[i] : 0);
      b.resize(14 + s.headerSize, 0);
    }
  }
  for (uint32_t c : s.palette) {
    b.push_back(uint8_t(c));
    b.push_back(uint8_t(c >> 8));
    b.push_back(uint8_t(c >> 16));
    if (s.headerSize != 12) b.push_back(0);
  }
  Set32(b, 10, uint32_t(b.size()));
  for (const auto& row : s.rows) {
    b.insert(b.end(), row.begin(), row.end());
    size_t pad = (4 - row.size() % 4) % 4;
    b.insert(b.end(), pad, 0);
  }
  Set32(b, 2, uint32_t(b.size()));
  return b;
}

}  // namespace gfx::test
