// Parsing received bodies: what the runtime accepts, what it refuses, and that
// every class a received frame can carry survives the trip through a frame.
#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TradeFrame.h"
#include "TradeMsgId.h"
#include "WireFill.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "qx_tradeserver_out_struct_sl.pb.h"

namespace {

namespace P = QX::TRADE::OUTSTRUCT_PROTO;
using Bytes = std::vector<uint8_t>;

// Sends bodies through the whole receive path: a message is built into a frame, ReadTradeFrame
// splits the frame, and ParseTradeBody fills a message of the expected class. Each test asserts
// that the frame was read first, so a refusal after that comes from the error code or the body and
// not from the framing. This notice, with its required fields set, is the common starting point
// that tests clear fields from or append bytes to. A frame read this way points into the packet's
// bytes, so the packet must outlive it.
P::OutUserNotice ValidNotice() {
  P::OutUserNotice n;
  n.set_inoticeid(42);
  n.set_sscda("2026-12-17");
  n.set_enoticetype(P::E_Noticetype_Ordinary);
  n.set_sstitle("\xcd\xa8\xd6\xaa");  // GBK text
  return n;
}

// A frame whose body is given as raw bytes, for bodies no class would write.
Bytes FrameWithBody(int32_t id, const std::string& body, int32_t errorCode = 0) {
  // Starts from a frame with heads only, whose length field does not yet count a body.
  Bytes f = BuildTradeFrame(id, 0, nullptr, 0, errorCode);
  // The length counts the trade head and the body but not the link head: a 10-byte body gives 44 +
  // 10 = 54.
  const uint32_t length = static_cast<uint32_t>(kTradeHeadSize + body.size());
  // Low byte first, over the first four bytes of the frame: 300 is written as 2C 01 00 00.
  for (int i = 0; i < 4; ++i) f[i] = static_cast<uint8_t>(length >> (8 * i));
  f.insert(f.end(), body.begin(), body.end());
  return f;
}

// Encodes a field tag as the wire format has it, the number shifted left by three with the wire
// type in the low bits, as a varint. Tag(3, 0) is 24, the single byte 18, while Tag(999, 0) is
// 7992 and takes two bytes, B8 3E.
std::string Tag(int number, int wireType) {
  std::string out;
  google::protobuf::io::StringOutputStream s(&out);
  google::protobuf::io::CodedOutputStream c(&s);
  c.WriteTag(static_cast<uint32_t>(number << 3 | wireType));
  // The stream grows the string ahead of what is written. Trim gives back the spare bytes, so that
  // out ends with the tag when it is returned.
  c.Trim();
  return out;
}

TEST(ParseTradeBody, ValidBodyParses) {
  const P::OutUserNotice sent = ValidNotice();
  const Bytes f = BuildTradeFrame(E_Msg_Notice_Res, 0, &sent);
  const auto frame = ReadTradeFrame(f.data(), f.size());
  ASSERT_TRUE(frame);
  P::OutUserNotice got;
  ASSERT_TRUE(ParseTradeBody(*frame, got));
  EXPECT_EQ(got.sstitle(), sent.sstitle());
  EXPECT_EQ(got.enoticetype(), P::E_Noticetype_Ordinary);
}

// The frame itself is readable and its body complete, so the error code alone makes the parse
// refuse. The target message stays unset, so a caller must look at the code and not at the fields.
TEST(ParseTradeBody, FrameWithErrorCodeIsNotParsed) {
  const P::OutUserNotice sent = ValidNotice();
  const Bytes f = BuildTradeFrame(E_Msg_Notice_Res, 0, &sent, 0, 1);
  const auto frame = ReadTradeFrame(f.data(), f.size());
  ASSERT_TRUE(frame);
  P::OutUserNotice got;
  EXPECT_FALSE(ParseTradeBody(*frame, got));
  EXPECT_FALSE(got.has_inoticeid());
}

TEST(ParseTradeBody, BodyMissingARequiredFieldFails) {
  P::OutUserNotice sent = ValidNotice();
  // BuildTradeFrame still writes the incomplete message, so the gap reaches the parser.
  sent.clear_sstitle();
  const Bytes f = BuildTradeFrame(E_Msg_Notice_Res, 0, &sent);
  const auto frame = ReadTradeFrame(f.data(), f.size());
  ASSERT_TRUE(frame);
  P::OutUserNotice got;
  EXPECT_FALSE(ParseTradeBody(*frame, got));
}

TEST(ParseTradeBody, MissingRequiredFieldInsideARepeatedRecordFailsTheWholeAnswer) {
  P::OutGetUserOrderRes sent;
  sent.set_iuid(518);
  wire_fill::FillMessage(*sent.add_outorders(), false);
  // The check for required fields goes down into nested records. One incomplete order refuses the
  // answer, the well-formed order before it included, rather than being dropped from the list.
  sent.add_outorders();  // an order with none of its required fields
  const Bytes f = BuildTradeFrame(E_Msg_UserOrder_Res, 0, &sent);
  const auto frame = ReadTradeFrame(f.data(), f.size());
  ASSERT_TRUE(frame);
  P::OutGetUserOrderRes got;
  EXPECT_FALSE(ParseTradeBody(*frame, got));
}

TEST(ParseTradeBody, UnknownFieldsAreIgnored) {
  std::string body = ValidNotice().SerializeAsString();
  body += Tag(999, 0) + std::string("\x05", 1);       // varint
  // The string is 4 bytes long: the length prefix 3, then the three bytes it announces.
  body += Tag(1000, 2) + std::string("\x03xyz", 4);   // length-delimited
  const Bytes f = FrameWithBody(E_Msg_Notice_Res, body);
  const auto frame = ReadTradeFrame(f.data(), f.size());
  ASSERT_TRUE(frame);
  P::OutUserNotice got;
  ASSERT_TRUE(ParseTradeBody(*frame, got));
  EXPECT_EQ(got.inoticeid(), 42);
  EXPECT_EQ(got.sstitle(), ValidNotice().sstitle());
}

// The runtime moves an enumeration number it does not list into the unknown
// fields: an optional field then reads as unset, a required one is missing and
// the whole message fails.
TEST(ParseTradeBody, UnlistedEnumValue) {
  // 127 is the largest value that fits in one varint byte, so the field is the two bytes 18 7F.
  const std::string unlisted = Tag(3, 0) + std::string("\x7f", 1);  // eNoticetype = 127
  P::OutUserNotice base = ValidNotice();
  base.clear_enoticetype();

  {
    // The partial form is needed because base lacks a required field here, and the checked
    // serialization may abort on that.
    const Bytes f = FrameWithBody(E_Msg_Notice_Res, base.SerializePartialAsString() + unlisted);
    const auto frame = ReadTradeFrame(f.data(), f.size());
    ASSERT_TRUE(frame);
    P::OutUserNotice got;
    EXPECT_FALSE(ParseTradeBody(*frame, got)) << "required enumeration with an unlisted value";
  }
  {
    // The required enumeration now has a listed value, so only the optional field 9 is in
    // question.
    base.set_enoticetype(P::E_Noticetype_Reading);
    const std::string optionalUnlisted = Tag(9, 0) + std::string("\x7f", 1);  // eEssystem = 127
    const Bytes f = FrameWithBody(E_Msg_Notice_Res, base.SerializeAsString() + optionalUnlisted);
    const auto frame = ReadTradeFrame(f.data(), f.size());
    ASSERT_TRUE(frame);
    P::OutUserNotice got;
    ASSERT_TRUE(ParseTradeBody(*frame, got));
    EXPECT_FALSE(got.has_eessystem());
    EXPECT_EQ(got.eessystem(), P::E_Essystem_Other);
    // The unlisted number is kept among the unknown fields and not lost, and it is the only one
    // there.
    EXPECT_EQ(got.GetReflection()->GetUnknownFields(got).field_count(), 1);
  }
}

TEST(ParseTradeBody, CancelAllAndCancelOneShareTheirClass) {
  P::SLOutNewOrderReq one;
  one.set_iuid(518);
  one.set_eoperatortype(P::E_OpType_Pc);
  one.set_ioperatorid(518);
  // Copied before the order number is set, so all lacks it. The presence of iordersn is what
  // differs between the two bodies, and it must survive the trip.
  P::SLOutNewOrderReq all = one;
  one.set_iordersn(9001);

  for (const auto& [id, req] : {std::pair{E_Msg_Sl_CancelOrder_Req, one}, std::pair{E_Msg_Sl_CancelAllOrders_Req, all}}) {
    const Bytes f = BuildTradeFrame(id, 518, &req);
    const auto frame = ReadTradeFrame(f.data(), f.size());
    ASSERT_TRUE(frame);
    P::SLOutNewOrderReq got;
    ASSERT_TRUE(ParseTradeBody(*frame, got));
    EXPECT_EQ(got.has_iordersn(), id == E_Msg_Sl_CancelOrder_Req);
  }
}

// Every class that a received frame can carry, with its required fields set,
// parses back equal from a frame; with one required field missing, it fails.
TEST(ParseTradeBody, EveryReceivedClassRoundTripsThroughAFrame) {
  // Only answers and pushes are collected, since request ids are sent and not received.
  std::vector<int32_t> ids;
  for (const auto& p : TradeMsgPairs()) ids.push_back(p.eResId);
  for (const auto& p : TradePushes()) ids.push_back(p.eId);

  std::set<std::string> classes;
  auto* factory = google::protobuf::MessageFactory::generated_factory();
  for (int32_t id : ids) {
    const auto* desc = TradeBodyDescriptor(id);
    // Skips ids that carry no body class, and tests a class that several ids share only once,
    // under the first of them.
    if (!desc || !classes.insert(desc->full_name()).second) continue;
    SCOPED_TRACE(desc->full_name());
    std::unique_ptr<google::protobuf::Message> sent(factory->GetPrototype(desc)->New());
    wire_fill::FillMessage(*sent, true, 3);

    const Bytes f = BuildTradeFrame(id, 518, sent.get());
    const auto frame = ReadTradeFrame(f.data(), f.size());
    ASSERT_TRUE(frame);
    std::unique_ptr<google::protobuf::Message> got(sent->New());
    ASSERT_TRUE(ParseTradeBody(*frame, *got));
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*sent, *got));

    // Clears the first required field found and stops, as one gap is enough to fail the parse. A
    // class with no required field passes through without this check.
    for (int i = 0; i < desc->field_count(); ++i) {
      if (!desc->field(i)->is_required()) continue;
      sent->GetReflection()->ClearField(sent.get(), desc->field(i));
      const Bytes partial = BuildTradeFrame(id, 518, sent.get());
      const auto pf = ReadTradeFrame(partial.data(), partial.size());
      ASSERT_TRUE(pf);
      EXPECT_FALSE(ParseTradeBody(*pf, *got)) << desc->field(i)->name();
      break;
    }
  }
  // Guards against an empty pass: if the tables shrank or their ids no longer led to classes, the
  // loop above would check little and still succeed.
  EXPECT_GE(classes.size(), 60u);
}

}  // namespace
