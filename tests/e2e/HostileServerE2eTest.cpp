// Hostile servers: a link flooded with valid packets, random frames after the
// log-in, the orderly stop in the middle of either, and repeated cycles of
// start, flood and stop. The session must stay within its backlog bound, close
// and reconnect the flooded link only, and never call its handler after the stop.
#include <dirent.h>
#include <unistd.h>
#include <cstddef>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>

#include "SessionE2e.h"
#include "session/QuoteEvent.h"
#include "base/Trace.h"
#include "session/LinkNetPort.h"
#include "session/NetDate.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' runtime (their allocator interface header is not always installed).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr auto kFloodDeadline = std::chrono::seconds(90);
constexpr long kMiB = 1L << 20;

// The resident size; under a sanitizer, whose quarantine and shadow memory
// make the resident size say nothing of the program, the live heap instead.
long ResidentBytes() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * sysconf(_SC_PAGESIZE);
#endif
}

int EntriesOf(const char* folder) {
  int n = 0;
  if (DIR* dir = opendir(folder)) {
    while (dirent* e = readdir(dir))
      if (e->d_name[0] != '.') ++n;
    closedir(dir);
  }
  return n;
}

// The main window's sink, counting calls per link; once the test says the
// session has stopped, any call is a failure. While `holding` is set it stalls
// on the first flood packet (a real-time quote, or a trade frame of an unknown
// id), as a busy window would, so that the flood outruns it however fast this
// build runs; the test lets go once the hub has reported the flood.
class CountingSink : public E2eSink {
 public:
  using E2eSink::E2eSink;
  std::atomic<long> quoteEvents{0}, tradeEvents{0};
  std::atomic<bool> stopped{false};
  std::atomic<bool> holding{false};

  int PreQuoteEvent(const stuLinkEvent& ev) override {
    Late();
    ++quoteEvents;
    return E2eSink::PreQuoteEvent(ev);
  }
  void OnRealQuotes(const stuQuoteEvent&) override {
    Late();
    ++quoteEvents;
    Hold();
  }
  int PreTradeEvent(const stuLinkEvent& ev) override {
    Late();
    ++tradeEvents;
    exsim::TradeFrame frame;
    if (ev.kind == EReadMessage &&
        exsim::ReadTradeFrame(std::string(ev.packet.begin(), ev.packet.end()), &frame) &&
        frame.msgId == 99999)
      Hold();
    return 0;
  }
  int OnQuoteEvent(const stuLinkEvent&) override { return Late(), 0; }
  int OnTradeEvent(const stuLinkEvent&) override { return Late(), 0; }

  void Release() {
    std::lock_guard<std::mutex> lock(m_mutex);
    holding = false;
    m_cv.notify_all();
  }

 private:
  void Late() {
    if (stopped) ADD_FAILURE() << "the event handler was called after the stop";
  }
  void Hold() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cv.wait_for(lock, std::chrono::seconds(60), [&] { return !holding; });
  }
  std::mutex m_mutex;
  std::condition_variable m_cv;
};

class HostileE2e : public SessionE2e {
 protected:
  void SetUp() override {
    // The flood is traced line by line; only the flood reports are kept.
    base::SetTraceSink([this](std::string_view text) {
      if (text.find("floods its backlog") == std::string_view::npos) return;
      std::lock_guard<std::mutex> lock(m_traceMutex);
      m_floodReports.emplace_back(text);
    });
  }
  void TearDown() override {
    counting.Release();
    if (comm) comm->Stop();
    session.m_eventHandler.Set(nullptr);
    base::SetTraceSink(nullptr);
  }

  void StartHostile(const std::string& scenario) {
    StartExchange(scenario);
    StartClient();
    session.m_eventHandler.Set(&counting);
  }

  std::vector<std::string> FloodReports() {
    std::lock_guard<std::mutex> lock(m_traceMutex);
    return m_floodReports;
  }

  // The largest memory size seen while the flood runs, until `done` holds
  // (the flooded link is back). The sink stalls until the hub reports the
  // flood. No window takes the reply entries: the session bounds them itself.
  long PeakDuringFlood(const std::function<bool()>& done) {
    long peak = 0;
    const auto deadline = std::chrono::steady_clock::now() + kFloodDeadline;
    while (counting.holding || !done()) {
      if (counting.holding && !FloodReports().empty()) counting.Release();
      if (std::chrono::steady_clock::now() > deadline) {
        counting.Release();
        ADD_FAILURE() << "the flooded link did not come back";
        break;
      }
      peak = std::max(peak, ResidentBytes());
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    EXPECT_LE(session.m_lstReply.size(), session.m_nReplyBound);
    return peak;
  }

  // Stops the hub, which must return within a second, and keeps the sink
  // watching for late calls until the simulator has seen every line close.
  void StopAndWatch() {
    const auto begin = std::chrono::steady_clock::now();
    comm->Stop();
    const auto took = std::chrono::steady_clock::now() - begin;
    counting.stopped = true;
    EXPECT_LT(took, std::chrono::seconds(1));
    std::printf("stop returned after %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    EXPECT_TRUE(WaitForSim([&] {
      return sim->OpenConnections(exsim::Role::Quote) == 0 && sim->OpenConnections(exsim::Role::Trade) == 0;
    }));
  }

  CountingSink counting{session};

 private:
  std::mutex m_traceMutex;
  std::vector<std::string> m_floodReports;
};

