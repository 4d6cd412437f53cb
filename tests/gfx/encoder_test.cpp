// Saving pictures by MIME type: which types have an encoder, and what each
// encoder writes, read back with the format's own library.
#include <gtest/gtest.h>

#include <gif_lib.h>
#include <tiffio.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "gfx/Canvas.h"
#include "gfx/ImageDecoders.h"
#include "gfx/ImageEncoders.h"

namespace gfx {
namespace {

namespace fs = std::filesystem;

// 40 x 20: the left half opaque red, the right half transparent.
std::unique_ptr<Bitmap> HalfRed() {
  // Only columns 0 to 19 are painted. Columns 20 to 39 keep what a new Bitmap starts with, and the
  // tests below rely on that being transparent.
  auto bmp = std::make_unique<Bitmap>(40, 20);
  MakeCairoCanvas(*bmp)->FillRect(Brush::Solid(Color::Rgb(220, 30, 30)), {0, 0, 20, 20});
  return bmp;
}

// The process id keeps test processes running at the same time off each other's files. Within one
// process only the name tells paths apart, and the caller removes the file.
std::string TempPath(const std::string& name) {
  return (fs::temp_directory_path() / ("korvane-encoder-" + std::to_string(getpid()) + "-" + name)).string();
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Allows for lossy JPEG coding and for a palette colour that is only close: 220 accepts 208 to
// 232, and 255 accepts 243 and up.
bool Near(int a, int b) { return std::abs(a - b) <= 12; }

// The type comes from the extension in lower case, with no aliases: "r.PNG" gives "image/png", but
// "r.jpg" gives "image/jpg", which has no encoder. A dot in a folder name, as in
// "/tmp/a.b/report", starts no extension.
TEST(ImageEncoders, EncodersAreFoundByTheMimeTypeOfTheExtension) {
  const struct {
    const char* path;
    const char* mime;
    bool found;
  } cases[] = {
      {"r.png", "image/png", true},   {"r.PNG", "image/png", true},   {"r.bmp", "image/bmp", true},
      {"r.jpeg", "image/jpeg", true}, {"r.gif", "image/gif", true},   {"r.tiff", "image/tiff", true},
      {"r.jpg", "image/jpg", false},  {"r.tif", "image/tif", false},  {"r.webp", "image/webp", false},
      {"r.", "", false},              {"report", "", false},          {"/tmp/a.b/report", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MimeTypeOfPath(c.path), c.mime) << c.path;
    EXPECT_EQ(HasImageEncoder(MimeTypeOfPath(c.path)), c.found) << c.path;
  }
  // MimeTypeOfPath already lowers the case, so this asks the lookup directly to show that it
  // ignores case too.
  EXPECT_TRUE(HasImageEncoder("IMAGE/JPEG"));
}

TEST(ImageEncoders, JpegLaysThePictureOnWhite) {
  const std::string path = TempPath("r.jpeg");
  ASSERT_TRUE(HalfRed()->SaveAs(path, "image/jpeg"));
  const std::vector<uint8_t> file = ReadAll(path);
  fs::remove(path);
  const auto img = DecodeJpeg(file.data(), file.size());
  ASSERT_TRUE(img && img->Valid());
  ASSERT_EQ(img->Width(), 40);
  // Row 10, columns 5 and 35, at indexes 405 and 435. Both lie well away from the colour edge at
  // column 20, where JPEG blurs neighbouring pixels into each other.
  const uint32_t red = img->Pixels()[10 * 40 + 5], white = img->Pixels()[10 * 40 + 35];
  EXPECT_TRUE(Near((red >> 16) & 0xFF, 220) && Near((red >> 8) & 0xFF, 30) && Near(red & 0xFF, 30)) << std::hex << red;
  EXPECT_TRUE(Near((white >> 16) & 0xFF, 255) && Near((white >> 8) & 0xFF, 255) && Near(white & 0xFF, 255))
      << std::hex << white;
}

TEST(ImageEncoders, GifKeepsTheColourAndTheTransparency) {
  const std::string path = TempPath("r.gif");
  ASSERT_TRUE(HalfRed()->SaveAs(path, "image/gif"));
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  ASSERT_NE(gif, nullptr);
  // Opening the file reads only its header; the slurp fills ImageCount and SavedImages, so it has
  // to come before they are used.
  ASSERT_EQ(DGifSlurp(gif), GIF_OK);
  ASSERT_EQ(gif->ImageCount, 1);
  EXPECT_EQ(gif->SWidth, 40);
  EXPECT_EQ(gif->SHeight, 20);
  GraphicsControlBlock gcb{};
  // Fails when the first image has no graphics control block, which is where GIF stores the
  // transparent index.
  ASSERT_EQ(DGifSavedExtensionToGCB(gif, 0, &gcb), GIF_OK);
  const SavedImage& image = gif->SavedImages[0];
  // An image's own colour map takes precedence over the file's global one, and an encoder may
  // write either.
  const ColorMapObject* map = image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
  ASSERT_NE(map, nullptr);
  // These are palette indexes, not colours: the right one is compared with the transparent index,
  // the left one is looked up in the map.
  const GifByteType left = image.RasterBits[10 * 40 + 5], right = image.RasterBits[10 * 40 + 35];
  EXPECT_EQ(right, gcb.TransparentColor);
  EXPECT_NE(left, gcb.TransparentColor);
  EXPECT_TRUE(Near(map->Colors[left].Red, 220) && Near(map->Colors[left].Green, 30) && Near(map->Colors[left].Blue, 30));
  // Closing frees the images and colour maps, so every check that reads them stands above this
  // line.
  DGifCloseFile(gif, &error);
  fs::remove(path);
}

TEST(ImageEncoders, TiffKeepsEveryChannel) {
  const std::string path = TempPath("r.tiff");
  ASSERT_TRUE(HalfRed()->SaveAs(path, "image/tiff"));
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  ASSERT_NE(tif, nullptr);
  uint32_t w = 0, h = 0;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
  ASSERT_EQ(w, 40u);
  ASSERT_EQ(h, 20u);
  std::vector<uint32_t> raster(size_t(w) * h);
  // Asks for the top row first, because libtiff's plain RGBA read puts the bottom row first. The
  // indexes below count rows from the top.
  ASSERT_EQ(TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0), 1);
  TIFFClose(tif);
  fs::remove(path);
  const uint32_t red = raster[10 * 40 + 5], clear = raster[10 * 40 + 35];
  // Compared exactly, unlike JPEG and GIF. libtiff packs red in the lowest byte, so its own macros
  // take the channels apart instead of the shifts used for Pixels().
  EXPECT_EQ(TIFFGetR(red), 220u);
  EXPECT_EQ(TIFFGetG(red), 30u);
  EXPECT_EQ(TIFFGetA(red), 255u);
  EXPECT_EQ(TIFFGetA(clear), 0u);
}

TEST(ImageEncoders, ATypeWithoutAnEncoderWritesNothing) {
  for (const char* mime : {"image/jpg", "image/tif", "text/plain", ""}) {
    const std::string path = TempPath("none");
    EXPECT_FALSE(HalfRed()->SaveAs(path, mime)) << mime;
    // A refused save must also leave no empty or partial file behind.
    EXPECT_FALSE(fs::exists(path)) << mime;
  }
  // A 2 x 2 RGBA picture needs 16 bytes and gets 3.
  EXPECT_FALSE(EncodeImage("image/gif", RgbaPixels{2, 2, std::vector<uint8_t>(3)}));  // fewer bytes than pixels
}

}  // namespace
}  // namespace gfx
