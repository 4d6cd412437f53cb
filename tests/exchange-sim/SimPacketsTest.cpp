// Golden bytes of the packets the simulator speaks.
#include <gtest/gtest.h>
#include <zlib.h>

#include "exchange_sim/SimPackets.h"

using namespace exsim;

TEST(SimPackets, ServerListRequestIsSevenBytes) {
  // The explicit length keeps the zero bytes, and splitting the literal keeps the "2" from being
  // read as part of the hex escape.
  EXPECT_EQ(MakeServerListRequest(), std::string("\x02\x00\x00\x00" "2" "\x00\x00", 7));
}

TEST(SimPackets, ServerListEntriesAre21Bytes) {
  std::string p = MakeServerList({{0, "127.0.0.1", 1580}, {1, "10.0.0.200", 0x01020304}});
  // Each entry is 1 + 16 + 4 bytes: a number, the zero-padded address and the port. Two of them
  // make the length 42, 0x2a in the head.
  ASSERT_EQ(p.size(), 5u + 2 * 21);
  EXPECT_EQ(p.substr(0, 5), std::string("\x2a\x00\x00\x00" "2", 5));
  EXPECT_EQ(p[5], 0);
  EXPECT_EQ(p.substr(6, 16), std::string("127.0.0.1\0\0\0\0\0\0\0", 16));
  // 1580 is 0x062c, stored low byte first.
  EXPECT_EQ(p.substr(22, 4), std::string("\x2c\x06\x00\x00", 4));
  EXPECT_EQ(p[26], 1);
  EXPECT_EQ(p.substr(43, 4), std::string("\x04\x03\x02\x01", 4));
}

TEST(SimPackets, QuoteLoginRoundTripsAndPadsWithZeros) {
  std::string p = MakeQuoteLogin('7', "alice", "123456");
  // The 5-byte head and two fields of 20 bytes; the 40 is 0x28 in the head.
  ASSERT_EQ(p.size(), 45u);
  EXPECT_EQ(p.substr(0, 5), std::string("\x28\x00\x00\x00" "7", 5));
  EXPECT_EQ(p.substr(5, 20), std::string("alice") + std::string(15, '\0'));
  QuoteLogin login;
  ASSERT_TRUE(ReadQuoteLogin(p, &login));
  EXPECT_EQ(login.user, "alice");
  EXPECT_EQ(login.password, "123456");
  EXPECT_FALSE(ReadQuoteLogin(p.substr(0, 44), &login));
  // A 20-character name fills its field without a terminator and stays 20 long.
  ASSERT_TRUE(ReadQuoteLogin(MakeQuoteLogin('6', std::string(25, 'u'), ""), &login));
  EXPECT_EQ(login.user, std::string(20, 'u'));
}

TEST(SimPackets, TradeFrameHeadIs44Bytes) {
  std::string p = MakeTradeFrame(80005, -2, 7, "body", 99);
  ASSERT_EQ(p.size(), 5u + 44 + 4);
  // The length counts the 44-byte head and the 4-byte body: 48 is 0x30.
  EXPECT_EQ(p.substr(0, 5), std::string("\x30\x00\x00\x00" "2", 5));
  EXPECT_EQ(p.substr(5, 4), std::string("\x85\x38\x01\x00", 4));
  // The user id is a signed 64-bit number, so -2 is fe followed by seven ff bytes.
  EXPECT_EQ(p.substr(9, 8), std::string(8, '\xff').replace(0, 1, "\xfe"));
  EXPECT_EQ(p.substr(21, 24), std::string(24, '\0'));
  TradeFrame f;
  ASSERT_TRUE(ReadTradeFrame(p, &f));
  EXPECT_EQ(f.msgId, 80005);
  EXPECT_EQ(f.userId, -2);
  EXPECT_EQ(f.errorCode, 7);
  EXPECT_EQ(f.serial, 99);
  EXPECT_EQ(f.body, "body");
  // 48 bytes are one short of the 49 that an empty frame takes. The next frame is long enough but
  // has the wrong type byte.
  EXPECT_FALSE(ReadTradeFrame(p.substr(0, 48), &f));
  EXPECT_FALSE(ReadTradeFrame(MakePacket('3', std::string(44, '\0')), &f));
}

TEST(SimPackets, CompressedQuoteBodyInflatesToTheData) {
  std::string data(3000, 'q');
  std::string body = CompressQuoteBody(data);
  ASSERT_GT(body.size(), 4u);
  // The first four bytes give the size before compression, and the zlib data follows them.
  EXPECT_EQ(GetLe32(body.data()), 3000u);
  std::string out(3000, '\0');
  // uncompress reads this as the room in the buffer and overwrites it with the length it wrote.
  uLongf size = out.size();
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                       reinterpret_cast<const Bytef*>(body.data() + 4), body.size() - 4),
            Z_OK);
  EXPECT_EQ(out, data);
}
