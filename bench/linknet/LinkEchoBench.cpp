// Packets per second and round-trip latency of a whole link (facade, link
// thread, socket engine) against an echo server on loopback: the trade link
// over TLS next to the quote link over plain TCP. The latency runs from the
// facade's SendData to the sink's call with the echo. Beside them, in the
// same run, the reference: the smallest client the kernel and OpenSSL allow
// against the same server (MinimalEcho.h). The floor for the link is 0.9 of
// the reference's throughput; its latency targets are a median of 50 us plain
// and 60 us over TLS. The throughput runs also give the process's CPU time
// per packet, which a busy machine bends far less than the rate.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "LinkTestSupport.h"
#include "MinimalEcho.h"
#include "SharedPki.h"
#include "exchange_sim/SimPackets.h"
#include "link/LinkNet.h"

namespace {

// Counts packets without keeping them.
class CountingSink : public CDateTrans {
 public:
  void OnNetEvent(LinkEventPtr ev, unsigned) override {
    const int kind = ev->kind;
    ev.reset();
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (kind == EReadMessage) {
      ++m_reads;
      m_lastRead = now;
    }
    if (kind == EConnect) ++m_connects;
    // Only the awaited count wakes the benchmark's thread.
    if (kind != EReadMessage || m_reads >= m_awaited) m_cv.notify_all();
  }
  bool WaitReads(long count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_awaited = count;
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
  std::chrono::steady_clock::time_point LastRead() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastRead;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  long m_reads = 0;
  long m_connects = 0;
  long m_awaited = 0;
  std::chrono::steady_clock::time_point m_lastRead;
};

// The link under test against the reference's echo server: the trade link
// over TLS (client certificate, the server verified against the CA) or the
// quote link over plain TCP.
struct EchoLink {
  std::unique_ptr<TlsHome> home;
  EchoServer server;
  CountingSink sink;
  CLinkNet net;
  unsigned id = 0;

  bool Open(bool tls) {
    const exsim::SimPki* pki = SharedPki();
    if (!pki || !server.Start(tls)) return false;
    home = std::make_unique<TlsHome>(*pki, pki->clientPem, pki->caCert);
    id = tls ? E_LinkId_Trade : E_LinkId_Quote;
    char ip[] = "127.0.0.1";
    return net.InitNet(id, 1, &sink) == 1 && net.AddNetAddr(id, ip, server.Port()) == 1 && net.LinkNet(id) == 1 &&
           sink.WaitConnect();
  }
  ~EchoLink() { net.UnLinkAll(); }
};

const std::string& Packet() {
  static const std::string p = exsim::MakeTradeFrame(50001, 1, 0, std::string(64, 'p'));
  return p;
}

// CPU time of the whole process (every thread, the echo server's included), in seconds.
double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void ReportCpu(benchmark::State& state, double cpuStart, long packets) {
  if (packets > 0) state.counters["cpu_us_per_pkt"] = (ProcessCpuSeconds() - cpuStart) * 1e6 / double(packets);
}

void ReportLatency(benchmark::State& state, std::vector<double>& us) {
  std::sort(us.begin(), us.end());
  if (us.empty()) return;
  state.counters["p50_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
  state.counters["max_us"] = us.back();
}

void BM_LinkEchoThroughput(benchmark::State& state) {
  EchoLink link;
  if (!link.Open(state.range(0) != 0)) {
    state.SkipWithError("link did not come up");
    return;
  }
  constexpr long kWindow = 100;
  long sent = 0;
  const double cpuStart = ProcessCpuSeconds();
  for (auto _ : state) {
    for (long i = 0; i < kWindow; ++i) link.net.SendData(link.id, Packet().data(), Packet().size());
    sent += kWindow;
    if (!link.sink.WaitReads(sent)) {
      state.SkipWithError("echoes missing");
      return;
    }
  }
  ReportCpu(state, cpuStart, sent);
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
    us.push_back(std::chrono::duration<double, std::micro>(link.sink.LastRead() - start).count());
  }
  ReportLatency(state, us);
  state.SetLabel(state.range(0) ? "TLS" : "plain TCP");
}

void BM_ReferenceEchoThroughput(benchmark::State& state) {
  MinimalEcho echo;
  if (!echo.Open(state.range(0) != 0)) {
    state.SkipWithError("reference echo did not come up");
    return;
  }
  constexpr long kWindow = 100;
  long sent = 0;
  const double cpuStart = ProcessCpuSeconds();
  for (auto _ : state) {
    for (long i = 0; i < kWindow; ++i) echo.Write(Packet());
    sent += kWindow;
    if (!echo.Read(Packet().size() * kWindow)) {
      state.SkipWithError("echoes missing");
      return;
    }
  }
  ReportCpu(state, cpuStart, sent);
  state.SetItemsProcessed(sent);
  state.SetLabel(state.range(0) ? "reference TLS" : "reference plain TCP");
}

void BM_ReferenceEchoLatency(benchmark::State& state) {
  MinimalEcho echo;
  if (!echo.Open(state.range(0) != 0)) {
    state.SkipWithError("reference echo did not come up");
    return;
  }
  std::vector<double> us;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    echo.Write(Packet());
    if (!echo.Read(Packet().size())) {
      state.SkipWithError("echo missing");
      return;
    }
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  ReportLatency(state, us);
  state.SetLabel(state.range(0) ? "reference TLS" : "reference plain TCP");
}

}  // namespace

BENCHMARK(BM_LinkEchoThroughput)->Arg(0)->Arg(1)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ReferenceEchoThroughput)->Arg(0)->Arg(1)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_LinkEchoLatency)->Arg(0)->Arg(1)->UseRealTime()->Iterations(2000);
BENCHMARK(BM_ReferenceEchoLatency)->Arg(0)->Arg(1)->UseRealTime()->Iterations(2000);
