// The simulated exchange's own packet code: the 5-byte head every link uses,
// the management answer, the quote log-in and the trade frame. It is written
// apart from the client's transport so that the two check each other.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace exsim {

inline constexpr size_t kHeadSize = 5;
inline constexpr size_t kTradeHeadSize = 44;
// A packet this long or longer (head included) is too big for every link.
inline constexpr uint64_t kTooBigPacket = 0x500000;
inline constexpr size_t kServerEntrySize = 21;
inline constexpr size_t kQuoteLoginSize = 45;

void PutLe32(std::string& out, uint32_t v);
void PutLe64(std::string& out, uint64_t v);
uint32_t GetLe32(const char* p);
uint64_t GetLe64(const char* p);

std::string MakePacket(char type, std::string_view body);
// The body length announced by a head (5 bytes or more at p).
uint32_t HeadBodyLength(const char* p);
inline char HeadType(const std::string& packet) { return packet.size() > 4 ? packet[4] : 0; }

struct ServerEntry {
  uint8_t kind = 0;  // 0 trade server, else quote server
  std::string ip;    // at most 15 characters, so that a terminator fits the 16-byte field
  int32_t port = 0;
};
// The answer to the server-list request: type '2', 21 bytes per entry.
std::string MakeServerList(const std::vector<ServerEntry>& entries);
// The 7-byte server-list request.
std::string MakeServerListRequest();

// A quote log-in packet ('6' or '7'): 20-byte user, 20-byte password, zero-padded.
std::string MakeQuoteLogin(char type, std::string_view user, std::string_view password);
struct QuoteLogin {
  std::string user;
  std::string password;
};
// Reads a 45-byte log-in packet; false when it has another size.
bool ReadQuoteLogin(const std::string& packet, QuoteLogin* out);

// A trade frame: head {44 + body, '2'}, then message id, user id, error code,
// 24 zero bytes, client order serial, then the body.
std::string MakeTradeFrame(int32_t msgId, int64_t userId, int32_t errorCode, std::string_view body,
                           int32_t serial = 0);
struct TradeFrame {
  int32_t msgId = 0;
  int64_t userId = 0;
  int32_t errorCode = 0;
  int32_t serial = 0;
  std::string body;
};
// False when the packet is not type '2' or is too short for the trade head.
bool ReadTradeFrame(const std::string& packet, TradeFrame* out);

// Body of a compressed quote packet: uncompressed length, then a zlib stream.
std::string CompressQuoteBody(std::string_view data);

}  // namespace exsim
