// The order of a link's events as its sink sees them, over real sockets:
// packets reach the sink from the receive thread or through the link thread,
// whichever keeps them behind the connect, and the close comes last.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "LinkTestSupport.h"
#include "SharedPki.h"
#include "exchange_sim/SimPackets.h"
#include "link/LinkNet.h"

namespace {

// Accepts a connection, writes a burst the moment the connection is up (over
// TLS one record per packet) and hangs up at once.
class BurstServer {
 public:
  explicit BurstServer(const exsim::SimPki* pki) {
    if (pki != nullptr) {
      m_ctx = SSL_CTX_new(TLS_server_method());
      if (SSL_CTX_use_certificate_file(m_ctx, pki->serverCert.c_str(), SSL_FILETYPE_PEM) != 1 ||
          SSL_CTX_use_PrivateKey_file(m_ctx, pki->serverKey.c_str(), SSL_FILETYPE_PEM) != 1) {
        SSL_CTX_free(m_ctx);
        m_ctx = nullptr;
        return;
      }
    }
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::listen(m_listen, 4) == 0 &&
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
      m_port = ntohs(addr.sin_port);
  }
  ~BurstServer() {
    if (m_listen >= 0) ::close(m_listen);
    SSL_CTX_free(m_ctx);
  }
  BurstServer(const BurstServer&) = delete;
  BurstServer& operator=(const BurstServer&) = delete;

  int Port() const { return m_port; }

  // One TLS connection whose burst leaves in a single write, all its records
  // together, and which then stays open and silent until released (at most
  // 30 s), whatever the client sends.
  bool ServeInOneWriteAndStay(const std::vector<std::string>& packets, std::future<void> release) {
    pollfd p{m_listen, POLLIN, 0};
    if (::poll(&p, 1, 10000) != 1) return false;
    const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return false;
    SSL* ssl = SSL_new(m_ctx);
    SSL_set_fd(ssl, fd);
    bool ok = SSL_accept(ssl) == 1;
    if (ok) {
      SSL_set0_wbio(ssl, BIO_new(BIO_s_mem()));
      for (size_t i = 0; ok && i < packets.size(); ++i)
        ok = SSL_write(ssl, packets[i].data(), int(packets[i].size())) == int(packets[i].size());
      char* sealed = nullptr;
      const long len = BIO_get_mem_data(SSL_get_wbio(ssl), &sealed);
      for (long sent = 0; ok && sent < len;) {
        const ssize_t n = ::send(fd, sealed + sent, size_t(len - sent), MSG_NOSIGNAL);
        ok = n > 0;
        sent += ok ? n : 0;
      }
      release.wait_for(std::chrono::seconds(30));
    }
    SSL_free(ssl);
    ::close(fd);
    return ok;
  }

  // One connection: accept (waiting up to 10 s), handshake, the burst, close.
  bool Serve(const std::vector<std::string>& packets, bool tls) {
    pollfd p{m_listen, POLLIN, 0};
    if (::poll(&p, 1, 10000) != 1) return false;
    const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return false;
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    bool ok = true;
    if (tls) {
      SSL* ssl = SSL_new(m_ctx);
      SSL_set_fd(ssl, fd);
      ok = SSL_accept(ssl) == 1;
      for (size_t i = 0; ok && i < packets.size(); ++i)
        ok = SSL_write(ssl, packets[i].data(), int(packets[i].size())) == int(packets[i].size());
      if (ok) SSL_shutdown(ssl);
      SSL_free(ssl);
    } else {
      for (size_t i = 0; ok && i < packets.size(); ++i)
        ok = ::send(fd, packets[i].data(), packets[i].size(), MSG_NOSIGNAL) ==
             ssize_t(packets[i].size());
    }
    ::close(fd);
    return ok;
  }

 private:
  SSL_CTX* m_ctx = nullptr;
  int m_listen = -1;
  int m_port = 0;
};

}  // namespace

