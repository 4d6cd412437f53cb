#include "session/Digests.h"

#include <openssl/evp.h>

#include <cstring>
#include <memory>

#include "base/Gbk.h"

namespace {

constexpr size_t kMaxDigestInput = 199;

// Hex digits of an EVP digest; false when OpenSSL fails (no digest is written then).
bool EvpHex(const EVP_MD* md, const void* data, size_t len, char* out) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1 || EVP_DigestUpdate(ctx.get(), data, len) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), digest, &size) != 1)
    return false;
  static const char kHex[] = "0123456789abcdef";
  for (unsigned int i = 0; i < size; ++i) {
    out[2 * i] = kHex[digest[i] >> 4];
    out[2 * i + 1] = kHex[digest[i] & 0xF];
  }
  out[2 * size] = '\0';
  return true;
}

}  // namespace

int SHA1::HexDigest(const char* text, char* out) {
  if (text == nullptr || out == nullptr) return 0;
  return EvpHex(EVP_sha1(), text, std::strlen(text), out) ? 1 : 0;
}

void Md5Hex(const char* text, char* out, int len) {
  if (out == nullptr) return;
  if (text == nullptr || len < 0) len = 0;
  if (!EvpHex(EVP_md5(), text == nullptr ? "" : text, static_cast<size_t>(len), out)) out[0] = '\0';
}

std::string PasswordBytes(const std::string& utf8) {
  size_t characters = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++characters;
  std::string bytes = base::Utf8ToGbk(utf8);
  if (bytes.size() > characters) bytes.resize(characters);
  return bytes;
}

std::string PasswordDigest(int encryptionMode, const std::string& userNameAnsi, const std::string& passwordAnsi) {
  std::string input = encryptionMode == 1 ? userNameAnsi + passwordAnsi : passwordAnsi;
  if (input.size() > kMaxDigestInput) input.resize(kMaxDigestInput);
  char out[41] = {};
  if (encryptionMode == 1) {
    Md5Hex(input.data(), out, static_cast<int>(input.size()));
  } else {
    // The digest ends at the first NUL, as a C text does.
    SHA1().HexDigest(input.c_str(), out);
  }
  return out;
}
