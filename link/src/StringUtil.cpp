/*
 * Small text helpers for splitting paths, padding, printf-style formatting and hex output. They
 * share no state and return or assign fresh strings; bad input such as a null format or a width
 * below 1 gives an empty string.
 */
#include "link/StringUtil.h"

#include <cstdio>
#include <vector>

namespace {
// A format the C library refuses at every size would otherwise grow the buffer forever.
constexpr size_t kMaxFormatBuffer = 64u << 20;
}  // namespace

size_t FindLastOf(std::string_view text, std::string_view set) {
  if (text.empty()) return std::string::npos;
  return text.find_last_of(set);
}

// Splits at the last slash of either kind: "a/b\c.txt" gives "a/b" and "c.txt". "/x" gives an
// empty directory, just as "x" does.
void SplitPath(std::string_view path, std::string* directory, std::string* name) {
  size_t sep = FindLastOf(path, "/\\");
  if (sep == std::string::npos) {
    if (directory) directory->clear();
    if (name) name->assign(path);
    return;
  }
  if (directory) directory->assign(path.substr(0, sep));
  if (name) name->assign(path.substr(sep + 1));
}

// Side 1 pads on the right, other values on the left: "abc" at width 5 with '0' becomes "00abc".
// Longer text keeps its first width bytes.
std::string PadString(std::string_view text, int width, int side, char fill) {
  if (width <= 0) return std::string();
  size_t w = static_cast<size_t>(width);
  if (text.size() >= w) return std::string(text.substr(0, w));
  std::string padding(w - text.size(), fill);
  return side == 1 ? std::string(text) + padding : padding + std::string(text);
}

// size is only the first guess. vsnprintf reports the full length, so a 3000-character text tried
// at 1024 fits on the second try with 3001.
std::string VFormatString(int size, const char* format, va_list args) {
  if (!format) return std::string();
  size_t cap = size > 0 ? static_cast<size_t>(size) : 1;
  std::vector<char> buffer;
  for (;;) {
    buffer.resize(cap);
    // Each attempt consumes its own copy: a va_list read once is spent.
    va_list attempt;
    va_copy(attempt, args);
    int n = std::vsnprintf(buffer.data(), cap, format, attempt);
    va_end(attempt);
    // A length equal to cap does not fit, because the terminator needs a byte.
    if (n >= 0 && static_cast<size_t>(n) < cap) return std::string(buffer.data(), static_cast<size_t>(n));
    if (n >= 0)
      cap = static_cast<size_t>(n) + 1;
    else if (cap < kMaxFormatBuffer)
      cap *= 3;
    else
      return std::string();
  }
}

std::string FormatString(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = VFormatString(1024, format, args);
  va_end(args);
  return text;
}

std::string HexString(const void* bytes, int n, int lower) {
  if (n < 1 || !bytes) return std::string();
  static const char kLower[] = "0123456789abcdef";
  static const char kUpper[] = "0123456789ABCDEF";
  const char* digits = lower ? kLower : kUpper;
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  std::string out;
  out.reserve(static_cast<size_t>(n) * 2);
  for (int i = 0; i < n; ++i) {
    // High half first: 0x3F becomes "3F".
    out.push_back(digits[p[i] >> 4]);
    out.push_back(digits[p[i] & 0x0f]);
  }
  return out;
}
