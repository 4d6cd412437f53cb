// Start-up: the layout choice, the empty program folder, the single copy,
// the crash report.
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ShellFixture.h"
#include "shell/CrashHandler.h"
#include "shell/SingleInstance.h"

namespace {

// Linux lists one entry per live thread of the process in this folder; the dot entries are
// skipped. The result is 0 if the folder cannot be opened.
int ThreadCount() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/task")) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') ++n;
    closedir(d);
  }
  return n;
}

}  // namespace

TEST(StartupLayouts, ClientTypeChoosesLoginAndMainLayouts) {
  // The main layout follows the first value alone, while the log-in layout needs both: "1" with
  // "1" gives the ordinary log-in, "1" with "0" the member one.
  struct Case {
    const char* type;
    const char* typeD;
    const char* login;
    const char* main;
  } cases[] = {
      {"1", "1", "dlg_login", "dlg_main"},
      {"0", "1", "dlg_login_member", "dlg_main_member"},
      {"0", "0", "dlg_login_member", "dlg_main_member"},
      {"1", "0", "dlg_login_member", "dlg_main"},  // proxy mode: member log-in, ordinary window
      {"2", "0", "dlg_login", "dlg_main"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CKorvaneApp::LoginLayout(c.type, c.typeD), c.login) << c.type << "/" << c.typeD;
    EXPECT_EQ(CKorvaneApp::MainLayout(c.type), c.main) << c.type;
  }
  for (const char* shown : {"1", "2"}) EXPECT_TRUE(CKorvaneApp::ShowsRiskPrompt(shown)) << shown;
  // The match is exact: " 1" with a leading blank does not count as "1".
  for (const char* hidden : {"0", "", "3", " 1"}) EXPECT_FALSE(CKorvaneApp::ShowsRiskPrompt(hidden)) << hidden;
}

TEST_F(ShellFixture, EmptyProgramFolderSaysNoServerAndEndsWithNoThreadLeft) {
  // A first thread makes the sanitizer runtime start its own helper thread
  // now, not in the middle of the count.
  std::thread([] {}).join();
  // Taken before StartApp, so that any thread the application leaves behind shows up as a surplus
  // at the end.
  const int before = ThreadCount();
  StartApp();
  std::string text;
  // The message box comes first and has to be answered before the test looks for the log-in
  // window.
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_EQ(text, "没有配置服务器！");
  CDlgBase* login = WaitForWindow("dlg_login");
  ASSERT_NE(login, nullptr);
  // No progress thread was started: only the toolkit's close button ends it.
  ASSERT_TRUE(driver.Click(login, "button.close"));
  ASSERT_TRUE(WaitForAppEnd());
  // appResult is read only after the join, when the application thread can no longer write it.
  appThread.join();
  EXPECT_EQ(appResult, FALSE);
  // A thread just joined may still be listed when counted before.
  EXPECT_TRUE(driver.WaitFor([&] { return ThreadCount() <= before; }, 10000))
      << ThreadCount() << " threads, " << before << " before";
}

TEST_F(ShellFixture, SecondCopyEndsWithoutAWindow) {
  CSingleInstance first;
  // The test itself plays the first copy and keeps the lock while the application starts in this
  // same process, so the lock must also exclude a second holder within one process.
  ASSERT_TRUE(first.Acquire("MUTEX_KORVANE", home + "/"));
  StartApp();
  ASSERT_TRUE(WaitForAppEnd());
  appThread.join();
  // TRUE here, whereas closing the log-in window in the test above ends with FALSE.
  EXPECT_EQ(appResult, TRUE);
  EXPECT_EQ(driver.FindDialog("dlg_login"), nullptr);
}

TEST(SingleInstanceLock, OneHolderPerFolder) {
  CSingleInstance a, b, c;
  const std::string folder = "/tmp/korvane-lock-test-" + std::to_string(getpid());
  ASSERT_TRUE(a.Acquire("MUTEX_KORVANE", folder));
  EXPECT_FALSE(b.Acquire("MUTEX_KORVANE", folder));
  EXPECT_TRUE(c.Acquire("MUTEX_KORVANE", folder + "/other"));
  // A folder name that merely extends another must map to a different lock file, or two separate
  // installations would block each other.
  EXPECT_NE(CSingleInstance::LockPath("MUTEX_KORVANE", folder), CSingleInstance::LockPath("MUTEX_KORVANE", folder + "x"));
}

TEST(CrashReport, FatalSignalWritesAPrivateReportAndEndsWithThatSignal) {
  const std::string state = std::filesystem::temp_directory_path() / ("korvane-crash-" + std::to_string(getpid()));
  // Set before the fork, so the child inherits it and writes its report where the parent will
  // look.
  setenv("XDG_STATE_HOME", state.c_str(), 1);
  // The crash happens in a child process, so the test runner survives and can examine how the
  // child ended.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // _exit leaves without running the exit handlers and stream flushes the child copied from the
    // test runner. 77 only tells the parent to skip.
    if (!InstallCrashHandler()) _exit(77);  // sanitizer builds keep their own reports
    // volatile keeps the compiler from dropping the write. If it did not fault, the child would
    // exit with 0 and the WIFSIGNALED check would fail.
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no crash handler in this build";
  ASSERT_TRUE(WIFSIGNALED(status));
  // The handler must not swallow the signal: after writing the report, the process still has to
  // die of SIGSEGV for its parent to see.
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  int reports = 0;
  for (const auto& entry : std::filesystem::directory_iterator(state + "/korvane")) {
    ++reports;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("signal 11 (SEGV)"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("address 0x0"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("backtrace:"), std::string::npos);
    // The mask keeps the nine permission bits and the comparison is exact, so any access for group
    // or others fails, as does an execute bit.
    EXPECT_EQ(std::filesystem::status(entry.path()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
  EXPECT_EQ(reports, 1);
  std::filesystem::remove_all(state);
}
