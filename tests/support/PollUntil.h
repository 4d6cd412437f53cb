// Waiting on a condition in a test: poll it until it holds or a generous
// time-out passes. Tests wait this way, never on fixed sleeps, and never assert
// on how long the wait took.
#pragma once

#include <chrono>
#include <thread>

#include "base/TestTimeScale.h"

template <class Cond>
bool PollUntil(Cond&& cond, std::chrono::milliseconds timeout = std::chrono::seconds(30),
               std::chrono::milliseconds step = std::chrono::milliseconds(1)) {
  const auto deadline = std::chrono::steady_clock::now() + base::ScaledWait(timeout);
  while (!cond()) {
    if (std::chrono::steady_clock::now() >= deadline) return cond();
    std::this_thread::sleep_for(step);
  }
  return true;
}
