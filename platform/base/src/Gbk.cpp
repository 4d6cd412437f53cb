#include "base/Gbk.h"

#include <iconv.h>

#include <cerrno>
#include <type_traits>

namespace base {
namespace {

constexpr const char* kCodePage = "CP936";

// One converter per thread and direction: an iconv descriptor is not shared between threads.
class Converter {
 public:
  Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Converter() {
    if (m_cd != reinterpret_cast<iconv_t>(-1)) iconv_close(m_cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // skip(at, left) gives how many input bytes one bad character spans; without
  // a skip the first bad character fails the whole conversion.
  template <class Skip>
  std::optional<std::string> Run(std::string_view input, std::string_view replacement, Skip skip) {
    std::string out;
    if (m_cd == reinterpret_cast<iconv_t>(-1)) return out;
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    out.reserve(input.size() * 2);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char chunk[1024];
    while (inLeft > 0) {
      char* o = chunk;
      size_t oLeft = sizeof chunk;
      size_t r = iconv(m_cd, &in, &inLeft, &o, &oLeft);
      int err = r == static_cast<size_t>(-1) ? errno : 0;
      out.append(chunk, sizeof chunk - oLeft);
      if (err == 0 || err == E2BIG) continue;
      if constexpr (std::is_same_v<Skip, std::nullptr_t>) {
        return std::nullopt;
      } else {
        out.append(replacement);
        if (err == EINVAL) break;  // cut short at the end
        size_t n = skip(reinterpret_cast<const unsigned char*>(in), inLeft);
        in += n;
        inLeft -= n;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
      }
    }
    return out;
  }

 private:
  iconv_t m_cd;
};

// A whole character that GBK lacks is skipped at once; a malformed byte alone.
size_t Utf8CharLength(const unsigned char* p, size_t left) {
  size_t n = p[0] < 0xC0 ? 1 : p[0] < 0xE0 ? 2 : p[0] < 0xF0 ? 3 : 4;
  if (n > left) return 1;
  for (size_t i = 1; i < n; ++i)
    if ((p[i] & 0xC0) != 0x80) return 1;
  return n;
}

Converter& ToGbk() {
  thread_local Converter converter(kCodePage, "UTF-8");
  return converter;
}

Converter& FromGbk() {
  thread_local Converter converter("UTF-8", kCodePage);
  return converter;
}

}  // namespace

std::string Utf8ToGbk(std::string_view utf8) { return *ToGbk().Run(utf8, "?", Utf8CharLength); }

std::string GbkToUtf8(std::string_view gbk) {
  return *FromGbk().Run(gbk, "\xEF\xBF\xBD",
                        [](const unsigned char*, size_t) -> size_t { return 1; });
}

std::optional<std::string> Utf8ToGbkStrict(std::string_view utf8) {
  return ToGbk().Run(utf8, {}, nullptr);
}

std::optional<std::string> GbkToUtf8Strict(std::string_view gbk) {
  return FromGbk().Run(gbk, {}, nullptr);
}

std::string_view CutGbk(std::string_view gbk, size_t maxBytes) {
  size_t end = 0;
  while (end < gbk.size()) {
    const auto lead = static_cast<unsigned char>(gbk[end]);
    const size_t width = lead >= 0x81 && lead <= 0xFE && end + 1 < gbk.size() ? 2 : 1;
    if (end + width > maxBytes) break;
    end += width;
  }
  return gbk.substr(0, end);
}

}  // namespace base
