// JPEG (libjpeg-turbo), GIF (giflib) and TIFF (libtiff) encoders into memory.
// libjpeg reports fatal errors through error_exit, which must not return: it
// jumps back to the encoder, and what needs freeing lives in a heap block
// whose pointer is fixed before the jump point.
#include "gfx/ImageEncoders.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <tiffio.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace gfx {

namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char above 127 can be.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The encoders index rgba without further bounds checks, so the size must match exactly: a 3 x 2
// picture needs 24 bytes. Each factor is widened to size_t before multiplying, since the product
// could overflow int.
bool Valid(const RgbaPixels& p) {
  return p.width > 0 && p.height > 0 && p.rgba.size() == size_t(p.width) * size_t(p.height) * 4;
}

// A straight channel laid over white.
uint8_t OnWhite(uint8_t channel, uint8_t alpha) { return uint8_t((channel * alpha + 255 * (255 - alpha) + 127) / 255); }

// --- JPEG ---

struct JpegEncoder {
  jpeg_compress_struct info{};
  jpeg_error_mgr err{};
  std::jmp_buf jump;
  // Null makes jpeg_mem_dest allocate the buffer itself with malloc, hence std::free rather than
  // delete.
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  // Held here and not as a local of EncodeJpeg, because a longjmp runs no destructors.
  std::vector<uint8_t> row;
};

[[noreturn]] void OnJpegFatal(j_common_ptr cinfo) { std::longjmp(static_cast<JpegEncoder*>(cinfo->client_data)->jump, 1); }
// Replaces libjpeg's default, which prints messages to stderr.
void OnJpegMessage(j_common_ptr) {}

std::optional<std::vector<uint8_t>> EncodeJpeg(const RgbaPixels& p) {
  auto* const e = new JpegEncoder;
  e->info.err = jpeg_std_error(&e->err);
  e->err.error_exit = OnJpegFatal;
  e->err.output_message = OnJpegMessage;
  e->info.client_data = e;
  // Filled only after the last libjpeg call that can jump, so a fatal error leaves it empty and
  // the caller gets nullopt.
  std::optional<std::vector<uint8_t>> result;
  if (setjmp(e->jump) == 0) {
    jpeg_create_compress(&e->info);
    jpeg_mem_dest(&e->info, &e->out, &e->outSize);
    e->info.image_width = JDIMENSION(p.width);
    e->info.image_height = JDIMENSION(p.height);
    e->info.input_components = 3;
    e->info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; they also reset the quality, so
    // that is set after.
    jpeg_set_defaults(&e->info);
    jpeg_set_quality(&e->info, 92, TRUE);
    jpeg_start_compress(&e->info, TRUE);
    e->row.resize(size_t(p.width) * 3);
    // jpeg_write_scanlines advances next_scanline, which both picks the source row and ends the
    // loop.
    while (e->info.next_scanline < e->info.image_height) {
      const uint8_t* src = p.rgba.data() + size_t(e->info.next_scanline) * size_t(p.width) * 4;
      // JPEG has no alpha, so each pixel is flattened: level 100 at alpha 128 gives (12800 + 32385
      // + 127) / 255 = 177.
      for (int x = 0; x < p.width; ++x, src += 4)
        for (int c = 0; c < 3; ++c) e->row[size_t(x) * 3 + size_t(c)] = OnWhite(src[c], src[3]);
      JSAMPROW rows[1] = {e->row.data()};
      jpeg_write_scanlines(&e->info, rows, 1);
    }
    // Flushes the remaining data and stores the final buffer address and length in out and
    // outSize; the buffer may have moved while growing, so neither is read before this.
    jpeg_finish_compress(&e->info);
    result.emplace(e->out, e->out + e->outSize);
  }
  jpeg_destroy_compress(&e->info);
  std::free(e->out);
  delete e;
  return result;
}

// --- GIF ---

constexpr int kGifColours = 255;  // one more index is the transparent one
constexpr GifPixelType kGifTransparent = 255;

