#include "PixelTarget.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gfx {

namespace {

uint32_t* Row(uint8_t* data, int stride, int y) {
  return reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
}

// Premultiplied source over destination, two levels at a time, each
// rounded and saturated as cairo's compositor does; bare source leaves the
// destination and solid source replaces it.
uint32_t OverPixel(uint32_t s, uint32_t d) {
  constexpr uint32_t kMask = 0x00FF00FF, kHalf = 0x00800080, kCarry = 0x10000100;
  const uint32_t keep = 255 - (s >> 24);
  auto half = [&](uint32_t dl, uint32_t sl) {
    uint32_t t = (dl & kMask) * keep + kHalf;
    t = ((t + ((t >> 8) & kMask)) >> 8) & kMask;
    t += sl & kMask;
    t |= kCarry - ((t >> 8) & kMask);
    return t & kMask;
  };
  return half(d, s) | half(d >> 8, s >> 8) << 8;
}

// A row of a text's picture over the pixels: mostly bare or solid ink, with
// blended edges, four pixels at a time where the processor can.
void OverRow(const uint32_t* src, uint32_t* dst, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(0xFF),
                half = _mm_set1_epi16(0x80), round = _mm_set1_epi16(0x101);
  // Two pixels' levels (in 16-bit lanes) times 255 less their source alpha,
  // each a * b / 255 rounded as OverPixel rounds it.
  auto keepOf = [&](__m128i d16, __m128i s16) {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(d16, _mm_xor_si128(a, full)), half);
    return _mm_mulhi_epu16(t, round);
  };
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) continue;
    __m128i* at = reinterpret_cast<__m128i*>(dst + i);
    __m128i d = _mm_loadu_si128(at);
    __m128i lo = keepOf(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
    __m128i hi = keepOf(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero));
    _mm_storeu_si128(at, _mm_adds_epu8(_mm_packus_epi16(lo, hi), s));
  }
#endif
  for (; i < n; ++i) dst[i] = OverPixel(src[i], dst[i]);
}

}  // namespace

void PixelTarget::Fill(const std::vector<PixelBox>& boxes, uint32_t px) {
  for (const PixelBox& b : boxes)
    for (const PixelBox& k : clip) {
      int x0 = std::max(b.x0 + dx, k.x0), x1 = std::min(b.x1 + dx, k.x1);
      int y0 = std::max(b.y0 + dy, k.y0), y1 = std::min(b.y1 + dy, k.y1);
      if (x0 >= x1 || y0 >= y1) continue;
      if (x1 - x0 == 1) {
        // A bar one pixel wide, as a thousand-bar chart draws them.
        for (int y = y0; y < y1; ++y) Row(data, stride, y)[x0] = px;
      } else {
        for (int y = y0; y < y1; ++y) std::fill_n(Row(data, stride, y) + x0, x1 - x0, px);
      }
      dirty.Include({x0, y0, x1, y1});
    }
}

void PixelTarget::Over(const uint8_t* picture, int w, int h, int pictureStride, int x, int y,
                       const PixelBox& within) {
  const PixelBox placed{std::max(x, within.x0) + dx, std::max(y, within.y0) + dy,
                        std::min(x + w, within.x1) + dx, std::min(y + h, within.y1) + dy};
  for (const PixelBox& k : clip) {
    int x0 = std::max(placed.x0, k.x0), x1 = std::min(placed.x1, k.x1);
    int y0 = std::max(placed.y0, k.y0), y1 = std::min(placed.y1, k.y1);
    if (x0 >= x1 || y0 >= y1) continue;
    for (int py = y0; py < y1; ++py) {
      const auto* src =
          reinterpret_cast<const uint32_t*>(picture + size_t(py - dy - y) * size_t(pictureStride)) +
          (x0 - dx - x);
      OverRow(src, Row(data, stride, py) + x0, x1 - x0);
    }
    dirty.Include({x0, y0, x1, y1});
  }
}

}  // namespace gfx
