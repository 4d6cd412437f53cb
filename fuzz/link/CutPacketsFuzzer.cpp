// Feeds the packet cutter a stream of packets in random chunkings and checks
// that the packets it cuts, put back together, are the stream it was fed.
//
// Input: byte 0 picks the maximum packet length and the mode; bytes 1-4 seed
// the chunk sizes; the rest is, in structured mode, a list of packets to
// build (2 bytes body length, 1 byte type, body taken from the input), in raw
// mode the stream itself.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/LittleEndian.h"
#include "link/PacketCutter.h"
#include "link/PkgHead.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

struct Chunker {
  uint32_t state;
  size_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // One read in eight is tiny, the others up to a few packets long.
    return (state & 0x700) == 0 ? 1 + state % 16 : 1 + state % 9000;
  }
};

std::string Head(uint32_t bodyLen, char type) {
  std::string h(5, '\0');
  for (int i = 0; i < 4; ++i) h[i] = char((bodyLen >> (8 * i)) & 0xFF);
  h[4] = type;
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  static const int kMaxLens[] = {kMaxPkgLen, 4096, 64, 2049};
  const int maxLen = kMaxLens[data[0] & 3];
  const bool raw = data[0] & 4;
  Chunker chunker{base::le::Load32(data + 1) | 1u};
  const uint8_t* in = data + 5;
  const size_t n = size - 5;

  std::string stream;
  std::vector<std::string> expected;  // whole packets below the maximum, in order
  bool expectTooBig = false;
  if (raw) {
    stream.assign(reinterpret_cast<const char*>(in), n);
  } else {
    // A bounded stream keeps each run short.
    for (size_t i = 0; i + 3 <= n && !expectTooBig && stream.size() < (1u << 16);) {
      const uint32_t bodyLen = uint32_t(in[i]) | uint32_t(in[i + 1] & 0x1F) << 8;
      const char type = char(in[i + 2]);
      i += 3;
      std::string pkg = Head(bodyLen, type);
      for (uint32_t k = 0; k < bodyLen; ++k) pkg.push_back(char(n ? in[(i + k) % n] : 0));
      stream += pkg;
      if (int(pkg.size()) >= maxLen)
        expectTooBig = true;
      else
        expected.push_back(pkg);
    }
  }

  const CFTPacketCutter::PkgLenFn rule = [](const char* d, int len) { return PkgHeadLength(d, len); };
  CFTPacketCutter cutter;
  std::vector<std::string> cut;
  std::string joined;
  CFTPacketCutter::E_CutResult result = CFTPacketCutter::CUT_OK;
  size_t pos = 0;
  while (pos < stream.size() && result == CFTPacketCutter::CUT_OK) {
    const size_t room = size_t(cutter.RecvRoom());
    Check(room > 0);
    size_t take = chunker.Next();
    if (take > room) take = room;
    if (take > stream.size() - pos) take = stream.size() - pos;
    std::memcpy(cutter.RecvPtr(), stream.data() + pos, take);
    cutter.Commit(int(take));
    pos += take;
    result = cutter.CutPackets(rule, maxLen, [&](const char* bytes, int len) {
      const std::string pkg(bytes, size_t(len));
      Check(PkgHeadLength(pkg.data(), int(pkg.size())) == int(pkg.size()));
      Check(int(pkg.size()) < maxLen);
      joined += pkg;
      cut.push_back(pkg);
    });
  }
  // What was cut is the stream's beginning, packet by packet.
  Check(stream.compare(0, joined.size(), joined) == 0);
  if (result == CFTPacketCutter::CUT_OK) {
    // Everything fed is either cut or kept for the next read.
    Check(joined.size() + size_t(cutter.Pending()) == stream.size());
  } else {
    // Only a head that says too big ends a stream of head-framed packets.
    Check(result == CFTPacketCutter::CUT_TOO_BIG);
    Check(PkgHeadLength(stream.data() + joined.size(), int(stream.size() - joined.size())) >= maxLen);
    Check(cutter.Pending() == 0);
  }
  if (!raw) {
    Check(cut == expected);
    Check((result == CFTPacketCutter::CUT_TOO_BIG) == expectTooBig);
  }
  return 0;
}
