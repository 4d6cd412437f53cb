/*
 * Runs a Python FTP server as a child process and learns its port from the first line it prints.
 * The constructor passes the fresh folder and the account as arguments; if a step fails, the port
 * stays 0 and the destructor cleans up only what was made. Files and Read look into that folder
 * directly, not over FTP.
 */
#include "LoopbackFtp.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

extern char** environ;

CLoopbackFtp::CLoopbackFtp(const std::string& user, const std::string& password) {
  std::string templ = (fs::temp_directory_path() / "korvane-ftp-XXXXXX").string();
  if (mkdtemp(templ.data()) == nullptr) return;
  m_root = templ;
  const char* source = std::getenv("KORVANE_SOURCE_DIR");
  const std::string script = std::string(source != nullptr ? source : ".") + "/tests/account_wizards/ftp_server.py";
  int out[2];
  if (pipe(out) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // Debian's interpreter, which holds Debian's pyftpdlib, ahead of any other on the path.
  const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  std::vector<std::string> args = {python, script, m_root, user, password};
  // These pointers lead into args, which must stay unchanged until the spawn; the list ends with a
  // null.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (posix_spawnp(&m_pid, python.c_str(), &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end still open, a child that died would never show as end of file, and
  // poll would sit out its wait.
  close(out[1]);
  // The port line, waited for at most 20 s.
  std::string line;
  pollfd pfd{out[0], POLLIN, 0};
  while (m_pid > 0 && line.find('\n') == std::string::npos && poll(&pfd, 1, 20000) > 0) {
    char buf[64];
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  // Empty or non-numeric text gives 0, the sign of failure.
  m_port = std::atoi(line.c_str());
}

CLoopbackFtp::~CLoopbackFtp() {
  if (m_pid > 0) {
    kill(m_pid, SIGTERM);
    // Waiting for the child to end means it can no longer write while the folder is removed.
    waitpid(m_pid, nullptr, 0);
  }
  std::error_code ec;
  if (!m_root.empty()) fs::remove_all(m_root, ec);
}

std::vector<std::string> CLoopbackFtp::Files() const {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code a missing folder yields an empty list instead of an exception.
  for (const auto& e : fs::directory_iterator(m_root, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string CLoopbackFtp::Read(const std::string& name) const {
  std::ifstream in(fs::path(m_root) / name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