// giflib's write callback: UserData is the vector given to EGifOpen, and returning the full length
// reports success.
int AppendGif(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

std::optional<std::vector<uint8_t>> EncodeGif(const RgbaPixels& p) {
  const size_t n = size_t(p.width) * size_t(p.height);
  // Transparent pixels go in as white so they take no colour of their own.
  std::vector<GifByteType> red(n), green(n), blue(n), index(n);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* px = &p.rgba[i * 4];
    // A GIF pixel is either opaque or transparent: alpha 127 becomes transparent, 128 fully
    // opaque.
    const bool shown = px[3] >= 128;
    red[i] = shown ? px[0] : 255;
    green[i] = shown ? px[1] : 255;
    blue[i] = shown ? px[2] : 255;
  }
  // In and out: the most colours allowed going in, the number used coming out. At 255 the
  // quantiser hands out indices 0 to 254 and leaves 255 free.
  int colours = kGifColours;
  GifColorType palette[256] = {};
  if (GifQuantizeBuffer(unsigned(p.width), unsigned(p.height), &colours, red.data(), green.data(), blue.data(),
                        index.data(), palette) != GIF_OK)
    return std::nullopt;
  bool anyTransparent = false;
  // Runs after quantising, which writes every index and would overwrite the transparent ones.
  for (size_t i = 0; i < n; ++i)
    if (p.rgba[i * 4 + 3] < 128) {
      index[i] = kGifTransparent;
      anyTransparent = true;
    }
  std::vector<uint8_t> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendGif, &error);
  if (gif == nullptr) return std::nullopt;
  // A GIF colour map's size must be a power of two, so all 256 entries go in, the transparent one
  // included.
  ColorMapObject* map = GifMakeMapObject(256, palette);
  bool ok = map != nullptr;
  if (ok) {
    // The transparency extension needs GIF89a, and the version goes out with the screen
    // descriptor, so it is chosen before that.
    EGifSetGifVersion(gif, true);
    ok = EGifPutScreenDesc(gif, p.width, p.height, 8, 0, map) == GIF_OK;
  }
  // A graphics control block applies to the image after it, so it is written before the image
  // descriptor.
  if (ok && anyTransparent) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.DelayTime = 0;
    gcb.TransparentColor = kGifTransparent;
    GifByteType ext[4];
    const size_t len = EGifGCBToExtension(&gcb, ext);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(len), ext) == GIF_OK;
  }
  ok = ok && EGifPutImageDesc(gif, 0, 0, p.width, p.height, false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < p.height; ++y)
    ok = EGifPutLine(gif, index.data() + size_t(y) * size_t(p.width), p.width) == GIF_OK;
  // Closing comes first in the condition so that gif is released even after an earlier failure.
  ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
  if (map != nullptr) GifFreeMapObject(map);
  if (!ok) return std::nullopt;
  return out;
}

// --- TIFF ---

// A growing file in memory that libtiff writes, seeks and reads back.
struct MemoryFile {
  std::vector<uint8_t> bytes;
  // May lie past the end after a seek; reads then return nothing and a write fills the gap.
  size_t at = 0;
};

tsize_t TiffRead(thandle_t h, tdata_t data, tsize_t size) {
  auto* f = static_cast<MemoryFile*>(h);
  // With 10 bytes held, a read of 4 at 8 returns 2, and one at 12 returns 0 without the
  // subtraction wrapping round.
  const size_t n = std::min(size_t(size), f->bytes.size() - std::min(f->at, f->bytes.size()));
  if (n > 0) std::memcpy(data, f->bytes.data() + f->at, n);
  f->at += n;
  return tsize_t(n);
}

tsize_t TiffWrite(thandle_t h, tdata_t data, tsize_t size) {
  auto* f = static_cast<MemoryFile*>(h);
  if (size < 0) return -1;
  // resize zero-fills any gap: with 8 bytes held, writing 4 at 12 grows the file to 16 and leaves
  // bytes 8 to 11 zero.
  if (f->at + size_t(size) > f->bytes.size()) f->bytes.resize(f->at + size_t(size));
  std::memcpy(f->bytes.data() + f->at, data, size_t(size));
  f->at += size_t(size);
  return size;
}

