// Image loading: picks the decoder from the leading bytes, never the file name,
// since skins name files loosely.
#include <cstdio>
#include <cstring>
#include <vector>

#include "gfx/Canvas.h"
#include "gfx/ImageDecoders.h"

namespace gfx {

namespace {
// No skin picture comes near this; a larger file is refused before it is read.
constexpr long kMaxImageFileBytes = 256L << 20;
}  // namespace

std::shared_ptr<Image> Image::LoadFromMemory(const void* data, size_t size) {
  if (data == nullptr) return nullptr;
  const auto* p = static_cast<const uint8_t*>(data);
  static const uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (size >= sizeof kPng && std::memcmp(p, kPng, sizeof kPng) == 0) return DecodePng(p, size);
  if (size >= 2 && p[0] == 'B' && p[1] == 'M') return DecodeBmp(p, size);
  if (size >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) return DecodeJpeg(p, size);
  return nullptr;
}

std::shared_ptr<Image> Image::Load(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return nullptr;
  std::vector<uint8_t> bytes;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  long len = ok ? std::ftell(f) : -1;
  ok = ok && len > 0 && len <= kMaxImageFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize(size_t(len));
    ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
  }
  std::fclose(f);
  return ok ? LoadFromMemory(bytes.data(), bytes.size()) : nullptr;
}

}  // namespace gfx
