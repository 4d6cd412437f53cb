// How much longer the test tools wait for a condition. Sanitizer builds run
// the program several times slower, so their build sets the scale (from
// KORVANE_SANITIZE) and every bounded wait (the driver's, the simulated
// exchange's, the tests' own polls) stretches by it; a normal build waits as
// written.
#pragma once

#include <chrono>

#ifndef KORVANE_TEST_TIME_SCALE
#define KORVANE_TEST_TIME_SCALE 1
#endif

namespace base {

inline constexpr int kTestTimeScale = KORVANE_TEST_TIME_SCALE;

inline std::chrono::milliseconds ScaledWait(std::chrono::milliseconds wait) { return wait * kTestTimeScale; }

}  // namespace base
