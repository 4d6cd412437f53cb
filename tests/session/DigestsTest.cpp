/*
 * Checks the SHA-1, MD5 and password digests against known results, with the edge cases of length,
 * encoding and null arguments. Two small helpers turn the buffer-based functions into strings, so
 * that most tests can compare one input with one lower-case hex text.
 */
#include <gtest/gtest.h>

#include <string>

#include "session/Digests.h"

namespace {

// The buffer holds 40 hex digits and the terminator. It starts zeroed, so a refused call would
// return an empty string and not stray bytes.
std::string Sha1Hex(const std::string& text) {
  char out[41] = {};
  EXPECT_NE(SHA1().HexDigest(text.c_str(), out), 0);
  return out;
}

// The length is passed separately, so a NUL inside the text would be digested as well.
std::string Md5(const std::string& text) {
  char out[33] = {};
  Md5Hex(text.data(), out, static_cast<int>(text.size()));
  return out;
}

TEST(Digests, Sha1TestVectors) {
  // SHA-1 works on 64-byte blocks and appends one marker byte and an 8-byte length. 55 bytes just
  // fit (55 + 1 + 8 = 64), 56 force a second block, and 63 to 65 straddle the block boundary
  // itself.
  struct Case {
    std::string text;
    const char* hex;
  } cases[] = {
      {"abc", "a9d6c8324dd7c13bf798e82164c14c0bfe27f39f"},
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
      {std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
      {std::string(63, 'a'), "03f09f5b158a7a8cdad920bddc29b81c18a551f5"},
      {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
      {std::string(65, 'a'), "11655326c708d70319be2610e8a57d9a5b959d3b"},
  };
  for (const Case& c : cases) EXPECT_EQ(Sha1Hex(c.text), c.hex) << c.text.size() << " bytes";
}

TEST(Digests, Sha1RefusesNullArguments) {
  char out[41] = "untouched";
  EXPECT_EQ(SHA1().HexDigest(nullptr, out), 0);
  EXPECT_STREQ(out, "untouched");
  EXPECT_EQ(SHA1().HexDigest("abc", nullptr), 0);
}

// HexDigest has to start from a fresh state on every call, or the second result would continue
// from the first.
TEST(Digests, OneSha1ObjectServesManyDigests) {
  SHA1 sha;
  char first[41], second[41];
  sha.HexDigest("abc", first);
  sha.HexDigest("abc", second);
  EXPECT_STREQ(first, second);
}

TEST(Digests, Md5TestVectors) {
  EXPECT_EQ(Md5("abc"), "9098b617171e5464c43a69093fed6963");
  EXPECT_EQ(Md5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
  // Only len bytes count, also past a NUL.
  char out[33];
  Md5Hex("abcdef", out, 3);
  EXPECT_STREQ(out, "9098b617171e5464c43a69093fed6963");
  Md5Hex("abc", nullptr, 3);
}

TEST(Digests, DigestsOfGbkBytes) {
  // "密码" in GBK (C3 DC C2 EB): digests are over the wire's bytes, not UTF-8.
  const std::string gbk("\xC3\xDC\xC2\xEB");
  EXPECT_EQ(Sha1Hex(gbk), "8cdbe84e176f93e25a0d05a03f2ac69f213d0ad2");
  EXPECT_EQ(Md5(gbk), "d2293e30f0c964c5f6242486aa8a483c");
  EXPECT_NE(Sha1Hex(gbk), Sha1Hex("密码"));
}

// Mode 0 is the SHA-1 of the password alone and ignores the user name. Mode 1 is the MD5 of name
// and password joined, so "a" and "bc" give the digest of "abc".
TEST(Digests, PasswordDigestModes) {
  EXPECT_EQ(PasswordDigest(0, "user", "abc"), "a9d6c8324dd7c13bf798e82164c14c0bfe27f39f");
  EXPECT_EQ(PasswordDigest(1, "a", "bc"), "9098b617171e5464c43a69093fed6963");
  // The input is cut at 199 bytes.
  EXPECT_EQ(PasswordDigest(0, "", std::string(300, 'x')), PasswordDigest(0, "", std::string(199, 'x')));
  // The cut applies to the joined text: after 150 bytes of name only 49 of the password count.
  EXPECT_EQ(PasswordDigest(1, std::string(150, 'u'), std::string(100, 'p')),
            PasswordDigest(1, std::string(150, 'u'), std::string(49, 'p')));
}

}  // namespace