// Connection after connection, the server writes its burst at once and hangs
// up: the first packets are read while the link thread may not yet have
// raised the connect, and over TLS the records read ahead wait in the session
// with nothing more to come on the socket.
TEST(LinkOrder, EachConnectionGivesConnectThenItsPacketsInOrderThenClose) {
  constexpr int kRounds = 6;
  constexpr int kPackets = 300;
  std::vector<std::string> packets;
  for (int i = 0; i < kPackets; ++i)
    packets.push_back(
        exsim::MakePacket('2', std::to_string(i) + std::string(size_t(i % 150), 'q')));
  const exsim::SimPki* pki = SharedPki();
  ASSERT_TRUE(pki);
  for (bool tls : {false, true}) {
    SCOPED_TRACE(tls ? "TLS" : "plain");
    std::unique_ptr<TlsHome> home;
    if (tls) home = std::make_unique<TlsHome>(*pki, pki->clientPem, pki->caCert);
    BurstServer server(tls ? pki : nullptr);
    ASSERT_NE(server.Port(), 0);
    const unsigned id = tls ? E_LinkId_Trade : E_LinkId_Quote;
    EventSink sink;
    CLinkNet net(FastClientTimes());
    char ip[] = "127.0.0.1";
    ASSERT_EQ(net.InitNet(id, 1, &sink), 1);
    ASSERT_EQ(net.AddNetAddr(id, ip, server.Port()), 1);
    ASSERT_EQ(net.LinkNet(id), 1);
    for (int round = 0; round < kRounds; ++round) {
      ASSERT_TRUE(server.Serve(packets, tls));
      ASSERT_TRUE(sink.WaitFor(id, EClose, size_t(round) + 1));
    }
    EXPECT_EQ(net.UnLinkAll(), 1);

    const std::vector<RecordedEvent> events = sink.Events();
    ASSERT_EQ(events.size(), size_t(kRounds) * (kPackets + 2));
    for (int round = 0; round < kRounds; ++round) {
      SCOPED_TRACE(round);
      const size_t first = size_t(round) * (kPackets + 2);
      EXPECT_EQ(events[first].kind, EConnect);
      for (int i = 0; i < kPackets; ++i) {
        const RecordedEvent& e = events[first + 1 + size_t(i)];
        ASSERT_EQ(e.kind, EReadMessage) << "packet " << i;
        ASSERT_EQ(e.data, packets[size_t(i)]) << "packet " << i;
      }
      EXPECT_EQ(events[first + kPackets + 1].kind, EClose);
    }
  }
}

// Records that came in one piece are read ahead by the session at its first
// read, leaving the socket empty while the connection stays open: the link
// must hand them all on without waiting for the socket to bring more.
TEST(LinkOrder, RecordsReadAheadAllReachTheSinkWhileTheConnectionStaysOpen) {
  constexpr int kPackets = 200;
  std::vector<std::string> packets;
  for (int i = 0; i < kPackets; ++i) packets.push_back(exsim::MakePacket('2', std::to_string(i)));
  const exsim::SimPki* pki = SharedPki();
  ASSERT_TRUE(pki);
  TlsHome home(*pki, pki->clientPem, pki->caCert);
  BurstServer server(pki);
  ASSERT_NE(server.Port(), 0);
  bool served = false;
  std::promise<void> release;
  std::thread serving(
      [&] { served = server.ServeInOneWriteAndStay(packets, release.get_future()); });
  EventSink sink;
  CLinkNet net(FastClientTimes());
  char ip[] = "127.0.0.1";
  ASSERT_EQ(net.InitNet(E_LinkId_Trade, 1, &sink), 1);
  ASSERT_EQ(net.AddNetAddr(E_LinkId_Trade, ip, server.Port()), 1);
  ASSERT_EQ(net.LinkNet(E_LinkId_Trade), 1);
  const bool all = sink.WaitFor(E_LinkId_Trade, EReadMessage, kPackets);
  release.set_value();
  serving.join();
  EXPECT_EQ(net.UnLinkAll(), 1);
  ASSERT_TRUE(all);
  EXPECT_TRUE(served);
  const std::vector<RecordedEvent> reads = sink.Events(E_LinkId_Trade, EReadMessage);
  ASSERT_EQ(reads.size(), size_t(kPackets));
  for (int i = 0; i < kPackets; ++i)
    EXPECT_EQ(reads[size_t(i)].data, packets[size_t(i)]) << "packet " << i;
}
