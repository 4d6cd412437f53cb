// One accepted connection of the simulator, plain or TLS, over a blocking
// socket. Only its own serving thread reads and writes it; another thread may
// only wake it with Interrupt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace exsim {

class SimChannel {
 public:
  explicit SimChannel(int fd) : m_fd(fd) {}
  ~SimChannel();

  SimChannel(const SimChannel&) = delete;
  SimChannel& operator=(const SimChannel&) = delete;

  // Runs the TLS server handshake; false when it fails or times out.
  bool AcceptTls(SSL_CTX* ctx);
  // 1 when bytes can be read, 0 after ms without any, -1 on error.
  int Wait(int ms);
  // Bytes read (at most n), 0 when the peer closed, -1 on error.
  int Read(char* buf, int n);
  bool WriteAll(std::string_view data);
  void Close();

  int Fd() const { return m_fd; }

 private:
  int m_fd;
  SSL* m_ssl = nullptr;
};

// A socket bound to 127.0.0.1 on an ephemeral port; listening unless `listen`
// is false (then connects to it are refused). -1 on failure.
int BindLoopback(bool listen, uint16_t* port);
// Waits up to ms for a connection; its socket, or -1.
int AcceptWithin(int listenFd, int ms);
// Keeps SIGPIPE from ending the process when the calling thread writes to a
// closed peer; the write reports EPIPE instead.
void BlockSigpipeInThisThread();

// The trade link's server context; null with *error set on failure.
SSL_CTX* MakeServerTlsContext(const std::string& certFile, const std::string& keyFile,
                              const std::string& caFile, bool requireClientCert,
                              const std::string& ciphers, bool maxTls12, int tlsVersion,
                              std::string* error);

}  // namespace exsim
