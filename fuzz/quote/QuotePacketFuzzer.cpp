// Every reader of the quote link. The input is read once as a whole packet;
// then byte 0 picks a type and the rest becomes its body, deflated first when
// bit 7 is set, so the readers behind decompression see well-formed streams
// as well as broken ones.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "session/quote/QuoteReaders.h"

namespace {
constexpr char kTypes[] = "iImnorxpqzsShHlLgatTuvwyb2";

std::vector<uint8_t> Deflated(const uint8_t* data, size_t size) {
  uLongf bound = compressBound(size);
  std::vector<uint8_t> out(4 + bound);
  out[0] = static_cast<uint8_t>(size);
  out[1] = static_cast<uint8_t>(size >> 8);
  out[2] = static_cast<uint8_t>(size >> 16);
  out[3] = static_cast<uint8_t>(size >> 24);
  if (compress2(out.data() + 4, &bound, data, size, Z_BEST_SPEED) != Z_OK) return {};
  out.resize(4 + bound);
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)ReadQuotePacket({data, size});
  if (size == 0) return 0;
  const char type = kTypes[(data[0] & 0x7f) % (sizeof kTypes - 1)];
  std::vector<uint8_t> body = (data[0] & 0x80) ? Deflated(data + 1, size - 1)
                                               : std::vector<uint8_t>(data + 1, data + size);
  std::vector<uint8_t> packet(5 + body.size());
  const uint32_t length = static_cast<uint32_t>(body.size());
  packet[0] = static_cast<uint8_t>(length);
  packet[1] = static_cast<uint8_t>(length >> 8);
  packet[2] = static_cast<uint8_t>(length >> 16);
  packet[3] = static_cast<uint8_t>(length >> 24);
  packet[4] = static_cast<uint8_t>(type);
  std::copy(body.begin(), body.end(), packet.begin() + 5);
  (void)ReadQuotePacket(packet);
  return 0;
}
