// The reference of the link benchmarks: the smallest echo the kernel and
// OpenSSL allow on loopback. A server thread on a blocking socket without
// Nagle writes back whatever it reads, in one write per read; TLS 1.2 with
// the simulated exchange's server certificate, as the trade link speaks it.
// The link under test and the minimal client below both talk to it, so the
// two differ only in the client.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

class EchoServer {
 public:
  EchoServer() = default;
  ~EchoServer();
  EchoServer(const EchoServer&) = delete;
  EchoServer& operator=(const EchoServer&) = delete;

  // Listens on 127.0.0.1 and serves one connection.
  bool Start(bool tls);
  uint16_t Port() const { return m_port; }

 private:
  void Serve(int fd);

  int m_listen = -1;
  int m_conn = -1;
  uint16_t m_port = 0;
  SSL_CTX* m_ctx = nullptr;
  std::thread m_thread;
};

// The minimal client: blocking writes and reads on the caller's thread.
class MinimalEcho {
 public:
  MinimalEcho() = default;
  ~MinimalEcho();
  MinimalEcho(const MinimalEcho&) = delete;
  MinimalEcho& operator=(const MinimalEcho&) = delete;

  bool Open(bool tls);
  bool Write(const std::string& bytes);
  // Reads exactly n bytes.
  bool Read(std::size_t n);

 private:
  EchoServer m_server;
  int m_fd = -1;
  SSL_CTX* m_ctx = nullptr;
  SSL* m_ssl = nullptr;
  std::string m_buffer;
};
