// The one thread that may call SDL. Every function here that touches SDL
// checks it in debug builds; other threads only push wake-up events.
#pragma once

#include <thread>

namespace SdlThread {
// Marks the calling thread as the platform thread.
void Claim();
void Release();
bool IsPlatformThread();
}  // namespace SdlThread

#ifdef NDEBUG
#define SDL_ON_PLATFORM_THREAD() ((void)0)
#else
#define SDL_ON_PLATFORM_THREAD() SdlThread::AssertPlatformThread(__func__)
namespace SdlThread {
void AssertPlatformThread(const char* where);
}
#endif
