// A Windows critical section: a mutex that the owning thread may enter again.
// Code ported from Windows relies on that re-entry, so every program lock is one.
#pragma once

#include <mutex>

namespace base {

class CriticalSection {
 public:
  void Enter() { m_mutex.lock(); }
  void Leave() { m_mutex.unlock(); }
  bool TryEnter() { return m_mutex.try_lock(); }

  // BasicLockable, so std::lock_guard and std::unique_lock work with it.
  void lock() { Enter(); }
  void unlock() { Leave(); }
  bool try_lock() { return TryEnter(); }

 private:
  std::recursive_mutex m_mutex;
};

}  // namespace base
