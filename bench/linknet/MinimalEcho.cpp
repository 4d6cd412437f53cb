/*
 * Sends bytes over loopback from a blocking client to a server thread and back, in plain TCP or
 * through TLS. Opening the client starts the server first, then connects to the port the kernel
 * gave it. The server takes a single connection and echoes until a read ends or a write falls
 * short. Teardown runs the other way: the client closes its socket, which ends the server's read,
 * and then the server's thread can be joined.
 */
#include "MinimalEcho.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "SharedPki.h"

namespace {

void NoDelay(int fd) {
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

}  // namespace

EchoServer::~EchoServer() {
  // On Linux this wakes a thread still blocked in accept4, so the join can finish. The descriptor
  // is closed only after the join, so its number cannot be reused while the thread may still pass
  // it to accept4.
  if (m_listen >= 0) ::shutdown(m_listen, SHUT_RDWR);
  if (m_thread.joinable()) m_thread.join();
  if (m_listen >= 0) ::close(m_listen);
  SSL_CTX_free(m_ctx);
}

bool EchoServer::Start(bool tls) {
  const exsim::SimPki* pki = SharedPki();
  if (pki == nullptr) return false;
  if (tls) {
    m_ctx = SSL_CTX_new(TLS_server_method());
    if (!m_ctx || SSL_CTX_use_certificate_file(m_ctx, pki->serverCert.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(m_ctx, pki->serverKey.c_str(), SSL_FILETYPE_PEM) != 1)
      return false;
    // Without this cap two current OpenSSL ends would agree on TLS 1.3, since the client sets no
    // limit of its own.
    SSL_CTX_set_max_proto_version(m_ctx, TLS1_2_VERSION);
  }
  m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in addr is still zero, so bind picks a free one and getsockname writes it back into
  // addr for Port().
  socklen_t len = sizeof addr;
  if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(m_listen, 1) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    return false;
  m_port = ntohs(addr.sin_port);
  m_thread = std::thread([this] {
    const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) Serve(fd);
  });
  return true;
}

void EchoServer::Serve(int fd) {
  NoDelay(fd);
  SSL* ssl = nullptr;
  if (m_ctx) {
    ssl = SSL_new(m_ctx);
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) != 1) {
      SSL_free(ssl);
      ::close(fd);
      return;
    }
  }
  std::vector<char> buf(64 * 1024);
  for (;;) {
    const int n = ssl ? SSL_read(ssl, buf.data(), int(buf.size())) : int(::read(fd, buf.data(), buf.size()));
    if (n <= 0) break;
    const int w = ssl ? SSL_write(ssl, buf.data(), n) : int(::write(fd, buf.data(), size_t(n)));
    if (w != n) break;
  }
  if (ssl) SSL_free(ssl);
  ::close(fd);
}

MinimalEcho::~MinimalEcho() {
  if (m_ssl) {
    SSL_shutdown(m_ssl);
    SSL_free(m_ssl);
  }
  // This runs before the member m_server is destroyed. The server's read then sees the end of the
  // stream, Serve returns, and the join in ~EchoServer does not hang.
  if (m_fd >= 0) ::close(m_fd);
  SSL_CTX_free(m_ctx);
}

bool MinimalEcho::Open(bool tls) {
  if (!m_server.Start(tls)) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(m_server.Port());
  m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_fd < 0 || ::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return false;
  NoDelay(m_fd);
  if (!tls) return true;
  m_ctx = SSL_CTX_new(TLS_client_method());
  m_ssl = SSL_new(m_ctx);
  SSL_set_fd(m_ssl, m_fd);
  return SSL_connect(m_ssl) == 1;
}

bool MinimalEcho::Write(const std::string& bytes) {
  const int n = m_ssl ? SSL_write(m_ssl, bytes.data(), int(bytes.size()))
                      : int(::write(m_fd, bytes.data(), bytes.size()));
  return n == int(bytes.size());
}

bool MinimalEcho::Read(std::size_t n) {
  char buf[64 * 1024];
  // Bytes beyond n stay in m_buffer for the next call: with n = 100 and 150 bytes received, 50
  // remain and count towards the next Read.
  while (m_buffer.size() < n) {
    const int got = m_ssl ? SSL_read(m_ssl, buf, sizeof buf) : int(::read(m_fd, buf, sizeof buf));
    if (got <= 0) return false;
    m_buffer.append(buf, size_t(got));
  }
  m_buffer.erase(0, n);
  return true;
}
