/*
 * Formats printf-style text into a fixed buffer without splitting a two-byte GBK character, by
 * building the full text first and copying the longest prefix that fits.
 */
#include <cstdio>
#include <cstring>
#include <vector>

#include "Parser.h"

namespace zelkova {

size_t GbkPrefix(const char* text, size_t length, size_t limit) {
  size_t i = 0;
  while (i < length) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // Two double-byte characters with a limit of 3 keep 2 bytes.
    size_t step = (c >= 0x81 && c <= 0xFE && i + 1 < length) ? 2 : 1;
    if (i + step > limit) break;
    i += step;
  }
  return i;
}

void VFormatGbk(char* out, size_t size, const char* fmt, va_list args) {
  if (size == 0) return;
  // Measuring uses up an argument list, so it gets a copy.
  va_list copy;
  va_copy(copy, args);
  int need = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (need < 0) {
    out[0] = '\0';
    return;
  }
  std::vector<char> full(static_cast<size_t>(need) + 1);
  std::vsnprintf(full.data(), full.size(), fmt, args);
  size_t keep = GbkPrefix(full.data(), static_cast<size_t>(need), size - 1);
  std::memcpy(out, full.data(), keep);
  out[keep] = '\0';
}

void FormatGbk(char* out, size_t size, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  VFormatGbk(out, size, fmt, args);
  va_end(args);
}

}  // namespace zelkova
