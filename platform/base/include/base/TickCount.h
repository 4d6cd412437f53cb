// The millisecond tick counter: 32 bits that wrap after about 49.7 days, so
// every difference between two readings goes through TickDiff.
#pragma once

#include <cstdint>

namespace base {

using TickSource = uint32_t (*)();

// Milliseconds of the monotonic clock, truncated to 32 bits.
uint32_t GetTickCount();

// Milliseconds from `earlier` to `later`, correct across one wrap of the counter.
inline uint32_t TickDiff(uint32_t later, uint32_t earlier) { return later - earlier; }

// Replaces the clock behind GetTickCount (tests drive time with it); null restores the real one.
void SetTickSource(TickSource source);

}  // namespace base
