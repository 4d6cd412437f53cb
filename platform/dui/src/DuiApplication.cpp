#include "dui/DuiApplication.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "DuiInternal.h"
#include "dui/SdlBackend.h"

namespace {

bool HasEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

int RunHeadless(const std::function<int()>& programMain) {
  // There is no platform thread to run; the program still gets a thread of
  // its own so that both backends see the same thread layout.
  int result = 0;
  std::thread program([&] { result = programMain(); });
  program.join();
  return result;
}

}  // namespace

bool DuiIsHeadless() {
  const char* forced = std::getenv("KORVANE_HEADLESS");
  if (forced && std::strcmp(forced, "1") == 0) return true;
  return !HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY");
}

int DuiRunApplication(const std::function<int()>& programMain) {
  if (DuiIsHeadless()) return RunHeadless(programMain);
  std::shared_ptr<CSdlBackend> display = CSdlBackend::Open();
  if (!display) {
    std::fprintf(stderr, "display: cannot be opened; running without windows\n");
    return RunHeadless(programMain);
  }
  DuiInternal::SetProcessBackend(display);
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
