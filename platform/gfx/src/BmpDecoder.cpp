// Windows bitmap files: the core and info headers (up to V5), uncompressed
// 1/4/8/16/24/32 bits per pixel and bit-field masks. Compressed kinds (RLE,
// embedded JPEG/PNG) are refused. Every offset and length is checked against
// the bytes present before it is read, and the whole pixel array must be
// present before anything is allocated.
#include <bit>
#include <cstdint>
#include <vector>

#include "base/LittleEndian.h"
#include "gfx/ImageDecoders.h"

namespace gfx {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kMaxHeaderSize = 1024;  // V5 is 124; larger ones are not bitmaps we know
constexpr uint32_t kBiRgb = 0, kBiBitfields = 3, kBiAlphaBitfields = 6;

class Bytes {
 public:
  Bytes(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  // Subtracts instead of adding off and len, so a huge offset or length from the file cannot wrap
  // round and pass. The loaders below check nothing themselves; callers must ask here first.
  bool Has(uint64_t off, uint64_t len) const { return off <= n_ && len <= n_ - off; }
  uint16_t U16(size_t off) const { return base::le::Load16(p_ + off); }
  uint32_t U32(size_t off) const { return base::le::Load32(p_ + off); }
  const uint8_t* At(size_t off) const { return p_ + off; }

 private:
  const uint8_t* p_;
  size_t n_;
};

// One colour channel of a bit-field pixel, scaled to 0..255.
class Channel {
 public:
  Channel() = default;
  // Keeps the mask's lowest bit position and its largest shifted value. For 0x7C00 that is a shift
  // of 10 and a maximum of 31. A zero mask means the channel is absent, and countr_zero is skipped
  // because it would give 32, an invalid shift.
  explicit Channel(uint32_t mask)
      : mask_(mask), shift_(mask ? std::countr_zero(mask) : 0), max_(mask ? mask >> shift_ : 0) {}
  bool Present() const { return mask_ != 0; }
  uint8_t Of(uint32_t px) const {
    if (mask_ == 0) return 0;
    // 64 bits, since a wide mask times 255 would overflow 32. Adding half the maximum rounds to
    // nearest: 16 of 31 gives (4080 + 15) / 31 = 132, and 31 gives 255.
    uint64_t v = (px & mask_) >> shift_;
    return uint8_t((v * 255 + max_ / 2) / max_);
  }

