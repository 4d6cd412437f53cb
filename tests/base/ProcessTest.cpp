/*
 * Starts real programs and judges them by the files they create or by the returned success flag.
 * The program runs alongside the test, so its effect is polled for.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "PollUntil.h"
#include "TempDir.h"
#include "base/Process.h"

namespace {
bool WaitForFile(const std::string& path) {
  return PollUntil([&] { return std::filesystem::exists(path); });
}
}  // namespace

TEST(Process, ArgumentsReachTheProgramUninterpreted) {
  TempDir dir;
  // A shell would split at the semicolon and blanks and run the substitution.
  std::string name = dir.File("a; b $(id) `id` | c & *");
  ASSERT_TRUE(base::StartProgram("/usr/bin/touch", {name}));
  ASSERT_TRUE(WaitForFile(name));
  int files = 0;
  // Exactly one file means the name arrived as one argument; a split name would have made several.
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST(Process, ProgramIsFoundInPath) {
  TempDir dir;
  std::string file = dir.File("made");
  ASSERT_TRUE(base::StartProgram("touch", {file}));
  EXPECT_TRUE(WaitForFile(file));
}

TEST(Process, MissingProgramIsReported) {
  EXPECT_FALSE(base::StartProgram("/nonexistent/korvane-updater", {}));
  EXPECT_FALSE(base::StartProgram("korvane-no-such-program", {}));
  TempDir dir;
  std::string plain = dir.File("not-executable");
  // The file is created without an execute bit, so it exists but cannot be started.
  TempDir::Write(plain, "x");
  EXPECT_FALSE(base::StartProgram(plain, {}));
}
