/*
 * Tests an ini file object that is shared by all users of one path and saves whole sections at a
 * time. Open reads the file into memory, GetValue answers from there, and ReplaceSection changes
 * one section and writes the file back. The tests check that other sections survive, that
 * concurrent savers do not undo each other, and that a save cut off by a kill leaves a complete
 * file.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "base/SharedIniFile.h"
#include "base/TestTimeScale.h"

using base::SharedIniFile;

TEST(SharedIniFile, ReplacingASectionDropsItsStaleKeysAndLeavesTheOthersAlone) {
  TempDir dir;
  const std::string path = dir.File("Warn.ini");
  const std::string warn = "; alerts\r\n[Warn]\r\nWarnNum=1\r\nWarnType1=0\r\n\r\n";
  TempDir::Write(path, warn + "[PreOrder]\r\nPreOrderNum=3\r\nCode1=A\r\nCode2=B\r\nCode3=C\r\n[Other]\r\nx=1\r\n");
  auto file = SharedIniFile::Open(path);
  // Code2 and Code3 are not in the new list and must vanish, otherwise a shorter list would leave
  // old entries behind its count.
  ASSERT_TRUE(file->ReplaceSection("PreOrder", {{"PreOrderNum", "1"}, {"Code1", "B"}}));
  EXPECT_EQ(TempDir::Read(path), warn + "[PreOrder]\r\nPreOrderNum=1\r\nCode1=B\r\n[Other]\r\nx=1\r\n");
  EXPECT_FALSE(file->GetValue("PreOrder", "Code2").has_value());
  // A value that would start a new line writes nothing at all.
  EXPECT_FALSE(file->ReplaceSection("PreOrder", {{"PreOrderNum", "0"}, {"Code1", "x\n[Warn]"}}));
  EXPECT_EQ(file->GetValue("PreOrder", "PreOrderNum"), "1");
  EXPECT_EQ(TempDir::Read(path), warn + "[PreOrder]\r\nPreOrderNum=1\r\nCode1=B\r\n[Other]\r\nx=1\r\n");
}

TEST(SharedIniFile, TheFileIsReadOnceAndSharedByEveryUserOfThePath) {
  TempDir dir;
  const std::string path = dir.File("Warn.ini");
  TempDir::Write(path, "[Warn]\nWarnNum=2\n");
  auto alerts = SharedIniFile::Open(path);
  TempDir::Write(path, "[Warn]\nWarnNum=7\n");  // not read again while the file is open
  // The path is spelled differently on purpose: both spellings must lead to the same object, or
  // two copies in memory would overwrite each other's sections.
  auto parked = SharedIniFile::Open(dir.Path() + "//./Warn.ini");
  EXPECT_EQ(alerts.get(), parked.get());
  EXPECT_EQ(parked->GetValue("Warn", "WarnNum"), "2");
}

TEST(SharedIniFile, TwoUsersSavingAtOnceKeepBothSections) {
  TempDir dir;
  const std::string path = dir.File("Warn.ini");
  auto file = SharedIniFile::Open(path);
  // Both threads go through the one object, each rewriting its own section fifty times. A save
  // built from a stale copy would drop the other section or bring back an older number.
  auto save = [&](const std::string& section) {
    for (int i = 1; i <= 50; ++i) ASSERT_TRUE(file->ReplaceSection(section, {{"Num", std::to_string(i)}}));
  };
  std::thread a(save, "Warn"), b(save, "PreOrder");
  a.join();
  b.join();
  const std::string text = TempDir::Read(path);
  // Whichever thread saves first creates its section first, so both orders are right.
  EXPECT_TRUE(text == "[Warn]\nNum=50\n[PreOrder]\nNum=50\n" || text == "[PreOrder]\nNum=50\n[Warn]\nNum=50\n")
      << text;
}

TEST(SharedIniFile, AFileThatCannotBeReadIsNeverReplaced) {
  TempDir dir;
  const std::string path = dir.File("Warn.ini");
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0);  // exists, but reads fail
  auto file = SharedIniFile::Open(path);
  EXPECT_FALSE(file->Readable());
  EXPECT_FALSE(file->ReplaceSection("Warn", {{"WarnNum", "0"}}));
}

TEST(SharedIniFile, AProcessKilledWhileSavingLeavesTheOldOrTheNewFile) {
  TempDir dir;
  const std::string path = dir.File("Warn.ini");
  // Big sections, so that a kill lands inside a write rather than between two.
  auto entries = [](char fill) {
    // Each section comes to about 137 KB: 2000 lines of a key, an equals sign, 60 fill characters
    // and a line end.
    SharedIniFile::Entries e;
    for (int i = 0; i < 2000; ++i) e.emplace_back("Key" + std::to_string(i), std::string(60, fill));
    return e;
  };
  ASSERT_TRUE(SharedIniFile::Open(path)->ReplaceSection("PreOrder", entries('a')));
  const std::string first = TempDir::Read(path);
  std::string second = first;
  // Neither the section name nor the keys contain a lowercase a, so this swap yields exactly what
  // a save with fill b writes.
  for (char& c : second)
    if (c == 'a') c = 'b';
  for (int round = 0; round < 3; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto file = SharedIniFile::Open(path);
      // The loop has no exit, so the child leaves only by the kill and never returns into the test
      // runner.
      for (int i = 0;; ++i) file->ReplaceSection("PreOrder", entries(i % 2 ? 'a' : 'b'));
    }
    // Let the child get well into its saves, then kill it without warning. A
    // loaded disk makes a flushed save slow: the first change is waited for
    // longer than the next ones.
    const auto start = std::chrono::steady_clock::now();
    int changes = 0;
    std::string last = TempDir::Read(path);
    while (changes < 3) {
      const auto waited = std::chrono::steady_clock::now() - start;
      // The wait is measured from the start of the round, not from the last change. If the first
      // change takes 12 seconds, the loop then ends with changes at 1, which the check below
      // accepts.
      if (waited > base::ScaledWait(std::chrono::seconds(changes == 0 ? 30 : 10))) break;
      const std::string now = TempDir::Read(path);
      if (now != last) ++changes, last = now;
    }
    kill(child, SIGKILL);
    int status = 0;
    // Reaping the child first guarantees that it can no longer write when the file is read for the
    // verdict.
    waitpid(child, &status, 0);
    EXPECT_GE(changes, 1);
    const std::string left = TempDir::Read(path);
    EXPECT_TRUE(left == first || left == second) << "round " << round << ", " << left.size() << " bytes";
  }
}
