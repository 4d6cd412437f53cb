/*
 * Reads a peer certificate's subject, issuer, one extension's text and expiry date as strings.
 * ReadPeerCert takes the certificate from the TLS session, runs the other readers on it and files
 * their results in the caller's map; without a certificate the four entries are empty.
 */
#include "link/PeerCertInfo.h"

#include <openssl/asn1.h>
#include <openssl/objects.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

std::string OneLineName(X509_NAME* name) {
  if (!name) return {};
  // With no buffer given, the library allocates the text, so it is freed here after the copy.
  char* text = X509_NAME_oneline(name, nullptr, 0);
  if (!text) return {};
  std::string out(text);
  OPENSSL_free(text);
  return out;
}

}  // namespace

void ReadPeerCert(SSL* ssl, std::map<std::string, std::string>* out) {
  if (!ssl) return;
  // get1 takes a reference of its own, hence the X509_free below. The result may be null, which
  // the readers accept.
  X509* cert = SSL_get1_peer_certificate(ssl);
  std::string subject, issuer, ext, expiry;
  ReadCertNames(cert, &subject, &issuer, &ext);
  ReadCertExpiry(cert, &expiry);
  if (cert) X509_free(cert);
  if (!out) return;
  (*out)[kCertSubject] = subject;
  (*out)[kCertIssuer] = issuer;
  (*out)[kCertExtOid] = ext;
  (*out)[kCertExpired] = expiry;
}

void ReadCertNames(X509* cert, std::string* subject, std::string* issuer, std::string* extText) {
  subject->clear();
  issuer->clear();
  extText->clear();
  if (!cert) return;
  *subject = OneLineName(X509_get_subject_name(cert));
  *issuer = OneLineName(X509_get_issuer_name(cert));
  ReadCertExtText(cert, nullptr, extText);
}

// Returns 0 on success and -1 otherwise, leaving *text as it was. A null or empty oid selects the
// default one.
int ReadCertExtText(X509* cert, const char* oid, std::string* text) {
  if (!cert) return -1;
  if (!oid || !*oid) oid = kDefaultCertExtOid;
  // Parsed on the spot rather than registered in the library's object
  // table, which is process-wide and would grow with every distinct OID.
  ASN1_OBJECT* obj = OBJ_txt2obj(oid, 1);
  if (!obj) return -1;
  int index = X509_get_ext_by_OBJ(cert, obj, -1);
  ASN1_OBJECT_free(obj);
  if (index < 0) return -1;
  X509_EXTENSION* ext = X509_get_ext(cert, index);
  ASN1_OCTET_STRING* value = ext ? X509_EXTENSION_get_data(ext) : nullptr;
  if (!value) return -1;
  const unsigned char* p = ASN1_STRING_get0_data(value);
  ASN1_STRING* decoded = d2i_ASN1_PRINTABLESTRING(nullptr, &p, ASN1_STRING_length(value));
  if (!decoded) return -1;
  const char* bytes = reinterpret_cast<const char*>(ASN1_STRING_get0_data(decoded));
  size_t len = static_cast<size_t>(ASN1_STRING_length(decoded));
  if (len > kMaxCertExtText) len = kMaxCertExtText;
  // The string stops at the first NUL byte or at the length cap, whichever comes first.
  text->assign(bytes, strnlen(bytes, len));
  ASN1_STRING_free(decoded);
  return 0;
}

void ReadCertExpiry(X509* cert, std::string* text) {
  text->clear();
  if (!cert) return;
  // The library reads both time forms with the RFC 5280 century rule (two
  // year digits below 50 are 20xx) and four-digit years as they stand.
  std::tm tm{};
  if (ASN1_TIME_to_tm(X509_get0_notAfter(cert), &tm) != 1) return;
  char buf[48];
  // tm counts years from 1900 and months from 0: year 131, month 2, day 7 gives "20310307".
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  *text = buf;
}
