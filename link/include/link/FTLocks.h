// Locks, events and locked values of the network toolkit. Every shared field
// of a toolkit object has its own lock, held only for the one access.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>

#include "base/CriticalSection.h"
#include "base/Event.h"

// A critical section; the owning thread may enter it again.
class CFTLock {
 public:
  void Enter() { m_section.Enter(); }
  void Leave() { m_section.Leave(); }
  bool TryEnter() { return m_section.TryEnter(); }

  void lock() { Enter(); }
  void unlock() { Leave(); }

 private:
  base::CriticalSection m_section;
};

// Named a reader/writer lock, but readers exclude each other as writers do:
// holders of the engine's maps rely on full exclusion.
class CFTRwLock {
 public:
  enum { kRead = 1, kWrite = 2 };

  virtual ~CFTRwLock() = default;

  int Lock(int mode) {
    (void)mode;
    m_lock.Enter();
    return 0;
  }
  void Unlock() { m_lock.Leave(); }

 private:
  CFTLock m_lock;
};

// Scoped guard over either kind of lock; unlocks only what it locked.
class CFTAutoLock {
 public:
  explicit CFTAutoLock(CFTLock* lock) : m_kind(2), m_lock(lock) {
    if (m_lock) {
      m_lock->Enter();
      m_locked = 1;
    }
  }
  CFTAutoLock(CFTRwLock* lock, int mode) : m_kind(1), m_rwLock(lock) {
    if (m_rwLock && m_rwLock->Lock(mode) == 0) m_locked = 1;
  }
  ~CFTAutoLock() {
    if (!m_locked) return;
    if (m_kind == 1)
      m_rwLock->Unlock();
    else
      m_lock->Leave();
  }

  CFTAutoLock(const CFTAutoLock&) = delete;
  CFTAutoLock& operator=(const CFTAutoLock&) = delete;

  int Locked() const { return m_locked; }

 private:
  int m_locked = 0;
  int m_kind;
  CFTLock* m_lock = nullptr;
  CFTRwLock* m_rwLock = nullptr;
};

// An auto-reset event, created not signalled.
class CFTEvent {
 public:
  void Set() { m_event.Set(); }
  // Leaves `lock` (held once by the caller), waits up to ms milliseconds
  // (negative: no limit), enters `lock` again. 1 when the wait timed out, else 0.
  int WaitUnlocked(CFTLock& lock, int ms) {
    lock.Leave();
    bool signaled = m_event.Wait(ms);
    lock.Enter();
    return signaled ? 0 : 1;
  }

 private:
  base::Event m_event{base::Event::Mode::AutoReset, false};
};

// A small value with its own lock; every access goes through the lock.
template <class T>
class CFTLocked {
 public:
  constexpr CFTLocked() = default;
  explicit CFTLocked(T value) : m_value(std::move(value)) {}

  CFTLocked(const CFTLocked&) = delete;
  CFTLocked& operator=(const CFTLocked&) = delete;

  T Get() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_value;
  }
  void Set(T value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_value = std::move(value);
  }

 private:
  mutable std::mutex m_mutex;
  T m_value{};
};

// An integer needs no lock: each access is one atomic operation, which is
// all the lock gave it, and the send and receive paths touch several of them
// for every packet.
template <class T>
  requires std::is_integral_v<T>
class CFTLocked<T> {
 public:
  constexpr CFTLocked() = default;
  explicit CFTLocked(T value) : m_value(value) {}

  CFTLocked(const CFTLocked&) = delete;
  CFTLocked& operator=(const CFTLocked&) = delete;

  T Get() const { return m_value.load(); }
  void Set(T value) { m_value.store(value); }
  T PreIncrement() { return ++m_value; }
  T PostIncrement() { return m_value++; }
  T Add(T amount) { return m_value += amount; }

 private:
  std::atomic<T> m_value{};
};
