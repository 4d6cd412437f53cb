/*
 * Builds packets for the quote server and turns two kinds of text into integer flags; no state is
 * kept, so each result depends on the arguments alone.
 */
#include "session/QuoteLogin.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "base/LittleEndian.h"
#include "base/Trim.h"

std::vector<uint8_t> BuildQuoteLoginPacket(char type, const std::string& userAnsi, const std::string& passwordAnsi) {
  std::vector<uint8_t> packet(kQuoteLoginSize, 0);
  packet[0] = 40;
  packet[4] = static_cast<uint8_t>(type);
  // At most kQuoteLoginFieldSize bytes are copied, so a longer text is cut; the zero-filled packet
  // pads a shorter one.
  std::memcpy(&packet[5], userAnsi.data(), std::min(userAnsi.size(), kQuoteLoginFieldSize));
  std::memcpy(&packet[25], passwordAnsi.data(), std::min(passwordAnsi.size(), kQuoteLoginFieldSize));
  return packet;
}

std::vector<uint8_t> BuildBoardRequest() { return {2, 0, 0, 0, 'b', 0, 0}; }

int ParseMarketRight(const std::string& text) {
  const std::string trimmed(base::Trim(text));
  if (trimmed.empty()) return 0x1;
  int rights = 0;
  // Digits may stand anywhere in the text and add up: "13" gives 0x101. A blank text has already
  // returned 0x1, while text with none of the three digits gives 0.
  if (trimmed.find('1') != std::string::npos) rights |= 0x1;
  if (trimmed.find('2') != std::string::npos) rights |= 0x10;
  if (trimmed.find('3') != std::string::npos) rights |= 0x100;
  return rights;
}

int IsTextOne(const std::string& text) { return strcasecmp(std::string(base::Trim(text)).c_str(), "1") == 0 ? 1 : 0; }

std::vector<uint8_t> BuildSlQuoteRequest(char type, const uint8_t* payload, uint32_t length, bool compressed) {
  if (compressed) {
    switch (type) {
      case 'h': type = 'H'; break;
      // 'p' breaks the upper-case pattern and becomes 'z'; a type not listed becomes 'S'.
      case 'i': type = 'I'; break;
      case 'p': type = 'z'; break;
      case 't': type = 'T'; break;
      case 'l': type = 'L'; break;
      default: type = 'S'; break;
    }
  }
  std::vector<uint8_t> packet(5);
  base::le::Store32(packet.data(), length);
  packet[4] = static_cast<uint8_t>(type);
  // A null payload with a non-zero length adds no body, so the length bytes are reset to match.
  if (payload != nullptr && length != 0) packet.insert(packet.end(), payload, payload + length);
  else packet[0] = packet[1] = packet[2] = packet[3] = 0;
  return packet;
}

bool MarksQuotePending(char type) {
  return type == 'h' || type == 'i' || type == 'l' || type == 'p' || type == 's' || type == 't';
}
