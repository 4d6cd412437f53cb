// JPEG through libjpeg. libjpeg reports fatal errors by calling error_exit,
// which must not return: it jumps back here, and everything that needs freeing
// lives in a heap block whose pointer is fixed before the jump point.
#include <algorithm>
#include <csetjmp>
#include <cstdint>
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

// Huffman-coded data spends at least one bit on every 8 x 8 block of a
// component it codes, so the bytes present bound the picture they can hold. A
// header declaring more blocks than that is a cut or forged file: libjpeg would
// fill the missing data in and spend the full size's time and memory (a
// progressive file keeps every coefficient) on a grey picture.
bool DataCanHoldBlocks(const jpeg_decompress_struct& info, size_t size) {
  if (info.arith_code) return true;
  uint64_t fewest = UINT64_MAX;
  for (int c = 0; c < info.num_components; ++c)
    fewest = std::min<uint64_t>(
        fewest, uint64_t(info.comp_info[c].width_in_blocks) * info.comp_info[c].height_in_blocks);
  return uint64_t(size) * 8 >= fewest;
}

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
        ImageSizeAllowed(d->info.image_width, d->info.image_height) &&
        DataCanHoldBlocks(d->info, size)) {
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
