// The whole receive path over loopback: a raw peer writes packets, the
// engine reads, cuts and hands them to its interface's thread. Throughput in
// packets per second, and the latency of one packet at a time (p50, p99).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "RawPeer.h"
#include "link/FTBaseSockIf.h"
#include "link/FTMtSockImpl.h"
#include "link/FTMtSockListen.h"
#include "link/PkgHead.h"

namespace {

using Clock = std::chrono::steady_clock;

// Connections and packets go into one counter, so a waiter needs only a target number. The
// callbacks change it on the interface's thread while the benchmark's thread waits, hence the
// mutex.
class CCountingIf : public CFTBaseSockIf {
 public:
  CCountingIf() : CFTBaseSockIf(1, 0) {}
  // The thread is stopped here and not left to the base class: its callbacks use the mutex, the
  // condition variable and the count, which are gone by the time the base destructor runs.
  ~CCountingIf() override {
    PostMsg(QUEUEMSG_QUIT, "", 1);
    Join();
  }

  int VGetOnePkgLen(const char* data, int len, const stuLinkInfo*) override { return PkgHeadLength(data, len); }
  void OnConnected(const stuLinkInfo*) override { Bump(); }
  void OnRecvPkg(const stuLinkInfo*, CFTByteBuf*, int*) override { Bump(); }

  // Waits until count reaches n; false after 30 s.
  bool WaitCount(long n) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The count is tested under the lock before sleeping, so a target reached before the call
    // returns at once.
    return m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_count >= n; });
  }
  long Count() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_count;
  }

 private:
  // Notifies after releasing the lock, so that the woken waiter does not run straight into a held
  // mutex.
  void Bump() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      ++m_count;
    }
    m_changed.notify_all();
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  long m_count = 0;
};

// An interface connected to a raw peer.
struct Pair {
  Pair() {
    sock.Start(0);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    // Connecting starts once both the interface and its listen thread run. After 10 s it goes
    // ahead anyway, and ok then tells whether the connection came up.
    while (!(sock.IsRunning() && sock.Engine()->ListenThread()->IsRunning()) && Clock::now() < deadline)
      std::this_thread::yield();
    std::string key;
    sock.BeginConnect(key, nullptr, "127.0.0.1", peer.Port(), 0, 0, nullptr, 0, 0);
    // The 1 awaited here is the connection itself, so the count already stands at 1 before the
    // first packet.
    ok = peer.Accept() && sock.WaitCount(1);
  }
  CCountingIf sock;
  CRawPeer peer;
  bool ok = false;
};

void BM_LoopbackPackets(benchmark::State& state) {
  constexpr int kBatch = 20000;
  Pair p;
  if (!p.ok) {
    state.SkipWithError("no connection");
    return;
  }
  const std::string pkg = MakePkg('2', size_t(state.range(0) - kPkgHeadSize), 'x');
  std::string batch;
  for (int i = 0; i < kBatch; ++i) batch += pkg;
  for (auto _ : state) {
    // Read before the writer starts: packets counted earlier would otherwise raise the target
    // beyond what arrives. In the first pass it is 1 + 20000 = 20001.
    const long target = p.sock.Count() + kBatch;
    std::thread writer([&] { p.peer.Send(batch); });
    if (!p.sock.WaitCount(target)) state.SkipWithError("packets missing");
    // Reached after a failed wait too, because destroying a thread that was not joined ends the
    // program.
    writer.join();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kBatch);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(batch.size()));
}

BENCHMARK(BM_LoopbackPackets)
    ->Arg(200)
    ->ArgName("packet")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Sends the next packet only when the last one was counted, so none queues behind another. Each
// time includes waking this thread through the condition variable.
void BM_LoopbackLatency(benchmark::State& state) {
  constexpr int kPings = 2000;
  Pair p;
  if (!p.ok) {
    state.SkipWithError("no connection");
    return;
  }
  const std::string pkg = MakePkg('2', 200 - kPkgHeadSize, 'l');
  std::vector<double> us;
  us.reserve(kPings);
  for (auto _ : state) {
    us.clear();
    for (int i = 0; i < kPings; ++i) {
      const long target = p.sock.Count() + 1;
      const auto t0 = Clock::now();
      p.peer.Send(pkg);
      if (!p.sock.WaitCount(target)) {
        state.SkipWithError("packet missing");
        return;
      }
      us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
  }
  std::sort(us.begin(), us.end());
  // With 2000 sorted samples these are the elements at index 1000 and 1980.
  state.counters["p50_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[us.size() * 99 / 100];
  state.SetItemsProcessed(int64_t(state.iterations()) * kPings);
}

BENCHMARK(BM_LoopbackLatency)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
