// How much longer the test tools wait for a condition. Sanitizer builds run
// the program several times slower, so their tests set KORVANE_TEST_TIME_SCALE
// and every bounded wait (the driver's, the simulated exchange's, the tests'
// own polls) stretches by it; a normal build waits as written.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace base {

inline int TestTimeScale() {
  static const int scale = [] {
    const char* text = std::getenv("KORVANE_TEST_TIME_SCALE");
    const int n = text != nullptr ? std::atoi(text) : 1;
    return std::clamp(n, 1, 20);
  }();
  return scale;
}

inline std::chrono::milliseconds ScaledWait(std::chrono::milliseconds wait) { return wait * TestTimeScale(); }

}  // namespace base
