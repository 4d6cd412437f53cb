/*
 * Writes and reads the wire format: a 5-byte head with the little-endian body length and a type
 * character, then the body. The functions that build whole packets end in MakePacket, which keeps
 * the length true to the body, and the packet readers check the size before they touch a field.
 * Numbers are moved byte by byte, so the byte order and alignment of the host do not matter.
 */
#include "exchange_sim/SimPackets.h"

#include <zlib.h>

#include <algorithm>

namespace exsim {

void PutLe32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutLe64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Needs four readable bytes at p. The bytes 2C 01 00 00 are taken from the last to the first and
// give 0x012C, which is 300.
uint32_t GetLe32(const char* p) {
  uint32_t v = 0;
  // Without the cast a byte of 0x80 or more could be negative as a char and set all the higher
  // bits.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(p[i]);
  return v;
}

uint64_t GetLe64(const char* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(p[i]);
  return v;
}

std::string MakePacket(char type, std::string_view body) {
  std::string out;
  out.reserve(kHeadSize + body.size());
  PutLe32(out, static_cast<uint32_t>(body.size()));
  out.push_back(type);
  out.append(body);
  return out;
}

uint32_t HeadBodyLength(const char* p) { return GetLe32(p); }

std::string MakeServerList(const std::vector<ServerEntry>& entries) {
  std::string body;
  for (const ServerEntry& e : entries) {
    body.push_back(static_cast<char>(e.kind));
    // Cut to 15 characters so that the 16-byte field ends in a zero. With the kind byte and the
    // 4-byte port an entry takes 21 bytes.
    std::string ip = e.ip.substr(0, 15);
    ip.resize(16, '\0');
    body += ip;
    PutLe32(body, static_cast<uint32_t>(e.port));
  }
  return MakePacket('2', body);
}

std::string MakeServerListRequest() { return MakePacket('2', std::string(2, '\0')); }

// User and password each get 20 zero-filled bytes; longer values are cut. A value of exactly 20
// has no closing zero, which ReadQuoteLogin allows for.
std::string MakeQuoteLogin(char type, std::string_view user, std::string_view password) {
  std::string body(40, '\0');
  std::copy_n(user.begin(), std::min<size_t>(user.size(), 20), body.begin());
  std::copy_n(password.begin(), std::min<size_t>(password.size(), 20), body.begin() + 20);
  return MakePacket(type, body);
}

bool ReadQuoteLogin(const std::string& packet, QuoteLogin* out) {
  if (packet.size() != kQuoteLoginSize) return false;
  auto field = [&](size_t offset) {
    const char* p = packet.data() + offset;
    return std::string(p, std::find(p, p + 20, '\0'));
  };
  // The user starts after the 5-byte head and the password 20 bytes later.
  out->user = field(5);
  out->password = field(25);
  return true;
}

std::string MakeTradeFrame(int32_t msgId, int64_t userId, int32_t errorCode, std::string_view body,
                           int32_t serial) {
  std::string payload;
  payload.reserve(kTradeHeadSize + body.size());
  PutLe32(payload, static_cast<uint32_t>(msgId));
  PutLe64(payload, static_cast<uint64_t>(userId));
  PutLe32(payload, static_cast<uint32_t>(errorCode));
  // The zero bytes place the serial at offset 4 + 8 + 4 + 24 = 40, where ReadTradeFrame expects
  // it.
  payload.append(24, '\0');
  PutLe32(payload, static_cast<uint32_t>(serial));
  payload.append(body);
  return MakePacket('2', payload);
}

// Leaves *out untouched when it returns false. A frame that ends right after the trade head is
// valid and has an empty body.
bool ReadTradeFrame(const std::string& packet, TradeFrame* out) {
  if (packet.size() < kHeadSize + kTradeHeadSize || HeadType(packet) != '2') return false;
  const char* p = packet.data() + kHeadSize;
  out->msgId = static_cast<int32_t>(GetLe32(p));
  out->userId = static_cast<int64_t>(GetLe64(p + 4));
  out->errorCode = static_cast<int32_t>(GetLe32(p + 12));
  out->serial = static_cast<int32_t>(GetLe32(p + 40));
  out->body.assign(packet, kHeadSize + kTradeHeadSize);
  return true;
}

std::string CompressQuoteBody(std::string_view data) {
  // The largest size the result can have; compress2 replaces it with the real size, to which z is
  // then cut.
  uLongf size = compressBound(data.size());
  std::string z(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(z.data()), &size,
                reinterpret_cast<const Bytef*>(data.data()), data.size(), Z_BEST_SPEED) != Z_OK)
    return {};
  z.resize(size);
  std::string out;
  // The uncompressed length goes in front, so the reader knows how much room to make. If
  // compression fails, the whole result is empty.
  PutLe32(out, static_cast<uint32_t>(data.size()));
  return out + z;
}

}  // namespace exsim
