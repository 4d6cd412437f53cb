#include "session/WireText.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace {

bool IsAscii(const std::string& text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

// Converts with a fixed code-page pair, never the process locale; each input
// byte sequence that does not convert is replaced and skipped.
using SkipFn = size_t (*)(const char* at, size_t left);

size_t SkipOneByte(const char*, size_t) { return 1; }

// The length of the UTF-8 sequence that starts at `at`, its lead byte alone deciding.
size_t SkipUtf8Char(const char* at, size_t) {
  const unsigned char lead = static_cast<unsigned char>(*at);
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

std::string Convert(const char* to, const char* from, const std::string& in, const std::string& replacement,
                    SkipFn skipOnError) {
  if (IsAscii(in)) return in;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string();
  std::string out;
  char buf[256];
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  while (left > 0) {
    char* dst = buf;
    size_t room = sizeof buf;
    const size_t rc = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, static_cast<size_t>(dst - buf));
    if (rc != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ or a truncated sequence at the end.
    out += replacement;
    const size_t skip = errno == EINVAL ? left : std::min(skipOnError(src, left), left);
    src += skip;
    left -= skip;
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string FromWireText(const std::string& gbk) { return Convert("UTF-8", "GBK", gbk, "\xEF\xBF\xBD", SkipOneByte); }

std::string ToWireText(const std::string& utf8) { return Convert("GBK", "UTF-8", utf8, "?", SkipUtf8Char); }
