/*
 * Checks how the trade client's TLS context is built from its settings, and which servers it then
 * accepts. Settings are filled by hand or loaded from the configuration file, turned into a
 * context, and that context is used for real handshakes with a simulated exchange. Building
 * empties the pass phrase in the settings, so each build needs them filled anew.
 */
#include <gtest/gtest.h>
#include <openssl/ssl.h>

#include <atomic>

#include "RawClient.h"
#include "SimFixture.h"
#include "TempDir.h"
#include "link/TlsClientContext.h"

using namespace exsim;

// Every seeding call made from our own code lands here instead of in the
// library, so a test can see that the context is built without feeding it
// predictable data.
static std::atomic<int> g_seedCalls{0};
// C linkage gives these two functions the library's own symbol names, which is what lets them take
// its place for calls from the program. The counter is never reset, so a check for zero covers the
// whole run up to that point.
extern "C" void RAND_seed(const void*, int) { ++g_seedCalls; }
extern "C" void RAND_add(const void*, int, double) { ++g_seedCalls; }

namespace {

void FillSettings(stuTlsSettings* s, const SimPki& pki) {
  s->certFile = pki.clientPem;
  s->caFile = pki.caCert;
  s->passPhrase = pki.clientPass;
}

struct CtxDeleter {
  void operator()(SSL_CTX* c) const { SSL_CTX_free(c); }
};
using CtxPtr = std::unique_ptr<SSL_CTX, CtxDeleter>;

}  // namespace

TEST(TlsClientContext, ConnectsToTheRightServerOnly) {
  const SimPki* pki = SharedPki();
  ASSERT_TRUE(pki);
  stuTlsSettings s;
  FillSettings(&s, *pki);
  std::string error;
  CtxPtr ctx(BuildTlsClientContext(&s, &error));
  ASSERT_TRUE(ctx) << error;
  EXPECT_TRUE(s.passPhrase.empty());
  EXPECT_EQ(g_seedCalls.load(), 0);

  struct Case {
    std::string serverCert;
    bool connects;
  };
  // One context serves all three handshakes; only the server's certificate changes between them.
  const Case cases[] = {{pki->serverCert, true},
                        {pki->rogueServerCert, false},
                        {pki->expiredServerCert, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serverCert);
    auto sim = StartSim("", c.serverCert);
    ASSERT_TRUE(sim);
    RawClient client;
    EXPECT_EQ(client.ConnectTlsWith(sim->Port(Role::Trade), ctx.get()), c.connects);
    // The handshake count matters only for a server that should connect: for the other two,
    // !c.connects is already true and the count is ignored.
    EXPECT_EQ(sim->Counters(Role::Trade).handshakes == 1 || !c.connects, true);
  }
}

TEST(TlsClientContext, AnonymousServerIsRefused) {
  const SimPki* pki = SharedPki();
  ASSERT_TRUE(pki);
  stuTlsSettings s;
  FillSettings(&s, *pki);
  CtxPtr ctx(BuildTlsClientContext(&s, nullptr));
  ASSERT_TRUE(ctx);
  STACK_OF(SSL_CIPHER)* ciphers = SSL_CTX_get_ciphers(ctx.get());
  ASSERT_TRUE(ciphers);
  // Looks at the offered list itself, so an anonymous suite is found even if no server would pick
  // it.
  for (int i = 0; i < sk_SSL_CIPHER_num(ciphers); ++i) {
    const SSL_CIPHER* c = sk_SSL_CIPHER_value(ciphers, i);
    EXPECT_NE(SSL_CIPHER_get_auth_nid(c), NID_auth_null) << SSL_CIPHER_get_name(c);
  }
  // A server that offers nothing but anonymous suites gets no handshake.
  auto sim = StartSim("[trade]\nmax_tls12 = 1\nciphers = aNULL:@SECLEVEL=0\n");
  ASSERT_TRUE(sim);
  RawClient client;
  EXPECT_FALSE(client.ConnectTlsWith(sim->Port(Role::Trade), ctx.get()));
  EXPECT_EQ(sim->Counters(Role::Trade).handshakes, 0);
}

TEST(TlsClientContext, BadFilesOrPassPhraseGiveNoContext) {
  const SimPki* pki = SharedPki();
  ASSERT_TRUE(pki);
  struct Case {
    const char* name;
    std::string cert, ca, pass, step;
  };
  // Each case spoils one setting and keeps the others valid, so the reported step can only come
  // from that setting.
  const Case cases[] = {
      {"missing client.pem", pki->dir + "/none.pem", pki->caCert, pki->clientPass, "certificate file"},
      {"missing CA file", pki->clientPem, pki->dir + "/none.cer", pki->clientPass, "CA file"},
      {"wrong pass phrase", pki->clientPem, pki->caCert, "654321", "private key"},
      {"no pass phrase", pki->clientPem, pki->caCert, "", "private key"},
      {"pass phrase longer than the library's buffer", pki->clientPem, pki->caCert,
       std::string(2000, '1'), "private key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stuTlsSettings s;
    s.certFile = c.cert;
    s.caFile = c.ca;
    s.passPhrase = c.pass;
    std::string error;
    EXPECT_EQ(BuildTlsClientContext(&s, &error), nullptr);
    EXPECT_EQ(error, c.step);
    // The pass phrase is emptied on failure too, even when the build stops at a file before the
    // key is read.
    EXPECT_TRUE(s.passPhrase.empty());
  }
}

TEST(TlsClientContext, PassPhraseCallbackCopiesOnlyWhatFits) {
  std::string pass = "123456";
  char buf[16];
  EXPECT_EQ(TlsPassPhraseCallback(buf, sizeof buf, 0, &pass), 6);
  EXPECT_STREQ(buf, "123456");
  // Six digits and the closing zero need seven bytes. In this six-byte buffer the callback returns
  // 0 and leaves the first byte alone, rather than passing on a shortened pass phrase.
  char small[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(TlsPassPhraseCallback(small, sizeof small, 0, &pass), 0);
  EXPECT_EQ(small[0], 'x');
  EXPECT_EQ(TlsPassPhraseCallback(buf, sizeof buf, 0, nullptr), 0);
}

TEST(TlsClientContext, SettingsComeFromConfigIniInTheProgramFolder) {
  TempDir home;
  ScopedEnv env("KORVANE_HOME", home.Path().c_str());
  {
    // With no config.ini yet, both paths fall back to names in the program folder and the pass
    // phrase stays empty.
    stuTlsSettings s;
    LoadTlsSettings(&s);
    EXPECT_EQ(s.certFile, home.File("client.pem"));
    EXPECT_EQ(s.caFile, home.File("ca.cer"));
    EXPECT_EQ(s.passPhrase, "");
  }
  // The file is written after the first load, so the second load shows that the configuration is
  // read afresh and that CaFile replaces the default path.
  TempDir::Write(home.File("config.ini"), "[Tls]\nCaFile=/etc/x/root.cer\nKeyPass=246810\n");
  stuTlsSettings s;
  LoadTlsSettings(&s);
  EXPECT_EQ(s.caFile, "/etc/x/root.cer");
  EXPECT_EQ(s.passPhrase, "246810");
  EXPECT_TRUE(s.keyFile.empty());
}
