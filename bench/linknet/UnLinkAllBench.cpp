// How long UnLinkAll takes with three live links (management and quote over
// plain TCP, trade over TLS): with the links' pauses cut short by the stop,
// it returns as soon as their threads have ended.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "LinkTestSupport.h"
#include "SharedPki.h"
#include "exchange_sim/ExchangeSim.h"
#include "link/LinkNet.h"

namespace {

// Counts the connect events of all links under one mutex, so the benchmark thread can sleep until
// enough of them are up.
class ConnectSink : public CDateTrans {
 public:
  void OnNetEvent(LinkEventPtr ev, unsigned) override {
    const int kind = ev->kind;
    // The kind is copied first because ev is empty from here on; the event is let go before the
    // lock is taken.
    ev.reset();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (kind == EConnect) ++m_connects;
    m_cv.notify_all();
  }
  // Connects counted before the call are included, so it returns at once if they already suffice.
  // It returns false when 30 seconds pass first.
  bool WaitConnects(int count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cv.wait_for(lock, std::chrono::seconds(30), [&] { return m_connects >= count; });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  int m_connects = 0;
};

void BM_UnLinkAllOfThreeLiveLinks(benchmark::State& state) {
  const exsim::SimPki* pki = SharedPki();
  if (!pki) {
    state.SkipWithError("no PKI");
    return;
  }
  TlsHome home(*pki, pki->clientPem, pki->caCert);
  auto sc = exsim::ParseScenario(exsim::PkiScenarioText(*pki, pki->serverCert), nullptr);
  exsim::ExchangeSim sim(std::move(*sc));
  if (!sim.Start(nullptr)) {
    state.SkipWithError("simulator did not start");
    return;
  }
  const struct {
    unsigned id;
    exsim::Role role;
  } links[] = {{E_LinkId_Manage, exsim::Role::Manage}, {E_LinkId_Quote, exsim::Role::Quote},
               {E_LinkId_Trade, exsim::Role::Trade}};
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    // Declared before net, so it is destroyed after it, also on the early return below: the links
    // were given its address.
    ConnectSink sink;
    auto net = std::make_unique<CLinkNet>();
    char ip[] = "127.0.0.1";
    for (const auto& link : links) {
      net->InitNet(link.id, 1, &sink);
      net->AddNetAddr(link.id, ip, sim.Port(link.role));
      net->LinkNet(link.id);
    }
    if (!sink.WaitConnects(3)) {
      state.SkipWithError("links did not come up");
      return;
    }
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    // The clock covers this call alone; building the links and destroying net fall in the paused
    // stretches.
    net->UnLinkAll();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    net.reset();
    state.ResumeTiming();
  }
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) {
    // The upper median: 20 sorted times give index 10, the eleventh smallest.
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
  }
}

}  // namespace

// Real time is used because UnLinkAll mostly waits for other threads, which costs the calling
// thread little CPU time.
BENCHMARK(BM_UnLinkAllOfThreeLiveLinks)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);
