// The links' slot lock: a writer that waits keeps new readers out, so
// senders that never pause cannot hold off stopping a link.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <shared_mutex>
#include <thread>

#include "link/WriterFirstLock.h"

TEST(WriterFirstLock, AWaitingWriterKeepsNewReadersOut) {
  CWriterFirstLock lock;
  lock.lock_shared();
  std::thread writer([&] { std::unique_lock<CWriterFirstLock> w(lock); });
  // Readers pass until the writer queues; after that a new reader is refused.
  bool refused = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!refused && std::chrono::steady_clock::now() < deadline) {
    if (lock.try_lock_shared()) {
      lock.unlock_shared();
      std::this_thread::yield();
    } else {
      refused = true;
    }
  }
  lock.unlock_shared();
  writer.join();
  EXPECT_TRUE(refused);
  // Free again once the writer is done.
  ASSERT_TRUE(lock.try_lock_shared());
  lock.unlock_shared();
}
