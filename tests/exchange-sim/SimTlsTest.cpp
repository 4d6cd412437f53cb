// The trade link of the simulator against a bare OpenSSL client.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <future>

#include "RawClient.h"
#include "SimFixture.h"

using namespace exsim;

namespace {

// Options for a client that the server should accept: it trusts the shared CA and presents the
// client certificate with its pass phrase. The fields are filled by position, and SharedPki() must
// not be null here.
RawTlsOptions GoodClient() {
  const SimPki* pki = SharedPki();
  return {pki->caCert, pki->clientPem, pki->clientPass, "", false};
}

}  // namespace

TEST(SimTls, ClientWithCertificateIsServedAndFramesAreEchoed) {
  auto sim = StartSim("");
  ASSERT_TRUE(sim);
  RawClient c;
  ASSERT_TRUE(c.ConnectTls(sim->Port(Role::Trade), GoodClient()));
  std::string frame = MakeTradeFrame(50001, 0, 0, "hello");
  ASSERT_TRUE(c.Send(frame));
  EXPECT_EQ(c.ReadPacket(), frame);
  ASSERT_TRUE(c.Send(MakePacket('1', {})));
  EXPECT_EQ(c.ReadPacket(), MakePacket('1', {}));
  EXPECT_EQ(sim->Counters(Role::Trade).handshakes, 1);
  // Heartbeats are recorded beside trade frames, so the two sends give two entries.
  ASSERT_EQ(sim->Frames(Role::Trade).size(), 2u);
  EXPECT_EQ(sim->Frames(Role::Trade)[0].bytes, frame);
}

TEST(SimTls, AnswersPerMessageIdFromScenarioOrHandler) {
  auto sim = StartSim("[trade]\necho = 0\nanswer.80005 = 80006 -3018 beef\n");
  ASSERT_TRUE(sim);
  // A handler may return several frames, which are sent in the order of the vector. This one
  // answers 50001 with 50002 and then 60004, both carrying the user id of the request.
  sim->SetTradeHandler(50001, [](const TradeFrame& req) {
    return std::vector<std::string>{MakeTradeFrame(req.msgId + 1, req.userId, 0, req.body + "!"),
                                    MakeTradeFrame(60004, req.userId, 0, "")};
  });
  RawClient c;
  ASSERT_TRUE(c.ConnectTls(sim->Port(Role::Trade), GoodClient()));
  ASSERT_TRUE(c.Send(MakeTradeFrame(80005, 42, 0, "order")));
  // The scenario fixes the reply id, error code and body, while the user id 42 is copied from the
  // request.
  EXPECT_EQ(c.ReadPacket(), MakeTradeFrame(80006, 42, -3018, "\xbe\xef"));
  ASSERT_TRUE(c.Send(MakeTradeFrame(50001, 7, 0, "login")));
  EXPECT_EQ(c.ReadPacket(), MakeTradeFrame(50002, 7, 0, "login!"));
  EXPECT_EQ(c.ReadPacket(), MakeTradeFrame(60004, 7, 0, ""));
  ASSERT_TRUE(c.Send(MakeTradeFrame(12345, 7, 0, "")));  // no answer, no echo
  EXPECT_FALSE(c.ReadPacket(300));
}

