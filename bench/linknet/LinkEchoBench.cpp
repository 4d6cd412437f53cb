// Packets per second and round-trip latency of a whole link (facade, link
// thread, socket engine) against the simulated exchange echoing on
// loopback: the trade link over TLS next to the quote link over plain TCP.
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

// Counts packets without keeping them.
class CountingSink : public CDateTrans {
 public:
  void OnNetEvent(stuLinkEvent* ev, int, unsigned) override {
    const int kind = ev->kind;
    delete[] ev->data;
    delete ev;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (kind == EReadMessage) ++m_reads;
    if (kind == EConnect) ++m_connects;
    m_cv.notify_all();
  }
  bool WaitReads(long count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cv.wait_for(lock, std::chrono::seconds(30), [&] { return m_reads >= count; });
  }
  bool WaitConnect() {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cv.wait_for(lock, std::chrono::seconds(30), [&] { return m_connects > 0; });
  }
  long Reads() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reads;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  long m_reads = 0;
  long m_connects = 0;
};

struct EchoLink {
  std::unique_ptr<TlsHome> home;
  std::unique_ptr<exsim::ExchangeSim> sim;
  CountingSink sink;
  CLinkNet net;
  unsigned id = 0;

  bool Open(bool tls) {
    const exsim::SimPki* pki = SharedPki();
    if (!pki) return false;
    home = std::make_unique<TlsHome>(*pki, pki->clientPem, pki->caCert);
    auto sc = exsim::ParseScenario(exsim::PkiScenarioText(*pki, pki->serverCert) + "[quote]\necho = 1\n", nullptr);
    if (!sc) return false;
    sim = std::make_unique<exsim::ExchangeSim>(std::move(*sc));
    if (!sim->Start(nullptr)) return false;
    id = tls ? E_LinkId_Trade : E_LinkId_Quote;
    char ip[] = "127.0.0.1";
    return net.InitNet(id, 1, &sink) == 1 &&
           net.AddNetAddr(id, ip, sim->Port(tls ? exsim::Role::Trade : exsim::Role::Quote)) == 1 &&
           net.LinkNet(id) == 1 && sink.WaitConnect();
  }
  ~EchoLink() { net.UnLinkAll(); }
};

const std::string& Packet() {
  static const std::string p = exsim::MakeTradeFrame(50001, 1, 0, std::string(64, 'p'));
  return p;
}

void BM_LinkEchoThroughput(benchmark::State& state) {
  EchoLink link;
  if (!link.Open(state.range(0) != 0)) {
    state.SkipWithError("link did not come up");
    return;
  }
  constexpr long kWindow = 100;
  long sent = 0;
  for (auto _ : state) {
    for (long i = 0; i < kWindow; ++i) link.net.SendData(link.id, Packet().data(), Packet().size());
    sent += kWindow;
    if (!link.sink.WaitReads(sent)) {
      state.SkipWithError("echoes missing");
      return;
    }
  }
  state.SetItemsProcessed(sent);
  state.SetLabel(state.range(0) ? "TLS" : "plain TCP");
}

void BM_LinkEchoLatency(benchmark::State& state) {
  EchoLink link;
  if (!link.Open(state.range(0) != 0)) {
    state.SkipWithError("link did not come up");
    return;
  }
  std::vector<double> us;
  long sent = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    link.net.SendData(link.id, Packet().data(), Packet().size());
    if (!link.sink.WaitReads(++sent)) {
      state.SkipWithError("echo missing");
      return;
    }
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(us.begin(), us.end());
  if (!us.empty()) {
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["max_us"] = us.back();
  }
  state.SetLabel(state.range(0) ? "TLS" : "plain TCP");
}

}  // namespace

BENCHMARK(BM_LinkEchoThroughput)->Arg(0)->Arg(1)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_LinkEchoLatency)->Arg(0)->Arg(1)->UseRealTime()->Iterations(2000);
