// The millisecond tick counter: 32 bits that wrap after about 49.7 days, so
// every difference between two readings goes through TickDiff.
#pragma once

#include <cstdint>
#include <functional>

namespace base {

using TickSource = uint32_t (*)();

// Milliseconds of the monotonic clock, truncated to 32 bits.
uint32_t GetTickCount();

// Milliseconds from `earlier` to `later`, correct across one wrap of the counter.
inline uint32_t TickDiff(uint32_t later, uint32_t earlier) { return later - earlier; }

// Replaces the clock behind GetTickCount (tests drive time with it); null restores the real one.
void SetTickSource(TickSource source);
// True while a replaced clock stands in for the real one.
bool IsTickSourceReplaced();

// A wait for a moment of the tick clock registers how to wake it, so that it
// looks at the clock again when the clock is replaced or moved by hand. The
// wake-up is called under no lock of the caller's and must not block.
int AddTickWaiter(std::function<void()> wake);
void RemoveTickWaiter(int id);
// A test that moves a replaced clock calls this after each move.
void NotifyTickWaiters();

}  // namespace base
