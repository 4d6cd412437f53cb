// Collects what the code under test writes to the standard error stream.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

class CaptureStderr {
 public:
  CaptureStderr() {
    std::fflush(stderr);
    char path[] = "/tmp/korvane-stderr-XXXXXX";
    m_fd = mkstemp(path);
    m_path = path;
    m_saved = dup(2);
    dup2(m_fd, 2);
  }
  ~CaptureStderr() {
    Restore();
    unlink(m_path.c_str());
  }
  // Stops capturing and gives what was written.
  std::string Text() {
    Restore();
    std::ifstream in(m_path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

 private:
  void Restore() {
    if (m_saved < 0) return;
    std::fflush(stderr);
    dup2(m_saved, 2);
    close(m_saved);
    close(m_fd);
    m_saved = -1;
  }
  int m_fd = -1;
  int m_saved = -1;
  std::string m_path;
};
