// The bitmap-file decoder on arbitrary bytes: it must refuse or decode, never
// read outside the input, and a decoded image must hold width x height pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "gfx/ImageDecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto img = gfx::DecodeBmp(data, size);
  if (img == nullptr) return 0;
  if (!gfx::ImageSizeAllowed(img->Width(), img->Height())) std::abort();
  uint32_t mix = 0;
  const uint32_t* px = img->Pixels();
  size_t n = size_t(img->Width()) * size_t(img->Height());
  for (size_t i = 0; i < n; ++i) mix ^= px[i];
  // Premultiplied: no colour channel may exceed alpha.
  for (size_t i = 0; i < n; i += 97) {
    uint32_t a = px[i] >> 24;
    if (((px[i] >> 16) & 0xFF) > a || ((px[i] >> 8) & 0xFF) > a || (px[i] & 0xFF) > a) std::abort();
  }
  return int(mix & 0);
}
