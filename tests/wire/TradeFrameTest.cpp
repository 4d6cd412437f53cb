// Building and reading trade frames: the exact bytes of the heads, the body
// behind them, and the packets the reader refuses before anything reads them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "TradeFrame.h"
#include "TradeMsgId.h"
#include "qx_tradeserver_out_struct.pb.h"

namespace {

namespace P = QX::TRADE::OUTSTRUCT_PROTO;
using Bytes = std::vector<uint8_t>;

// Pins the layout of a trade frame: a 5-byte link head made of a four-byte length and a type byte,
// a 44-byte trade head, then the serialized body from offset 49. The building tests compare bytes
// at fixed offsets or read the heads back. The reading tests pass in whole frames and damaged
// copies of a good one. The last two cover the trade head by itself and the parsing of user id
// text, whose result goes into that head.
TEST(BuildTradeFrame, HeadOnlyFundRequestMatchesTheWireBytes) {
  // 2C is 44, the length of what follows the link head, and 32 is the type character '2'. Then
  // come the message id, 8F 38 01 00 for 80015, and the user id, 06 02 for 518.
  Bytes want = {0x2C, 0x00, 0x00, 0x00, 0x32, 0x8F, 0x38, 0x01, 0x00,
                0x06, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  want.resize(49, 0x00);
  EXPECT_EQ(BuildTradeFrame(E_Msg_UserFund_Req, 518), want);
}

TEST(BuildTradeFrame, HeadFieldsAreLittleEndianAtTheirOffsets) {
  // The bytes within the user id and the serial all differ, so a swapped order or a shifted offset
  // shows. Negative numbers are in two's complement: -2 becomes FE FF FF FF.
  const Bytes f = BuildTradeFrame(-2, 0x0102030405060708LL, nullptr, 0x0A0B0C0D, -3);
  ASSERT_EQ(f.size(), 49u);
  const Bytes id(f.begin() + 5, f.begin() + 9);
  const Bytes user(f.begin() + 9, f.begin() + 17);
  const Bytes error(f.begin() + 17, f.begin() + 21);
  const Bytes reserved(f.begin() + 21, f.begin() + 45);
  const Bytes serial(f.begin() + 45, f.begin() + 49);
  EXPECT_EQ(id, (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(user, (Bytes{0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}));
  EXPECT_EQ(error, (Bytes{0xFD, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(reserved, Bytes(24, 0));
  EXPECT_EQ(serial, (Bytes{0x0D, 0x0C, 0x0B, 0x0A}));
}

TEST(BuildTradeFrame, UserIdBeyond32BitsIsCarriedWhole) {
  // 4294967809 is 2^32 + 513. Cut to 32 bits it would be 513, the id of another user, and the
  // fifth byte would be 0.
  const Bytes f = BuildTradeFrame(E_Msg_UserFund_Req, ParseTradeUserId("4294967809"));
  EXPECT_EQ(Bytes(f.begin() + 9, f.begin() + 17), (Bytes{0x01, 0x02, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}));
}

TEST(BuildTradeFrame, LoginRequestCarriesUserIdZero) {
  P::OutLoginReq req;
  req.set_szuseraccount("u");
  // 518 is passed in, yet the head must hold 0: for the login id the builder ignores the caller's
  // user id.
  const Bytes f = BuildTradeFrame(E_Msg_Login_Req, 518, &req);
  const stuTradeHead head = ReadTradeHead(f.data() + kTradeLinkHeadSize);
  EXPECT_EQ(head.iMsgId, E_Msg_Login_Req);
  EXPECT_EQ(head.iUserId, 0);
}

TEST(BuildTradeFrame, BodyFollowsTheHeadsWithItsLengthInTheLinkHead) {
  P::OutNewOrderReq req;
  req.set_iuid(518);
  req.set_szgoodscode("AG");
  req.set_etradetype(P::E_TradeType_Open);
  req.set_eoperatortype(P::E_OpType_Pc);
  req.set_ioperatorid(518);
  const std::string body = req.SerializeAsString();

  const Bytes f = BuildTradeFrame(E_Msg_NewOrder_Req, 518, &req, 7);
  ASSERT_EQ(f.size(), 49 + body.size());
  EXPECT_EQ(ReadTradeHead(f.data() + kTradeLinkHeadSize).iOrderSerial, 7);
  EXPECT_EQ(std::string(f.begin() + 49, f.end()), body);

  const auto frame = ReadTradeFrame(f.data(), f.size());
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->iMsgId, E_Msg_NewOrder_Req);
  EXPECT_EQ(frame->iErrorCode, 0);
  EXPECT_EQ(frame->nBodySize, body.size());
  // The body is not copied but points into the packet, so the packet must stay alive and unchanged
  // while the frame is used.
  EXPECT_EQ(frame->pBody, f.data() + 49);
}

// The checked serialization would abort the program here.
TEST(BuildTradeFrame, RequestMissingARequiredFieldIsSentWithoutIt) {
  P::OutLoginReq req;
  req.set_szuseraccount("trader");
  // Makes sure the request really is incomplete, or the test would prove nothing.
  ASSERT_FALSE(req.IsInitialized());
  const Bytes f = BuildTradeFrame(E_Msg_Login_Req, 0, &req);
  ASSERT_EQ(f.size(), 49 + req.ByteSizeLong());

  P::OutLoginReq sent;
  // The partial parse is needed because the full one fails on the missing password.
  ASSERT_TRUE(sent.ParsePartialFromArray(f.data() + 49, static_cast<int>(f.size() - 49)));
  EXPECT_EQ(sent.szuseraccount(), "trader");
  EXPECT_FALSE(sent.has_szloginpwd());
}

TEST(ReadTradeFrame, RefusesPacketsThatAreNotWholeTradeFrames) {
  // A 49-byte frame with heads only and a length of 44. Each case below spoils one thing in a copy
  // of it.
  const Bytes good = BuildTradeFrame(E_Msg_UserFund_Res, 0);
  struct Case {
    const char* what;
    Bytes packet;
  };
  std::vector<Case> cases = {
      {"empty", {}},
      {"one byte short of both heads", Bytes(good.begin(), good.end() - 1)},
      {"link head only", Bytes(good.begin(), good.begin() + 5)},
  };
  Bytes heartbeat = good;
  // Byte 4 is the type byte, right after the length.
  heartbeat[4] = '1';
  cases.push_back({"type other than '2'", heartbeat});
  Bytes shortLength = good;
  // One less than the 44 bytes of the trade head.
  shortLength[0] = 43;
  cases.push_back({"body length below the trade head", shortLength});
  Bytes longLength = good;
  // Asks for one byte more than the 49-byte packet holds.
  longLength[0] = 45;
  cases.push_back({"body length past the bytes present", longLength});
  Bytes hugeLength = good;
  // Sets the top byte, which makes the length 0xFF00002C. Read as a signed 32-bit number it would
  // be negative and could slip under an upper bound.
  hugeLength[3] = 0xFF;
  cases.push_back({"body length near 4 GiB", hugeLength});

  for (const Case& c : cases) {
    EXPECT_FALSE(ReadTradeFrame(c.packet.data(), c.packet.size())) << c.what;
  }
  // A null packet is refused even when the size given would be enough.
  EXPECT_FALSE(ReadTradeFrame(nullptr, 49));
}

TEST(ReadTradeFrame, HeadOnlyFrameHasAnEmptyBody) {
  // An error code does not make the reader refuse the frame. It is handed on, and the caller
  // decides what to do with it.
  const Bytes f = BuildTradeFrame(E_Msg_FundChanged_Push, 0, nullptr, 0, -3018);
  const auto frame = ReadTradeFrame(f.data(), f.size());
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->iMsgId, E_Msg_FundChanged_Push);
  EXPECT_EQ(frame->iErrorCode, -3018);
  EXPECT_EQ(frame->nBodySize, 0u);
}

TEST(TradeHead, RoundTripsEveryField) {
  stuTradeHead head;
  head.iMsgId = 200036;
  // Needs more than 32 bits and is negative, so both a cut and a lost sign would show.
  head.iUserId = -9000000000LL;
  head.iErrorCode = -4038;
  // The values 1 to 24 differ from each other, so a moved or reordered byte is caught.
  for (std::size_t i = 0; i < head.reserved.size(); ++i) head.reserved[i] = static_cast<uint8_t>(i + 1);
  head.iOrderSerial = -1;
  uint8_t buf[kTradeHeadSize];
  WriteTradeHead(head, buf);
  const stuTradeHead back = ReadTradeHead(buf);
  EXPECT_EQ(back.iMsgId, head.iMsgId);
  EXPECT_EQ(back.iUserId, head.iUserId);
  EXPECT_EQ(back.iErrorCode, head.iErrorCode);
  EXPECT_EQ(back.reserved, head.reserved);
  EXPECT_EQ(back.iOrderSerial, head.iOrderSerial);
}

TEST(ParseTradeUserId, ReadsSigned64BitNumbers) {
  struct Case {
    const char* text;
    int64_t id;
  };
  const Case cases[] = {
      {"", 0},
      {"518", 518},
      {"2147483648", 2147483648LL},  // one past what a 32-bit parse holds
      {"4294967809", 4294967809LL},
      {"9223372036854775807", INT64_MAX},
      {"-7", -7},
      {"abc", 0},
      {"99999999999999999999", 0},
  };
  // Empty text, text without a number and a number too large all give 0, so a caller cannot tell
  // them from a real 0. Overflow does not stop at the largest value: 9223372036854775807 is kept,
  // while twenty nines give 0.
  for (const Case& c : cases) EXPECT_EQ(ParseTradeUserId(c.text), c.id) << '"' << c.text << '"';
}

}  // namespace
