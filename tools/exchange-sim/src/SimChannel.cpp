/*
 * Wraps the socket and OpenSSL calls that the simulator needs. A channel works on the plain socket
 * until AcceptTls creates a session, after which Read and WriteAll go through TLS; Wait covers
 * both cases and is meant to come before a Read. The sockets block, so a stuck read or write ends
 * only when the peer acts or another thread shuts the socket down. The free functions set up
 * listeners, accepted sockets and the server's TLS context.
 */
#include "SimChannel.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace exsim {
namespace {

// Limits each blocking read of the handshake, not its whole duration.
constexpr int kHandshakeTimeoutS = 10;

// Reports the oldest queued error and drops the rest, so they are not blamed on a later call.
std::string TlsErrorText() {
  unsigned long e = ERR_get_error();
  if (e == 0) return "no TLS error queued";
  char text[256];
  ERR_error_string_n(e, text, sizeof text);
  ERR_clear_error();
  return text;
}

}  // namespace

SimChannel::~SimChannel() { Close(); }

// Can be repeated, as both members are reset. The session does not own the descriptor, so it is
// closed separately, after the session that uses it. No TLS close alert is sent.
void SimChannel::Close() {
  if (m_ssl) SSL_free(m_ssl);
  m_ssl = nullptr;
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

bool SimChannel::AcceptTls(SSL_CTX* ctx) {
  timeval tv{kHandshakeTimeoutS, 0};
  setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  m_ssl = SSL_new(ctx);
  if (!m_ssl || SSL_set_fd(m_ssl, m_fd) != 1) return false;
  bool ok = SSL_accept(m_ssl) == 1;
  // SSL_get_error also looks at this thread's error queue, so an old entry could make a later
  // result look like a failure.
  ERR_clear_error();
  timeval none{0, 0};
  setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &none, sizeof none);
  return ok;
}

int SimChannel::Wait(int ms) {
  // Decrypted bytes held by the session are invisible to poll: reading 4096 bytes of a 16384-byte
  // record leaves 12288 here while the socket may be empty.
  if (m_ssl && SSL_pending(m_ssl) > 0) return 1;
  pollfd p{m_fd, POLLIN, 0};
  int r = ::poll(&p, 1, ms);
  if (r < 0) return errno == EINTR ? 0 : -1;
  // A hang-up or socket error also counts as readable, and the following Read then reports it.
  return r > 0 ? 1 : 0;
}

int SimChannel::Read(char* buf, int n) {
  if (m_ssl) {
    int r = SSL_read(m_ssl, buf, n);
    if (r > 0) return r;
    int err = SSL_get_error(m_ssl, r);
    ERR_clear_error();
    // Only a proper TLS close alert counts as a clean end; a connection that just breaks off gives
    // -1.
    return err == SSL_ERROR_ZERO_RETURN ? 0 : -1;
  }
  for (;;) {
    ssize_t r = ::recv(m_fd, buf, n, 0);
    if (r >= 0) return static_cast<int>(r);
    if (errno != EINTR) return -1;
  }
}

// Repeats until everything is out, since a send may take only part. It blocks while the peer does
// not read.
bool SimChannel::WriteAll(std::string_view data) {
  while (!data.empty()) {
    if (m_ssl) {
      int r = SSL_write(m_ssl, data.data(), static_cast<int>(data.size()));
      if (r <= 0) {
        ERR_clear_error();
        return false;
      }
      data.remove_prefix(r);
    } else {
      ssize_t r = ::send(m_fd, data.data(), data.size(), MSG_NOSIGNAL);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return false;
      data.remove_prefix(r);
    }
  }
  return true;
}

int BindLoopback(bool listen, uint16_t* port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, which getsockname then reads back.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      (listen && ::listen(fd, 64) != 0) ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    return -1;
  }
  *port = ntohs(addr.sin_port);
  return fd;
}

int AcceptWithin(int listenFd, int ms) {
  pollfd p{listenFd, POLLIN, 0};
  if (::poll(&p, 1, ms) <= 0) return -1;
  int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
  // Answers go out as soon as they are written, so the client's timing is
  // not the simulator's small-write delays.
  int one = 1;
  if (fd >= 0) setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

// Needed for TLS writes, which go through OpenSSL without the MSG_NOSIGNAL flag that plain sends
// use. The mask covers the calling thread only, so each writing thread calls this itself.
void BlockSigpipeInThisThread() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

SSL_CTX* MakeServerTlsContext(const std::string& certFile, const std::string& keyFile,
                              const std::string& caFile, bool requireClientCert,
                              const std::string& ciphers, bool maxTls12, int tlsVersion,
                              std::string* error) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  auto fail = [&](const char* what) -> SSL_CTX* {
    if (error) *error = std::string(what) + ": " + TlsErrorText();
    // Accepts null, so this path also serves a failed SSL_CTX_new.
    SSL_CTX_free(ctx);
    return nullptr;
  };
  if (!ctx) return fail("SSL_CTX_new");
  if (SSL_CTX_use_certificate_chain_file(ctx, certFile.c_str()) != 1) return fail("server certificate");
  if (SSL_CTX_use_PrivateKey_file(ctx, keyFile.c_str(), SSL_FILETYPE_PEM) != 1) return fail("server key");
  if (SSL_CTX_check_private_key(ctx) != 1) return fail("server key does not match");
  if (maxTls12 && SSL_CTX_set_max_proto_version(ctx, TLS1_2_VERSION) != 1) return fail("TLS version");
  // Pins both ends of the range, and being set later it overrides maxTls12.
  if (tlsVersion != 0 && (SSL_CTX_set_min_proto_version(ctx, tlsVersion) != 1 ||
                          SSL_CTX_set_max_proto_version(ctx, tlsVersion) != 1))
    return fail("TLS version");
  // This list governs TLS 1.2 and older; the TLS 1.3 suites are configured separately and stay as
  // they are.
  if (!ciphers.empty() && SSL_CTX_set_cipher_list(ctx, ciphers.c_str()) != 1) return fail("ciphers");
  if (requireClientCert) {
    if (SSL_CTX_load_verify_locations(ctx, caFile.c_str(), nullptr) != 1) return fail("client CA");
    // These names only tell the client which issuers are accepted, so a null list is tolerated.
    // The context takes ownership of them.
    STACK_OF(X509_NAME)* names = SSL_load_client_CA_file(caFile.c_str());
    if (names) SSL_CTX_set_client_CA_list(ctx, names);
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
  }
  return ctx;
}

}  // namespace exsim
