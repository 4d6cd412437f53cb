#include "shell/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// FNV-1a: the same folder gives the same name in every build of the program.
uint64_t FolderKey(const std::string& folder) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : folder) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string RuntimeFolder() {
  if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir != nullptr && *dir != '\0') return dir;
  // Without a runtime folder the lock goes to the temporary folder, named per user.
  return "/tmp/korvane-" + std::to_string(getuid());
}

}  // namespace

CSingleInstance::~CSingleInstance() {
  if (m_fd >= 0) close(m_fd);
}

std::string CSingleInstance::LockPath(const std::string& name, const std::string& programFolder) {
  char key[17];
  std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(FolderKey(programFolder)));
  return RuntimeFolder() + "/" + (name.empty() ? std::string("korvane") : name) + "-" + key + ".lock";
}

bool CSingleInstance::Acquire(const std::string& name, const std::string& programFolder) {
  if (m_fd >= 0) return true;
  const std::string path = LockPath(name, programFolder);
  if (path.rfind("/tmp/korvane-", 0) == 0) mkdir(path.substr(0, path.rfind('/')).c_str(), 0700);
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  m_fd = fd;
  return true;
}
