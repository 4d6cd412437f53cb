/*
 * Packs a trade request into one little-endian frame and takes received frames apart again. A
 * frame is a 4-byte length, a type byte, the trade head and an optional protobuf body.
 * ReadTradeFrame checks the envelope and yields a view, which ParseTradeBody then turns into a
 * message.
 */
#include "TradeFrame.h"

#include <google/protobuf/message_lite.h>

#include <charconv>
#include <climits>

#include "base/LittleEndian.h"
#include "TradeMsgId.h"

void WriteTradeHead(const stuTradeHead& head, uint8_t* pOut) {
  base::le::Store32(pOut + 0, static_cast<uint32_t>(head.iMsgId));
  base::le::Store64(pOut + 4, static_cast<uint64_t>(head.iUserId));
  base::le::Store32(pOut + 12, static_cast<uint32_t>(head.iErrorCode));
  // The reserved bytes start at 16 and the serial at 40, so at most 24 fit between them.
  for (std::size_t i = 0; i < head.reserved.size(); ++i) pOut[16 + i] = head.reserved[i];
  base::le::Store32(pOut + 40, static_cast<uint32_t>(head.iOrderSerial));
}

stuTradeHead ReadTradeHead(const uint8_t* pIn) {
  stuTradeHead head;
  head.iMsgId = static_cast<int32_t>(base::le::Load32(pIn + 0));
  head.iUserId = static_cast<int64_t>(base::le::Load64(pIn + 4));
  head.iErrorCode = static_cast<int32_t>(base::le::Load32(pIn + 12));
  for (std::size_t i = 0; i < head.reserved.size(); ++i) head.reserved[i] = pIn[16 + i];
  head.iOrderSerial = static_cast<int32_t>(base::le::Load32(pIn + 40));
  return head;
}

std::vector<uint8_t> BuildTradeFrame(int32_t iMsgId, int64_t iUserId,
                                     const google::protobuf::MessageLite* pBody,
                                     int32_t iOrderSerial, int32_t iErrorCode) {
  // The size is computed once and cached in the message; the serialization
  // below reuses it, so the message must not change in between.
  const std::size_t n = pBody ? pBody->ByteSizeLong() : 0;
  // An oversized body gives an empty vector, which callers must tell apart from a frame.
  if (n > static_cast<std::size_t>(INT_MAX) - kTradeFrameHeadSize) return {};

  std::vector<uint8_t> frame(kTradeFrameHeadSize + n, 0);
  // The length counts trade head and body but not the five bytes of length and type.
  base::le::Store32(frame.data(), static_cast<uint32_t>(kTradeHeadSize + n));
  frame[4] = static_cast<uint8_t>(kTradePkgType);
  stuTradeHead head;
  head.iMsgId = iMsgId;
  // The login request never carries a user id, even one left from an earlier login.
  head.iUserId = iMsgId == E_Msg_Login_Req ? 0 : iUserId;
  head.iErrorCode = iErrorCode;
  head.iOrderSerial = iOrderSerial;
  WriteTradeHead(head, frame.data() + kTradeLinkHeadSize);
  if (n > 0) pBody->SerializeWithCachedSizesToArray(frame.data() + kTradeFrameHeadSize);
  return frame;
}

std::optional<stuTradeFrame> ReadTradeFrame(const uint8_t* pPacket, std::size_t nSize) {
  // This size check comes first because the subtraction below would wrap for a tiny nSize.
  if (pPacket == nullptr || nSize < kTradeFrameHeadSize) return std::nullopt;
  if (pPacket[4] != static_cast<uint8_t>(kTradePkgType)) return std::nullopt;
  const std::size_t bodyLength = base::le::Load32(pPacket);
  // Bytes after the stated length are tolerated and stay out of nBodySize.
  if (bodyLength < kTradeHeadSize || bodyLength > nSize - kTradeLinkHeadSize) return std::nullopt;

  stuTradeFrame frame;
  // Offsets 5, 17 and 45 are the head's 0, 12 and 40 moved past the link head.
  frame.iMsgId = static_cast<int32_t>(base::le::Load32(pPacket + 5));
  frame.iErrorCode = static_cast<int32_t>(base::le::Load32(pPacket + 17));
  frame.iOrderSerial = static_cast<int32_t>(base::le::Load32(pPacket + 5 + 40));
  // The body is not copied, so the packet must outlive the frame.
  frame.pBody = pPacket + kTradeFrameHeadSize;
  frame.nBodySize = bodyLength - kTradeHeadSize;
  return frame;
}

bool ParseTradeBody(const stuTradeFrame& frame, google::protobuf::MessageLite& msg) {
  if (frame.iErrorCode != 0) return false;
  if (frame.nBodySize > static_cast<std::size_t>(INT_MAX)) return false;
  return msg.ParseFromArray(frame.pBody, static_cast<int>(frame.nBodySize));
}

// Parses leading digits, so "123abc" gives 123. Empty text, a leading space or an overflow gives
// 0.
int64_t ParseTradeUserId(std::string_view text) {
  int64_t id = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (ec != std::errc() || end == text.data()) return 0;
  return id;
}
