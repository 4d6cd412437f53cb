/*
 * Checks which leftover temporaries one atomic save clears away. The test seeds a scratch folder
 * with names that must stay and names that must go, saves once, then compares the whole folder
 * listing with the expected set. The process id inside a name matters, so the test needs an ended,
 * a living and its own id.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "TempDir.h"
#include "base/AtomicFile.h"

namespace {

// The id of a process that has ended and been reaped.
pid_t EndedProcess() {
  // The child leaves through _exit so that the parent's exit handlers and copied stdio buffers
  // don't run twice. Without waitpid it would stay a zombie, whose id still counts as existing.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename());
  return names;
}

TEST(AtomicFileTest, ASaveRemovesTheTemporariesOfEndedProcessesOnly) {
  TempDir dir;
  const std::string path = dir.File("Warn.ini");
  const std::string dead = std::to_string(EndedProcess());
  const std::string alive = std::to_string(getppid());
  const std::string self = std::to_string(getpid());
  const std::set<std::string> kept = {
      "Warn.ini.tmp." + alive + ".0",  // another process may be saving right now
      "Warn.ini.tmp." + self + ".77",  // this process's own
      "Other.ini.tmp." + dead + ".0",  // another file's
      "Warn.ini.tmp." + dead,          // not a temporary name
      "Warn.ini.tmp." + dead + ".x",  "Warn.ini.tmp.-" + dead + ".0", "Warn.ini.tmpx" + dead + ".0",
  };
  const std::set<std::string> stale = {"Warn.ini.tmp." + dead + ".0",
                                       "Warn.ini.tmp." + dead + ".12"};
  for (const auto& name : kept) TempDir::Write(dir.File(name), "x");
  for (const auto& name : stale) TempDir::Write(dir.File(name), "x");

  ASSERT_TRUE(base::WriteFileAtomically(path, "[Warn]\n"));

  // Comparing the full set also catches a temporary left by the save itself.
  std::set<std::string> expected = kept;
  expected.insert("Warn.ini");
  EXPECT_EQ(Entries(dir.Path()), expected);
  EXPECT_EQ(TempDir::Read(path), "[Warn]\n");
}

}  // namespace
