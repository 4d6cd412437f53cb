/*
 * Produces the traffic for two stream faults. FloodBatch strings together valid packets of one
 * role and advances the caller's serial with each, so successive batches differ; GarbageBurst
 * draws types, lengths and contents from a generator seeded by the caller, so a seed can be
 * replayed.
 */
#include "SimFlood.h"

#include <random>

#include "exchange_sim/SimPackets.h"

namespace exsim {
namespace {

constexpr size_t kBatchBytes = 256 * 1024;
constexpr int kRecordsPerQuotePacket = 200;
constexpr int32_t kUnknownTradeId = 99999;

// One 22-byte real-time record: code (9 bytes), decimals, last price, time.
void PutRealRecord(std::string& body, const char* code, uint32_t last) {
  std::string field(9, '\0');
  // Overwrites only the leading bytes, so the field keeps its 9 bytes and its zero padding; the
  // code must not be longer than that.
  field.replace(0, std::char_traits<char>::length(code), code);
  body += field;
  body.push_back(2);
  PutLe32(body, last);
  PutLe64(body, 1700000000u + last % 86400);
}

std::string FloodPacket(Role role, uint32_t serial) {
  switch (role) {
    case Role::Quote: {
      static const char* const kCodes[] = {"AG", "CU", "AU", "ZN"};
      std::string body;
      // Prices run from 500000 to 500999: serial 900 with i = 150 gives 500050 for code 2, AU.
      for (int i = 0; i < kRecordsPerQuotePacket; ++i)
        PutRealRecord(body, kCodes[i % 4], 500000 + (serial + i) % 1000);
      return MakePacket('2', body);
    }
    case Role::Trade:
      return MakeTradeFrame(kUnknownTradeId, 0, 0, std::string(100, 'f'), static_cast<int32_t>(serial));
    case Role::Manage:
      return MakePacket('9', std::string(100, 'f'));
  }
  return {};
}

}  // namespace

// Packets are never cut, so a batch may pass the limit: quote packets have 4405 bytes, and 60 of
// them make 264300.
std::string FloodBatch(Role role, uint32_t* serial) {
  std::string batch;
  while (batch.size() < kBatchBytes) batch += FloodPacket(role, (*serial)++);
  return batch;
}

std::string GarbageBurst(uint32_t seed, int frames) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, 255), length(0, 4096);
  std::string burst;
  for (int i = 0; i < frames; ++i) {
    std::string body(static_cast<size_t>(length(random)), '\0');
    for (char& c : body) c = static_cast<char>(byte(random));
    // Heartbeat answers would only be dropped by the link; every other type goes up.
    char type = static_cast<char>(byte(random));
    if (type == '1') type = '0';
    burst += MakePacket(type, body);
  }
  return burst;
}

}  // namespace exsim
