#pragma once
// The trade frame: one link packet of type '2' holding the 5-byte link head, the
// 44-byte trade head and at most one serialized schema message.
//
//   offset 0   uint32  body length = 44 + n
//   offset 4   char    '2'
//   offset 5   44      stuTradeHead
//   offset 49  n       the message
//
// All integers are little-endian and are packed and read byte by byte.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace google::protobuf {
class MessageLite;
}

inline constexpr std::size_t kTradeLinkHeadSize = 5;
inline constexpr std::size_t kTradeHeadSize = 44;
inline constexpr std::size_t kTradeFrameHeadSize = kTradeLinkHeadSize + kTradeHeadSize;
inline constexpr char kTradePkgType = '2';

struct stuTradeHead {
  int32_t iMsgId = 0;
  int64_t iUserId = 0;     // 0 in the login request
  int32_t iErrorCode = 0;  // 0 in requests; in answers 0 = success
  std::array<uint8_t, 24> reserved{};
  int32_t iOrderSerial = 0;  // only in the dialogs' new-order requests
};

// Packs the head into 44 bytes at pOut.
void WriteTradeHead(const stuTradeHead& head, uint8_t* pOut);
// Reads a head from 44 bytes at pIn.
stuTradeHead ReadTradeHead(const uint8_t* pIn);

// A whole frame ready for the link: the heads and, when pBody is not null, the
// message serialized from its computed size without the required-field check
// (a required field left unset is simply absent). The login request gets user
// id 0 whatever iUserId says. Empty only when the message is too large for a
// frame.
std::vector<uint8_t> BuildTradeFrame(int32_t iMsgId, int64_t iUserId,
                                     const google::protobuf::MessageLite* pBody = nullptr,
                                     int32_t iOrderSerial = 0, int32_t iErrorCode = 0);

// What the client reads of a received frame. pBody points into the packet.
struct stuTradeFrame {
  int32_t iMsgId = 0;
  int32_t iErrorCode = 0;
  int32_t iOrderSerial = 0;  // echoed by the exchange in the answers to the dialogs' orders
  const uint8_t* pBody = nullptr;
  std::size_t nBodySize = 0;
};

// Empty for a packet that is not a trade frame: shorter than both heads, of a
// type other than '2', or whose body length is below the trade head or claims
// more bytes than are present. Bytes past the body length are no part of it.
std::optional<stuTradeFrame> ReadTradeFrame(const uint8_t* pPacket, std::size_t nSize);

// Parses the body of a successful frame into msg. False, with msg left
// unusable, when the frame carries an error code or the body does not parse
// (a missing required field included); unknown fields are kept apart.
bool ParseTradeBody(const stuTradeFrame& frame, google::protobuf::MessageLite& msg);

// The head's user id from the user-id text: a signed 64-bit decimal number,
// 0 while the text is empty or not a number.
int64_t ParseTradeUserId(std::string_view text);
