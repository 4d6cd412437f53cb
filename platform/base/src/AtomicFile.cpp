/*
 * Reads whole files and replaces them by way of a temporary file. A save first clears leftovers of
 * dead processes, then creates its own temporary, sets its mode, writes, flushes and closes it,
 * and only then renames it over the target. That order matters: the rename is the single step that
 * makes the new content visible, so a failure before it leaves the old file untouched.
 */
#include "base/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <string>

namespace base {
namespace {

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // write may accept only part of the data, so the loop drops what was taken and goes on with
    // the rest. A call interrupted by a signal is simply repeated.
    ssize_t n = write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// "a/b.ini" gives "a", "b.ini" gives "." and "/b.ini" gives "/", so the result can always be
// opened as a folder.
std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The process id of a temporary name "<name>.tmp.<pid>.<n>" of `name`; 0 when
// the entry is anything else.
pid_t TemporaryOwner(std::string_view entry, std::string_view name) {
  const std::string_view infix = ".tmp.";
  if (entry.size() <= name.size() + infix.size() || entry.substr(0, name.size()) != name ||
      entry.substr(name.size(), infix.size()) != infix)
    return 0;
  std::string_view rest = entry.substr(name.size() + infix.size());
  const size_t dot = rest.find('.');
  if (dot == 0 || dot == std::string_view::npos || dot + 1 == rest.size()) return 0;
  long pid = 0, serial = 0;
  const auto [pidEnd, pidErr] = std::from_chars(rest.data(), rest.data() + dot, pid);
  const auto [serialEnd, serialErr] =
      std::from_chars(rest.data() + dot + 1, rest.data() + rest.size(), serial);
  // Both numbers must fill their whole part: for "Warn.ini", the entry "Warn.ini.tmp.812.3" gives
  // 812, while "Warn.ini.tmp.812.3x" gives 0. A pid of 0 or below is refused because kill would
  // take it for a process group.
  if (pidErr != std::errc() || pidEnd != rest.data() + dot || serialErr != std::errc() ||
      serialEnd != rest.data() + rest.size() || pid <= 0)
    return 0;
  return static_cast<pid_t>(pid);
}

// A process killed while it saved leaves its temporary file behind; the next
// save removes those of processes that no longer exist. A live process's file
// may be in the middle of its own save, so it stays.
void RemoveStaleTemporaries(const std::string& path) {
  const std::string name = NameOf(path);
  const std::string folder = FolderOf(path);
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  const pid_t self = getpid();
  while (const dirent* entry = readdir(dir)) {
    const pid_t owner = TemporaryOwner(entry->d_name, name);
    // This process's own files are skipped, as another thread may be saving the same path right
    // now.
    if (owner == 0 || owner == self) continue;
    // Signal 0 delivers nothing and only tests for existence. Only ESRCH proves the process is
    // gone; EPERM, for example, means it runs under another user.
    if (kill(owner, 0) == 0 || errno != ESRCH) continue;
    unlinkat(dirfd(dir), entry->d_name, 0);
  }
  closedir(dir);
}

// A fresh file beside `path`, created exclusively so nothing pre-made is reused.
int CreateTemporary(const std::string& path, std::string* tempPath) {
  // Shared by all threads, so two simultaneous saves in one process get different names.
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    *tempPath = path + ".tmp." + std::to_string(getpid()) + "." + std::to_string(counter++);
    int fd = open(tempPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name already taken is worth another try with the next number; any other error would
    // just repeat.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path, bool* missing) {
  if (missing) *missing = false;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A file that exists but cannot be opened gives nullopt with *missing false, so a caller can
    // tell it from an absent one. An empty file gives an empty string.
    if (missing) *missing = errno == ENOENT;
    return std::nullopt;
  }
  std::string content;
  char chunk[65536];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    content.append(chunk, static_cast<size_t>(n));
  }
  close(fd);
  return content;
}

bool WriteFileAtomically(const std::string& path, std::string_view content,
                         std::optional<unsigned> newMode) {
  RemoveStaleTemporaries(path);
  std::string tempPath;
  int fd = CreateTemporary(path, &tempPath);
  if (fd < 0) return false;
  struct stat old {};
  bool ok = true;
  // fchmod is not subject to the umask, unlike the mode given to open, so the exact bits are set,
  // and before any content is written.
  if (stat(path.c_str(), &old) == 0)
    ok = fchmod(fd, old.st_mode & 07777) == 0;
  else if (newMode)
    ok = fchmod(fd, *newMode) == 0;
  // Flushing before the rename keeps a crash from leaving the new name on data that never reached
  // the disk.
  ok = ok && WriteAll(fd, content) && fsync(fd) == 0;
  // close comes first in the expression so that the descriptor is released even when an earlier
  // step failed.
  ok = close(fd) == 0 && ok;
  if (!ok || rename(tempPath.c_str(), path.c_str()) != 0) {
    unlink(tempPath.c_str());
    return false;
  }
  // The rename itself is durable only once the folder is flushed.
  int dir = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new content is already in place here, so a folder that cannot be opened or flushed does
  // not change the result.
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

}  // namespace base
