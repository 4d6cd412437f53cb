// Password digests as lowercase hex text. Passwords never travel in clear on
// the trade link: the log-in and the password change send one of these.
#pragma once

#include <string>

class SHA1 {
 public:
  virtual ~SHA1() = default;
  // SHA-1 of the NUL-terminated byte text as 40 hex digits and a NUL in out
  // (41 bytes). Returns 0 and writes nothing when either pointer is null.
  int HexDigest(const char* text, char* out);
};

// MD5 of len bytes of text as 32 hex digits and a NUL in out (33 bytes);
// nothing happens when out is null.
void Md5Hex(const char* text, char* out, int len);

// The bytes of a password or user name that a digest covers: the text in the
// wire's code page, cut to as many bytes as the text has characters (the server
// keeps digests made by that rule).
std::string PasswordBytes(const std::string& utf8);

// The digest the log-in sends for a password, both texts already in the wire's
// code page: mode 1 is MD5 of user name + password, any other mode SHA-1 of the
// password. The input is cut at 199 bytes.
std::string PasswordDigest(int encryptionMode, const std::string& userNameAnsi, const std::string& passwordAnsi);