toff_t TiffSeek(thandle_t h, toff_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(h);
  const int64_t base = whence == SEEK_CUR ? int64_t(f->at) : whence == SEEK_END ? int64_t(f->bytes.size()) : 0;
  // toff_t is unsigned, so a backward offset arrives as a huge value; the signed cast turns it
  // back into, say, -4.
  const int64_t target = base + int64_t(offset);
  if (target < 0) return toff_t(-1);
  f->at = size_t(target);
  return toff_t(f->at);
}

// Nothing to release: the MemoryFile belongs to EncodeTiff, which still needs its bytes after the
// close.
int TiffClose(thandle_t) { return 0; }
toff_t TiffSize(thandle_t h) { return toff_t(static_cast<MemoryFile*>(h)->bytes.size()); }
// Zero says the file cannot be mapped, so libtiff reads through TiffRead instead.
int TiffMap(thandle_t, tdata_t*, toff_t*) { return 0; }
void TiffUnmap(thandle_t, tdata_t, toff_t) {}

std::optional<std::vector<uint8_t>> EncodeTiff(const RgbaPixels& p) {
  MemoryFile file;
  TIFF* tif = TIFFClientOpen("picture", "w", &file, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize, TiffMap,
                             TiffUnmap);
  if (tif == nullptr) return std::nullopt;
  // Declares the fourth sample as straight alpha, not premultiplied, matching the pixels as they
  // are copied.
  const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
  // Stops at the first tag refused. The strip size comes last because its default is worked out
  // from the row size that the earlier tags set.
  bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(p.width)) && TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(p.height)) &&
            TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4) && TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8) &&
            TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra) &&
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
            TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
            TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
            TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
  std::vector<uint8_t> row(size_t(p.width) * 4);
  for (int y = 0; ok && y < p.height; ++y) {
    // TIFFWriteScanline takes a non-const buffer and may alter it, so it gets a copy of the row.
    std::memcpy(row.data(), p.rgba.data() + size_t(y) * row.size(), row.size());
    ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) == 1;
  }
  // Writes out the last strip and the directory, so the bytes are complete only after this.
  TIFFClose(tif);
  if (!ok) return std::nullopt;
  return std::move(file.bytes);
}

struct Encoder {
  const char* mimeType;
  std::optional<std::vector<uint8_t>> (*encode)(const RgbaPixels&);  // null: the bitmap writes it itself
};

constexpr Encoder kEncoders[] = {
    {"image/png", nullptr}, {"image/bmp", nullptr}, {"image/jpeg", EncodeJpeg}, {"image/gif", EncodeGif},
    {"image/tiff", EncodeTiff},
};

const Encoder* FindEncoder(const std::string& mimeType) {
  const std::string type = Lower(mimeType);
  for (const Encoder& e : kEncoders)
    if (type == e.mimeType) return &e;
  return nullptr;
}

}  // namespace

// Also true for PNG and BMP, for which EncodeImage returns nullopt.
bool HasImageEncoder(const std::string& mimeType) { return FindEncoder(mimeType) != nullptr; }

std::optional<std::vector<uint8_t>> EncodeImage(const std::string& mimeType, const RgbaPixels& pixels) {
  const Encoder* e = FindEncoder(mimeType);
  if (e == nullptr || e->encode == nullptr || !Valid(pixels)) return std::nullopt;
  return e->encode(pixels);
}

// Only a dot in the last path component counts: "a/b.PNG" gives "image/png", while "a.d/b" and
// "b." give an empty string. The result is not checked against kEncoders.
std::string MimeTypeOfPath(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot + 1 == path.size() || path.find('/', dot) != std::string::npos)
    return std::string();
  return "image/" + Lower(path.substr(dot + 1));
}

}  // namespace gfx
