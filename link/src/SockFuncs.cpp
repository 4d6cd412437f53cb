/*
 * Wraps TCP sockets and OpenSSL sessions behind one set of calls for connecting, waiting, sending,
 * receiving and closing. A connection starts non-blocking in OpenTcpConnection, and TlsConnectStep
 * or TlsAcceptStep may then be repeated until the handshake is done. SocketRecv and SocketSend use
 * TLS when given a session and the plain socket otherwise. TLS outcomes pass through MapTlsResult,
 * which relies on the thread's error queue having been cleared before the call.
 */
#include "link/SockFuncs.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <fcntl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "link/mytoolkit.h"

namespace {

constexpr int kSockBufSize = 65536;

// An interrupted call counts as one to repeat later, not as a failure.
bool WouldBlock(int err) { return err == EAGAIN || err == EWOULDBLOCK || err == EINTR; }

// Holds the lock for a scope; with a null lock it does nothing.
class CTlsLockScope {
 public:
  explicit CTlsLockScope(CFTLock* lock) : m_pLock(lock) {
    if (m_pLock) m_pLock->Enter();
  }
  ~CTlsLockScope() {
    if (m_pLock) m_pLock->Leave();
  }
  CTlsLockScope(const CTlsLockScope&) = delete;
  CTlsLockScope& operator=(const CTlsLockScope&) = delete;

 private:
  CFTLock* m_pLock;
};

// A TLS call's outcome is read from the thread's error queue, which must be
// empty before the call. Clearing it walks every slot and frees in each even
// when it holds nothing, which per packet cost as much as the decryption, so
// only a queue that holds an error is cleared: SSL_get_error looks no further
// than whether one is there.
void ClearTlsErrors() {
  if (ERR_peek_error() != 0) ERR_clear_error();
}

// Returns 1 when the socket has something to report, and 0 for a timeout, a failed poll or a
// negative socket. A negative ms waits without limit.
int WaitFor(int sock, short events, int ms) {
  if (sock < 0) return 0;
  pollfd p{sock, events, 0};
  const int n = poll(&p, 1, ms < 0 ? -1 : ms);
  // An error or hang-up also ends the wait: the next call reports it.
  return n > 0 ? 1 : 0;
}

}  // namespace

void StartSocketLibraries() {
  // Writing to a closed connection then returns an error instead of ending the process. TLS writes
  // depend on this, as only the plain send passes MSG_NOSIGNAL.
  std::signal(SIGPIPE, SIG_IGN);
  OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr);
}

// A null or empty ip means all local interfaces. Other text must be a dotted IPv4 address, or the
// result is -1.
int MakeSockAddr(sockaddr_in* addr, int port, const char* ip, int family) {
  std::memset(addr, 0, sizeof *addr);
  addr->sin_family = sa_family_t(family);
  addr->sin_port = htons(uint16_t(port));
  if (ip == nullptr || *ip == '\0') {
    addr->sin_addr.s_addr = htonl(INADDR_ANY);
    return 0;
  }
  return inet_pton(AF_INET, ip, &addr->sin_addr) == 1 ? 0 : -1;
}

int ReadSockAddr(const sockaddr_in* addr, int* port, std::string* ip, int* family) {
  if (addr == nullptr) return -1;
  if (port) *port = ntohs(addr->sin_port);
  if (family) *family = addr->sin_family;
  if (ip) {
    // The address is stored in network order, so its bytes in memory already run left to right:
    // 127, 0, 0, 1.
    const auto* b = reinterpret_cast<const unsigned char*>(&addr->sin_addr.s_addr);
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    *ip = text;
  }
  return 0;
}

