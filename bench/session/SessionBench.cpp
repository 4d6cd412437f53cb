// Applying real-time quote packets and filing order answers into the session.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "session/DataProcess.h"

namespace {

// Padded to five digits, so Code(7) is "G00007": six characters, which end before byte 9 of a
// packet entry for every index used here.
std::string Code(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "G%05d", i);
  return buf;
}

// Builds a 5-byte head, the body length in four little-endian bytes and the kind '2', followed by
// entries of 22 bytes. In an entry the code starts at 0, the decimals byte is at 9, the price at
// 10 and the time at 14. The zero fill pads the code.
std::vector<uint8_t> RealPacket(int entries, uint32_t base) {
  std::vector<uint8_t> b(5 + 22 * size_t(entries), 0);
  const uint32_t len = 22 * uint32_t(entries);
  // Lowest byte first: 500 entries make a body of 11000 bytes, 0x2AF8, stored as F8 2A 00 00. The
  // length leaves out the 5 bytes of the head.
  for (int i = 0; i < 4; ++i) b[i] = uint8_t(len >> (8 * i));
  b[4] = '2';
  for (int e = 0; e < entries; ++e) {
    uint8_t* p = b.data() + 5 + 22 * e;
    const std::string code = Code(e);
    for (size_t i = 0; i < code.size(); ++i) p[i] = uint8_t(code[i]);
    p[9] = 2;
    const uint32_t last = base + uint32_t(e);
    for (int i = 0; i < 4; ++i) p[10 + i] = uint8_t(last >> (8 * i));
    const uint64_t t = 1700000000;
    for (int i = 0; i < 8; ++i) p[14 + i] = uint8_t(t >> (8 * i));
  }
  return b;
}

// Time per entry: 500 goods known, every packet quotes all of them.
void BM_ApplyRealQuote(benchmark::State& state) {
  const int entries = int(state.range(0));
  CDataProcess session;
  for (int i = 0; i < entries; ++i) {
    auto g = std::make_unique<stuCodeInfo>();
    g->strCode = Code(i);
    g->iMinDecimal = 2;
    session.AddCodeInfo(std::move(g));
  }
  // Entry e is priced base + e, so the two packets differ by 100 in every entry. Taking them in
  // turn makes each pass change every price; entry 3 goes between 903 and 1003.
  const auto up = RealPacket(entries, 1000);
  const auto down = RealPacket(entries, 900);
  bool flip = false;
  for (auto _ : state) {
    const auto& p = flip ? up : down;
    session.ApplyRealQuote(p.data(), int(p.size()));
    flip = !flip;
  }
  state.SetItemsProcessed(state.iterations() * entries);
  // The inverted rate is the elapsed time divided by the entries handled, in seconds; the console
  // shows it with an SI prefix such as n.
  state.counters["ns_per_entry"] =
      benchmark::Counter(double(state.iterations()) * entries, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ApplyRealQuote)->Arg(500);

// The same packet again and again: no price changed, so no price text is written.
void BM_ApplyRealQuoteUnchanged(benchmark::State& state) {
  const int entries = int(state.range(0));
  CDataProcess session;
  for (int i = 0; i < entries; ++i) {
    auto g = std::make_unique<stuCodeInfo>();
    g->strCode = Code(i);
    g->iMinDecimal = 2;
    session.AddCodeInfo(std::move(g));
  }
  const auto p = RealPacket(entries, 1000);
  for (auto _ : state) session.ApplyRealQuote(p.data(), int(p.size()));
  state.SetItemsProcessed(state.iterations() * entries);
  state.counters["ns_per_entry"] =
      benchmark::Counter(double(state.iterations()) * entries, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ApplyRealQuoteUnchanged)->Arg(500);

// A full order answer of n orders: pending, then half of them dealt, then a quarter closed.
void BM_AddOrderRecord(benchmark::State& state) {
  const int n = int(state.range(0));
  std::vector<stuOrder> orders;
  for (int i = 0; i < n; ++i) {
    stuOrder o;
    o.iOpensn = i;
    o.eTradeType = '1';
    o.eOrderStatus = i % 2 ? '2' : '1';
    o.szGoodsCode = Code(i % 50);
    orders.push_back(o);
  }
  // Every fourth index adds a closing record for the order after it, which has an odd number and
  // so status '2'. For i = 4 that is order 5 again, with close number 1000004. With n = 10000 this
  // adds 2500 records to make 12500.
  for (int i = 0; i < n; i += 4) {
    stuOrder o = orders[size_t(i) + 1 < orders.size() ? size_t(i) + 1 : size_t(i)];
    o.eTradeType = '2';
    o.iCloseSn = 1000000 + i;
    orders.push_back(o);
  }
  // A new session for each pass, so filing starts from empty and never meets the orders of the
  // pass before. Its construction and destruction are part of the measured time.
  for (auto _ : state) {
    CDataProcess session;
    int seen = 0, other = 0;
    for (const stuOrder& o : orders) session.FileOrder(o, 0, seen, other);
    benchmark::DoNotOptimize(session.m_vecHoldOrders.size());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(orders.size()));
}
BENCHMARK(BM_AddOrderRecord)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
