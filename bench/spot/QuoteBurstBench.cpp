// A burst of real-time quotes through the spot area: one packet of 100
// entries over 50 goods applied by the session, handed to the window's sink,
// and shown by one refresh of the quote list, board, alerts and the profits
// of 200 positions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "SpotBenchSession.h"
#include "base/LittleEndian.h"
#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "session/QuoteEvent.h"
#include "session/QuotedRows.h"
#include "shell/spot/SpotEventSink.h"
#include "shell/spot/SpotMainContent.h"

namespace {

constexpr int kGoods = 50, kEntries = 100, kPositions = 200;

// The window as the sink's host: the rows wait for its one refresh.
struct Host : CSpotSinkHost {
  CQuotedRows rows;
  bool IsClosing() const override { return false; }
  CSpotChartPort* SpotChart() override { return nullptr; }
  void RefreshQuotes() override {}
  void RefreshAll() override {}
  void RefreshPositionSummary() override {}
  void ApplyQuotedRows(const std::vector<stuCodeInfo>& quoted) override { rows.Add(quoted); }
  void ShowLoginInfo() override {}
  void PostAction(int) override {}
  void SendQuotePacket(const std::vector<uint8_t>&) override {}
  void SendChartData(int, const uint8_t*, int) override {}
};

// The packet of one burst; `round` moves every price, so each entry changes its goods.
std::vector<uint8_t> Burst(int round) {
  std::vector<uint8_t> p(5 + 22 * kEntries);
  base::le::Store32(p.data(), uint32_t(22 * kEntries));
  p[4] = '2';
  for (int i = 0; i < kEntries; ++i) {
    uint8_t* e = p.data() + 5 + 22 * i;
    const std::string code = "G" + std::to_string(i % kGoods);
    std::copy(code.begin(), code.end(), e);
    e[9] = 2;
    base::le::Store32(e + 10, uint32_t(10000 + (round % 50) * 10 + i));
    base::le::Store32(e + 14, uint32_t(1765962000 + round));
  }
  return p;
}

void BM_QuoteBurstToSpotArea(benchmark::State& state) {
  new DuiSystem(nullptr, 0, SpotSkinFolder(), 0, 0, "");
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_spot");
  if (dlg == nullptr) return state.SkipWithError("spot test skin not found");
  CDataProcess session;
  AddBenchGoods(session, kGoods);
  AddBenchPositions(session, kPositions, kGoods);
  const auto warn = std::filesystem::temp_directory_path() / ("quote_burst_" + std::to_string(::getpid()) + ".ini");
  stuSpotMainConfig config;
  config.screenWidth = config.splitX = 1280;
  config.warnFile = warn.string();
  auto content = std::make_unique<CSpotMainContent>(session, dlg, config);
  content->Init();
  Host host;
  CSpotEventSink sink(session, host);
  std::vector<std::vector<uint8_t>> bursts;
  for (int r = 0; r < 2; ++r) bursts.push_back(Burst(r));
  int round = 0;
  for (auto _ : state) {
    const std::vector<uint8_t>& packet = bursts[round++ % 2];
    sink.OnRealQuotes(session.ApplyRealQuote(packet.data(), int(packet.size())));
    content->RefreshQuotes(host.rows.Take());
  }
  content.reset();
  DuiSystem::Release();
  std::filesystem::remove(warn);
}
BENCHMARK(BM_QuoteBurstToSpotArea)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
