// Offscreen bitmaps: a cairo ARGB32 image surface, saved to PNG atomically.
#include <cairo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Canvas.h"
#include "gfx/ImageEncoders.h"

namespace gfx {

// Holds the one cairo reference to the pixels: the constructor takes it, the destructor drops it,
// and the methods below reach the pixels through it.
struct Bitmap::Impl {
  cairo_surface_t* surface = nullptr;
};

// Out-of-range sizes are clamped, not refused: a negative side becomes 0 and one above
// kMaxImageSide is cut to it, so callers should read Width() and Height() back. A zero side is
// allowed; the save methods return false for such a bitmap.
Bitmap::Bitmap(int width, int height) : impl_(std::make_unique<Impl>()) {
  width = std::clamp(width, 0, Image::kMaxImageSide);
  height = std::clamp(height, 0, Image::kMaxImageSide);
  impl_->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

Bitmap::~Bitmap() { cairo_surface_destroy(impl_->surface); }

int Bitmap::Width() const { return cairo_image_surface_get_width(impl_->surface); }
int Bitmap::Height() const { return cairo_image_surface_get_height(impl_->surface); }

// Lends the surface without adding a reference, so the pointer must not be destroyed by the caller
// or used after the bitmap is gone.
void* Bitmap::CairoSurface() const { return impl_->surface; }

// Returns the straight colour by undoing the premultiplication with rounding. With alpha 128 and a
// stored red of 64, (64 * 255 + 64) / 128 gives 128. Coordinates outside the bitmap read as
// transparent.
Color Bitmap::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return Color::Argb(0, 0, 0, 0);
  // Drawing that cairo still holds back must reach memory before the pixels are read directly.
  cairo_surface_flush(impl_->surface);
  const unsigned char* data = cairo_image_surface_get_data(impl_->surface);
  if (data == nullptr) return Color::Argb(0, 0, 0, 0);
  int stride = cairo_image_surface_get_stride(impl_->surface);
  // The stride counts bytes, so the address is worked out on the byte pointer. Reading a native
  // 32-bit word makes the shifts below independent of the host's byte order.
  uint32_t px = *reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride) +
                                                   size_t(x) * 4);
  uint8_t a = uint8_t(px >> 24);
  // Leaves before the division by alpha in the lambda below.
  if (a == 0) return Color::Argb(0, 0, 0, 0);
  auto un = [a](uint32_t c) { return uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
  return Color::Argb(a, un((px >> 16) & 0xFF), un((px >> 8) & 0xFF), un(px & 0xFF));
}

// Copies raw premultiplied pixels, with no scaling or blending. Bitmaps of different sizes are
// refused and the target is left as it was.
bool Bitmap::CopyFrom(const Bitmap& src) {
  if (&src == this) return true;
  if (src.Width() != Width() || src.Height() != Height()) return false;
  cairo_surface_t* from = src.impl_->surface;
  cairo_surface_t* to = impl_->surface;
  cairo_surface_flush(from);
  cairo_surface_flush(to);
  const unsigned char* in = cairo_image_surface_get_data(from);
  unsigned char* out = cairo_image_surface_get_data(to);
  if (in == nullptr || out == nullptr) return false;
  // Both are ARGB32 of one width: one stride.
  std::memcpy(out, in, size_t(cairo_image_surface_get_stride(to)) * size_t(Height()));
  // cairo has to be told that its pixels were changed behind its back, or it may go on using what
  // it had cached from the old ones.
  cairo_surface_mark_dirty(to);
  return true;
}

