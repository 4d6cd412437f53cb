// The trade link over TLS against the simulated exchange.
#include <gtest/gtest.h>

#include "LinkTestSupport.h"
#include "SimFixture.h"
#include "link/CommThread.h"
#include "link/LinkNet.h"
#include "link/PeerCertInfo.h"

using namespace exsim;

namespace {

// ASSERT macros need a void function, and a failure here returns from this helper only. The
// calling test runs on and normally fails at its next wait.
void StartTrade(CLinkNet& net, EventSink& sink, const ExchangeSim& sim, int expectInit = 1) {
  ASSERT_EQ(net.InitNet(E_LinkId_Trade, 1, &sink), expectInit);
  char ip[] = "127.0.0.1";
  // Addresses are added in listener order, so the link tries listener 0 first. The stalled
  // handshake test relies on this.
  for (uint16_t port : sim.Ports(Role::Trade)) ASSERT_EQ(net.AddNetAddr(E_LinkId_Trade, ip, port), 1);
  ASSERT_EQ(net.LinkNet(E_LinkId_Trade), 1);
}

// Looks the link up afresh on each call, because another InitNet puts a different object into the
// slot. The slot must be filled.
CCommThread* TradeLink(CLinkNet& net) { return static_cast<CCommThread*>(*net.GetNet(E_LinkId_Trade)); }

}  // namespace

TEST(LinkNetTls, TradeLinkConnectsAfterTheHandshakeAndKeepsThePeerCertificate) {
  const SimPki* pki = SharedPki();
  ASSERT_TRUE(pki);
  TlsHome home(*pki, pki->clientPem, pki->caCert);
  auto sim = StartSim("");
  ASSERT_TRUE(sim);
  EventSink sink;
  CLinkNet net;
  StartTrade(net, sink, *sim);
  ASSERT_TRUE(sink.WaitFor(E_LinkId_Trade, EConnect, 1));
  // The client's handshake ends before the server has checked its certificate.
  EXPECT_TRUE(sim->WaitUntil([&] { return sim->Counters(Role::Trade).handshakes == 1; }, kWait));

  const std::string frame = MakeTradeFrame(50001, 0, 0, "login");
  ASSERT_EQ(net.SendData(E_LinkId_Trade, frame.data(), frame.size()), 0);
  ASSERT_TRUE(sink.WaitFor(E_LinkId_Trade, EReadMessage, 1));
  // The simulator's answer to this frame has the same bytes as the request, so one comparison
  // covers both directions.
  EXPECT_EQ(sink.Events(E_LinkId_Trade, EReadMessage)[0].data, frame);

  // The certificate details belong to the current connection, so they are read while the link is
  // still up.
  auto cert = TradeLink(net)->PeerCertInfo();
  EXPECT_EQ(cert[kCertSubject], "/C=CN/O=Korvane Sim/CN=trade.sim");
  EXPECT_EQ(cert[kCertIssuer], "/C=CN/O=Korvane Sim/CN=Korvane Sim CA");
  EXPECT_EQ(cert[kCertExtOid], pki->extText);
  EXPECT_EQ(cert[kCertExpired], pki->serverExpiry);
  EXPECT_EQ(net.UnLinkAll(), 1);
}

TEST(LinkNetTls, UntrustedPeersNeverGiveEConnect) {
  const SimPki* pki = SharedPki();
  ASSERT_TRUE(pki);
  struct Case {
    const char* name;
    std::string serverCert;
    std::string clientPem;
  };
  // In the first two cases the client must turn down the server; in the third the roles are
  // swapped, with a good server certificate and a client the server refuses.
  const Case cases[] = {
      {"server signed by a rogue CA", pki->rogueServerCert, pki->clientPem},
      {"expired server certificate", pki->expiredServerCert, pki->clientPem},
      {"client certificate the server does not trust", pki->serverCert, pki->rogueClientPem},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TlsHome home(*pki, c.clientPem, pki->caCert);
    auto sim = StartSim("", c.serverCert);
    ASSERT_TRUE(sim);
    EventSink sink;
    CLinkNet net(FastClientTimes());
    StartTrade(net, sink, *sim);
    // Two failed attempts: the link keeps trying and never reports a connection.
    ASSERT_TRUE(sink.WaitFor(E_LinkId_Trade, EClose, 2, std::chrono::seconds(30)));
    EXPECT_TRUE(sink.Events(E_LinkId_Trade, EConnect).empty());
    // Both attempts got through the TCP accept, so it was the handshake that failed, not the
    // connect.
    EXPECT_EQ(sim->Counters(Role::Trade).accepted, 2);
    EXPECT_EQ(net.IsOnLine(E_LinkId_Trade), 0);
    EXPECT_EQ(net.UnLinkAll(), 1);
  }
}

