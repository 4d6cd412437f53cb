// JPEG through libjpeg. libjpeg reports fatal errors by calling error_exit,
// which must not return: it jumps back here, and everything that needs freeing
// lives in a heap block whose pointer is fixed before the jump point.
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "gfx/ImageDecoders.h"

namespace gfx {

namespace {

struct Decoder {
  jpeg_decompress_struct info{};
  jpeg_error_mgr err{};
  std::jmp_buf jump;
  std::vector<uint32_t> pixels;
  std::vector<uint8_t> row;
  int width = 0, height = 0;
  bool done = false;
};

[[noreturn]] void OnFatal(j_common_ptr cinfo) {
  std::longjmp(static_cast<Decoder*>(cinfo->client_data)->jump, 1);
}

// Warnings about damaged data are not ours to print; the image still decodes.
void OnMessage(j_common_ptr) {}

}  // namespace

std::shared_ptr<Image> DecodeJpeg(const uint8_t* data, size_t size) {
  if (data == nullptr || size == 0) return nullptr;
  auto* const d = new Decoder;
  d->info.err = jpeg_std_error(&d->err);
  d->err.error_exit = OnFatal;
  d->err.output_message = OnMessage;
  d->info.client_data = d;
  if (setjmp(d->jump) == 0) {
    jpeg_create_decompress(&d->info);
    jpeg_mem_src(&d->info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&d->info, TRUE) == JPEG_HEADER_OK &&
        ImageSizeAllowed(d->info.image_width, d->info.image_height)) {
      d->info.out_color_space = JCS_RGB;
      jpeg_start_decompress(&d->info);
      const size_t w = d->info.output_width, h = d->info.output_height;
      if (d->info.output_components == 3 && ImageSizeAllowed(int64_t(w), int64_t(h))) {
        d->pixels.resize(w * h);
        d->row.resize(w * 3);
        while (d->info.output_scanline < h) {
          size_t y = d->info.output_scanline;
          JSAMPROW rows[1] = {d->row.data()};
          if (jpeg_read_scanlines(&d->info, rows, 1) != 1) break;
          for (size_t x = 0; x < w; ++x)
            d->pixels[y * w + x] =
                PremultipliedPixel(255, d->row[x * 3], d->row[x * 3 + 1], d->row[x * 3 + 2]);
        }
        if (d->info.output_scanline == h) {
          jpeg_finish_decompress(&d->info);
          d->width = int(w);
          d->height = int(h);
          d->done = true;
        }
      }
    }
  }
  jpeg_destroy_decompress(&d->info);
  std::shared_ptr<Image> img;
  if (d->done) img = std::make_shared<Image>(d->width, d->height, std::move(d->pixels));
  delete d;
  return img;
}

}  // namespace gfx
