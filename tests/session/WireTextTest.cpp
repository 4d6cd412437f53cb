/*
 * Checks the conversion between UTF-8 and GBK text and the digests the session keeps of a log-in.
 * The first two tests call the converters directly, with good and bad input. The others go from
 * password bytes to SetLoginCredentials and compare the stored digests with ones computed beside
 * them, so m_iEncryptionMode has to be set before the credentials.
 */
#include <gtest/gtest.h>

#include "session/DataProcess.h"
#include "session/Digests.h"
#include "session/WireText.h"

namespace {

TEST(WireText, GbkRoundTrip) {
  EXPECT_EQ(ToWireText("密码"), "\xC3\xDC\xC2\xEB");
  EXPECT_EQ(FromWireText("\xC3\xDC\xC2\xEB"), "密码");
  EXPECT_EQ(FromWireText("AG9999"), "AG9999");
  EXPECT_EQ(ToWireText(""), "");
}

TEST(WireText, BadBytesAreReplacedNotDropped) {
  EXPECT_EQ(FromWireText("A\xFF" "B"), "A\xEF\xBF\xBD" "B");
  EXPECT_EQ(FromWireText("A\xC3"), "A\xEF\xBF\xBD");  // a lead byte cut off at the end
  // The emoji takes four bytes in UTF-8 but becomes one question mark.
  EXPECT_EQ(ToWireText("a😀b"), "a?b");               // no GBK form
}

TEST(LoginCredentials, PasswordBytesKeepOneBytePerCharacter) {
  EXPECT_EQ(PasswordBytes("abc123"), "abc123");
  // Two characters keep two bytes, so of the four GBK bytes C3 DC C2 EB the last two are cut.
  EXPECT_EQ(PasswordBytes("密码"), "\xC3\xDC");
}

TEST(LoginCredentials, SessionKeepsDigestsNotPasswords) {
  CDataProcess session;
  session.m_iEncryptionMode = 1;
  session.SetLoginCredentials("trader01", "secret", "", "");
  char md5[33];
  // The length 14 is 8 for the name plus 6 for the password.
  Md5Hex("trader01secret", md5, 14);
  EXPECT_EQ(session.m_strPwdDigest, md5);
  EXPECT_EQ(session.m_strUserName, "trader01");

  // The log-in answer renames the user; the digest a re-login sends stays the same.
  session.m_strUserName = "张三";
  EXPECT_EQ(session.m_strPwdDigest, md5);

  session.SetLoginCredentials("trader01", "newer", "", "");
  EXPECT_EQ(session.m_strOldPwdDigest, md5);
}

TEST(LoginCredentials, MemberDigestsShareTheUserNamePrefix) {
  CDataProcess session;
  session.m_iEncryptionMode = 1;
  session.SetLoginCredentials("m01", "pw1", "ex01", "pw2");
  EXPECT_EQ(session.m_strPwdDigest, PasswordDigest(1, "m01", "pw1"));
  EXPECT_EQ(session.m_strProxyPwdDigest, PasswordDigest(1, "m01", "pw2"));
  EXPECT_EQ(session.m_strProxyAccount, "ex01");

  // The session is reused, so the empty second password must also clear the proxy digest stored
  // above.
  session.m_iEncryptionMode = 0;
  session.SetLoginCredentials("m01", "abc", "", "");
  EXPECT_EQ(session.m_strPwdDigest, "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(session.m_strProxyPwdDigest, "");
}

}  // namespace
