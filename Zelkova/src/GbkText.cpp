/*
 * Converts text between UTF-8 and GBK, and caches converted literals under a lock so that the
 * pointers handed out stay good.
 */
#include "GbkText.h"

#include <mutex>
#include <optional>
#include <unordered_map>

#include "base/Gbk.h"

namespace zelkova {
namespace {

// A failed conversion leaves the output empty, not partly filled.
bool Assign(std::optional<std::string> converted, std::string& out) {
  out = converted ? std::move(*converted) : std::string();
  return converted.has_value();
}

}  // namespace

bool Utf8ToGbk(std::string_view in, std::string& out) {
  return Assign(base::Utf8ToGbkStrict(in), out);
}

bool GbkToUtf8(std::string_view in, std::string& out) {
  return Assign(base::GbkToUtf8Strict(in), out);
}

const char* Gbk(const char* utf8) {
  // Node-based map: the stored strings never move once inserted.
  static std::mutex lock;
  static std::unordered_map<std::string, std::string> cache;
  std::lock_guard<std::mutex> guard(lock);
  auto it = cache.find(utf8);
  if (it == cache.end()) {
    std::string gbk;
    // The failed call emptied gbk, so the original bytes are put back and cached.
    if (!Utf8ToGbk(utf8, gbk)) gbk = utf8;
    it = cache.emplace(utf8, std::move(gbk)).first;
  }
  return it->second.c_str();
}

}  // namespace zelkova
