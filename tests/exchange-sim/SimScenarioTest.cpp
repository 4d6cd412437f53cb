/*
 * Feeds scenario text to ParseScenario and checks the settings that come back, without starting a
 * simulator. The text is split into sections, one per role, and a key gets its meaning from the
 * section it stands in. The three tests cover accepted keys, refused input and the defaults left
 * by empty text. On failure the parser returns an empty result and puts the reason in the error
 * string.
 */
#include <gtest/gtest.h>

#include "exchange_sim/SimScenario.h"

using namespace exsim;

TEST(SimScenario, ReadsEveryKindOfKey) {
  std::string error;
  auto sc = ParseScenario(
      "; demo\n"
      "[manage]\nlisteners = 2\nfault.0 = refuse\n"
      "[trade]\ncert = /x/s.cer\nkey=/x/s.key\nca = /x/ca.cer\nlisteners = 3\nfault.2 = stall\n"
      "echo = 0\nanswer.80005 = 80006 -3018 0a0B\nmax_tls12 = 1\n"
      "[quote]\nheartbeat = 0\necho = 1\nuser.Alice = pw\nserver_time = 1700000000\n"
      "answer.i = I 0102 z\nanswer.b = b\n",
      &error);
  ASSERT_TRUE(sc) << error;
  EXPECT_EQ(sc->role(Role::Manage).listeners.size(), 2u);
  EXPECT_EQ(sc->role(Role::Manage).listeners[0].fault, Fault::Refuse);
  EXPECT_EQ(sc->role(Role::Trade).listeners.size(), 3u);
  EXPECT_EQ(sc->role(Role::Trade).listeners[2].fault, Fault::StallHandshake);
  EXPECT_EQ(sc->keyFile, "/x/s.key");
  EXPECT_FALSE(sc->echo);
  EXPECT_TRUE(sc->maxTls12);
  // Checked with count first, because operator[] below would insert a default answer for a missing
  // id.
  ASSERT_EQ(sc->tradeAnswers.count(80005), 1u);
  EXPECT_EQ(sc->tradeAnswers[80005].replyId, 80006);
  EXPECT_EQ(sc->tradeAnswers[80005].errorCode, -3018);
  // The length is explicit, and the hex digits may mix cases: 0a0B gives the two bytes 0x0a and
  // 0x0b.
  EXPECT_EQ(sc->tradeAnswers[80005].body, std::string("\x0a\x0b", 2));
  EXPECT_FALSE(sc->role(Role::Quote).answerHeartbeat);
  EXPECT_TRUE(sc->quoteEcho);
  EXPECT_EQ(sc->quoteUsers.at("Alice"), "pw");
  EXPECT_EQ(sc->serverTime, 1700000000);
  EXPECT_EQ(sc->quoteAnswers.at('i').type, 'I');
  EXPECT_TRUE(sc->quoteAnswers.at('i').compress);
  EXPECT_EQ(sc->quoteAnswers.at('b').body, "");
}

TEST(SimScenario, RefusesBadInputWithItsLine) {
  const char* bad[] = {
      "listeners = 1\n",                       // outside a section
      "[bank]\n",                              // unknown section
      "[trade\n",                              // broken header
      "[trade]\nlisteners = 0\n",              // too few
      "[trade]\nlisteners = 17\n",             // too many
      "[trade]\nfault.0 = explode\n",          // unknown fault
      "[trade]\nfault.99 = mute\n",            // index beyond the limit
      "[trade]\nanswer.80005 = 80006\n",       // no error code
      "[trade]\nanswer.80005 = 80006 0 abc\n", // odd hex
      "[trade]\nanswer.x = 1 0\n",             // id not a number
      "[quote]\nanswer.ii = i\n",              // type not one letter
      "[quote]\nuser.a = 123456789012345678901\n",  // longer than the field
      "[quote]\ncert = x\n",                   // a trade key in the quote section
      "[manage]\nheartbeat = 2\n",
      "[manage]\nnoequals\n",
  };
  for (const char* text : bad) {
    // Fresh for each text, so a message left by an earlier case cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(ParseScenario(text, &error)) << text;
    EXPECT_NE(error.find("line "), std::string::npos) << text;
  }
}

TEST(SimScenario, DefaultsServeOneHonestListenerPerRole) {
  // A null error pointer is accepted, at least when parsing succeeds.
  auto sc = ParseScenario("", nullptr);
  ASSERT_TRUE(sc);
  for (int r = 0; r < kRoleCount; ++r) {
    ASSERT_EQ(sc->roles[r].listeners.size(), 1u);
    EXPECT_EQ(sc->roles[r].listeners[0].fault, Fault::None);
  }
  EXPECT_TRUE(sc->echo);
  EXPECT_TRUE(sc->requireClientCert);
}
