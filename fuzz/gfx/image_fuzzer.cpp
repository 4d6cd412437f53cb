// Any bytes through Image::LoadFromMemory: the format dispatch, the PNG header
// check before cairo's reader, and the JPEG decoder's error jumps out of libjpeg.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "gfx/Canvas.h"
#include "gfx/ImageDecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto img = gfx::Image::LoadFromMemory(data, size);
  if (img == nullptr) return 0;
  if (!img->Valid() || !gfx::ImageSizeAllowed(img->Width(), img->Height())) std::abort();
  // Drawing a decoded picture reads every pixel it covers.
  gfx::Bitmap bmp(16, 16);
  gfx::MakeCairoCanvas(bmp)->DrawImage(*img, {0, 0, 16, 16});
  return 0;
}
