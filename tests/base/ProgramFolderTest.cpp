/*
 * Checks that KORVANE_HOME decides the program folder, less its trailing slash, and that the
 * running executable's folder is used when the variable is unset.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "TempDir.h"
#include "base/ProgramFolder.h"

TEST(ProgramFolder, KorvaneHomeWins) {
  ScopedEnv env("KORVANE_HOME", "/opt/korvane/");
  EXPECT_EQ(base::GetProgramFolder(), "/opt/korvane");
  EXPECT_EQ(base::ProgramFilePath("config.ini"), "/opt/korvane/config.ini");
}

TEST(ProgramFolder, ExecutablesFolderOtherwise) {
  ScopedEnv env("KORVANE_HOME", nullptr);
  std::string folder = base::GetProgramFolder();
  char exe[4096];
  // readlink adds no terminator, so the string is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  std::string path(exe, static_cast<size_t>(n));
  EXPECT_EQ(folder + "/" + path.substr(path.find_last_of('/') + 1), path);
}
