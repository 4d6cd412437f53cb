/*
 * Checks which digests the session derives from log-in data and when they change.
 * SetLoginCredentials reads the encryption mode during the call, so the mode has to be set first.
 */
#include <gtest/gtest.h>

#include "session/DataProcess.h"
#include "session/Digests.h"

namespace {

TEST(LoginCredentials, PasswordBytesKeepOneBytePerCharacter) {
  EXPECT_EQ(PasswordBytes("abc123"), "abc123");
  // The two characters take four bytes in GBK, C3 DC C2 EB; the result is cut to the character
  // count, which leaves the first two.
  EXPECT_EQ(PasswordBytes("密码"), "\xC3\xDC");
}

TEST(LoginCredentials, SessionKeepsDigestsNotPasswords) {
  CDataProcess session;
  session.m_iEncryptionMode = 1;
  session.SetLoginCredentials("trader01", "secret", "", "");
  char md5[33];
  // The length is 8 bytes of name plus 6 of password.
  Md5Hex("trader01secret", md5, 14);
  EXPECT_EQ(session.m_strPwdDigest, md5);
  EXPECT_EQ(session.m_strUserName, "trader01");

  // The log-in answer renames the user; the digest a re-login sends stays the same.
  session.m_strUserName = "张三";
  EXPECT_EQ(session.m_strPwdDigest, md5);

  // A further call moves the previous digest to the old one before storing the new.
  session.SetLoginCredentials("trader01", "newer", "", "");
  EXPECT_EQ(session.m_strOldPwdDigest, md5);
}

TEST(LoginCredentials, MemberDigestsShareTheUserNamePrefix) {
  CDataProcess session;
  session.m_iEncryptionMode = 1;
  session.SetLoginCredentials("m01", "pw1", "ex01", "pw2");
  EXPECT_EQ(session.m_strPwdDigest, PasswordDigest(1, "m01", "pw1"));
  // The second digest is also built with m01, not with the exchange account ex01.
  EXPECT_EQ(session.m_strProxyPwdDigest, PasswordDigest(1, "m01", "pw2"));
  EXPECT_EQ(session.m_strProxyAccount, "ex01");

  session.m_iEncryptionMode = 0;
  session.SetLoginCredentials("m01", "abc", "", "");
  EXPECT_EQ(session.m_strPwdDigest, "a9993e364706816aba3e25717850c26c9cd0d89d");
  // An empty second password gives an empty text, not the digest of an empty input.
  EXPECT_EQ(session.m_strProxyPwdDigest, "");
}

}  // namespace
