#include "dui/DuiApplication.h"

#include <cstdlib>
#include <cstring>
#include <thread>

bool DuiIsHeadless() {
  const char* forced = std::getenv("KORVANE_HEADLESS");
  if (forced && std::strcmp(forced, "1") == 0) return true;
  // No display backend is built in yet: every run is headless.
  return true;
}

int DuiRunApplication(const std::function<int()>& programMain) {
  // Headless: there is no platform thread to run; the program still gets a
  // thread of its own so that both backends see the same thread layout.
  int result = 0;
  std::thread program([&] { result = programMain(); });
  program.join();
  return result;
}