 private:
  uint32_t mask_ = 0;
  int shift_ = 0;
  uint32_t max_ = 0;
};

// What ReadHeader hands to DecodeBmp. The channels are filled in only for 16 and 32 bits per
// pixel, and an absent alpha channel means opaque.
struct Header {
  int64_t width = 0, height = 0;  // height < 0: rows stored top-down
  unsigned bpp = 0;
  uint32_t compression = kBiRgb;
  uint32_t colorsUsed = 0;
  size_t paletteOffset = 0, paletteEntrySize = 4;
  Channel r, g, b, a;
};

// Expects the first 18 bytes to be present, which DecodeBmp checks, because the header size is
// read before any check here. Offsets count from the start of the file.
bool ReadHeader(const Bytes& in, Header& h) {
  uint32_t hdr = in.U32(kFileHeaderSize);
  if (hdr == kCoreHeaderSize) {
    if (!in.Has(kFileHeaderSize, kCoreHeaderSize)) return false;
    // Core header sizes are unsigned 16-bit values, so these files are always bottom-up, and their
    // palette entries have three bytes instead of four.
    h.width = in.U16(18);
    h.height = in.U16(20);
    h.bpp = in.U16(24);
    h.paletteEntrySize = 3;
    h.paletteOffset = kFileHeaderSize + kCoreHeaderSize;
    return h.bpp == 1 || h.bpp == 4 || h.bpp == 8 || h.bpp == 24;
  }
  if (hdr < kInfoHeaderSize || hdr > kMaxHeaderSize || !in.Has(kFileHeaderSize, hdr)) return false;
  h.width = int32_t(in.U32(18));
  // The cast to int32_t keeps the sign that marks top-down rows.
  h.height = int32_t(in.U32(22));
  h.bpp = in.U16(28);
  h.compression = in.U32(30);
  h.colorsUsed = in.U32(46);
  h.paletteOffset = kFileHeaderSize + hdr;
  // Masks follow a plain info header, or sit inside the longer ones: at
  // offset 54 either way.
  if (h.compression == kBiBitfields || h.compression == kBiAlphaBitfields) {
    if (h.bpp != 16 && h.bpp != 32) return false;
    bool alpha = h.compression == kBiAlphaBitfields || hdr >= 56;
    size_t maskBytes = alpha ? 16 : 12;
    if (!in.Has(54, maskBytes)) return false;
    h.r = Channel(in.U32(54));
    h.g = Channel(in.U32(58));
    h.b = Channel(in.U32(62));
    if (alpha) h.a = Channel(in.U32(66));
    if (hdr == kInfoHeaderSize) h.paletteOffset += maskBytes;
    return true;
  }
  if (h.compression != kBiRgb) return false;
  switch (h.bpp) {
    case 1: case 4: case 8: case 24: return true;
    case 16: h.r = Channel(0x7C00); h.g = Channel(0x03E0); h.b = Channel(0x001F); return true;
    // Alpha stays absent, so the top byte of each pixel is ignored and the picture is opaque.
    case 32: h.r = Channel(0xFF0000); h.g = Channel(0xFF00); h.b = Channel(0xFF); return true;
    default: return false;
  }
}

}  // namespace

// Checks the header, image size, palette and pixel array in that order, then turns each row into
// premultiplied ARGB32 from the top down.
std::shared_ptr<Image> DecodeBmp(const uint8_t* data, size_t size) {
  if (data == nullptr) return nullptr;
  Bytes in(data, size);
  if (!in.Has(0, kFileHeaderSize + 4) || data[0] != 'B' || data[1] != 'M') return nullptr;
  Header h;
  if (!ReadHeader(in, h)) return nullptr;
  bool topDown = h.height < 0;
  // The height is held in 64 bits, so negating even -2147483648 does not overflow.
  int64_t height = topDown ? -h.height : h.height;
  if (!ImageSizeAllowed(h.width, height)) return nullptr;

  std::vector<uint32_t> palette;
  if (h.bpp <= 8) {
    uint64_t maxColors = uint64_t(1) << h.bpp;
    // Zero, or more than the depth can index, means a full palette.
    uint64_t colors = h.colorsUsed == 0 || h.colorsUsed > maxColors ? maxColors : h.colorsUsed;
    if (!in.Has(h.paletteOffset, colors * h.paletteEntrySize)) return nullptr;
    // Sized for each index the depth can express, with opaque black where the file gives no
    // colour. A 4-bit file with 10 colours gets 16 entries, so indices 10 to 15 stay inside the
    // vector.
    palette.resize(size_t(maxColors), PremultipliedPixel(255, 0, 0, 0));
    for (size_t i = 0; i < colors; ++i) {
      const uint8_t* e = in.At(h.paletteOffset + i * h.paletteEntrySize);
      // File entries are stored blue, green, red; a fourth byte is not read.
      palette[i] = PremultipliedPixel(255, e[2], e[1], e[0]);
    }
  }

  // Rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4 gives 16
  // bytes.
  uint64_t stride = (uint64_t(h.width) * h.bpp + 31) / 32 * 4;
  uint64_t pixelOffset = in.U32(10);
  if (!in.Has(pixelOffset, stride * uint64_t(height))) return nullptr;

  int w = int(h.width), ht = int(height);
  std::vector<uint32_t> px(size_t(w) * size_t(ht));
  for (int y = 0; y < ht; ++y) {
    // Bottom-up files are flipped here: with 3 rows, output row 0 comes from stored row 2.
    int srcRow = topDown ? y : ht - 1 - y;
    const uint8_t* row = in.At(size_t(pixelOffset + stride * uint64_t(srcRow)));
    uint32_t* out = px.data() + size_t(y) * size_t(w);
    for (int x = 0; x < w; ++x) {
      switch (h.bpp) {
        // The leftmost pixel is the highest bit: x = 10 is byte 1 shifted right by 5.
        case 1: out[x] = palette[(row[x >> 3] >> (7 - (x & 7))) & 1]; break;
        // Even x takes the high half of the byte, odd x the low half.
        case 4: out[x] = palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF]; break;
        case 8: out[x] = palette[row[x]]; break;
        case 24: {
          const uint8_t* p = row + size_t(x) * 3;
          out[x] = PremultipliedPixel(255, p[2], p[1], p[0]);
          break;
        }
        default: {
          // Only 16 and 32 bits get here, because ReadHeader refuses other depths.
          uint32_t v = h.bpp == 16 ? base::le::Load16(row + x * 2) : base::le::Load32(row + x * 4);
          uint8_t a = h.a.Present() ? h.a.Of(v) : 255;
          out[x] = PremultipliedPixel(a, h.r.Of(v), h.g.Of(v), h.b.Of(v));
        }
      }
    }
  }
  return std::make_shared<Image>(w, ht, std::move(px));
}

}  // namespace gfx
