// Image decoding (PNG, BMP, JPEG) and PNG saving. Fixtures are built here,
// byte by byte, so each one shows exactly the field it exercises.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <vector>

#include "PixelProbe.h"
#include "gfx/Canvas.h"
#include "gfx/ImageDecoders.h"

namespace gfx {
namespace {

using test::Near;

const Color kRed = Color::Rgb(255, 0, 0);
const Color kBlue = Color::Rgb(0, 0, 255);

// Owns a fresh folder for one test and deletes it with its contents at the end of the scope, which
// also covers an ASSERT that returns early.
class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the chosen name over the X characters, so it needs a string it may change.
    std::string tmpl = (std::filesystem::temp_directory_path() / "gfx-test-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  // Joins the name to the folder and creates nothing; an empty name gives the folder itself.
  std::string File(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Returns the channels as the image stores them, premultiplied and packed as 0xAARRGGBB. Rows
// follow each other without padding, so pixel (15, 5) of a 20-wide image is at index 115.
Color ImagePixel(const Image& img, int x, int y) {
  uint32_t p = img.Pixels()[size_t(y) * size_t(img.Width()) + size_t(x)];
  return Color::Argb(uint8_t(p >> 24), uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p));
}

TEST(Png, SaveAndLoadRoundTrip) {
  TempDir dir;
  Bitmap bmp(20, 10);
  {
    auto c = MakeCairoCanvas(bmp);
    c->FillRect(Brush::Solid(kRed), {0, 0, 10, 10});
    c->FillRect(Brush::Solid(Color::Argb(128, 0, 0, 255)), {10, 0, 10, 10});
  }
  std::string path = dir.File("round.png");
  ASSERT_TRUE(bmp.SavePng(path));
  auto img = Image::Load(path);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->Width(), 20);
  EXPECT_EQ(img->Height(), 10);
  EXPECT_EQ(ImagePixel(*img, 2, 2), kRed);
  EXPECT_EQ(ImagePixel(*img, 15, 5).a, 128);  // premultiplied: blue 255 * 128 / 255
  EXPECT_NEAR(ImagePixel(*img, 15, 5).b, 128, 1);
  EXPECT_EQ(ImagePixel(*img, 15, 5).r, 0);

  // Drawn back, the picture gives the same pixels.
  Bitmap back(20, 10);
  // Drawn over a transparent bitmap, the picture keeps its own alpha. PixelAt is held against the
  // straight colour, blue 255 at alpha 128, where ImagePixel gave the premultiplied 128.
  MakeCairoCanvas(back)->DrawImage(*img, {0, 0, 20, 10});
  EXPECT_EQ(back.PixelAt(2, 2), kRed);
  EXPECT_TRUE(Near(back.PixelAt(15, 5), Color::Argb(128, 0, 0, 255)));
}

TEST(Png, SaveReplacesAnOldFileAndLeavesNoTemporaries) {
  TempDir dir;
  std::string path = dir.File("out.png");
  // The temporary stream closes at the end of this statement, so the old content is on disk before
  // the save starts.
  std::ofstream(path) << "old";
  Bitmap bmp(3, 3);
  ASSERT_TRUE(bmp.SavePng(path));
  EXPECT_NE(Image::Load(path), nullptr);
  int files = 0;
  // Counts whatever the save left in the folder: out.png alone makes 1, and a forgotten temporary
  // file would make 2.
  for (const auto& e : std::filesystem::directory_iterator(dir.File(""))) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
  EXPECT_FALSE(bmp.SavePng(dir.File("missing-folder/out.png")));
}

TEST(Png, DamagedFilesAreRefused) {
  TempDir dir;
  Bitmap bmp(8, 8);
  std::string path = dir.File("p.png");
  ASSERT_TRUE(bmp.SavePng(path));
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  // Guards the cut at byte 40 and the writes at offsets 16 to 23 below.
  ASSERT_GT(bytes.size(), 40u);
  // The signature and header chunk take 33 bytes, so the cut keeps a whole header and loses the
  // picture data.
  std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 40);
  EXPECT_EQ(Image::LoadFromMemory(cut.data(), cut.size()), nullptr);
  // A header claiming 100000 x 100000 is refused before anything is allocated.
  std::vector<uint8_t> huge = bytes;
  // 100000 as a big-endian 32-bit number. In a PNG the width starts at byte 16 and the height at
  // byte 20, after the signature and the chunk's length and type.
  const uint8_t big[] = {0x00, 0x01, 0x86, 0xA0};
  std::copy(big, big + 4, huge.begin() + 16);
  std::copy(big, big + 4, huge.begin() + 20);
  EXPECT_EQ(DecodePng(huge.data(), huge.size()), nullptr);
  EXPECT_EQ(Image::Load(dir.File("nothing.png")), nullptr);
  EXPECT_EQ(Image::LoadFromMemory("GIF89a", 6), nullptr);
}

TEST(Bmp, SaveAndLoadRoundTrip) {
  TempDir dir;
  Bitmap bmp(5, 3);  // odd width: no row padding at 32 bits, rows bottom-up
  {
    auto c = MakeCairoCanvas(bmp);
    c->Clear(Color::Rgb(255, 255, 255));
    // Red at the top left and blue at the bottom right: rows or columns read back in the wrong
    // order would swap or move them.
    c->FillRect(Brush::Solid(kRed), {0, 0, 2, 1});
    c->FillRect(Brush::Solid(kBlue), {4, 2, 1, 1});
  }
  std::string path = dir.File("out.bmp");
  ASSERT_TRUE(bmp.SaveBmp(path));
  auto img = Image::Load(path);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->Width(), 5);
  EXPECT_EQ(img->Height(), 3);
  EXPECT_EQ(ImagePixel(*img, 1, 0), kRed);
  EXPECT_EQ(ImagePixel(*img, 4, 2), kBlue);
  EXPECT_EQ(ImagePixel(*img, 2, 1), Color::Rgb(255, 255, 255));
  EXPECT_FALSE(Bitmap(0, 4).SaveBmp(dir.File("empty.bmp")));
}

TEST(Image, ABuiltImageWithTooFewPixelsIsNotDrawn) {
  // Claims 10000 pixels but holds 10. Drawing must skip it, as scaling it would read past the end
  // of the vector; the target then stays transparent.
  Image lying(100, 100, std::vector<uint32_t>(10, 0xFFFF0000u));
  EXPECT_FALSE(lying.Valid());
  Bitmap bmp(10, 10);
  MakeCairoCanvas(bmp)->DrawImage(lying, {0, 0, 10, 10});
  EXPECT_EQ(bmp.PixelAt(5, 5).a, 0);
  Image honest(2, 1, {0xFFFF0000u, 0xFF0000FFu});
  EXPECT_TRUE(honest.Valid());
}

}  // namespace
}  // namespace gfx
