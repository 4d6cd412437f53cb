// An FTP server on 127.0.0.1 for the upload tests (Debian's pyftpdlib), on an
// ephemeral port, writing into a fresh folder. Started in the constructor;
// Port() is 0 when it did not come up within the wait.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class CLoopbackFtp {
 public:
  CLoopbackFtp(const std::string& user, const std::string& password);
  ~CLoopbackFtp();
  CLoopbackFtp(const CLoopbackFtp&) = delete;
  CLoopbackFtp& operator=(const CLoopbackFtp&) = delete;

  int Port() const { return m_port; }
  const std::string& Root() const { return m_root; }
  std::string Url() const { return "ftp://127.0.0.1:" + std::to_string(m_port) + "/"; }
  // The names of the files that arrived, sorted.
  std::vector<std::string> Files() const;
  std::string Read(const std::string& name) const;

 private:
  pid_t m_pid = -1;
  int m_port = 0;
  std::string m_root;
};
