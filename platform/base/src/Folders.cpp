/*
 * Creates a folder with its missing parents and applies the given permissions to just those
 * folders that were absent beforehand.
 */
#include "base/Folders.h"

#include <system_error>
#include <vector>

namespace base {

bool MakeFolders(const std::string& path, std::optional<std::filesystem::perms> perms) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Collected before creation, deepest first, since afterwards new and old folders look alike.
  std::vector<fs::path> missing;
  for (fs::path p = fs::path(path).lexically_normal(); !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  fs::create_directories(path, ec);
  if (perms)
    for (const fs::path& p : missing) fs::permissions(p, *perms, fs::perm_options::replace, ec);
  return fs::is_directory(path, ec);
}

}  // namespace base