TEST(LinkNetTls, FailedTlsSetUpNeverConnects) {
  const SimPki* pki = SharedPki();
  ASSERT_TRUE(pki);
  struct Case {
    const char* name;
    bool withClientPem;
    int useSsl;
    int initResult;
  };
  // The two cases differ in what InitNet reports: missing files make it return 0, while leaving
  // TLS out returns 1. Either way the trade link ends up without a TLS context.
  const Case cases[] = {
      {"no client.pem", false, 1, 0},
      {"TLS not asked for", true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TlsHome home(*pki, pki->clientPem, pki->caCert, c.withClientPem);
    auto sim = StartSim("");
    ASSERT_TRUE(sim);
    EventSink sink;
    CLinkNet net;
    ASSERT_EQ(net.InitNet(E_LinkId_Trade, c.useSsl, &sink), c.initResult);
    char ip[] = "127.0.0.1";
    // The slot is filled even when InitNet returned 0, so addresses are still taken and LinkNet
    // still starts the thread.
    ASSERT_EQ(net.AddNetAddr(E_LinkId_Trade, ip, sim->Port(Role::Trade)), 1);
    ASSERT_EQ(net.LinkNet(E_LinkId_Trade), 1);
    // Without a context the link has nothing it may connect to and ends.
    EXPECT_TRUE(WaitUntil([&] { return TradeLink(net)->IsRunning() == 0; }));
    // No connection at all shows that the trade link does not fall back to plain TCP.
    EXPECT_EQ(sim->Counters(Role::Trade).accepted, 0);
    // No EClose either: that event follows a failed attempt, and here no attempt was made.
    EXPECT_TRUE(sink.Events().empty());
    EXPECT_EQ(net.UnLink(E_LinkId_Trade), 1);
  }
}

TEST(LinkNetTls, QuoteLinkNeedsNoCertificates) {
  const SimPki* pki = SharedPki();
  ASSERT_TRUE(pki);
  TlsHome home(*pki, pki->clientPem, pki->caCert, false);
  CLinkNet net;
  EXPECT_EQ(net.InitNet(E_LinkId_Quote, 1, nullptr), 1);
  // Same home and same flag as the quote link above, so only the link id decides whether
  // client.pem is needed.
  EXPECT_EQ(net.InitNet(E_LinkId_Trade, 1, nullptr), 0);
}

TEST(LinkNetTls, StalledHandshakeMovesToTheNextAddress) {
  const SimPki* pki = SharedPki();
  ASSERT_TRUE(pki);
  TlsHome home(*pki, pki->clientPem, pki->caCert);
  // Listener 0 takes the connection but leaves the handshake hanging, so the client has to give up
  // on its own.
  auto sim = StartSim("[trade]\nlisteners = 2\nfault.0 = stall\n");
  ASSERT_TRUE(sim);
  EventSink sink;
  CLinkNet net;
  StartTrade(net, sink, *sim);
  ASSERT_TRUE(sink.WaitFor(E_LinkId_Trade, EConnect, 1));
  auto events = sink.Events();
  // One EClose for the abandoned handshake, then the EConnect from listener 1; the stalled
  // connection never counts as connected.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, EClose);
  // A handshake given up on the client side says nothing of when the
  // simulator's accept thread took the stalled connection.
  EXPECT_TRUE(sim->WaitUntil([&] { return sim->AcceptedOn(Role::Trade, 0) == 1; }, kWait));
  EXPECT_EQ(sim->AcceptedOn(Role::Trade, 1), 1);
}

TEST(LinkNetTls, SecondInitNetReplacesTheRunningTradeLink) {
  const SimPki* pki = SharedPki();
  ASSERT_TRUE(pki);
  TlsHome home(*pki, pki->clientPem, pki->caCert);
  auto sim = StartSim("");
  ASSERT_TRUE(sim);
  EventSink sink;
  CLinkNet net;
  StartTrade(net, sink, *sim);
  ASSERT_TRUE(sink.WaitFor(E_LinkId_Trade, EConnect, 1));
  // Runs the whole start again on an occupied slot, without an UnLink: InitNet itself must clear
  // away the running link.
  StartTrade(net, sink, *sim);
  // The sink still holds the first link's EConnect, so the new link's connect is the second.
  ASSERT_TRUE(sink.WaitFor(E_LinkId_Trade, EConnect, 2));
  EXPECT_TRUE(sim->WaitUntil([&] { return sim->Counters(Role::Trade).handshakes == 2; }, kWait));
  EXPECT_EQ(net.UnLinkAll(), 1);
}

// The trade link ends its thread as every client link does: once it has
// ended no connection is current, so it has no peer certificate to give and
// sends nothing.
TEST(LinkNetTls, AnEndedTradeLinkHoldsNoConnection) {
  const SimPki* pki = SharedPki();
  ASSERT_TRUE(pki);
  TlsHome home(*pki, pki->clientPem, pki->caCert);
  auto sim = StartSim("");
  ASSERT_TRUE(sim);
  EventSink sink;
  CLinkNet net;
  StartTrade(net, sink, *sim);
  ASSERT_TRUE(sink.WaitFor(E_LinkId_Trade, EConnect, 1));
  // Shows that there is a certificate while connected; without this the empty result below would
  // prove nothing.
  ASSERT_FALSE(TradeLink(net)->PeerCertInfo().empty());

  // Quitting through the queue ends the thread but leaves the link object in its slot, unlike
  // UnLink, so it can still be questioned. Join makes sure the thread is done before the checks.
  TradeLink(net)->PostMsg(QUEUEMSG_QUIT, "", 1);
  TradeLink(net)->Join();
  EXPECT_TRUE(TradeLink(net)->PeerCertInfo().empty());
  EXPECT_EQ(net.IsOnLine(E_LinkId_Trade), 0);
  const std::string frame = MakeTradeFrame(50001, 0, 0, "login");
  EXPECT_EQ(net.SendData(E_LinkId_Trade, frame.data(), frame.size()), -1);
  EXPECT_EQ(net.UnLinkAll(), 1);
}
