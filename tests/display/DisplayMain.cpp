// The display tests' entry: the process's main thread runs the display's
// platform thread and the tests run on the program's thread, as in the program.
#include <gtest/gtest.h>

#include <cstdio>

#include "dui/DuiApplication.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  if (DuiIsHeadless()) {
    std::fprintf(stderr, "display tests need an X display (run them through run-under-xvfb.sh)\n");
    return 1;
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  return DuiRunApplication([] { return RUN_ALL_TESTS(); });
}
