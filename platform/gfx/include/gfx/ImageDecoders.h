// The decoders behind Image::LoadFromMemory, one per format. Each checks every
// size against the bytes present and the image limits, and returns null on any
// fault; none of them reads outside [data, data + size).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "gfx/Canvas.h"

namespace gfx {

std::shared_ptr<Image> DecodeBmp(const uint8_t* data, size_t size);
std::shared_ptr<Image> DecodePng(const uint8_t* data, size_t size);
std::shared_ptr<Image> DecodeJpeg(const uint8_t* data, size_t size);

// Packs straight (not premultiplied) channels into a premultiplied ARGB32 pixel.
inline uint32_t PremultipliedPixel(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
  if (a != 255) {
    r = uint8_t((r * a + 127) / 255);
    g = uint8_t((g * a + 127) / 255);
    b = uint8_t((b * a + 127) / 255);
  }
  return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// True when a w x h image is within the limits of Image.
inline bool ImageSizeAllowed(int64_t w, int64_t h) {
  return w > 0 && h > 0 && w <= Image::kMaxImageSide && h <= Image::kMaxImageSide &&
         w * h <= Image::kMaxImagePixels;
}

}  // namespace gfx
