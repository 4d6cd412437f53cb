#include "base/SharedIniFile.h"

#include <map>
#include <set>

#include "base/AtomicFile.h"

namespace base {

std::shared_ptr<SharedIniFile> SharedIniFile::Open(const std::string& path) {
  static std::mutex registryLock;
  static std::map<std::string, std::weak_ptr<SharedIniFile>> registry;
  std::lock_guard<std::mutex> lock(registryLock);
  std::weak_ptr<SharedIniFile>& slot = registry[path];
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
  m_readable = text.has_value() || missing;
  m_ini = IniFile::Parse(text.value_or(""));
}

std::optional<std::string> SharedIniFile::GetValue(const std::string& section, const std::string& key) const {
  std::lock_guard<std::mutex> lock(m_cs);
  return m_ini.GetValue(section, key);
}

bool SharedIniFile::ReplaceSection(const std::string& section, const Entries& entries) {
  std::lock_guard<std::mutex> lock(m_cs);
  if (!m_readable) return false;
  IniFile next = m_ini;
  std::set<std::string> given;
  for (const auto& [key, value] : entries) {
    if (!next.SetValue(section, key, value)) return false;
    std::string upper = key;
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    given.insert(upper);
  }
  for (const std::string& key : next.Keys(section)) {
    std::string upper = key;
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (!given.count(upper)) next.DeleteKey(section, key);
  }
  if (!WriteFileAtomically(m_path, next.Text())) return false;
  m_ini = std::move(next);
  return true;
}

}  // namespace base