const long kBound = static_cast<long>(stuBacklogBound{}.bytes);

}  // namespace

TEST_F(HostileE2e, QuoteFloodStaysBoundedClosesAndReconnectsTheQuoteLinkOnly) {
  StartHostile("[quote]\nfault.0 = flood\n");
  counting.holding = true;
  const long before = ResidentBytes();
  LogIn("trader", "secret");
  ASSERT_EQ(WaitForLogin().iAction, LOGIN_ACTION_SUCCESS);
  const long peak = PeakDuringFlood([&] { return sim->Counters(exsim::Role::Quote).loginsAccepted >= 2; });
  std::printf("quote flood: %ld MiB before, peak %ld MiB; %ld quote events handled\n", before / kMiB,
              peak / kMiB, counting.quoteEvents.load());
  EXPECT_LT(peak, before + kBound + 64 * kMiB);
  ASSERT_FALSE(FloodReports().empty());
  EXPECT_NE(FloodReports()[0].find("link 1581"), std::string::npos) << FloodReports()[0];
  // The trade link was never touched and still answers.
  EXPECT_EQ(sim->Counters(exsim::Role::Trade).accepted, 1);
  const int queries = Count(TradeIds(), 80015);
  EXPECT_EQ(market->PushTrade(80045), 1);
  EXPECT_TRUE(WaitForSim([&] { return Count(TradeIds(), 80015) == queries + 1; }));
  StopAndWatch();
}

TEST_F(HostileE2e, TradeFloodStaysBoundedClosesAndReconnectsTheTradeLink) {
  StartHostile("[trade]\nfault.0 = flood\n");
  counting.holding = true;
  const long before = ResidentBytes();
  LogIn("trader", "secret");
  ASSERT_EQ(WaitForLogin().iAction, LOGIN_ACTION_SUCCESS);
  // Closed and logged in again; the fresh quote link it brings serves quotes.
  const long peak = PeakDuringFlood([&] { return Count(TradeIds(), 60001) >= 2; });
  std::printf("trade flood: %ld MiB before, peak %ld MiB; %ld trade events handled\n", before / kMiB,
              peak / kMiB, counting.tradeEvents.load());
  EXPECT_LT(peak, before + kBound + 64 * kMiB);
  ASSERT_FALSE(FloodReports().empty());
  EXPECT_NE(FloodReports()[0].find("link 1580"), std::string::npos) << FloodReports()[0];
  ASSERT_TRUE(WaitForSession([&] { return Locked(session.m_iQuoteLogined) == 1; }));
  ASSERT_TRUE(WaitForSession([&] { return session.FindCodeInfo("AG") != nullptr; }));
  session.TakeQuotedGoods();
  ASSERT_TRUE(WaitForSession([&] {
    market->PushQuote("AG", 506000);
    for (const std::string& code : session.TakeQuotedGoods())
      if (code == "AG") return true;
    return false;
  }));
  StopAndWatch();
}

// Random frames after the log-in, on either data link, with a log-in that is
// accepted or refused: the session holds, and a stop while they are still
// queued ends every call into the handler.
struct GarbageCase {
  const char* scenario;
  const char* password;
};

class GarbageE2e : public HostileE2e, public ::testing::WithParamInterface<GarbageCase> {};

TEST_P(GarbageE2e, StopWhileRandomFramesAreQueued) {
  StartHostile(GetParam().scenario);
  LogIn("trader", GetParam().password);
  ASSERT_TRUE(WaitForSession([&] { return counting.quoteEvents + counting.tradeEvents > 50; }));
  StopAndWatch();
}

INSTANTIATE_TEST_SUITE_P(Links, GarbageE2e,
                         ::testing::Values(GarbageCase{"[quote]\nfault.0 = garbage\n", "secret"},
                                           GarbageCase{"[trade]\nfault.0 = garbage\n", "secret"},
                                           GarbageCase{"[trade]\nfault.0 = garbage\n", "wrong"}));

TEST_F(HostileE2e, StartFloodAndStopCyclesLeaveNoThreadAndNoDescriptor) {
  StartExchange("[quote]\nfault.0 = flood\n");
  const int threads = EntriesOf("/proc/self/task");
  const int descriptors = EntriesOf("/proc/self/fd");
  for (int cycle = 0; cycle < 3; ++cycle) {
    SCOPED_TRACE(cycle);
    StartClient();
    session.m_eventHandler.Set(&counting);
    counting.quoteEvents = 0;
    LogIn("trader", "secret");
    ASSERT_TRUE(WaitForSession([&] { return counting.quoteEvents > 1000; }));
    comm->Stop();
    comm.reset();
    session.m_eventHandler.Set(nullptr);
  }
  EXPECT_TRUE(WaitForSim([&] {
    return sim->OpenConnections(exsim::Role::Manage) + sim->OpenConnections(exsim::Role::Quote) +
               sim->OpenConnections(exsim::Role::Trade) ==
           0;
  }));
  EXPECT_TRUE(WaitForSession([&] { return EntriesOf("/proc/self/task") <= threads; }))
      << EntriesOf("/proc/self/task") << " threads against " << threads;
  EXPECT_TRUE(WaitForSession([&] { return EntriesOf("/proc/self/fd") <= descriptors; }))
      << EntriesOf("/proc/self/fd") << " descriptors against " << descriptors;
}
