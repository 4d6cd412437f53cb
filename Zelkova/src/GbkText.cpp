#include "GbkText.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>
#include <unordered_map>

namespace zelkova {
namespace {

bool Convert(const char* to, const char* from, std::string_view in, std::string& out) {
  out.clear();
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string buf(in.size() * 2 + 4, '\0');
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = buf.data();
  size_t dstLeft = buf.size();
  bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1) && srcLeft == 0;
  iconv_close(cd);
  if (!ok) return false;
  out.assign(buf.data(), buf.size() - dstLeft);
  return true;
}

}  // namespace

bool Utf8ToGbk(std::string_view in, std::string& out) { return Convert("CP936", "UTF-8", in, out); }

bool GbkToUtf8(std::string_view in, std::string& out) { return Convert("UTF-8", "CP936", in, out); }

const char* Gbk(const char* utf8) {
  // Node-based map: the stored strings never move once inserted.
  static std::mutex lock;
  static std::unordered_map<std::string, std::string> cache;
  std::lock_guard<std::mutex> guard(lock);
  auto it = cache.find(utf8);
  if (it == cache.end()) {
    std::string gbk;
    if (!Utf8ToGbk(utf8, gbk)) gbk = utf8;
    it = cache.emplace(utf8, std::move(gbk)).first;
  }
  return it->second.c_str();
}

}  // namespace zelkova
