// The bitmap-file decoder: each pixel layout it reads, and the damaged or
// oversized files it must refuse without reading past the end.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "BmpBuilder.h"
#include "PixelProbe.h"
#include "gfx/Canvas.h"
#include "gfx/ImageDecoders.h"

namespace gfx {
namespace {

using test::BmpSpec;
using test::BuildBmp;

Color At(const Image& img, int x, int y) {
  uint32_t p = img.Pixels()[size_t(y) * size_t(img.Width()) + size_t(x)];
  return Color::Argb(uint8_t(p >> 24), uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p));
}

std::shared_ptr<Image> Decode(const std::vector<uint8_t>& bytes) {
  return Image::LoadFromMemory(bytes.data(), bytes.size());
}

const Color kRed = Color::Rgb(255, 0, 0), kGreen = Color::Rgb(0, 255, 0),
            kBlue = Color::Rgb(0, 0, 255), kWhite = Color::Rgb(255, 255, 255),
            kBlack = Color::Rgb(0, 0, 0);

// 3 x 2, 24 bits, bottom-up: the first row in the file is the bottom one, and
// each 9-byte row is padded to 12.
BmpSpec Rgb24() {
  BmpSpec s;
  s.width = 3;
  s.height = 2;
  s.rows = {{255, 0, 0, 0, 255, 0, 0, 0, 255},             // bottom: blue green red (BGR)
            {255, 255, 255, 0, 0, 0, 0, 0, 255}};          // top: white black red
  return s;
}

TEST(Bmp, DecodesEachPixelLayout) {
  struct Case {
    const char* name;
    BmpSpec spec;
    std::vector<std::vector<Color>> expect;  // rows top-down
  };
  BmpSpec core = Rgb24();
  core.headerSize = 12;
  BmpSpec pal8;
  pal8.width = 2;
  pal8.height = -2;  // top-down
  pal8.bpp = 8;
  pal8.palette = {0xFF0000, 0x00FF00, 0x0000FF};
  pal8.rows = {{0, 1}, {2, 7}};  // index 7 is past the palette: black
  BmpSpec pal1;
  pal1.width = 10;
  pal1.height = 1;
  pal1.bpp = 1;
  pal1.palette = {0x000000, 0xFFFFFF};
  pal1.rows = {{0b10000000, 0b01000000}};  // pixels 0 and 9 white
  BmpSpec pal4;
  pal4.width = 3;
  pal4.height = 1;
  pal4.bpp = 4;
  pal4.palette = {0x000000, 0xFF0000, 0x0000FF};
  pal4.rows = {{0x12, 0x00}};
  BmpSpec rgb32;  // alpha byte ignored without a mask
  rgb32.width = 2;
  rgb32.height = 1;
  rgb32.bpp = 32;
  rgb32.rows = {{0, 0, 255, 0, 0, 255, 0, 17}};  // BGRX
  BmpSpec argb32;  // V5 header with an alpha mask
  argb32.width = 1;
  argb32.height = 1;
  argb32.bpp = 32;
  argb32.headerSize = 124;
  argb32.compression = 3;
  argb32.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
  argb32.rows = {{0, 0, 255, 128}};  // red at half alpha
  BmpSpec rgb565;  // plain info header followed by three masks
  rgb565.width = 2;
  rgb565.height = 1;
  rgb565.bpp = 16;
  rgb565.compression = 3;
  rgb565.masks = {0xF800, 0x07E0, 0x001F};
  rgb565.rows = {{0x00, 0xF8, 0xE0, 0x07}};
  BmpSpec rgb555;  // 16 bits without masks: 5-5-5
  rgb555.width = 1;
  rgb555.height = 1;
  rgb555.bpp = 16;
  rgb555.rows = {{0x1F, 0x00}};

  const Case cases[] = {
      {"rgb24", Rgb24(), {{kWhite, kBlack, kRed}, {kBlue, kGreen, kRed}}},
      {"core header", core, {{kWhite, kBlack, kRed}, {kBlue, kGreen, kRed}}},
      {"8-bit palette top-down", pal8, {{kRed, kGreen}, {kBlue, kBlack}}},
      {"1-bit", pal1,
       {{kWhite, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kWhite}}},
      {"4-bit", pal4, {{kRed, kBlue, kBlack}}},
      {"32-bit without alpha", rgb32, {{kRed, kGreen}}},
      {"32-bit with alpha mask", argb32, {{Color::Argb(128, 128, 0, 0)}}},
      {"16-bit 565", rgb565, {{kRed, kGreen}}},
      {"16-bit 555", rgb555, {{kBlue}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto img = Decode(BuildBmp(k.spec));
    ASSERT_NE(img, nullptr);
    ASSERT_EQ(img->Height(), int(k.expect.size()));
    ASSERT_EQ(img->Width(), int(k.expect[0].size()));
    for (int y = 0; y < img->Height(); ++y)
      for (int x = 0; x < img->Width(); ++x)
        EXPECT_EQ(At(*img, x, y), k.expect[size_t(y)][size_t(x)]) << x << "," << y;
  }
}

TEST(Bmp, RefusesDamagedAndOversizedFiles) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  std::vector<uint8_t> good = BuildBmp(Rgb24());
  auto edit = [&](const char* name, auto change) {
    std::vector<uint8_t> b = good;
    change(b);
    cases.push_back({name, b});
  };
  edit("last byte missing", [](auto& b) { b.pop_back(); });
  edit("only the file header", [](auto& b) { b.resize(14); });
  edit("header cut", [](auto& b) { b.resize(30); });
  edit("pixel offset past the end", [](auto& b) { test::Set32(b, 10, 0xFFFFFFF0u); });
  edit("header size huge", [](auto& b) { test::Set32(b, 14, 0xFFFFFFFFu); });
  edit("header size odd", [](auto& b) { test::Set32(b, 14, 20); });
  edit("width zero", [](auto& b) { test::Set32(b, 18, 0); });
  edit("width negative", [](auto& b) { test::Set32(b, 18, uint32_t(-3)); });
  edit("height zero", [](auto& b) { test::Set32(b, 22, 0); });
  edit("height INT_MIN", [](auto& b) { test::Set32(b, 22, uint32_t(INT_MIN)); });
  edit("width beyond the limit", [](auto& b) { test::Set32(b, 18, Image::kMaxImageSide + 1); });
  edit("pixels beyond the limit", [](auto& b) {
    test::Set32(b, 18, 16000);
    test::Set32(b, 22, 16000);
  });
  edit("claims far more rows than present", [](auto& b) { test::Set32(b, 22, 5000); });
  edit("bits per pixel 7", [](auto& b) { b[28] = 7; });
  edit("RLE8 compression", [](auto& b) { test::Set32(b, 30, 1); });
  edit("bit fields at 24 bits", [](auto& b) { test::Set32(b, 30, 3); });
  BmpSpec pal = Rgb24();
  pal.bpp = 8;
  pal.palette = {0, 0, 0, 0};
  pal.rows = {{0, 1, 2}, {3, 3, 3}};
  std::vector<uint8_t> palBytes = BuildBmp(pal);
  test::Set32(palBytes, 46, 200);  // 200 colours claimed, 4 present; the rows follow
  cases.push_back({"palette past its bytes", palBytes});
  std::vector<uint8_t> masks = BuildBmp(Rgb24());
  masks[28] = 32;
  test::Set32(masks, 30, 3);
  masks.resize(56);  // masks cut
  cases.push_back({"masks cut", masks});

  ASSERT_NE(Decode(good), nullptr);
  for (const Case& k : cases) {
    // A fresh copy of the exact size, so a read past the end shows under ASan.
    std::vector<uint8_t> exact(k.bytes.begin(), k.bytes.end());
    EXPECT_EQ(DecodeBmp(exact.data(), exact.size()), nullptr) << k.name;
  }
}

TEST(Bmp, DrawnScaledIntoABitmap) {
  auto img = Decode(BuildBmp(Rgb24()));
  ASSERT_NE(img, nullptr);
  Bitmap bmp(30, 20);
  MakeCairoCanvas(bmp)->DrawImage(*img, {0, 0, 30, 20});
  // Scaling blends neighbours a little (bilinear), so probe with a tolerance.
  EXPECT_TRUE(test::Near(bmp.PixelAt(5, 5), kWhite, 30));
  EXPECT_TRUE(test::Near(bmp.PixelAt(25, 5), kRed, 30));
  EXPECT_TRUE(test::Near(bmp.PixelAt(5, 15), kBlue, 30));
  EXPECT_TRUE(test::Near(bmp.PixelAt(15, 15), kGreen, 30));
}

}  // namespace
}  // namespace gfx
