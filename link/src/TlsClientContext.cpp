#include "link/TlsClientContext.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <cstring>

#include "base/PrivateProfile.h"
#include "base/ProgramFolder.h"

namespace {

constexpr uint32_t kSettingBuffer = 260;
constexpr uint32_t kCipherBuffer = 2048;

std::string InProgramFolder(const std::string& name) {
  if (name.empty() || name[0] == '/') return name;
  return base::ProgramFilePath(name);
}

}  // namespace

stuTlsSettings::~stuTlsSettings() { WipeSecret(&passPhrase); }

void WipeSecret(std::string* secret) {
  if (!secret->empty()) OPENSSL_cleanse(secret->data(), secret->size());
  secret->clear();
  secret->shrink_to_fit();
}

void LoadTlsSettings(stuTlsSettings* s) {
  std::string ini = base::ProgramFilePath("config.ini");
  std::string ca;
  base::GetPrivateProfileString(kTlsSection, kTlsCaFileKey, kTlsDefaultCaFile, &ca, kSettingBuffer,
                                ini);
  s->certFile = base::ProgramFilePath(kClientCertFile);
  s->caFile = InProgramFolder(ca);
  s->keyFile.clear();
  WipeSecret(&s->passPhrase);
  base::GetPrivateProfileString(kTlsSection, kTlsKeyPassKey, "", &s->passPhrase, kSettingBuffer,
                                ini);
  base::GetPrivateProfileString(kTlsSection, kTlsCiphersKey, "", &s->ciphers, kCipherBuffer, ini);
}

int TlsPassPhraseCallback(char* buf, int size, int /*rwflag*/, void* userdata) {
  const std::string* pass = static_cast<const std::string*>(userdata);
  if (!pass || !buf || size < 1 || pass->size() + 1 > static_cast<size_t>(size)) return 0;
  std::memcpy(buf, pass->c_str(), pass->size() + 1);
  return static_cast<int>(pass->size());
}

SSL_CTX* BuildTlsClientContext(stuTlsSettings* s, std::string* error) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  auto fail = [&](const char* step) -> SSL_CTX* {
    if (error) *error = step;
    ERR_clear_error();
    WipeSecret(&s->passPhrase);
    SSL_CTX_free(ctx);
    return nullptr;
  };
  if (!ctx) return fail("SSL_CTX_new");
  if (SSL_CTX_load_verify_locations(ctx, s->caFile.c_str(), nullptr) != 1) return fail("CA file");
  if (SSL_CTX_use_certificate_file(ctx, s->certFile.c_str(), SSL_FILETYPE_PEM) != 1)
    return fail("certificate file");
  SSL_CTX_set_default_passwd_cb(ctx, TlsPassPhraseCallback);
  SSL_CTX_set_default_passwd_cb_userdata(ctx, &s->passPhrase);
  const std::string& keyFile = s->keyFile.empty() ? s->certFile : s->keyFile;
  int keyLoaded = SSL_CTX_use_PrivateKey_file(ctx, keyFile.c_str(), SSL_FILETYPE_PEM);
  // The context keeps no way back to the pass phrase once the key is in.
  SSL_CTX_set_default_passwd_cb(ctx, nullptr);
  SSL_CTX_set_default_passwd_cb_userdata(ctx, nullptr);
  WipeSecret(&s->passPhrase);
  if (keyLoaded != 1) return fail("private key");
  if (SSL_CTX_check_private_key(ctx) != 1) return fail("key does not match the certificate");
  SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
  SSL_CTX_set_verify_depth(ctx, kTlsVerifyDepth);
  SSL_CTX_set_options(ctx, SSL_OP_ALL);
  // TLS 1.2 exactly. At most, as the exchange's servers speak it: there the
  // server judges the client certificate inside the handshake, so a refused
  // client never sees a finished handshake (TLS 1.3 would report one first).
  // At least, whatever the system's OpenSSL configuration allows: the link
  // carries password digests and orders.
  if (SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION) != 1 ||
      SSL_CTX_set_max_proto_version(ctx, TLS1_2_VERSION) != 1)
    return fail("protocol version");
  const std::string ciphers =
      (s->ciphers.empty() ? std::string(kTlsCipherList) : s->ciphers) + ":!aNULL:!eNULL";
  if (SSL_CTX_set_cipher_list(ctx, ciphers.c_str()) != 1) return fail("cipher list");
  return ctx;
}
