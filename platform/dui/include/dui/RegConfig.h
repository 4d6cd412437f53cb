// The per-user store of window-appearance settings ("BkType", "BkPicRes",
// "BkColor", "BkPicFile" under "Software\quorland\Korvane\Config"), kept in
// the settings store that stands in for the registry. Nothing stays open
// between calls; reads fall back to the caller's default.
#pragma once

#include <cstdint>
#include <string>

class CRegConfig {
 public:
  // The user's settings store; a test may name another file.
  CRegConfig();
  explicit CRegConfig(std::string storePath);

  // The default when the value is missing, not text, or longer than 127
  // characters (the 128-character buffer of the original reader).
  std::string GetString(const std::string& subKey, const std::string& valueName, const std::string& def) const;
  // The default when the value is missing or not a number.
  uint32_t GetDword(const std::string& subKey, const std::string& valueName, uint32_t def) const;
  // 1 written, 0 when the store cannot be written.
  int SetString(const std::string& subKey, const std::string& valueName, const std::string& text);
  int SetDword(const std::string& subKey, const std::string& valueName, uint32_t value);

 private:
  std::string m_storePath;
};
