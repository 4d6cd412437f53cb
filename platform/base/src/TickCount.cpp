/*
 * Supplies a 32-bit millisecond tick count from a replaceable source, and wakes registered waiters
 * when a source is set or NotifyTickWaiters is called.
 */
#include "base/TickCount.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <vector>

namespace base {
namespace {

uint32_t SteadyTicks() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  // The cast keeps the low 32 bits, so the count wraps about every 49.7 days.
  return static_cast<uint32_t>(ms.count());
}

std::atomic<TickSource> g_source{&SteadyTicks};

struct Waiters {
  std::mutex mutex;
  std::map<int, std::function<void()>> wakes;
  int next = 1;
};

Waiters& TheWaiters() {
  static Waiters* waiters = new Waiters();  // outlives every static that waits
  return *waiters;
}

}  // namespace

uint32_t GetTickCount() { return g_source.load(std::memory_order_acquire)(); }

void SetTickSource(TickSource source) {
  g_source.store(source ? source : &SteadyTicks, std::memory_order_release);
  // Comes after the store, so that a woken waiter reads the new source.
  NotifyTickWaiters();
}

bool IsTickSourceReplaced() { return g_source.load(std::memory_order_acquire) != &SteadyTicks; }

int AddTickWaiter(std::function<void()> wake) {
  Waiters& w = TheWaiters();
  std::lock_guard<std::mutex> lock(w.mutex);
  const int id = w.next++;
  w.wakes.emplace(id, std::move(wake));
  return id;
}

void RemoveTickWaiter(int id) {
  Waiters& w = TheWaiters();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.wakes.erase(id);
}

void NotifyTickWaiters() {
  Waiters& w = TheWaiters();
  std::lock_guard<std::mutex> lock(w.mutex);
  // The mutex is held here and is not recursive, so a wake must not add or remove waiters. In
  // return, no wake runs after its RemoveTickWaiter has returned.
  for (const auto& [id, wake] : w.wakes) wake();
}

}  // namespace base
