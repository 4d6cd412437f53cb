// The trade link's TLS client context: the client certificate and its key
// from "client.pem", the CA that the server must chain to, peer verification
// and a cipher list without anonymous suites. Built once per trade link.
#pragma once

#include <string>

typedef struct ssl_ctx_st SSL_CTX;

inline constexpr const char* kClientCertFile = "client.pem";
// Forward-secret key exchange only, AEAD suites first; never anonymous,
// unencrypted, CAMELLIA or SHA-1 MAC suites.
inline constexpr const char* kTlsCipherList =
    "ECDHE+AESGCM:ECDHE+CHACHA20:DHE+AESGCM:DHE+CHACHA20:ECDHE+AES+SHA256:ECDHE+AES+SHA384:"
    "!aNULL:!eNULL:!ADH:!AECDH:!kRSA:!PSK:!SRP:!CAMELLIA:!ARIA:!SHA1:!MD5:!LOW:!EXP";
inline constexpr int kTlsVerifyDepth = 4;

// Configuration of the trade link's TLS, from "config.ini" section "Tls":
// "CaFile" (default "ca.cer"), "KeyPass" (default empty) and "Ciphers" (an
// OpenSSL cipher list that replaces the default, for an old server; anonymous
// and unencrypted suites stay excluded whatever it says). Relative file names
// are taken in the program folder.
inline constexpr const char* kTlsSection = "Tls";
inline constexpr const char* kTlsCaFileKey = "CaFile";
inline constexpr const char* kTlsKeyPassKey = "KeyPass";
inline constexpr const char* kTlsCiphersKey = "Ciphers";
inline constexpr const char* kTlsDefaultCaFile = "ca.cer";

struct stuTlsSettings {
  std::string certFile;    // certificate, and the key when keyFile is empty
  std::string caFile;
  std::string keyFile;
  std::string passPhrase;  // wiped by BuildTlsClientContext and on destruction
  std::string ciphers;     // empty: kTlsCipherList

  stuTlsSettings() = default;
  stuTlsSettings(const stuTlsSettings&) = delete;
  stuTlsSettings& operator=(const stuTlsSettings&) = delete;
  ~stuTlsSettings();
};

// Overwrites the text's bytes before it is emptied, so the secret does not
// linger in freed memory.
void WipeSecret(std::string* secret);

// Reads the settings from the program folder's "config.ini".
void LoadTlsSettings(stuTlsSettings* settings);

// Copies the pass phrase behind userdata (a std::string) with its terminator
// when it fits in size bytes; its length, or 0 when it does not fit.
int TlsPassPhraseCallback(char* buf, int size, int rwflag, void* userdata);

// A complete client context, or null: a context is never handed out half
// built. The pass phrase is wiped either way. *error (optional) gets the
// step that failed, never the pass phrase.
SSL_CTX* BuildTlsClientContext(stuTlsSettings* settings, std::string* error);
