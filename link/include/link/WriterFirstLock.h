#pragma once
// A reader-writer lock that lets a waiting writer in before new readers.
// The default one lets readers pass a waiting writer, so threads that send
// without pause could hold off stopping a link for as long as they go on.
// Not recursive: a reader must not take it again while it holds it.

#include <pthread.h>

class CWriterFirstLock {
 public:
  CWriterFirstLock() {
    pthread_rwlockattr_t attr;
    pthread_rwlockattr_init(&attr);
    pthread_rwlockattr_setkind_np(&attr, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
    pthread_rwlock_init(&m_lock, &attr);
    pthread_rwlockattr_destroy(&attr);
  }
  ~CWriterFirstLock() { pthread_rwlock_destroy(&m_lock); }
  CWriterFirstLock(const CWriterFirstLock&) = delete;
  CWriterFirstLock& operator=(const CWriterFirstLock&) = delete;

  void lock() { pthread_rwlock_wrlock(&m_lock); }
  void unlock() { pthread_rwlock_unlock(&m_lock); }
  void lock_shared() { pthread_rwlock_rdlock(&m_lock); }
  bool try_lock_shared() { return pthread_rwlock_tryrdlock(&m_lock) == 0; }
  void unlock_shared() { pthread_rwlock_unlock(&m_lock); }

 private:
  pthread_rwlock_t m_lock;
};
