// The small socket and TLS functions under the engine.
#include "link/SockFuncs.h"

#include <gtest/gtest.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "RawPeer.h"
#include "link/LinkInfo.h"

namespace {

TEST(SockFuncs, AddressTextsRoundTrip) {
  sockaddr_in addr;
  ASSERT_EQ(MakeSockAddr(&addr, 8080, "1.2.3.4"), 0);
  int port = 0;
  std::string ip;
  int family = 0;
  ASSERT_EQ(ReadSockAddr(&addr, &port, &ip, &family), 0);
  EXPECT_EQ(ip, "1.2.3.4");
  EXPECT_EQ(port, 8080);
  EXPECT_EQ(family, AF_INET);
  ASSERT_EQ(MakeSockAddr(&addr, 1, ""), 0);
  ReadSockAddr(&addr, nullptr, &ip, nullptr);
  EXPECT_EQ(ip, "0.0.0.0");
  EXPECT_EQ(MakeSockAddr(&addr, 1, "not an address"), -1);
  EXPECT_EQ(ReadSockAddr(nullptr, &port, &ip, &family), -1);
}

TEST(SockFuncs, LinkDisplayNameNamesTheRemotePortOrTheLocalOne) {
  stuLinkInfo link;
  link.peerIp = "10.0.0.1";
  link.peerPort = 8080;
  link.localPort = 9000;
  link.direction = 1;
  EXPECT_EQ(LinkDisplayName(link), "10.0.0.1:P8080");
  link.direction = 2;
  EXPECT_EQ(LinkDisplayName(link), "10.0.0.1:M9000");
}

TEST(SockFuncs, BindsOnlyForALocalAddressOfSevenCharactersOrMore) {
  CRawPeer peer;
  const int localPort = UnusedPort();
  int s = -1;
  // Long enough and local: bound to the port asked for.
  ASSERT_NE(OpenTcpConnection(&s, peer.Port(), "127.0.0.1", "127.0.0.1", localPort), E_OpenResult::Failed);
  uint16_t port = 0;
  GetSocketNames(s, nullptr, &port, nullptr, nullptr);
  EXPECT_EQ(port, localPort);
  close(s);
  // Seven characters, not an address of this host: the bind is tried and fails.
  EXPECT_EQ(OpenTcpConnection(&s, peer.Port(), "127.0.0.1", "1.2.3.4", 0), E_OpenResult::Failed);
  EXPECT_EQ(s, -1);
  // Five characters: not bound at all, so the connect goes ahead.
  ASSERT_NE(OpenTcpConnection(&s, peer.Port(), "127.0.0.1", "1.2.3", 0), E_OpenResult::Failed);
  close(s);
}

TEST(SockFuncs, PlainReceiveAndSendResults) {
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, sv), 0);
  char buf[16];
  int got = -1;
  EXPECT_EQ(SocketRecv(sv[0], nullptr, nullptr, buf, sizeof buf, &got, nullptr), E_RecvResult::WouldBlock);  // would block
  EXPECT_EQ(got, 0);
  EXPECT_EQ(SocketSend(sv[1], nullptr, nullptr, "abc", 3, nullptr), 3);
  EXPECT_EQ(SocketRecv(sv[0], nullptr, nullptr, buf, sizeof buf, &got, nullptr), E_RecvResult::Data);
  EXPECT_EQ(got, 3);
  close(sv[1]);
  EXPECT_EQ(SocketRecv(sv[0], nullptr, nullptr, buf, sizeof buf, &got, nullptr), E_RecvResult::Failed);  // peer closed
  EXPECT_EQ(SocketSend(sv[0], nullptr, nullptr, "abc", 3, nullptr), -1);              // no SIGPIPE
  close(sv[0]);
  EXPECT_EQ(SocketRecv(-1, nullptr, nullptr, buf, sizeof buf, &got, nullptr), E_RecvResult::Failed);
  EXPECT_EQ(SocketSend(-1, nullptr, nullptr, "abc", 3, nullptr), -1);
}

TEST(SockFuncs, TlsResultsMapToTryAgainOrFailure) {
  StartSocketLibraries();
  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  ASSERT_NE(ctx, nullptr);
  SSL* ssl = SSL_new(ctx);
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, sv), 0);
  SSL_set_fd(ssl, sv[0]);
  int err = 0;
  // A handshake step with no answer yet wants to read: not yet.
  EXPECT_EQ(TlsConnectStep(ssl, &err), E_TlsStep::Pending);
  EXPECT_EQ(err, SSL_ERROR_WANT_READ);
  // A system-call error that would block, with no TLS error queued: try again.
  SSL* fresh = SSL_new(ctx);
  errno = EAGAIN;
  EXPECT_EQ(MapTlsResult(fresh, -1, &err), 0);
  errno = ECONNRESET;
  EXPECT_EQ(MapTlsResult(fresh, -1, &err), -1);
  // The peer hung up mid-handshake: failed.
  close(sv[1]);
  EXPECT_EQ(TlsConnectStep(ssl, &err), E_TlsStep::Failed);
  int sock = sv[0];
  CloseSocketAndTls(&sock, &ssl);
  EXPECT_EQ(sock, -1);
  EXPECT_EQ(ssl, nullptr);
  CloseSocketAndTls(&sock, &ssl);  // a second close does nothing
  SSL_free(fresh);
  SSL_CTX_free(ctx);
}

}  // namespace
