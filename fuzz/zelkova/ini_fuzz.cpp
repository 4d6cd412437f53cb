// The INI layer over arbitrary file contents: parsing never fails, a rendered
// file parses back to the same rendering, a value set is read back exactly, and
// the language-file and parameter-description readers take any text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "IniParser.h"
#include "ParamsDescParse.h"

using namespace zelkova;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  CIniParser ini;
  ini.Parse(text);
  const std::string once = ini.Render();
  CIniParser again;
  again.Parse(once);
  if (again.Render() != once) std::abort();

  // Use the first line as a region, the second as a key, the rest as a value.
  size_t a = text.find('\n');
  size_t b = a == std::string::npos ? std::string::npos : text.find('\n', a + 1);
  if (b != std::string::npos) {
    const std::string region = text.substr(0, a);
    const std::string key = text.substr(a + 1, b - a - 1);
    const std::string value = text.substr(b + 1);
    if (region.find_first_of("[]\r\n") == std::string::npos && !region.empty() &&
        key.find_first_of("=\r\n;#[") == std::string::npos && key.find_first_not_of(" \t") != std::string::npos &&
        value.find('\0') == std::string::npos && region.find('\0') == std::string::npos &&
        key.find('\0') == std::string::npos && region.find_first_not_of(" \t") == 0 &&
        region.find_last_not_of(" \t") == region.size() - 1) {
      ini.LocateRegion(nullptr, region.c_str());
      ini <<= key.c_str();
      ini[0] << value.c_str();
      CIniParser back;
      back.Parse(ini.Render());
      back.LocateRegion(nullptr, region.c_str());
      const char* got = back.ValOf(key.c_str());
      if (!got || value != got) std::abort();
    }
  }

  if (UnescapeIniValue(EscapeIniValue(text)) != text) std::abort();

  const std::string desc = text.substr(0, text.find('\0'));
  CParamsDescParse p;
  if (p.SetDesc(desc.c_str())) {
    char buf[64];
    for (int i = 0; i < 8; ++i) {
      p.GetLine(i, buf, sizeof buf);
      p.GetPrefix(i, buf, sizeof buf);
      p.GetSuffix(i, buf, sizeof buf);
    }
  }
  std::string quoted = desc.substr(0, 100);
  quoted.resize(104, '\0');
  CParamsDescParse::QuoteText(quoted.data(), static_cast<int>(quoted.size()));
  return 0;
}
