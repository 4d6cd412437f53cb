#include "dui/DuiApplication.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "DuiInternal.h"
#include "dui/SdlBackend.h"

namespace {

// What DuiRunApplication chose: -1 not yet, 1 headless, 0 the display.
std::atomic<int> s_chosenHeadless{-1};

bool HasEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

int RunHeadless(const std::function<int()>& programMain) {
  s_chosenHeadless.store(1);
  // There is no platform thread to run; the program still gets a thread of
  // its own so that both backends see the same thread layout.
  int result = 0;
  std::thread program([&] { result = programMain(); });
  program.join();
  return result;
}

bool WantsDisplay() {
  const char* forced = std::getenv("KORVANE_HEADLESS");
  if (forced && std::strcmp(forced, "1") == 0) return false;
  return HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY");
}

}  // namespace

bool DuiIsHeadless() {
  if (int chosen = s_chosenHeadless.load(); chosen >= 0) return chosen == 1;
  return !WantsDisplay();
}

int DuiRunApplication(const std::function<int()>& programMain) {
  if (!WantsDisplay()) return RunHeadless(programMain);
  std::shared_ptr<CSdlBackend> display = CSdlBackend::Open();
  if (!display) {
    std::fprintf(stderr, "display: cannot be opened; running without windows\n");
    return RunHeadless(programMain);
  }
  DuiInternal::SetProcessBackend(display);
  s_chosenHeadless.store(0);
  int result = 0;
  std::thread program([&] {
    result = programMain();
    display->Quit();
  });
  display->Run();
  program.join();
  DuiInternal::SetProcessBackend(nullptr);
  return result;
}