TEST(SimTls, RemovingAnOwnersHandlersWaitsForTheCallInFlightAndLeavesTheOthers) {
  auto sim = StartSim("[trade]\necho = 0\nanswer.50001 = 50002 0 ca\n");
  ASSERT_TRUE(sim);
  // The handler signals entered and then blocks on released, which lets the test hold a call in
  // flight for as long as it needs.
  std::promise<void> entered, release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> returned{false};
  // Owners are told apart by address, so it does not matter that both values are 0.
  const int owner = 0, other = 0;
  {
    HandlerOwnerScope scope(&owner);
    sim->SetTradeHandler(50001, [&](const TradeFrame& req) {
      // A promise can be set once only; a second call would throw. The handler is removed before
      // 50001 is sent again, so it runs a single time.
      entered.set_value();
      released.wait();
      return std::vector<std::string>{MakeTradeFrame(50002, req.userId, 0, "slow")};
    });
  }
  {
    HandlerOwnerScope scope(&other);
    sim->SetTradeHandler(50003, [](const TradeFrame& req) {
      return std::vector<std::string>{MakeTradeFrame(50004, req.userId, 0, "kept")};
    });
  }
  RawClient c;
  ASSERT_TRUE(c.ConnectTls(sim->Port(Role::Trade), GoodClient()));
  ASSERT_TRUE(c.Send(MakeTradeFrame(50001, 7, 0, "")));
  // Removal must start while the handler is running, otherwise there would be no call to wait for.
  entered.get_future().wait();
  // The async policy forces a separate thread. A deferred task would not start by itself, and
  // wait_for would report deferred instead of timeout.
  auto removal = std::async(std::launch::async, [&] {
    sim->RemoveHandlers(&owner);
    returned = true;
  });
  EXPECT_EQ(removal.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  EXPECT_FALSE(returned);
  release.set_value();
  removal.get();
  // The call in flight still delivers its answer, although its handler is gone by now.
  EXPECT_EQ(c.ReadPacket(), MakeTradeFrame(50002, 7, 0, "slow"));
  // The removed handler leaves its request to the scenario; the other owner's stays.
  ASSERT_TRUE(c.Send(MakeTradeFrame(50001, 7, 0, "")));
  EXPECT_EQ(c.ReadPacket(), MakeTradeFrame(50002, 7, 0, "\xca"));
  ASSERT_TRUE(c.Send(MakeTradeFrame(50003, 7, 0, "")));
  EXPECT_EQ(c.ReadPacket(), MakeTradeFrame(50004, 7, 0, "kept"));
}

TEST(SimTls, ClientsWithoutAGoodCertificateAreRefused) {
  const SimPki* pki = SharedPki();
  ASSERT_TRUE(pki);
  auto sim = StartSim("");
  ASSERT_TRUE(sim);
  // One client presents no certificate and the other one that the server does not accept; both
  // trust the right CA, so the refusal comes from the server's side.
  RawTlsOptions none{pki->caCert, "", "", "", false};
  RawTlsOptions rogue{pki->caCert, pki->rogueClientPem, pki->clientPass, "", false};
  for (const RawTlsOptions* o : {&none, &rogue}) {
    RawClient c;
    EXPECT_FALSE(c.ConnectTls(sim->Port(Role::Trade), *o));
  }
  // Under TLS 1.3 a client can finish its part of the handshake before the server has judged its
  // certificate. The server's own count is therefore checked as well, and polled because it may
  // lag behind the client.
  ASSERT_TRUE(sim->WaitUntil([&] { return sim->Counters(Role::Trade).handshakeFailures == 2; }, kWait));
  EXPECT_EQ(sim->Counters(Role::Trade).handshakes, 0);
}

TEST(SimTls, ServerCertificatesForTheBadCasesFailVerification) {
  const SimPki* pki = SharedPki();
  ASSERT_TRUE(pki);
  for (const std::string& cert : {pki->rogueServerCert, pki->expiredServerCert}) {
    // The second argument replaces the server certificate. The client is a good one, so what fails
    // is its check of the server.
    auto sim = StartSim("", cert);
    ASSERT_TRUE(sim);
    RawClient c;
    EXPECT_FALSE(c.ConnectTls(sim->Port(Role::Trade), GoodClient())) << cert;
  }
}

TEST(SimTls, StalledHandshakeNeverCompletes) {
  auto sim = StartSim("[trade]\nlisteners = 2\nfault.0 = stall\n");
  ASSERT_TRUE(sim);
  RawClient stalled, good;
  // The TCP connection is accepted but the handshake gets no further, so a short limit of 1000 ms
  // ends the attempt.
  EXPECT_FALSE(stalled.ConnectTls(sim->Port(Role::Trade, 0), GoodClient(), 1000));
  EXPECT_TRUE(sim->WaitUntil([&] { return sim->AcceptedOn(Role::Trade, 0) == 1; }, kWait));
  ASSERT_TRUE(good.ConnectTls(sim->Port(Role::Trade, 1), GoodClient()));
  EXPECT_EQ(sim->Counters(Role::Trade).handshakes, 1);
}

TEST(SimTls, MissingServerFilesFailStart) {
  // Parsing does not look for the files, so missing ones come to light in Start.
  auto sc = ParseScenario("[trade]\ncert = /nonexistent.cer\nkey = /nonexistent.key\n", nullptr);
  ASSERT_TRUE(sc);
  ExchangeSim sim(std::move(*sc));
  std::string error;
  EXPECT_FALSE(sim.Start(&error));
  EXPECT_NE(error.find("server certificate"), std::string::npos);
}

TEST(SimTls, PrivateKeysAreReadableByTheOwnerOnly) {
  const SimPki* pki = SharedPki();
  ASSERT_TRUE(pki);
  for (const char* name : {"ca.key", "rogue.key", "server.key", "server_rsa.key", "client.key", "client.pem",
                           "client_rogue.pem"}) {
    struct stat st {};
    ASSERT_EQ(::stat((pki->dir + "/" + name).c_str(), &st), 0) << name;
    // The mask drops the file-type bits that st_mode also holds, leaving the permissions: read and
    // write for the owner, nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
}
