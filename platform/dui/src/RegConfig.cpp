#include "dui/RegConfig.h"

#include <base/SettingsStore.h>

namespace {

// Characters in UTF-16 code units, as the original reader counted them.
size_t Utf16Length(const std::string& s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) == 0x80) continue;
    n += c >= 0xF0 ? 2 : 1;  // a character beyond the BMP takes a surrogate pair
  }
  return n;
}

constexpr size_t kBufferChars = 128;

}  // namespace

CRegConfig::CRegConfig() : m_storePath(base::SettingsStore::DefaultPath()) {}

CRegConfig::CRegConfig(std::string storePath) : m_storePath(std::move(storePath)) {}

std::string CRegConfig::GetString(const std::string& subKey, const std::string& valueName,
                                  const std::string& def) const {
  auto v = base::SettingsStore(m_storePath).GetString(subKey, valueName);
  // The text and its terminating zero must fit the buffer.
  if (!v || Utf16Length(*v) + 1 > kBufferChars) return def;
  return *v;
}

uint32_t CRegConfig::GetDword(const std::string& subKey, const std::string& valueName, uint32_t def) const {
  return base::SettingsStore(m_storePath).GetDword(subKey, valueName).value_or(def);
}

int CRegConfig::SetString(const std::string& subKey, const std::string& valueName, const std::string& text) {
  return base::SettingsStore(m_storePath).SetString(subKey, valueName, text) ? 1 : 0;
}

int CRegConfig::SetDword(const std::string& subKey, const std::string& valueName, uint32_t value) {
  return base::SettingsStore(m_storePath).SetDword(subKey, valueName, value) ? 1 : 0;
}
