// The trade link's TLS floor under a system OpenSSL configuration that allows
// everything (security level 0, TLS 1.0 upward): servers that speak only TLS
// 1.0 or 1.1, or offer only suites without forward secrecy, are refused,
// although a permissive client completes the handshake with each of them; the
// "Ciphers" setting can widen the list for an old server.
#include <gtest/gtest.h>
#include <openssl/ssl.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "RawClient.h"
#include "SimFixture.h"
#include "TempDir.h"
#include "link/TlsClientContext.h"

using namespace exsim;

namespace {

struct CtxDeleter {
  void operator()(SSL_CTX* c) const { SSL_CTX_free(c); }
};
using CtxPtr = std::unique_ptr<SSL_CTX, CtxDeleter>;

CtxPtr ClientContext(const SimPki& pki, const std::string& ciphers = "") {
  stuTlsSettings s;
  s.certFile = pki.clientPem;
  s.caFile = pki.caCert;
  s.passPhrase = pki.clientPass;
  s.ciphers = ciphers;
  std::string error;
  CtxPtr ctx(BuildTlsClientContext(&s, &error));
  EXPECT_TRUE(ctx) << error;
  return ctx;
}

struct ServerCase {
  const char* name;
  std::string scenario;
  bool rsa;
};

std::vector<ServerCase> WeakServers() {
  return {{"TLS 1.0", "[trade]\ntls = 1.0\nciphers = ALL:@SECLEVEL=0\n", false},
          {"TLS 1.1", "[trade]\ntls = 1.1\nciphers = ALL:@SECLEVEL=0\n", false},
          {"suites without forward secrecy",
           "[trade]\nmax_tls12 = 1\nciphers = AES128-GCM-SHA256:AES256-SHA:CAMELLIA128-SHA:@SECLEVEL=0\n", true}};
}

std::unique_ptr<ExchangeSim> StartWeak(const ServerCase& c) {
  const SimPki* pki = SharedPki();
  return StartSim(c.rsa ? c.scenario + "key = " + pki->rsaServerKey + "\n" : c.scenario,
                  c.rsa ? pki->rsaServerCert : "");
}

}  // namespace

TEST(TlsFloor, WeakServersAreRefusedEvenWhenTheSystemAllowsThem) {
  const SimPki* pki = SharedPki();
  ASSERT_TRUE(pki);
  CtxPtr ctx = ClientContext(*pki);
  ASSERT_TRUE(ctx);
  for (const ServerCase& c : WeakServers()) {
    SCOPED_TRACE(c.name);
    auto sim = StartWeak(c);
    ASSERT_TRUE(sim);
    RawClient permissive;
    ASSERT_TRUE(permissive.ConnectTls(sim->Port(Role::Trade),
                                      {pki->caCert, pki->clientPem, pki->clientPass, "ALL:@SECLEVEL=0", false}))
        << "the server must really speak this";
    RawClient client;
    EXPECT_FALSE(client.ConnectTlsWith(sim->Port(Role::Trade), ctx.get()));
    EXPECT_EQ(sim->Counters(Role::Trade).handshakes, 1);
  }
}

TEST(TlsFloor, TheCiphersSettingWidensTheSuitesButNotTheVersion) {
  const SimPki* pki = SharedPki();
  ASSERT_TRUE(pki);
  CtxPtr widened = ClientContext(*pki, "AES128-GCM-SHA256:@SECLEVEL=0");
  ASSERT_TRUE(widened);
  const std::vector<ServerCase> servers = WeakServers();
  auto old = StartWeak(servers[2]);
  ASSERT_TRUE(old);
  RawClient client;
  EXPECT_TRUE(client.ConnectTlsWith(old->Port(Role::Trade), widened.get()));
  auto tls10 = StartWeak(servers[0]);
  ASSERT_TRUE(tls10);
  RawClient refused;
  EXPECT_FALSE(refused.ConnectTlsWith(tls10->Port(Role::Trade), widened.get()));
}

TEST(TlsFloor, TheCiphersSettingIsReadFromConfigIni) {
  TempDir home;
  ScopedEnv env("KORVANE_HOME", home.Path().c_str());
  TempDir::Write(home.File("config.ini"), "[Tls]\nCiphers=ECDHE+AESGCM\n");
  stuTlsSettings s;
  LoadTlsSettings(&s);
  EXPECT_EQ(s.ciphers, "ECDHE+AESGCM");
}

// The system configuration is read when OpenSSL starts, so it is in place
// before any test runs.
int main(int argc, char** argv) {
  TempDir conf;
  TempDir::Write(conf.File("openssl.cnf"),
                 "openssl_conf = openssl_init\n"
                 "[openssl_init]\nssl_conf = ssl_sect\n"
                 "[ssl_sect]\nsystem_default = system_default_sect\n"
                 "[system_default_sect]\nMinProtocol = TLSv1\nCipherString = ALL:@SECLEVEL=0\n");
  setenv("OPENSSL_CONF", conf.File("openssl.cnf").c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
