// The program's entry without a display: start-up runs on a thread of its
// own, its toolkit is headless, and its result comes back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "DuiFixture.h"
#include "dui/DuiApplication.h"
#include "dui/DuiBackend.h"

TEST(ApplicationTest, WithoutAReachableDisplayTheProgramRunsHeadless) {
  struct Case {
    const char* headless;  // KORVANE_HEADLESS, null = unset
    const char* display;   // DISPLAY, null = unset
  } cases[] = {{"1", ":0"}, {nullptr, nullptr}, {nullptr, ":9999"}, {"0", ":9999"}};
  for (const auto& c : cases) {
    c.headless ? setenv("KORVANE_HEADLESS", c.headless, 1) : unsetenv("KORVANE_HEADLESS");
    c.display ? setenv("DISPLAY", c.display, 1) : unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::thread::id programThread;
    bool headlessBackend = false;
    int result = DuiRunApplication([&] {
      programThread = std::this_thread::get_id();
      new DuiSystem(nullptr, 0, TestSkinFolder(), 0, 0, "");
      headlessBackend = std::dynamic_pointer_cast<CHeadlessBackend>(DuiSystem::GetBackend()) != nullptr;
      DuiSystem::Release();
      return 42;
    });
    EXPECT_EQ(result, 42);
    EXPECT_NE(programThread, std::this_thread::get_id());
    EXPECT_TRUE(headlessBackend) << (c.display ? c.display : "no display");
    EXPECT_TRUE(DuiIsHeadless());
  }
  unsetenv("KORVANE_HEADLESS");
  unsetenv("DISPLAY");
}
