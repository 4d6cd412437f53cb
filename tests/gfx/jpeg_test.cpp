// JPEG decoding through libjpeg; the fixture is encoded here with libjpeg.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "gfx/Canvas.h"
#include "gfx/ImageDecoders.h"

namespace gfx {
namespace {

// A 16 x 8 picture, left half red, right half blue.
std::vector<uint8_t> EncodeFixture() {
  jpeg_compress_struct info{};
  jpeg_error_mgr err{};
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = 16;
  info.image_height = 8;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(16 * 3);
  for (int x = 0; x < 16; ++x) {
    row[size_t(x) * 3] = x < 8 ? 255 : 0;
    row[size_t(x) * 3 + 2] = x < 8 ? 0 : 255;
  }
  while (info.next_scanline < info.image_height) {
    JSAMPROW r[1] = {row.data()};
    jpeg_write_scanlines(&info, r, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<uint8_t> bytes(out, out + size);
  jpeg_destroy_compress(&info);
  std::free(out);
  return bytes;
}

TEST(Jpeg, DecodesAnEncodedPicture) {
  std::vector<uint8_t> bytes = EncodeFixture();
  auto img = Image::LoadFromMemory(bytes.data(), bytes.size());
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->Width(), 16);
  EXPECT_EQ(img->Height(), 8);
  uint32_t left = img->Pixels()[3 * 16 + 2], right = img->Pixels()[3 * 16 + 13];
  EXPECT_EQ(left >> 24, 0xFFu);
  EXPECT_GT((left >> 16) & 0xFF, 230u);
  EXPECT_LT(left & 0xFF, 30u);
  EXPECT_GT(right & 0xFF, 230u);
  EXPECT_LT((right >> 16) & 0xFF, 30u);
}

TEST(Jpeg, RefusesGarbageAndOversizedHeaders) {
  std::vector<uint8_t> bytes = EncodeFixture();
  std::vector<uint8_t> headOnly(bytes.begin(), bytes.begin() + 20);
  EXPECT_EQ(DecodeJpeg(headOnly.data(), headOnly.size()), nullptr);
  const uint8_t junk[] = {0xFF, 0xD8, 0xFF, 0x00, 0x01, 0x02};
  EXPECT_EQ(DecodeJpeg(junk, sizeof junk), nullptr);
  // Rewrite the frame header's size (SOF0: FF C0, length, precision, height, width).
  std::vector<uint8_t> huge = bytes;
  for (size_t i = 0; i + 9 < huge.size(); ++i)
    if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
      huge[i + 5] = 0xFF;
      huge[i + 6] = 0xFF;
      huge[i + 7] = 0xFF;
      huge[i + 8] = 0xFF;
      break;
    }
  EXPECT_EQ(DecodeJpeg(huge.data(), huge.size()), nullptr);
}

}  // namespace
}  // namespace gfx