void SetNoDelay(int sock) {
  const int on = 1;
  setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// On Connecting the caller owns a socket whose connect is still running: wait until it is
// writable, then ask ConnectResult. On Failed *sock is -1 and nothing is left to close.
E_OpenResult OpenTcpConnection(int* sock, int port, const char* ip, const char* localIp, int localPort) {
  *sock = -1;
  sockaddr_in remote;
  if (MakeSockAddr(&remote, port, ip) != 0) return E_OpenResult::Failed;
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (s < 0) return E_OpenResult::Failed;
  // Closing resets the connection instead of lingering in TIME_WAIT.
  const linger lg{1, 0};
  setsockopt(s, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
  // Buffer sizes are set before connect because the TCP window scale is settled in the handshake.
  setsockopt(s, SOL_SOCKET, SO_SNDBUF, &kSockBufSize, sizeof kSockBufSize);
  setsockopt(s, SOL_SOCKET, SO_RCVBUF, &kSockBufSize, sizeof kSockBufSize);
  SetNoDelay(s);
  if (localIp != nullptr && std::strlen(localIp) > 6) {
    sockaddr_in local;
    if (MakeSockAddr(&local, localPort, localIp) != 0 ||
        bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
      close(s);
      return E_OpenResult::Failed;
    }
  }
  *sock = s;
  if (connect(s, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0) return E_OpenResult::Connected;
  // After EINTR the connect carries on in the background, just as with EINPROGRESS.
  if (errno == EINPROGRESS || errno == EINTR) return E_OpenResult::Connecting;
  close(s);
  *sock = -1;
  return E_OpenResult::Failed;
}

// Returns 0 or the connect's errno. Reading SO_ERROR also clears it, so keep the first answer.
int ConnectResult(int sock) {
  int err = 0;
  socklen_t len = sizeof err;
  if (getsockopt(sock, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return errno;
  return err;
}

int SetSocketBlocking(int sock, int blocking) {
  const int flags = fcntl(sock, F_GETFL, 0);
  if (flags >= 0) fcntl(sock, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK);
  return 0;
}

// Sends the TLS close notice, without waiting for the peer's, before the socket is shut down, as
// it could not go out afterwards. Both handles stay allocated until CloseSocketAndTls.
void ShutdownSocketAndTls(int sock, SSL* ssl, CFTLock* tlsLock) {
  if (ssl != nullptr) {
    CTlsLockScope scope(tlsLock);
    ClearTlsErrors();
    SSL_shutdown(ssl);
  }
  if (sock >= 0) shutdown(sock, SHUT_RDWR);
}

// Takes no lock, so no other thread may still be using the session. Clearing the handles makes a
// second call do nothing.
void CloseSocketAndTls(int* sock, SSL** ssl) {
  if (ssl != nullptr && *ssl != nullptr) {
    SSL_free(*ssl);
    *ssl = nullptr;
  }
  if (sock != nullptr && *sock >= 0) {
    close(*sock);
    *sock = -1;
  }
}

int WaitReadable(int sock, int ms) { return WaitFor(sock, POLLIN, ms); }

int WaitWritable(int sock, int ms) { return WaitFor(sock, POLLOUT, ms); }

int SelectSockets(std::vector<pollfd>& fds, int ms) {
  // An empty list returns at once instead of sleeping for ms.
  if (fds.empty()) return 0;
  const int n = poll(fds.data(), fds.size(), ms < 0 ? -1 : ms);
  return n > 0 ? n : 0;
}

// Outputs keep their old values when the socket cannot supply the address, for example the peer of
// an unconnected socket.
void GetSocketNames(int sock, std::string* localIp, uint16_t* localPort, std::string* peerIp,
                    uint16_t* peerPort) {
  sockaddr_in addr;
  socklen_t len = sizeof addr;
  int port = 0;
  if (localIp || localPort) {
    std::memset(&addr, 0, sizeof addr);
    if (getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
      ReadSockAddr(&addr, &port, localIp, nullptr);
      if (localPort) *localPort = uint16_t(port);
    }
  }
  if (peerIp || peerPort) {
    // getsockname overwrites len, so it is set again.
    len = sizeof addr;
    std::memset(&addr, 0, sizeof addr);
    if (getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
      ReadSockAddr(&addr, &port, peerIp, nullptr);
      if (peerPort) *peerPort = uint16_t(port);
    }
  }
}

// Call it right after the TLS call, on the same thread. A positive result passes through, 0 means
// try again later and -1 means the connection failed.
int MapTlsResult(SSL* ssl, int result, int* tlsErr) {
  // Saved first, since later library calls may change errno.
  const int savedErrno = errno;
  const int err = SSL_get_error(ssl, result);
  if (tlsErr) *tlsErr = err;
  switch (err) {
    case SSL_ERROR_NONE:
      return result < 0 ? 0 : result;
    case SSL_ERROR_WANT_READ:
    case SSL_ERROR_WANT_WRITE:
    case SSL_ERROR_WANT_X509_LOOKUP:
    case SSL_ERROR_WANT_CONNECT:
    case SSL_ERROR_WANT_ACCEPT:
      return 0;
    case SSL_ERROR_SYSCALL:
      // Only a -1 with a temporary errno and no queued error can be retried; an end of stream is a
      // failure.
      if (result == -1 && WouldBlock(savedErrno) && ERR_peek_error() == 0) return 0;
      return -1;
    default:
      return -1;
  }
}

// MoreData asks the caller to read again before waiting on the socket.
E_RecvResult SocketRecv(int sock, SSL* ssl, CFTLock* tlsLock, char* buf, int size, int* got, int* tlsErr) {
  *got = 0;
  if (tlsErr) *tlsErr = 0;
  if (ssl == nullptr) {
    if (sock < 0) return E_RecvResult::Failed;
    const ssize_t n = recv(sock, buf, size_t(size), 0);
    if (n > 0) {
      *got = int(n);
      return E_RecvResult::Data;
    }
    if (n < 0 && WouldBlock(errno)) return E_RecvResult::WouldBlock;
    // A result of 0 means the peer closed the connection, so size must be above 0.
    return E_RecvResult::Failed;
  }
  CTlsLockScope scope(tlsLock);
  ClearTlsErrors();
  const int n = SSL_read(ssl, buf, size);
  if (n > 0) {
    *got = n;
    // Records read ahead and not yet decrypted count too: the socket will
    // not wake a wait for them.
    return SSL_has_pending(ssl) ? E_RecvResult::MoreData : E_RecvResult::Data;
  }
  return MapTlsResult(ssl, n, tlsErr) == 0 ? E_RecvResult::WouldBlock : E_RecvResult::Failed;
}

// Returns the bytes accepted, possibly fewer than size, 0 to try again or -1 on failure. After a
// 0, a TLS write must be repeated with the same data.
int SocketSend(int sock, SSL* ssl, CFTLock* tlsLock, const char* buf, int size, int* tlsErr) {
  if (tlsErr) *tlsErr = 0;
  if (ssl == nullptr) {
    if (sock < 0) return -1;
    const ssize_t n = send(sock, buf, size_t(size), MSG_NOSIGNAL);
    if (n > 0) return int(n);
    if (n == 0 || WouldBlock(errno)) return 0;
    return -1;
  }
  CTlsLockScope scope(tlsLock);
  ClearTlsErrors();
  const int n = SSL_write(ssl, buf, size);
  if (n > 0) return n;
  return MapTlsResult(ssl, n, tlsErr);
}

// Runs the handshake as far as it gets without blocking. After Pending, wait for the socket and
// call again.
E_TlsStep TlsConnectStep(SSL* ssl, int* tlsErr) {
  ClearTlsErrors();
  const int r = SSL_connect(ssl);
  if (r == 1) return E_TlsStep::Done;
  return MapTlsResult(ssl, r, tlsErr) == 0 ? E_TlsStep::Pending : E_TlsStep::Failed;
}

E_TlsStep TlsAcceptStep(SSL* ssl, int* tlsErr) {
  ClearTlsErrors();
  const int r = SSL_accept(ssl);
  if (r == 1) return E_TlsStep::Done;
  return MapTlsResult(ssl, r, tlsErr) == 0 ? E_TlsStep::Pending : E_TlsStep::Failed;
}
