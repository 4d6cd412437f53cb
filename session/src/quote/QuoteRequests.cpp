/*
 * Builds quote requests as zero-filled byte blocks with fields at fixed offsets. BuildKDataRequest
 * returns a whole packet with its head, while the other builders return the body alone.
 */
#include "session/quote/QuoteRequests.h"

#include <algorithm>
#include <cstring>

#include "base/Gbk.h"
#include "session/quote/QuoteRecords.h"

namespace {

// Low byte first: 300 is stored as 0x2C, 0x01.
void PutU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// A code field: the wire bytes of the code, at most the 9 of the field.
void PutCode(uint8_t* p, const std::string& code) {
  const std::string wire = base::Utf8ToGbk(code);
  // No terminator is written, and a shorter code relies on the caller's zeroed buffer for its
  // padding.
  std::memcpy(p, wire.data(), std::min(wire.size(), kCodeFieldSize));
}

}  // namespace

std::array<uint8_t, 8> QuoteListRequestBody(uint16_t firstRow, uint16_t rowCount) {
  std::array<uint8_t, 8> body{};
  PutU16(&body[4], firstRow);
  PutU16(&body[6], rowCount);
  return body;
}

std::array<uint8_t, 1> MarketSetupRequestBody() { return {0}; }

std::vector<uint8_t> SubscriptionBody(const std::vector<std::string>& codes) {
  // Codes past kMaxSubscribeCodes are dropped without notice to the caller.
  const size_t n = std::min(codes.size(), kMaxSubscribeCodes);
  std::vector<uint8_t> body(n * kSubscribeKeySize, 0);
  for (size_t i = 0; i < n; ++i) PutCode(&body[i * kSubscribeKeySize], codes[i]);
  return body;
}

std::array<uint8_t, 12> TickHeadBody(uint8_t decimals, const std::string& code) {
  std::array<uint8_t, 12> body{};
  body[0] = decimals;
  PutCode(&body[3], code);
  return body;
}

std::array<uint8_t, 15> StkDataRequestBody(const std::string& code) {
  std::array<uint8_t, 15> body{};
  PutCode(body.data(), code);
  PutU16(&body[13], 100);
  return body;
}

std::vector<uint8_t> BuildKDataRequest(const std::string& code, int16_t kind, uint16_t flag, uint16_t period) {
  std::vector<uint8_t> packet(20, 0);
  // The low byte of the body length: 20 bytes less the 5 before the code. Bytes 1 to 3 stay 0.
  packet[0] = 15;
  packet[4] = 'g';
  PutCode(&packet[5], code);
  // The cast keeps the bits, so a kind of -1 is sent as 0xFF, 0xFF.
  PutU16(&packet[14], static_cast<uint16_t>(kind));
  PutU16(&packet[16], flag);
  PutU16(&packet[18], period);
  return packet;
}
