#include "base/TickCount.h"

#include <atomic>
#include <chrono>

namespace base {
namespace {

uint32_t SteadyTicks() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<uint32_t>(ms.count());
}

std::atomic<TickSource> g_source{&SteadyTicks};

}  // namespace

uint32_t GetTickCount() { return g_source.load(std::memory_order_acquire)(); }

void SetTickSource(TickSource source) {
  g_source.store(source ? source : &SteadyTicks, std::memory_order_release);
}

}  // namespace base
