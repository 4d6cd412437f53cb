/*
 * Keeps typed settings in an ini file, with key as the section and name as the entry. The raw text
 * encodes the type, so a getter returns nullopt for a value of the other type as well as for an
 * absent one. Reads parse the file afresh; writes replace it whole, under a lock that all stores
 * in the process share.
 */
#include "base/SettingsStore.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "base/AtomicFile.h"
#include "base/Folders.h"
#include "base/IniFile.h"

namespace base {
namespace {

std::mutex g_storeLock;

// Text is stored quoted, so blanks at either end survive; numbers as "dword:" and 8 hex digits.
constexpr std::string_view kDwordPrefix = "dword:";

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  passwd pw{};
  passwd* found = nullptr;
  char buf[4096];
  if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return "/tmp";
}

}  // namespace

std::string SettingsStore::DefaultPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored in favour of the home folder.
  std::string config = xdg && xdg[0] == '/' ? std::string(xdg) : HomeFolder() + "/.config";
  return config + "/korvane/settings.ini";
}

SettingsStore::SettingsStore(std::string path) : m_path(std::move(path)) {}

std::optional<std::string> SettingsStore::Raw(std::string_view key, std::string_view name) const {
  std::lock_guard<std::mutex> lock(g_storeLock);
  auto text = ReadWholeFile(m_path);
  if (!text) return std::nullopt;
  // The raw value keeps the quotes that GetString needs to tell text from numbers; GetValue would
  // strip them.
  return IniFile::Parse(*text).GetRawValue(key, name);
}

std::optional<std::string> SettingsStore::GetString(std::string_view key,
                                                    std::string_view name) const {
  auto raw = Raw(key, name);
  // Without the length check, a lone quote would count as both ends. Quotes inside the text are
  // not escaped and come back as written.
  if (!raw || raw->size() < 2 || raw->front() != '"' || raw->back() != '"') return std::nullopt;
  return raw->substr(1, raw->size() - 2);
}

std::optional<uint32_t> SettingsStore::GetDword(std::string_view key, std::string_view name) const {
  auto raw = Raw(key, name);
  if (!raw || raw->size() != kDwordPrefix.size() + 8 || raw->compare(0, kDwordPrefix.size(), kDwordPrefix) != 0)
    return std::nullopt;
  // Exactly eight hexadecimal digits follow the prefix.
  uint32_t value = 0;
  const char* first = raw->data() + kDwordPrefix.size();
  const char* last = raw->data() + raw->size();
  auto [end, ec] = std::from_chars(first, last, value, 16);
  // from_chars stops at the first character that is no hex digit, so end must reach last:
  // "dword:0000001g" is refused.
  if (ec != std::errc() || end != last) return std::nullopt;
  return value;
}

bool SettingsStore::SetString(std::string_view key, std::string_view name, std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text).push_back('"');
  return Write(key, name, quoted);
}

bool SettingsStore::SetDword(std::string_view key, std::string_view name, uint32_t value) {
  // Room for eight digits and the terminator; 255 is stored as "dword:000000ff".
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", value);
  return Write(key, name, std::string(kDwordPrefix) + hex);
}

bool SettingsStore::Write(std::string_view key, std::string_view name, const std::string& raw) {
  std::lock_guard<std::mutex> lock(g_storeLock);
  size_t slash = m_path.find_last_of('/');
  // Newly created folders are limited to the owner; existing ones keep their permissions.
  if (slash != std::string::npos && slash > 0 && !MakeFolders(m_path.substr(0, slash), std::filesystem::perms::owner_all)) return false;
  bool missing = false;
  auto text = ReadWholeFile(m_path, &missing);
  // A file that could not be read is left alone instead of being replaced by one with this value
  // only.
  if (!text && !missing) return false;
  IniFile ini = IniFile::Parse(text ? *text : std::string());
  if (!ini.SetValue(key, name, raw)) return false;
  return WriteFileAtomically(m_path, ini.Text(), 0600);
}

}  // namespace base
