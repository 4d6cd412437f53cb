// Reading and parsing the largest everyday answers: order lists of 1000 orders
// with every field set, as the receivers do it for each frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "TradeFrame.h"
#include "TradeMsgId.h"
#include "WireFill.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "qx_tradeserver_out_struct_sl.pb.h"

namespace {

namespace P = QX::TRADE::OUTSTRUCT_PROTO;
constexpr int kOrders = 1000;

// Every field of every order set: the worst case of an everyday answer.
template <class Answer, class AddOrder>
std::vector<uint8_t> OrderListFrame(int32_t id, AddOrder addOrder) {
  // The caller names Answer; addOrder appends an order to it and returns a pointer to the new
  // element, which is filled in place.
  Answer answer;
  answer.set_iuid(518);
  for (int i = 0; i < kOrders; ++i) wire_fill::FillMessage(*addOrder(answer), true);
  return BuildTradeFrame(id, 518, &answer);
}

// Answer is given explicitly because it appears in no parameter; AddOrder is deduced from the
// lambda. The frame is built before timing and outlives each view read from it.
template <class Answer, class AddOrder>
void ParseOrderList(benchmark::State& state, int32_t id, AddOrder addOrder) {
  const std::vector<uint8_t> frame = OrderListFrame<Answer>(id, addOrder);
  for (auto _ : state) {
    const auto f = ReadTradeFrame(frame.data(), frame.size());
    // A fresh message for each pass, so its allocations and destruction are part of the measured
    // time.
    Answer answer;
    // The test of f comes first, so a frame that could not be read is not dereferenced.
    if (!f || !ParseTradeBody(*f, answer)) state.SkipWithError("answer did not parse");
    benchmark::DoNotOptimize(answer);
  }
  // Widened to 64 bits before multiplying; the size is that of the whole frame, not just its body.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(frame.size()));
  state.counters["frame_bytes"] = static_cast<double>(frame.size());
}

void BM_ParseUserOrders1000(benchmark::State& state) {
  ParseOrderList<P::OutGetUserOrderRes>(state, E_Msg_UserOrder_Res,
                                        [](auto& a) { return a.add_outorders(); });
}
BENCHMARK(BM_ParseUserOrders1000)->Unit(benchmark::kMicrosecond);

void BM_ParseIssueMarketOrders1000(benchmark::State& state) {
  ParseOrderList<P::SLOutGetUserOrderRes>(state, E_Msg_Sl_UserOrder_Res,
                                          [](auto& a) { return a.add_sloutorders(); });
}
BENCHMARK(BM_ParseIssueMarketOrders1000)->Unit(benchmark::kMicrosecond);

// The request is filled once, so a pass measures building the frame and freeing the returned
// bytes.
void BM_BuildNewOrderFrame(benchmark::State& state) {
  P::OutNewOrderReq req;
  wire_fill::FillMessage(req, true);
  for (auto _ : state) benchmark::DoNotOptimize(BuildTradeFrame(E_Msg_NewOrder_Req, 518, &req, 1));
}
BENCHMARK(BM_BuildNewOrderFrame);

}  // namespace
