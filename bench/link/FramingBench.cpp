// Framing throughput: a stream of equal packets cut by the packet cutter in
// reads of up to 64 KiB, each packet copied into the event that carries it
// up, as a receive thread does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "link/LinkEvent.h"
#include "link/PacketCutter.h"
#include "link/PkgHead.h"

namespace {

// Builds count equal packets back to back. The first four bytes hold the body length, low byte
// first, without the head: a body of 300 gives 2C 01 00 00 in hex. pkgLen must be at least
// kPkgHeadSize, or the unsigned body length wraps.
std::string Stream(int pkgLen, int count) {
  const uint32_t body = uint32_t(pkgLen - kPkgHeadSize);
  std::string pkg(size_t(pkgLen), 'b');
  for (int i = 0; i < 4; ++i) pkg[size_t(i)] = char((body >> (8 * i)) & 0xFF);
  pkg[4] = '2';
  std::string s;
  s.reserve(size_t(pkgLen) * size_t(count));
  for (int i = 0; i < count; ++i) s += pkg;
  return s;
}

void BM_CutPackets(benchmark::State& state) {
  const int pkgLen = int(state.range(0));
  // About 16 MiB whatever the packet size: 419430 packets of 40 bytes, 16 of 1 MiB.
  const int count = std::max(8, (16 << 20) / pkgLen);
  const std::string stream = Stream(pkgLen, count);
  const CFTPacketCutter::PkgLenFn rule = [](const char* d, int n) { return PkgHeadLength(d, n); };
  CFTPacketCutter cutter;
  for (auto _ : state) {
    size_t pos = 0;
    while (pos < stream.size()) {
      // Reads stop regardless of packet borders, so a 1 MiB packet needs at least 16 of them. The
      // room is asked for again before each copy, as the cutter's buffer bounds it too.
      const size_t take = std::min({size_t(65536), stream.size() - pos, size_t(cutter.RecvRoom())});
      std::memcpy(cutter.RecvPtr(), stream.data() + pos, take);
      cutter.Commit(int(take));
      pos += take;
      cutter.CutPackets(rule, kMaxPkgLen, [](const char* data, int len) {
        LinkEventPtr ev = MakeLinkEvent(EReadMessage, data, size_t(len));
        benchmark::DoNotOptimize(ev->packet.data());
      });
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
  state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

BENCHMARK(BM_CutPackets)
    ->Arg(40)
    ->Arg(200)
    ->Arg(3000)
    ->Arg(1 << 20)
    ->ArgName("packet")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
