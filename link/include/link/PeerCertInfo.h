// A summary of the peer's certificate after a TLS handshake: four texts under
// fixed keys, kept with the connection for its life.
#pragma once

#include <map>
#include <string>

typedef struct ssl_st SSL;
typedef struct x509_st X509;

inline constexpr const char* kCertSubject = "CertSubject";
inline constexpr const char* kCertIssuer = "CertIssuer";
inline constexpr const char* kCertExtOid = "CertExtOid";
inline constexpr const char* kCertExpired = "CertExpired";
inline constexpr const char* kDefaultCertExtOid = "1.2.86.100.4.3.2";
inline constexpr size_t kMaxCertExtText = 1023;

// Nothing for a null session. Otherwise stores the four texts of the peer's
// certificate (empty texts when it sent none) into *out, when out is set.
void ReadPeerCert(SSL* ssl, std::map<std::string, std::string>* out);
// One-line subject and issuer ("/C=../O=../CN=..") and the default extension's text.
void ReadCertNames(X509* cert, std::string* subject, std::string* issuer, std::string* extText);
// The PrintableString held in the extension `oid` (the default OID when null
// or empty), at most 1023 bytes, up to its first zero byte. 0 when it filled
// *text, -1 otherwise (text unchanged).
int ReadCertExtText(X509* cert, const char* oid, std::string* text);
// notAfter as CCYYMMDD; empty for a null certificate.
void ReadCertExpiry(X509* cert, std::string* text);
