#include "shell/Updater.h"

#include <sys/stat.h>
#include <unistd.h>

#include "base/Process.h"

bool StartUpdater(const std::string& programFolder) {
  std::string path = programFolder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += kUpdaterName;
  struct stat st {};
  // lstat: a link placed in the folder does not lead elsewhere.
  if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0) return false;
  return base::StartProgram(path, {});
}
