/*
 * Converts UTF-8 to GBK in a new[] buffer that ends in two zero bytes; the caller releases it with
 * delete[].
 */
#include "dui/TextConvert.h"

#include <base/Gbk.h>

#include <cstring>
#include <new>

char* UnicodeToAnsi(const char* text) {
  if (!text) return nullptr;
  std::string gbk = base::Utf8ToGbk(text);
  size_t n = gbk.size() + 2;
  char* out = new (std::nothrow) char[n];
  if (!out) return nullptr;
  std::memset(out, 0, n);
  std::memcpy(out, gbk.data(), gbk.size());
  return out;
}
