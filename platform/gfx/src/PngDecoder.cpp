// PNG through cairo's reader. The header's size is checked against the image
// limits first, so a small file cannot make the reader allocate a huge surface.
#include <cairo.h>

#include <cstring>
#include <vector>

#include "gfx/ImageDecoders.h"

namespace gfx {

namespace {

// How far the reader has got through the caller's bytes, which are borrowed, not copied. pos never
// exceeds size, since ReadChunk checks before it advances.
struct Cursor {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
};

// Called by cairo for each piece it wants: a request is met in full or fails, with no short reads.
cairo_status_t ReadChunk(void* closure, unsigned char* out, unsigned int length) {
  auto* c = static_cast<Cursor*>(closure);
  // Comparing with what is left, rather than adding length to pos, cannot overflow.
  if (length > c->size - c->pos) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, c->data + c->pos, length);
  c->pos += length;
  return CAIRO_STATUS_SUCCESS;
}

// Each byte is widened before its shift, as a promoted int would overflow at 24 bits for bytes
// from 0x80 up. Bytes 00 00 01 00 give 256.
uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

}  // namespace

std::shared_ptr<Image> DecodePng(const uint8_t* data, size_t size) {
  // Signature (8), then the IHDR chunk: length, "IHDR", width, height.
  if (data == nullptr || size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return nullptr;
  if (!ImageSizeAllowed(BigEndian32(data + 16), BigEndian32(data + 20))) return nullptr;

  Cursor cursor{data, size};
  // Failure comes back as a surface in an error state, not as null, so the calls below and the
  // destroy are valid either way.
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(ReadChunk, &cursor);
  std::shared_ptr<Image> img;
  cairo_format_t fmt = cairo_image_surface_get_format(s);
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
      (fmt == CAIRO_FORMAT_ARGB32 || fmt == CAIRO_FORMAT_RGB24)) {
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const uint8_t* src = cairo_image_surface_get_data(s);
    if (ImageSizeAllowed(w, h) && src != nullptr) {
      std::vector<uint32_t> px(size_t(w) * size_t(h));
      for (int y = 0; y < h; ++y) {
        // Row by row, because cairo's stride may be wider than w * 4 while Image's pixels are
        // packed.
        std::memcpy(px.data() + size_t(y) * size_t(w), src + size_t(y) * size_t(stride),
                    size_t(w) * 4);
        // RGB24 leaves the top byte undefined, so it is set to opaque alpha here.
        if (fmt == CAIRO_FORMAT_RGB24)
          for (int x = 0; x < w; ++x) px[size_t(y) * size_t(w) + size_t(x)] |= 0xFF000000u;
      }
      img = std::make_shared<Image>(w, h, std::move(px));
    }
  }
  cairo_surface_destroy(s);
  return img;
}

}  // namespace gfx
