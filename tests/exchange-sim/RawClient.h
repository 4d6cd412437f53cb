// A bare loopback client for tests: blocking socket, optional TLS through
// OpenSSL directly, whole-packet reads by the 5-byte head. Every read has a
// time-out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

struct RawTlsOptions {
  std::string caFile;    // verify the server against it; empty: no verification
  std::string certPem;   // client certificate and key; empty: none
  std::string pass;
  std::string ciphers;   // empty: library default
  bool maxTls12 = false;
};

class RawClient {
 public:
  RawClient() = default;
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool Connect(uint16_t port);
  // TCP connect, then the handshake; false when either fails.
  bool ConnectTls(uint16_t port, const RawTlsOptions& options, int timeoutMs = 5000);
  // The same with a context the caller made (the client takes a reference).
  bool ConnectTlsWith(uint16_t port, SSL_CTX* ctx, int timeoutMs = 5000);
  bool Send(std::string_view bytes);
  // One whole packet, or nothing after the time-out or when the peer closed.
  std::optional<std::string> ReadPacket(int timeoutMs = 5000);
  // Raw bytes until the peer closes or the time-out passes.
  std::string ReadUntilClosed(int timeoutMs = 5000, bool* closed = nullptr);
  void Close();
  SSL* Ssl() const { return m_ssl; }

 private:
  bool Handshake(int timeoutMs);
  int ReadSome(char* buf, int n, int timeoutMs);

  int m_fd = -1;
  SSL_CTX* m_ctx = nullptr;
  SSL* m_ssl = nullptr;
  std::string m_buffer;
  std::string m_pass;
};
