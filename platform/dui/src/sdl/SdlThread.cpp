/*
 * Remembers in one atomic id which thread may call SDL, so any thread can ask without a lock. The
 * debug check prints the function's name and aborts when another thread gets there.
 */
#include "SdlThread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {
std::atomic<std::thread::id> s_platform{};
}

namespace SdlThread {

void Claim() { s_platform.store(std::this_thread::get_id()); }
// A default id equals that of no running thread, so after this, as before the first Claim,
// IsPlatformThread is false everywhere.
void Release() { s_platform.store(std::thread::id{}); }
bool IsPlatformThread() { return s_platform.load() == std::this_thread::get_id(); }

#ifndef NDEBUG
void AssertPlatformThread(const char* where) {
  if (IsPlatformThread()) return;
  std::fprintf(stderr, "SDL called off the platform thread in %s\n", where);
  std::abort();
}
#endif

}  // namespace SdlThread
