/*
 * Reads and writes single ini values by file path, in the style of the Windows profile functions.
 * Nothing is cached: a lookup reads the file again, and a write holds g_profileLock from reading
 * the old text to replacing the file. String results are limited in UTF-16 units although the text
 * is UTF-8.
 */
#include "base/PrivateProfile.h"

#include <mutex>
#include <optional>

#include "base/AtomicFile.h"
#include "base/IniFile.h"

namespace base {
namespace {

// Readers and writers of one process take turns, so two writes never lose each other.
std::mutex g_profileLock;

// Length in bytes of the UTF-8 character starting with `lead`, and the UTF-16
// units it takes; a stray byte counts as one unit.
void CharShape(unsigned char lead, size_t* bytes, uint32_t* units) {
  *units = 1;
  if (lead < 0xC0)
    *bytes = 1;
  else if (lead < 0xE0)
    *bytes = 2;
  else if (lead < 0xF0)
    *bytes = 3;
  else {
    *bytes = 4;
    *units = 2;
  }
}

// The size includes a terminator, so at most size - 1 UTF-16 units are copied, in whole
// characters. With size 3, one emoji (2 units) fits, but "ab" followed by an emoji stops after
// "ab". The result counts units, not bytes.
uint32_t CopyTruncated(const std::string& value, uint32_t size, std::string* out) {
  out->clear();
  if (size == 0) return 0;
  uint32_t units = 0;
  size_t i = 0;
  while (i < value.size()) {
    size_t bytes;
    uint32_t u;
    CharShape(static_cast<unsigned char>(value[i]), &bytes, &u);
    if (i + bytes > value.size()) bytes = value.size() - i;
    if (units + u > size - 1) break;
    units += u;
    i += bytes;
  }
  out->assign(value, 0, i);
  return units;
}

std::optional<std::string> Lookup(const char* section, const char* key, const std::string& path) {
  if (!section || !key) return std::nullopt;
  std::lock_guard<std::mutex> lock(g_profileLock);
  auto text = ReadWholeFile(path);
  if (!text) return std::nullopt;
  return IniFile::Parse(*text).GetValue(section, key);
}

}  // namespace

uint32_t GetPrivateProfileString(const char* section, const char* key, const char* def,
                                 std::string* out, uint32_t size, const std::string& path) {
  std::optional<std::string> value = Lookup(section, key, path);
  if (!value) {
    std::string d = def ? def : "";
    // Trailing spaces are cut from the default alone. If it holds nothing else, find_last_not_of
    // gives npos, and npos + 1 is 0, which erases everything.
    d.erase(d.find_last_not_of(' ') + 1);
    value = std::move(d);
  }
  return CopyTruncated(*value, size, out);
}

// Reads an optional sign, a base prefix and digits up to the first character that does not fit:
// "12abc" gives 12 and "0x1F" gives 31. Text without digits gives 0.
uint32_t ParseProfileInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint32_t base = 10;
  if (i + 1 < text.size() && text[i] == '0') {
    char p = text[i + 1];
    if (p == 'x' || p == 'X') base = 16;
    if (p == 'o' || p == 'O') base = 8;
    if (p == 'b' || p == 'B') base = 2;
    if (base != 10) i += 2;
  }
  uint32_t result = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    uint32_t digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<uint32_t>(c - 'A' + 10);
    else
      break;
    if (digit >= base) break;
    // Unsigned arithmetic wraps modulo 2^32, and "-1" becomes 4294967295.
    result = result * base + digit;
  }
  return negative ? 0u - result : result;
}

uint32_t GetPrivateProfileInt(const char* section, const char* key, int def,
                              const std::string& path) {
  std::optional<std::string> value = Lookup(section, key, path);
  if (!value || value->empty()) return static_cast<uint32_t>(def);
  return ParseProfileInt(*value);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const std::string& path) {
  if (!section) return false;
  std::lock_guard<std::mutex> lock(g_profileLock);
  bool missing = false;
  auto text = ReadWholeFile(path, &missing);
  // A read failure other than a missing file must stop here, or the file would be replaced by one
  // holding a single key.
  if (!text && !missing) return false;
  if (missing && (!key || !value)) return true;
  IniFile ini = IniFile::Parse(text ? *text : std::string());
  // A null key drops the whole section; a null value drops the key.
  if (!key)
    ini.DeleteSection(section);
  else if (!value)
    ini.DeleteKey(section, key);
  else if (!ini.SetValue(section, key, value))
    return false;
  return WriteFileAtomically(path, ini.Text());
}

}  // namespace base
