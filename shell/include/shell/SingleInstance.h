// One running program per program folder: an exclusive lock on a file in
// $XDG_RUNTIME_DIR named from the skin's "appMutex" and the folder.
#pragma once

#include <string>

class CSingleInstance {
 public:
  CSingleInstance() = default;
  ~CSingleInstance();
  CSingleInstance(const CSingleInstance&) = delete;
  CSingleInstance& operator=(const CSingleInstance&) = delete;

  // The lock file of a name and a program folder.
  static std::string LockPath(const std::string& name, const std::string& programFolder);
  // True when this process now holds the lock; false when another copy does
  // (or the file cannot be opened).
  bool Acquire(const std::string& name, const std::string& programFolder);

 private:
  int m_fd = -1;
};
