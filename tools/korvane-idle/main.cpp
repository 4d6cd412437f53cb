// korvane-idle <account> <seconds>: runs the program on the
// display (under Xvfb for a measurement), logs in as a person would, leaves
// the main window alone with its live quotes for a few seconds to settle, then
// for the given seconds, and prints the CPU time the process used meanwhile as
// a share of one core, how often its threads woke, and the busiest threads.
// Closes the program the normal way. The password comes from KORVANE_PASSWORD
// or standard input.
// bench/idle/measure-idle.sh runs it against the demo exchange.
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LogInAsAPerson.h"
#include "ReadSecret.h"
#include "base/Trace.h"
#include "dui/DuiApplication.h"
#include "dui/DuiDriver.h"
#include "shell/KorvaneApp.h"
#include "shell/StopSignals.h"

namespace {

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// How often the process's threads went to sleep and woke again: voluntary
// context switches, summed over all its threads.
long Sleeps() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_nvcsw;
}

// CPU seconds of each thread of the process so far, by thread id.
std::map<int, double> ThreadCpuSeconds() {
  std::map<int, double> out;
  const double tick = double(sysconf(_SC_CLK_TCK));
  DIR* dir = opendir("/proc/self/task");
  if (dir == nullptr) return out;
  while (dirent* e = readdir(dir)) {
    const int tid = std::atoi(e->d_name);
    if (tid <= 0) continue;
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(in, line);
    // The fields after the command name's closing parenthesis: state is the
    // third field, user and system time the fourteenth and fifteenth.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    std::vector<std::string> fields;
    for (std::string f; rest >> f && fields.size() < 13;) fields.push_back(f);
    if (fields.size() < 13) continue;
    out[tid] = (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) / tick;
  }
  closedir(dir);
  return out;
}

int Measure(const std::string& account, const std::string& password, int seconds) {
  const CDuiDriver driver(30000);
  CDlgBase* main = LogInToMainWindow(driver, account, password, [](CDlgBase*, const std::string&) {});
  if (main == nullptr) return 1;
  std::this_thread::sleep_for(std::chrono::seconds(5));
  const auto threadsBefore = ThreadCpuSeconds();
  const double before = ProcessCpuSeconds();
  const long sleepsBefore = Sleeps();
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const double used = ProcessCpuSeconds() - before;
  const long sleeps = Sleeps() - sleepsBefore;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto threadsAfter = ThreadCpuSeconds();
  std::printf("cpu_seconds=%.3f wall_seconds=%.3f cpu_percent_of_one_core=%.2f threads=%zu wakeups_per_second=%.0f\n",
              used, wall, 100.0 * used / wall, threadsAfter.size(), double(sleeps) / wall);
  std::vector<std::pair<double, int>> busiest;
  for (const auto& [tid, cpu] : threadsAfter) {
    auto it = threadsBefore.find(tid);
    busiest.emplace_back(cpu - (it == threadsBefore.end() ? 0.0 : it->second), tid);
  }
  std::sort(busiest.rbegin(), busiest.rend());
  for (size_t i = 0; i < busiest.size() && i < 8; ++i)
    std::printf("  thread %d: %.3f s (%.2f%%)\n", busiest[i].second, busiest[i].first, 100.0 * busiest[i].first / wall);
  std::fflush(stdout);
  CloseMainWindow(driver, main);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  BlockStopSignals();
  std::string password;
  if (argc != 3 || std::atoi(argv[2]) <= 0 || !ReadSecret("KORVANE_PASSWORD", "password", &password)) {
    std::fprintf(stderr,
                 "usage: korvane-idle <account> <seconds>\n"
                 "  The password comes from KORVANE_PASSWORD, or else a line of standard input.\n");
    return 2;
  }
  const char* trace = std::getenv("KORVANE_TRACE");
  if (trace == nullptr || std::strcmp(trace, "1") != 0) base::SetTraceSink([](std::string_view) {});
  int measured = 1;
  const int result = DuiRunApplication([&] {
    std::thread person([&] { measured = Measure(argv[1], password, std::atoi(argv[2])); });
    CKorvaneApp app;
    app.InitInstance();
    const int code = app.ExitInstance();
    person.join();
    return code;
  });
  return measured != 0 ? measured : result;
}
