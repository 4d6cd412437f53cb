/*
 * Connects to a port on the local host, optionally runs a TLS handshake, and then sends and reads
 * bytes over whichever of the two was set up. Both TLS entry points build on the plain connect and
 * end in the same handshake, which also checks that the server kept the connection. Reads wait
 * with poll and gather bytes in one buffer, so data beyond the packet asked for is kept for the
 * next read. A new connect first drops the old connection and its buffer.
 */
#include "RawClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "base/TestTimeScale.h"

namespace {

// OpenSSL calls this when the key file is encrypted. It returns the length without the terminator,
// or 0 as a failure when the password and its terminator do not fit.
int PassCallback(char* buf, int size, int, void* userdata) {
  const std::string* pass = static_cast<const std::string*>(userdata);
  if (static_cast<int>(pass->size()) + 1 > size) return 0;
  std::memcpy(buf, pass->c_str(), pass->size() + 1);
  return static_cast<int>(pass->size());
}

// The casts to unsigned stop bytes from 0x80 up from being sign-extended. The bytes 2a 00 00 00
// give 42.
uint32_t Le32(const char* p) {
  return static_cast<uint8_t>(p[0]) | static_cast<uint8_t>(p[1]) << 8 |
         static_cast<uint8_t>(p[2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(p[3])) << 24;
}

}  // namespace

RawClient::~RawClient() { Close(); }

void RawClient::Close() {
  if (m_ssl) SSL_free(m_ssl);
  if (m_ctx) SSL_CTX_free(m_ctx);
  // SSL_set_fd does not hand over the descriptor, so it is closed here on its own. The resets
  // below let Close run again without harm.
  if (m_fd >= 0) ::close(m_fd);
  m_ssl = nullptr;
  m_ctx = nullptr;
  m_fd = -1;
  m_buffer.clear();
}

bool RawClient::Connect(uint16_t port) {
  Close();
  m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  return m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
}

bool RawClient::ConnectTls(uint16_t port, const RawTlsOptions& o, int timeoutMs) {
  if (!Connect(port)) return false;
  m_ctx = SSL_CTX_new(TLS_client_method());
  // The callback gets a pointer to this member, so the password is copied here first, and the
  // callback is set before the key file is loaded.
  m_pass = o.pass;
  SSL_CTX_set_default_passwd_cb(m_ctx, PassCallback);
  SSL_CTX_set_default_passwd_cb_userdata(m_ctx, &m_pass);
  if (!o.certPem.empty() &&
      (SSL_CTX_use_certificate_file(m_ctx, o.certPem.c_str(), SSL_FILETYPE_PEM) != 1 ||
       SSL_CTX_use_PrivateKey_file(m_ctx, o.certPem.c_str(), SSL_FILETYPE_PEM) != 1))
    return false;
  if (!o.caFile.empty()) {
    if (SSL_CTX_load_verify_locations(m_ctx, o.caFile.c_str(), nullptr) != 1) return false;
    SSL_CTX_set_verify(m_ctx, SSL_VERIFY_PEER, nullptr);
  }
  if (o.maxTls12) SSL_CTX_set_max_proto_version(m_ctx, TLS1_2_VERSION);
  // This list governs TLS 1.2 and below; TLS 1.3 suites are set separately in OpenSSL.
  if (!o.ciphers.empty() && SSL_CTX_set_cipher_list(m_ctx, o.ciphers.c_str()) != 1) return false;
  return Handshake(timeoutMs);
}

bool RawClient::ConnectTlsWith(uint16_t port, SSL_CTX* ctx, int timeoutMs) {
  if (!Connect(port)) return false;
  // Close frees the context, so the client needs a reference of its own beside the caller's.
  SSL_CTX_up_ref(ctx);
  m_ctx = ctx;
  return Handshake(timeoutMs);
}

bool RawClient::Handshake(int timeoutMs) {
  // Splits milliseconds into seconds and microseconds: 1500 becomes 1 s and 500000 µs. It limits
  // each single receive, not the handshake as a whole.
  timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  m_ssl = SSL_new(m_ctx);
  SSL_set_fd(m_ssl, m_fd);
  bool ok = SSL_connect(m_ssl) == 1;
  // With TLS 1.3 a refused client certificate shows on the first read, so
  // one short read confirms that the server kept the line.
  if (ok) {
    timeval shortWait{0, 300 * 1000};
    setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &shortWait, sizeof shortWait);
    char c;
    // Peeking leaves the byte for the first real read. Running into the time-out is the good
    // outcome here: the server had nothing to say and did not hang up.
    int r = SSL_peek(m_ssl, &c, 1);
    if (r <= 0 && SSL_get_error(m_ssl, r) != SSL_ERROR_WANT_READ &&
        !(SSL_get_error(m_ssl, r) == SSL_ERROR_SYSCALL && (errno == EAGAIN || errno == EWOULDBLOCK)))
      ok = false;
  }
  ERR_clear_error();
  timeval none{0, 0};
  setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &none, sizeof none);
  return ok;
}

bool RawClient::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    int r = m_ssl ? SSL_write(m_ssl, bytes.data(), static_cast<int>(bytes.size()))
                  : static_cast<int>(::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL));
    if (r <= 0) return false;
    // A write may take only part of the bytes, so the loop goes on with the rest.
    bytes.remove_prefix(r);
  }
  return true;
}

int RawClient::ReadSome(char* buf, int n, int timeoutMs) {
  // Bytes that OpenSSL has already decrypted no longer show on the socket, so poll could wait in
  // vain for them.
  if (!(m_ssl && SSL_pending(m_ssl) > 0)) {
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return -2;  // time-out
  }
  int r = m_ssl ? SSL_read(m_ssl, buf, n) : static_cast<int>(::recv(m_fd, buf, n, 0));
  ERR_clear_error();
  return r <= 0 ? -1 : r;
}

std::optional<std::string> RawClient::ReadPacket(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + base::ScaledWait(std::chrono::milliseconds(timeoutMs));
  for (;;) {
    if (m_buffer.size() >= 5) {
      // The first four bytes give the length of the body, which does not include the 5-byte head.
      size_t total = 5 + static_cast<size_t>(Le32(m_buffer.data()));
      if (m_buffer.size() >= total) {
        std::string packet = m_buffer.substr(0, total);
        m_buffer.erase(0, total);
        return packet;
      }
    }
    // Worked out anew on each round, so a peer that sends byte by byte cannot stretch the wait.
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    deadline - std::chrono::steady_clock::now())
                                    .count());
    if (left <= 0) return std::nullopt;
    char chunk[65536];
    int r = ReadSome(chunk, sizeof chunk, left);
    if (r < 0) return std::nullopt;
    m_buffer.append(chunk, r);
  }
}

std::string RawClient::ReadUntilClosed(int timeoutMs, bool* closed) {
  auto deadline = std::chrono::steady_clock::now() + base::ScaledWait(std::chrono::milliseconds(timeoutMs));
  std::string out = std::move(m_buffer);
  m_buffer.clear();
  if (closed) *closed = false;
  for (;;) {
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    deadline - std::chrono::steady_clock::now())
                                    .count());
    if (left <= 0) return out;
    char chunk[65536];
    int r = ReadSome(chunk, sizeof chunk, left);
    // A time-out leaves closed false; an end of the connection or a read error sets it to true.
    if (r == -2) return out;
    if (r < 0) {
      if (closed) *closed = true;
      return out;
    }
    out.append(chunk, r);
  }
}