namespace {

// The closure is the FILE* that SavePng passes in. A short write becomes a cairo error, which
// makes the export and then WriteAtomically fail.
cairo_status_t WriteChunk(void* closure, const unsigned char* data, unsigned int length) {
  return std::fwrite(data, 1, length, static_cast<FILE*>(closure)) == length
             ? CAIRO_STATUS_SUCCESS
             : CAIRO_STATUS_WRITE_ERROR;
}

void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
// Low half first, so 0x12345678 is stored as 78 56 34 12 whatever the host's byte order.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// Writes through write(FILE*) into a temporary file beside path, then renames
// it over path, so a reader never sees a half-written picture.
template <typename Write>
bool WriteAtomically(const std::string& path, Write write) {
  if (path.empty()) return false;
  std::string temp = path + ".XXXXXX";
  // mkstemp replaces the X's in place, so from here on temp holds the real name used by rename and
  // unlink.
  int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  // mkstemp makes the file private; a saved picture is an ordinary file.
  fchmod(fd, 0644);
  FILE* f = fdopen(fd, "wb");
  if (f == nullptr) {
    // No FILE took over the descriptor, so it is closed by hand; otherwise fclose below closes it.
    close(fd);
    unlink(temp.c_str());
    return false;
  }
  bool ok = write(f);
  // With ok on the right, each step runs even after an earlier failure, so the file is closed in
  // every case. The rename has ok on the left and runs only when all the steps before it
  // succeeded.
  ok = std::fflush(f) == 0 && ok;
  ok = fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

// The surface's premultiplied pixels as straight RGBA rows.
RgbaPixels StraightPixels(cairo_surface_t* surface) {
  RgbaPixels out;
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  out.width = cairo_image_surface_get_width(surface);
  out.height = cairo_image_surface_get_height(surface);
  // Returns a fresh 0 x 0 picture, so the sizes already set in out never go with an empty pixel
  // vector.
  if (data == nullptr) return RgbaPixels{};
  const int stride = cairo_image_surface_get_stride(surface);
  out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
  uint8_t* dst = out.rgba.data();
  for (int y = 0; y < out.height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
    // dst runs on across rows because the output has no padding, while each source row is found by
    // its stride.
    for (int x = 0; x < out.width; ++x, dst += 4) {
      const uint32_t px = row[x];
      const uint32_t a = px >> 24;
      auto un = [a](uint32_t c) { return a == 0 ? uint8_t(0) : uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
      dst[0] = un((px >> 16) & 0xFF);
      dst[1] = un((px >> 8) & 0xFF);
      dst[2] = un(px & 0xFF);
      dst[3] = uint8_t(a);
    }
  }
  return out;
}

}  // namespace

bool Bitmap::SaveAs(const std::string& path, const std::string& mimeType) const {
  if (!HasImageEncoder(mimeType) || Width() == 0 || Height() == 0) return false;
  std::string type = mimeType;
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (type == "image/png") return SavePng(path);
  if (type == "image/bmp") return SaveBmp(path);
  // The whole file is encoded in memory first, so a failed encoding creates no temporary file.
  const std::optional<std::vector<uint8_t>> file = EncodeImage(type, StraightPixels(impl_->surface));
  if (!file) return false;
  return WriteAtomically(path, [&file](FILE* f) { return std::fwrite(file->data(), 1, file->size(), f) == file->size(); });
}

bool Bitmap::SavePng(const std::string& path) const {
  if (Width() == 0 || Height() == 0) return false;
  cairo_surface_flush(impl_->surface);
  return WriteAtomically(path, [this](FILE* f) {
    return cairo_surface_write_to_png_stream(impl_->surface, WriteChunk, f) ==
           CAIRO_STATUS_SUCCESS;
  });
}

// Writes a 14-byte file header, a 40-byte info header and then 32-bit pixels with straight alpha.
// Four-byte pixels keep each row a multiple of four bytes, so no row padding is needed: 10 x 5
// pixels take 200 bytes, in a file of 254.
bool Bitmap::SaveBmp(const std::string& path) const {
  const int w = Width(), h = Height();
  if (w == 0 || h == 0) return false;
  std::vector<uint8_t> b = {'B', 'M'};
  const uint32_t pixelBytes = uint32_t(w) * uint32_t(h) * 4;
  Put32(b, 14 + 40 + pixelBytes);
  Put32(b, 0);
  // Where the pixels start: right after the two headers, as there is no palette.
  Put32(b, 14 + 40);
  Put32(b, 40);
  Put32(b, uint32_t(w));
  Put32(b, uint32_t(h));  // bottom-up
  Put16(b, 1);
  Put16(b, 32);
  Put32(b, 0);  // uncompressed
  Put32(b, pixelBytes);
  Put32(b, 2835);  // 72 dpi
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
  b.reserve(b.size() + pixelBytes);
  // The positive height in the header promises the bottom row first.
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      Color c = PixelAt(x, y);
      b.insert(b.end(), {c.b, c.g, c.r, c.a});
    }
  return WriteAtomically(path, [&b](FILE* f) {
    return std::fwrite(b.data(), 1, b.size(), f) == b.size();
  });
}

}  // namespace gfx
