// The issue-market store's quote handlers over a stream of packets (5-byte
// head, body), after a market set-up of two goods, with a chart showing one.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FakeSlChart.h"
#include "base/Trace.h"
#include "qx_tradeserver_out_struct_sl.pb.h"
#include "session/SlDataStore.h"

namespace {
std::string SetupPacket() {
  QX::TRADE::OUTSTRUCT_PROTO::SLOutHisQuoteGoods msg;
  for (const char* code : {"AG", "CU"}) {
    auto* g = msg.add_outslgoods();
    g->set_ssgoodscode(code);
    g->set_cissuestatus('5');
    g->set_imindecimal(2);
    auto* node = g->add_outtradenodes();
    node->set_istarttime(570);
    node->set_iendtime(690);
  }
  const std::string body = msg.SerializeAsString();
  std::string packet(5, '\0');
  for (int i = 0; i < 4; ++i) packet[i] = static_cast<char>(body.size() >> (8 * i));
  packet[4] = 'p';
  return packet + body;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string setup = SetupPacket();
  // The handlers trace every packet; the run needs none of it.
  static const bool quiet = (base::SetTraceSink([](std::string_view) {}), true);
  (void)quiet;
  CSlDataStore store;
  auto chart = std::make_shared<FakeSlChart>();
  chart->Show("AG", 5, 1);
  store.SetChart(chart);
  store.OnQuotePacket({reinterpret_cast<const uint8_t*>(setup.data()), setup.size()});
  for (size_t at = 0; at + 5 <= size;) {
    const uint32_t length = uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
                            uint32_t(data[at + 3]) << 24;
    const size_t whole = 5 + std::min<size_t>(length, size - at - 5);
    store.OnQuotePacket({data + at, whole});
    at += whole;
  }
  store.UpdateSubscription();
  return 0;
}
