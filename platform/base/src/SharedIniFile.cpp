/*
 * Shares one in-memory ini copy among the users of a path within the process. Open hands out the
 * live instance or loads a new one, and GetValue reads from memory. ReplaceSection writes the file
 * before it updates the copy, so a failed write leaves the copy unchanged.
 */
#include "base/SharedIniFile.h"

#include <filesystem>
#include <map>
#include <set>

#include "base/AtomicFile.h"

namespace base {

std::shared_ptr<SharedIniFile> SharedIniFile::Open(const std::string& path) {
  static std::mutex registryLock;
  // Weak pointers let an instance die with its last user; the next Open then reads the file again.
  static std::map<std::string, std::weak_ptr<SharedIniFile>> registry;
  // Two spellings of one path ("a//Warn.ini", "./a/Warn.ini") share one copy and one lock.
  std::error_code ec;
  const std::string key = std::filesystem::absolute(path, ec).lexically_normal().string();
  std::lock_guard<std::mutex> lock(registryLock);
  std::weak_ptr<SharedIniFile>& slot = registry[ec ? path : key];
  std::shared_ptr<SharedIniFile> file = slot.lock();
  if (!file) {
    file = std::make_shared<SharedIniFile>(path);
    slot = file;
  }
  return file;
}

SharedIniFile::SharedIniFile(std::string path) : m_path(std::move(path)) {
  bool missing = false;
  std::optional<std::string> text = ReadWholeFile(m_path, &missing);
  // A missing file counts as readable and empty. Another read failure blocks ReplaceSection, which
  // would otherwise overwrite contents that were never loaded.
  m_readable = text.has_value() || missing;
  m_ini = IniFile::Parse(text.value_or(""));
}

std::optional<std::string> SharedIniFile::GetValue(const std::string& section, const std::string& key) const {
  std::lock_guard<std::mutex> lock(m_cs);
  return m_ini.GetValue(section, key);
}

namespace {
// Keys match without regard to ASCII letter case, as the file's readers match them.
std::string Upper(std::string key) {
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}
}  // namespace

bool SharedIniFile::ReplaceSection(const std::string& section, const Entries& entries) {
  std::lock_guard<std::mutex> lock(m_cs);
  if (!m_readable) return false;
  // Changes go to a copy, so an early return discards them.
  IniFile next = m_ini;
  std::set<std::string> given;
  for (const auto& [key, value] : entries) {
    if (!next.SetValue(section, key, value)) return false;
    given.insert(Upper(key));
  }
  // Keys returns its own strings, so lines can be deleted during this loop.
  for (const std::string& key : next.Keys(section))
    if (!given.count(Upper(key))) next.DeleteKey(section, key);
  if (!WriteFileAtomically(m_path, next.Text())) return false;
  m_ini = std::move(next);
  return true;
}

}  // namespace base
