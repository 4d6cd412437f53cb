/*
 * Finds the program's folder from KORVANE_HOME, else from the running executable's path, else as
 * the current folder, and builds file paths in it.
 */
#include "base/ProgramFolder.h"

#include <unistd.h>

#include <cstdlib>

namespace base {

std::string GetProgramFolder() {
  const char* home = std::getenv("KORVANE_HOME");
  if (home && *home) {
    // Trailing slashes are dropped, but a lone "/" stays.
    std::string folder = home;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
  }
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return ".";
  // readlink adds no terminator, so n must bound the string.
  std::string path(exe, static_cast<size_t>(n));
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string ProgramFilePath(std::string_view name) {
  std::string folder = GetProgramFolder();
  if (folder.back() != '/') folder += '/';
  return folder + std::string(name);
}

}  // namespace base
