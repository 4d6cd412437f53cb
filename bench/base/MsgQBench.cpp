// Throughput of CFTMsgQ from PostMsg on sender threads to OnMsg on the queue's
// thread. Each sender posts to its own channel, as each connection does.
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "link/FTMsgQ.h"

namespace {

constexpr int kMsg = 200;
constexpr int kPerIteration = 100000;

// Counts handled messages and does no other work, so the figure is the cost of the queue itself.
class CountingQueue : public CFTMsgQ {
 public:
  std::atomic<long> handled{0};

 protected:
  void OnMsg(stuQueueMsg*) override { handled.fetch_add(1, std::memory_order_release); }
};

void BM_PostToHandle(benchmark::State& state) {
  const int senders = static_cast<int>(state.range(0));
  // Rounds down, so a sender count that does not divide 100000 posts slightly fewer; 4 senders
  // post 25000 each.
  const int each = kPerIteration / senders;
  CountingQueue q;
  q.Start(0);
  std::vector<std::string> channels;
  for (int s = 0; s < senders; ++s) channels.push_back(std::string("sender").append(std::to_string(s)));
  long target = 0;
  for (auto _ : state) {
    // The counter is never reset, so the target grows with each pass: 100000, then 200000. The
    // pass ends when the queue's thread has caught up, not when the senders are done.
    target += static_cast<long>(each) * senders;
    std::vector<std::thread> threads;
    for (int s = 0; s < senders; ++s)
      threads.emplace_back([&q, &channels, s, each] {
        for (int i = 0; i < each; ++i) q.PostMsg(kMsg, channels[s], 1, i);
      });
    for (auto& t : threads) t.join();
    while (q.handled.load(std::memory_order_acquire) < target) std::this_thread::yield();
  }
  // Posted after the last pass has been fully handled, so Join waits for no measured work.
  q.PostMsg(QUEUEMSG_QUIT, "", 1);
  q.Join();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(each) * senders);
}

BENCHMARK(BM_PostToHandle)
    ->Arg(1)
    ->Arg(4)
    ->ArgName("senders")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
