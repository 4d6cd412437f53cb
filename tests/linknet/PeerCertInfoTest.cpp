/*
 * Checks the texts read from a server's certificate: subject, issuer, extension text and expiry
 * date. The same readers are run on PEM files, on a null certificate and on the session of a live
 * TLS connection. The file cases use the readers for single texts, while the live case goes
 * through the map that ReadPeerCert fills.
 */
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>

#include "RawClient.h"
#include "SimFixture.h"
#include "link/PeerCertInfo.h"

using namespace exsim;

namespace {

// Returns null when the file can't be opened or holds no readable PEM certificate; otherwise the
// caller owns the result and must release it with X509_free.
X509* LoadCert(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return nullptr;
  X509* cert = PEM_read_X509(f, nullptr, nullptr, nullptr);
  std::fclose(f);
  return cert;
}

}  // namespace

TEST(PeerCertInfo, CertificateTexts) {
  const SimPki* pki = SharedPki();
  ASSERT_TRUE(pki);
  struct Case {
    std::string file;
    std::string subject;
    std::string ext;
    std::string expiry;
  };
  const std::string issuer = "/C=CN/O=Korvane Sim/CN=Korvane Sim CA";
  const Case cases[] = {
      // Two year digits 49 are 2049, not 1949.
      {pki->serverCert, "/C=CN/O=Korvane Sim/CN=trade.sim", pki->extText, "20491231"},
      {pki->serverNoExtCert, "/C=CN/O=Korvane Sim/CN=noext.sim", "", "20491231"},
      {pki->expiredServerCert, "/C=CN/O=Korvane Sim/CN=expired.sim", "", "20200101"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    X509* cert = LoadCert(c.file);
    ASSERT_TRUE(cert);
    std::string subject, iss, ext, expiry;
    ReadCertNames(cert, &subject, &iss, &ext);
    ReadCertExpiry(cert, &expiry);
    EXPECT_EQ(subject, c.subject);
    EXPECT_EQ(iss, issuer);
    EXPECT_EQ(ext, c.ext);
    EXPECT_EQ(expiry, c.expiry);
    std::string untouched = "keep";
    // An extension the certificate lacks gives -1 and leaves the output as it was.
    EXPECT_EQ(ReadCertExtText(cert, "1.2.3.4", &untouched), -1);
    EXPECT_EQ(untouched, "keep");
    X509_free(cert);
  }
}

TEST(PeerCertInfo, NullCertificateGivesEmptyTexts) {
  // The texts start non-empty, so the joined string is empty only if all four were cleared.
  std::string subject = "x", issuer = "x", ext = "x", expiry = "x";
  ReadCertNames(nullptr, &subject, &issuer, &ext);
  ReadCertExpiry(nullptr, &expiry);
  EXPECT_EQ(subject + issuer + ext + expiry, "");
  std::map<std::string, std::string> map;
  ReadPeerCert(nullptr, &map);
  EXPECT_TRUE(map.empty());
}

TEST(PeerCertInfo, MapOfALiveSessionHoldsTheServersCertificate) {
  const SimPki* pki = SharedPki();
  ASSERT_TRUE(pki);
  auto sim = StartSim("");
  ASSERT_TRUE(sim);
  RawClient c;
  ASSERT_TRUE(c.ConnectTls(sim->Port(Role::Trade), {pki->caCert, pki->clientPem, pki->clientPass, "", false}));
  // The old subject shows that an existing entry is overwritten, not kept.
  std::map<std::string, std::string> map{{kCertSubject, "old"}};
  ReadPeerCert(c.Ssl(), &map);
  EXPECT_EQ(map[kCertSubject], "/C=CN/O=Korvane Sim/CN=trade.sim");
  EXPECT_EQ(map[kCertIssuer], "/C=CN/O=Korvane Sim/CN=Korvane Sim CA");
  EXPECT_EQ(map[kCertExtOid], pki->extText);
  EXPECT_EQ(map[kCertExpired], pki->serverExpiry);
  ReadPeerCert(c.Ssl(), nullptr);  // computes and stores nothing
}
