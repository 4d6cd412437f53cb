// Ini files are edited by hand and shipped beside the program, so their parser
// meets any bytes. The input is "section\0key\0file text"; beyond not crashing,
// the parser must give the text back unchanged and a written value must read back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/IniFile.h"
#include "base/PrivateProfile.h"

namespace {

std::string_view NextField(std::string_view* rest) {
  size_t nul = rest->find('\0');
  if (nul == std::string_view::npos) return {};
  std::string_view field = rest->substr(0, nul);
  rest->remove_prefix(nul + 1);
  return field;
}

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::string_view section = NextField(&rest);
  std::string_view key = NextField(&rest);
  std::string_view text = rest;

  base::IniFile ini = base::IniFile::Parse(text);
  Check(ini.Text() == text);
  auto before = ini.GetValue(section, key);
  if (before) base::ParseProfileInt(*before);

  const std::string value = "fuzz=value";
  if (ini.SetValue(section, key, value)) {
    base::IniFile again = base::IniFile::Parse(ini.Text());
    Check(again.GetValue(section, key) == value);
    Check(again.Text() == ini.Text());
  }
  ini.DeleteKey(section, key);
  ini.DeleteSection(section);
  base::IniFile::Parse(ini.Text());
  return 0;
}
