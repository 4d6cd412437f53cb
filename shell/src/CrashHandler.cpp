/*
 * Writes a small text report when one of the fatal signals arrives, then lets the signal end the
 * process. InstallCrashHandler prepares the folder, its path in a static buffer and an alternate
 * stack; OnFatalSignal later works from these with plain writes. In sanitizer builds nothing is
 * installed and the install reports false.
 */
#include "shell/CrashHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KORVANE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KORVANE_SANITIZED 1
#endif
#endif

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Prepared at install: the handler may not allocate.
char g_folder[4096];
bool g_installed = false;
// After a stack overflow the thread's own stack has no room for a handler, so it runs on this one,
// set for the thread that installs it.
char g_altStack[64 * 1024];

// Async-signal-safe text output.
void Put(int fd, const char* s) {
  if (write(fd, s, std::strlen(s)) < 0) return;
}

void PutNumber(int fd, unsigned long long v, int base) {
  char buf[32];
  int n = 0;
  // Digits come out lowest first and are reversed below: 26 in base 16 gives "a1", then "0x1a".
  // The do loop makes zero print one digit.
  do {
    buf[n++] = "0123456789abcdef"[v % base];
    v /= base;
  } while (v != 0 && n < 31);
  char out[34];
  int k = 0;
  if (base == 16) {
    out[k++] = '0';
    out[k++] = 'x';
  }
  while (n > 0) out[k++] = buf[--n];
  out[k] = '\0';
  Put(fd, out);
}

int OpenReport() {
  char path[4200];
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::strcpy(path, g_folder);
    std::strcat(path, "/crash-");
    char num[24];
    int n = 0;
    unsigned long long v = static_cast<unsigned long long>(time(nullptr));
    do {
      num[n++] = char('0' + v % 10);
      v /= 10;
    } while (v != 0);
    char* end = path + std::strlen(path);
    while (n > 0) *end++ = num[--n];
    *end++ = '-';
    // The attempt number fills the last two digits: process 4321 on attempt 2 gives 432102, so
    // each retry tries a new name.
    v = static_cast<unsigned long long>(getpid()) * 100 + attempt;
    n = 0;
    do {
      num[n++] = char('0' + v % 10);
      v /= 10;
    } while (v != 0);
    while (n > 0) *end++ = num[--n];
    std::strcpy(end, ".txt");
    // O_EXCL refuses an existing name, so an earlier report is never overwritten, and the report
    // is readable by its owner only.
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) return fd;
  }
  return -1;
}

void OnFatalSignal(int sig, siginfo_t* info, void*) {
  const int fd = OpenReport();
  if (fd >= 0) {
    Put(fd, "Korvane crash report\nsignal ");
    PutNumber(fd, static_cast<unsigned>(sig), 10);
    Put(fd, " (");
    Put(fd, sigabbrev_np(sig) != nullptr ? sigabbrev_np(sig) : "?");
    Put(fd, ")\naddress ");
    PutNumber(fd, reinterpret_cast<uintptr_t>(info != nullptr ? info->si_addr : nullptr), 16);
    Put(fd, "\nbacktrace:\n");
    void* frames[64];
    const int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, fd);
    close(fd);
  }
  // The action was reset on entry: the signal now ends the process as it would have.
  signal(sig, SIG_DFL);
  // The signal is blocked while its handler runs, so this one stays pending and takes the default
  // action once the handler returns.
  raise(sig);
}

}  // namespace

std::string CrashReportFolder() {
  if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && *state != '\0')
    return std::string(state) + "/korvane";
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "/tmp") + "/.local/state/korvane";
}

bool InstallCrashHandler(std::string* folder) {
#ifdef KORVANE_SANITIZED
  (void)folder;
  return false;
#else
  const std::string dir = CrashReportFolder();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  chmod(dir.c_str(), 0700);
  // The longest path accepted is 4095 characters, which leaves room for the terminator that strcpy
  // adds.
  if (dir.size() >= sizeof g_folder) return false;
  std::strcpy(g_folder, dir.c_str());
  if (folder != nullptr) *folder = dir;
  // The first backtrace loads the unwinder; the handler must not be the first.
  void* warm[1];
  backtrace(warm, 1);
  stack_t ss{};
  ss.ss_sp = g_altStack;
  ss.ss_size = sizeof g_altStack;
  sigaltstack(&ss, nullptr);
  struct sigaction sa {};
  sa.sa_sigaction = OnFatalSignal;
  // With SA_RESETHAND a second signal of the same kind raised by the handler itself cannot enter
  // it again.
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&sa.sa_mask);
  for (int sig : kSignals) sigaction(sig, &sa, nullptr);
  g_installed = true;
  return true;
#endif
}

void UninstallCrashHandler() {
  // Without a completed install the signal actions are not this code's to reset.
  if (!g_installed) return;
  for (int sig : kSignals) signal(sig, SIG_DFL);
  g_installed = false;
}
