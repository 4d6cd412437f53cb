// Offscreen bitmaps: a cairo ARGB32 image surface, saved to PNG atomically.
#include <cairo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gfx/Canvas.h"

namespace gfx {

struct Bitmap::Impl {
  cairo_surface_t* surface = nullptr;
};

Bitmap::Bitmap(int width, int height) : impl_(std::make_unique<Impl>()) {
  width = std::clamp(width, 0, Image::kMaxImageSide);
  height = std::clamp(height, 0, Image::kMaxImageSide);
  impl_->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

Bitmap::~Bitmap() { cairo_surface_destroy(impl_->surface); }

int Bitmap::Width() const { return cairo_image_surface_get_width(impl_->surface); }
int Bitmap::Height() const { return cairo_image_surface_get_height(impl_->surface); }

void* Bitmap::CairoSurface() const { return impl_->surface; }

Color Bitmap::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return Color::Argb(0, 0, 0, 0);
  cairo_surface_flush(impl_->surface);
  const unsigned char* data = cairo_image_surface_get_data(impl_->surface);
  if (data == nullptr) return Color::Argb(0, 0, 0, 0);
  int stride = cairo_image_surface_get_stride(impl_->surface);
  uint32_t px = *reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride) +
                                                   size_t(x) * 4);
  uint8_t a = uint8_t(px >> 24);
  if (a == 0) return Color::Argb(0, 0, 0, 0);
  auto un = [a](uint32_t c) { return uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
  return Color::Argb(a, un((px >> 16) & 0xFF), un((px >> 8) & 0xFF), un(px & 0xFF));
}

namespace {
cairo_status_t WriteChunk(void* closure, const unsigned char* data, unsigned int length) {
  return std::fwrite(data, 1, length, static_cast<FILE*>(closure)) == length
             ? CAIRO_STATUS_SUCCESS
             : CAIRO_STATUS_WRITE_ERROR;
}
}  // namespace

bool Bitmap::SavePng(const std::string& path) const {
  if (path.empty() || Width() == 0 || Height() == 0) return false;
  std::string temp = path + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  // mkstemp makes the file private; a saved picture is an ordinary file.
  fchmod(fd, 0644);
  FILE* f = fdopen(fd, "wb");
  if (f == nullptr) {
    close(fd);
    unlink(temp.c_str());
    return false;
  }
  cairo_surface_flush(impl_->surface);
  bool ok = cairo_surface_write_to_png_stream(impl_->surface, WriteChunk, f) ==
            CAIRO_STATUS_SUCCESS;
  ok = std::fflush(f) == 0 && ok;
  ok = fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

}  // namespace gfx
