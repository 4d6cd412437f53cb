/*
 * Decodes one fixed-size little-endian quote record into a stuQuoteData. Fields are loaded by byte
 * offset, so the packed, unaligned layout need not match a C++ struct, and out is assigned after
 * the last field, leaving it untouched on a null or short buffer.
 */
#include "charts/QuoteData.h"

#include <cstring>

#include "base/Gbk.h"
#include "base/LittleEndian.h"

namespace {

uint32_t U32(const uint8_t* p) { return base::le::Load32(p); }
int64_t I64(const uint8_t* p) { return int64_t(base::le::Load64(p)); }
double F64(const uint8_t* p) {
  uint64_t v = uint64_t(I64(p));
  double d;
  std::memcpy(&d, &v, sizeof d);
  return d;
}

}  // namespace

bool stuQuoteData::Read(const uint8_t* p, size_t n, stuQuoteData& out) {
  if (!p || n < kQuoteDataSize) return false;
  stuQuoteData q;
  q.time = I64(p);
  // The code takes up to nine bytes and needs no terminator: a zero byte ends it early, and a full
  // one stops before offset 20.
  size_t len = 0;
  while (len < 9 && p[11 + len] != 0) ++len;
  q.code = base::GbkToUtf8(std::string_view(reinterpret_cast<const char*>(p + 11), len));
  q.prevClose = U32(p + 20);
  q.prevSettle = U32(p + 24);
  q.open = U32(p + 28);
  q.high = U32(p + 32);
  q.low = U32(p + 36);
  q.last = U32(p + 40);
  q.currentVolume = F64(p + 44);
  q.direction = p[52];
  q.volumeRatio = U32(p + 53);
  q.volume = F64(p + 57);
  q.amount = I64(p + 65);
  q.outerVolume = F64(p + 73);
  q.innerVolume = F64(p + 81);
  for (int i = 0; i < 5; ++i) {
    // Levels are 24 bytes apart, so the fifth starts at 90 + 4 * 24 = 186 and ends at 210.
    const uint8_t* l = p + 90 + i * 24;
    q.level[i] = {U32(l), F64(l + 4), U32(l + 12), F64(l + 16)};
  }
  out = std::move(q);
  return true;
}
