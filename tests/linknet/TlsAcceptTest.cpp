// The engine's TLS server handshake on accepted connections, against a bare
// OpenSSL client: a trusted client becomes a link that keeps the client's
// certificate texts, an untrusted one is reported as a failed handshake.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "RawClient.h"
#include "SharedPki.h"
#include "TestSockIf.h"
#include "exchange_sim/SimPackets.h"
#include "link/FTMtSockImpl.h"
#include "link/FTMtSockListen.h"
#include "link/FTMtSockOneLinkThrd.h"
#include "link/PeerCertInfo.h"
#include "link/SockMsg.h"

namespace {

class TlsServerIf : public CTestSockIf {
 public:
  std::atomic<int> sslFails{0};
  void OnSslFail(const stuLinkSetup*, const stuLinkInfo*) override { ++sslFails; }
};

SSL_CTX* ServerContext(const exsim::SimPki& pki) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  if (SSL_CTX_use_certificate_file(ctx, pki.serverCert.c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_use_PrivateKey_file(ctx, pki.serverKey.c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_load_verify_locations(ctx, pki.caCert.c_str(), nullptr) != 1) {
    SSL_CTX_free(ctx);
    return nullptr;
  }
  SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
  SSL_CTX_set_max_proto_version(ctx, TLS1_2_VERSION);
  return ctx;
}

// Hands a listening socket on 127.0.0.1 to the engine; its port.
int AddTlsListener(CTestSockIf& sock, SSL_CTX* ctx) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(fd, 8) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    return 0;
  auto listener = std::make_unique<stuLinkSetup>();
  listener->link.key = sock.NewLinkKey();
  listener->link.sock = fd;
  listener->link.direction = 2;
  listener->link.localPort = ntohs(addr.sin_port);
  listener->link.sslCtx = ctx;
  const int port = listener->link.localPort;
  sock.Engine()->ListenThread()->PostMsg(SOCKMSG_ADD_LISTENER, "", 1, 0, 0, 0, 0,
                                         CQueuePayload::Own(std::move(listener)));
  return port;
}

// Waits for the first accepted link; its key, or empty after the wait.
std::string AcceptedKey(CTestSockIf& srv) {
  if (!srv.WaitFor([](const auto& evs) {
        for (const auto& e : evs)
          if (e.kind == SOCKMSG_LINK_UP && e.direction == 2) return true;
        return false;
      }))
    return "";
  for (const auto& e : srv.Events())
    if (e.kind == SOCKMSG_LINK_UP) return e.key;
  return "";
}

// A running engine with a TLS listener on loopback.
class TlsAccept : public ::testing::Test {
 protected:
  void SetUp() override {
    pki = SharedPki();
    ASSERT_TRUE(pki);
    ctx = ServerContext(*pki);
    ASSERT_TRUE(ctx);
    ASSERT_TRUE(srv.Run());
    port = AddTlsListener(srv, ctx);
    ASSERT_GT(port, 0);
  }
  void TearDown() override {
    // The engine's threads are done with the context before it goes.
    srv.Shutdown();
    SSL_CTX_free(ctx);
  }

  const exsim::SimPki* pki = nullptr;
  SSL_CTX* ctx = nullptr;
  TlsServerIf srv;
  int port = 0;
};

}  // namespace

TEST_F(TlsAccept, TrustedClientBecomesALinkWithItsCertificate) {
  RawClient good;
  ASSERT_TRUE(good.ConnectTls(port, {pki->caCert, pki->clientPem, pki->clientPass, "", true}));
  const std::string key = AcceptedKey(srv);
  ASSERT_FALSE(key.empty());
  std::map<std::string, std::string> cert;
  ASSERT_TRUE(srv.Engine()->PeerCertOf(key, &cert));
  EXPECT_EQ(cert[kCertSubject], "/C=CN/O=Korvane Sim/CN=client");
  EXPECT_EQ(cert[kCertExpired], "20491231");
  const std::string packet = exsim::MakePacket('2', "hello");
  ASSERT_TRUE(good.Send(packet));
  ASSERT_TRUE(srv.WaitCount(SOCKMSG_PACKET, key, 1));
  EXPECT_EQ(srv.Packets(key)[0], packet);

  RawClient rogue;
  EXPECT_FALSE(rogue.ConnectTls(port, {pki->caCert, pki->rogueClientPem, pki->clientPass, "", true}));
  ASSERT_TRUE(srv.WaitFor([&](const auto&) { return srv.sslFails.load() == 1; }));
}

// A packet the socket could not take at once is written on later from the
// send queue's copy, not from the sender's memory its first record was made
// of; the TLS session takes the retry from there and every byte arrives.
TEST_F(TlsAccept, AWriteTheSocketRefusedIsRetriedFromTheQueuesCopy) {
  RawClient client;
  ASSERT_TRUE(client.ConnectTls(port, {pki->caCert, pki->clientPem, pki->clientPass, "", true}));
  const std::string key = AcceptedKey(srv);
  const LinkThreadPtr link = srv.Engine()->LinkOf(key);
  ASSERT_TRUE(link);
  // The client reads nothing yet: the large packets fill the socket buffers
  // (which grow to a few megabytes on loopback), and the write of one of
  // them, tried from this thread while nothing waited, is refused.
  std::vector<std::string> sent;
  std::string reused;
  for (int i = 0; i < 12; ++i) {
    reused = exsim::MakePacket('2', std::string(i < 8 ? 4000000 : 20000 + i, char('a' + i)));
    sent.push_back(reused);
    ASSERT_EQ(srv.SendBytes(*link, reused.data(), int(reused.size()), 1, 3, GetTickTime()), 0) << i;
    reused.assign(reused.size(), 'x');
  }
  for (size_t i = 0; i < sent.size(); ++i) {
    const std::optional<std::string> got = client.ReadPacket(10000);
    ASSERT_TRUE(got) << i;
    EXPECT_EQ(*got, sent[i]) << i;
  }
  EXPECT_EQ(srv.IsLinkUp(key), 1);
  EXPECT_EQ(srv.Count(SOCKMSG_LINK_DOWN, key), 0);
}
