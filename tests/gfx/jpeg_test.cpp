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

// A w x h picture, left half red, right half blue; all red when flat.
std::vector<uint8_t> Encode(int w, int h, bool progressive, bool flat = false) {
  jpeg_compress_struct info{};
  jpeg_error_mgr err{};
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = JDIMENSION(w);
  info.image_height = JDIMENSION(h);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(size_t(w) * 3);
  for (int x = 0; x < w; ++x) {
    const bool red = flat || x < w / 2;
    row[size_t(x) * 3] = red ? 255 : 0;
    row[size_t(x) * 3 + 2] = red ? 0 : 255;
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

std::vector<uint8_t> EncodeFixture() { return Encode(16, 8, false); }

// Rewrites the frame header's size (SOFn: FF Cn, length, precision, height, width).
std::vector<uint8_t> WithDeclaredSize(std::vector<uint8_t> bytes, int w, int h) {
  for (size_t i = 0; i + 9 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2)) {
      bytes[i + 5] = uint8_t(h >> 8);
      bytes[i + 6] = uint8_t(h);
      bytes[i + 7] = uint8_t(w >> 8);
      bytes[i + 8] = uint8_t(w);
      break;
    }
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
  std::vector<uint8_t> huge = WithDeclaredSize(bytes, 0xFFFF, 0xFFFF);
  EXPECT_EQ(DecodeJpeg(huge.data(), huge.size()), nullptr);
}

// A few hundred bytes cannot hold a picture of millions of pixels; decoding
// one anyway cost seconds and hundreds of megabytes.
TEST(Jpeg, RefusesAHeaderDeclaringMorePictureThanItsDataCanHold) {
  for (bool progressive : {true, false}) {
    std::vector<uint8_t> small = Encode(16, 8, progressive);
    ASSERT_LT(small.size(), 1000u);
    std::vector<uint8_t> forged = WithDeclaredSize(small, 2088, 12808);
    EXPECT_EQ(DecodeJpeg(forged.data(), forged.size()), nullptr) << "progressive " << progressive;
  }
}

// The cheapest honest coding of a picture (one flat colour) still decodes.
TEST(Jpeg, AFlatPictureOfManyBlocksStillDecodes) {
  for (bool progressive : {true, false}) {
    std::vector<uint8_t> bytes = Encode(1024, 1024, progressive, true);
    auto img = DecodeJpeg(bytes.data(), bytes.size());
    ASSERT_NE(img, nullptr) << "progressive " << progressive << ", " << bytes.size() << " bytes";
    EXPECT_EQ(img->Width(), 1024);
    EXPECT_EQ(img->Height(), 1024);
  }
}

}  // namespace
}  // namespace gfx
