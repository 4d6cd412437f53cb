// Filing a 10,000-order answer from its messages: conversion and filing together.
#include <benchmark/benchmark.h>

#include <vector>

#include "qx_tradeserver_out_struct.pb.h"
#include "session/DataProcess.h"

using namespace QX::TRADE::OUTSTRUCT_PROTO;

namespace {

void BM_AddOrderRecordMessages(benchmark::State& state) {
  const int n = int(state.range(0));
  // The messages are filled once before the loop, so setting their fields is not timed.
  std::vector<OutOrder> orders(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    OutOrder& o = orders[size_t(i)];
    o.set_iopensn(i);
    // 49 and 50 are the character codes of '1' and '2', which the casts turn into the message's
    // enum types.
    o.set_etradetype(E_TradeType(49));
    o.set_eorderstatus(E_OrderStatus(i % 2 ? 50 : 49));
    o.set_szgoodscode("AG9999");
    o.set_szuseraccount("trader01");
    o.set_szordertime("2024-03-15 12:30:45");
  }
  for (auto _ : state) {
    // Starting from an empty session keeps every pass alike; otherwise later ones would file order
    // numbers already held.
    CDataProcess session;
    int seen = 0, other = 0;
    for (const OutOrder& o : orders) session.AddOrderRecord(o, 0, seen, other);
    benchmark::DoNotOptimize(session.m_vecHoldOrders.size());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AddOrderRecordMessages)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
