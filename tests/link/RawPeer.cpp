/*
 * Plays the far end of a TCP connection on the loopback address, with one listener and at most one
 * accepted connection at a time. Reads and writes first poll with a time limit, so a test fails
 * instead of hanging when the other side is silent. Helpers build packets by hand and inspect the
 * process's own sockets, independently of the engine under test.
 */
#include "RawPeer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

int Listen(int* port) {
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, which getsockname reads back below.
  addr.sin_port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(s, 64) != 0) {
    close(s);
    return -1;
  }
  socklen_t len = sizeof addr;
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  *port = ntohs(addr.sin_port);
  return s;
}

// An error or hang-up also counts as ready; the send or recv that follows then reports it.
bool WaitFd(int fd, short events, int ms) {
  pollfd p{fd, events, 0};
  return poll(&p, 1, ms) > 0;
}

}  // namespace

CRawPeer::CRawPeer(int rcvBuf) : m_nRcvBuf(rcvBuf) {
  m_nListen = Listen(&m_nPort);
  // Set on the listener because accepted sockets inherit it, in time for the window offered to the
  // sender.
  if (m_nRcvBuf > 0) setsockopt(m_nListen, SOL_SOCKET, SO_RCVBUF, &m_nRcvBuf, sizeof m_nRcvBuf);
}

CRawPeer::~CRawPeer() {
  CloseConn();
  if (m_nListen >= 0) close(m_nListen);
}

bool CRawPeer::Accept(int ms) {
  CloseConn();
  if (!WaitFd(m_nListen, POLLIN, ms)) return false;
  m_nConn = accept4(m_nListen, nullptr, nullptr, SOCK_CLOEXEC);
  if (m_nConn < 0) return false;
  const int one = 1;
  // Without this, small writes could be merged and SendByteByByte would lose its purpose.
  setsockopt(m_nConn, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return true;
}

bool CRawPeer::Send(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    if (!WaitFd(m_nConn, POLLOUT, 10000)) return false;
    // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a SIGPIPE
    // that would end the process. A short write goes round the loop again.
    const ssize_t n = send(m_nConn, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

bool CRawPeer::SendByteByByte(const std::string& bytes) {
  for (char c : bytes)
    if (!Send(std::string(1, c))) return false;
  return true;
}

bool CRawPeer::Recv(size_t n, std::string* out, int ms) {
  out->clear();
  char buf[65536];
  while (out->size() < n) {
    // The limit applies to each wait, so slow but steady data may take longer than ms in total.
    if (!WaitFd(m_nConn, POLLIN, ms)) return false;
    // Never reads past n: the next Recv starts at the following byte.
    const size_t want = std::min(sizeof buf, n - out->size());
    const ssize_t got = recv(m_nConn, buf, want, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out->append(buf, size_t(got));
  }
  return true;
}

bool CRawPeer::WaitClosed(int ms) {
  char buf[4096];
  for (;;) {
    if (!WaitFd(m_nConn, POLLIN, ms)) return false;
    // Data still arriving before the close is read and dropped.
    const ssize_t got = recv(m_nConn, buf, sizeof buf, 0);
    if (got < 0 && errno == EINTR) continue;
    // End of stream and a reset both count as closed.
    if (got <= 0) return true;
  }
}

void CRawPeer::CloseConn() {
  if (m_nConn >= 0) close(m_nConn);
  // Resetting to -1 makes a second call harmless.
  m_nConn = -1;
}

std::string MakePkg(char type, const std::string& body) {
  // Lowest byte first and without the head: a body of 3000 bytes gives B8 0B 00 00.
  const uint32_t n = uint32_t(body.size());
  std::string pkg;
  pkg.push_back(char(n & 0xFF));
  pkg.push_back(char((n >> 8) & 0xFF));
  pkg.push_back(char((n >> 16) & 0xFF));
  pkg.push_back(char((n >> 24) & 0xFF));
  pkg.push_back(type);
  return pkg + body;
}

std::string MakePkg(char type, size_t bodyLen, char fill) { return MakePkg(type, std::string(bodyLen, fill)); }

std::vector<std::string> OpenSockets() {
  std::vector<std::string> sockets;
  DIR* d = opendir("/proc/self/fd");
  if (d == nullptr) return sockets;
  while (dirent* e = readdir(d)) {
    char target[128] = {};
    const std::string path = std::string("/proc/self/fd/") + e->d_name;
    // One byte less than the zeroed buffer, so the link's text stays terminated.
    const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
    if (n > 0 && std::strncmp(target, "socket:", 7) == 0) sockets.push_back(std::string(e->d_name) + ":" + target);
  }
  closedir(d);
  // Directory order is not fixed; sorted lists can be compared.
  std::sort(sockets.begin(), sockets.end());
  return sockets;
}

int UnusedPort() {
  int port = 0;
  const int s = Listen(&port);
  // Closing frees the port, so a connect to it is refused.
  close(s);
  return port;
}
