/*
 * Moves through UTF-8 by lead bytes and converts between text and code points. The stepping
 * functions treat every byte that is not a trail byte as the start of a character, and Decode uses
 * the same step to get past broken input.
 */
#include "Utf8.h"

#include <algorithm>

namespace Utf8 {

namespace {
// Trail bytes have the form 10xxxxxx.
bool IsTrail(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

// In "aé" (61 C3 A9) the step from 1 gives 3; at or past the end it gives the size.
size_t NextChar(const std::string& s, size_t i) {
  if (i >= s.size()) return s.size();
  ++i;
  while (i < s.size() && IsTrail(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}

// An offset past the end counts as the end. In "aé", 3 first becomes 2, a trail byte, and then 1.
size_t PrevChar(const std::string& s, size_t i) {
  if (i == 0) return 0;
  i = std::min(i, s.size()) - 1;
  while (i > 0 && IsTrail(static_cast<unsigned char>(s[i]))) --i;
  return i;
}

// Counts the characters that start within the first bytes, so one cut by the limit still counts.
int CharCount(const std::string& s, size_t bytes) {
  int n = 0;
  for (size_t i = 0; i < bytes && i < s.size(); ++i)
    if (!IsTrail(static_cast<unsigned char>(s[i]))) ++n;
  return n;
}

size_t ByteOfChar(const std::string& s, int n) {
  size_t i = 0;
  for (int k = 0; k < n && i < s.size(); ++k) i = NextChar(s, i);
  return i;
}

std::vector<char32_t> Decode(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The number of trail bytes the lead byte calls for, or -1 for a byte that cannot lead.
    int extra = c < 0x80             ? 0
                : (c & 0xE0) == 0xC0 ? 1
                : (c & 0xF0) == 0xE0 ? 2
                : (c & 0xF8) == 0xF0 ? 3
                                     : -1;
    char32_t ch = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
    bool ok = extra >= 0;
    for (int k = 1; ok && k <= extra; ++k) {
      const size_t j = i + size_t(k);
      ok = j < s.size() && IsTrail(static_cast<unsigned char>(s[j]));
      // Each trail byte adds six bits: E4 B8 AD gives 4, then 0x138, then 0x4E2D.
      if (ok) ch = (ch << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips the broken lead with its trail bytes, so E4 B8 41 gives one U+FFFD and then "A".
      i = NextChar(s, i);
      continue;
    }
    out.push_back(ch);
    i += size_t(extra) + 1;
  }
  return out;
}

std::string Encode(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out += char(ch);
  } else if (ch < 0x800) {
    out += char(0xC0 | (ch >> 6));
    out += char(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += char(0xE0 | (ch >> 12));
    out += char(0x80 | ((ch >> 6) & 0x3F));
    out += char(0x80 | (ch & 0x3F));
  } else {
    out += char(0xF0 | (ch >> 18));
    out += char(0x80 | ((ch >> 12) & 0x3F));
    out += char(0x80 | ((ch >> 6) & 0x3F));
    out += char(0x80 | (ch & 0x3F));
  }
  return out;
}

}  // namespace Utf8
