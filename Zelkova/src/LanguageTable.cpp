/*
 * Loads numbered texts from an INI section into a map and serves them by number from one table
 * that is built on first use.
 */
#include "LanguageTable.h"

#include <unistd.h>

#include <cstdlib>

#include "IniFile.h"

namespace zelkova {
namespace {

LanguageNotice g_notice = nullptr;

}  // namespace

bool LoadLanguageTable(const std::string& path, LanguageTable& table) {
  table.clear();
  CIniFile file;
  if (!file.Load(path.c_str(), 0)) return false;
  std::map<std::string, std::string> section;
  // A missing section is not a failure: the table stays empty and the result is still true.
  file.ReadSection("FORMULA", section);
  // The map walks keys in byte order, so of two key texts with one number the
  // one that sorts later wins.
  for (const auto& [key, value] : section) table[std::atoi(key.c_str())] = value;
  return true;
}

std::string ExecutableFolder() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  // readlink writes no terminator, so the length comes from n.
  std::string path(buf, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

// Has to be set before the first GetLanguageTable call, since the load is tried once.
void SetLanguageNotice(LanguageNotice notice) { g_notice = notice; }

const LanguageTable& GetLanguageTable() {
  static const LanguageTable* table = [] {
    auto* t = new LanguageTable;
    if (!LoadLanguageTable(ExecutableFolder() + "language.dat", *t) && g_notice) g_notice("Open Languager data failed");
    return t;
  }();
  return *table;
}

std::string GetLangText(int id) {
  const LanguageTable& table = GetLanguageTable();
  auto it = table.find(id);
  return it == table.end() ? std::string() : it->second;
}

}  // namespace zelkova
