// The journeys on the real display: the process's main thread runs the
// display's platform thread, and each test starts the program on a thread
// of its own, as the program's own main does.
#include <gtest/gtest.h>

#include <cstdio>

#include "dui/DuiApplication.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  if (DuiIsHeadless()) {
    std::fprintf(stderr, "the display journeys need an X display (run them through run-under-xvfb.sh)\n");
    return 1;
  }
  return DuiRunApplication([] { return RUN_ALL_TESTS(); });
}
