// From the click on a send button of the market order dialog to the
// exchange's answer shown in the dialog, on loopback: the simulated exchange,
// the real session and links, the headless toolkit and its driver.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "SharedPki.h"
#include "base/TickCount.h"
#include "base/Trace.h"
#include "dialogs/OrderDialogs.h"
#include "dui/DlgBase.h"
#include "dui/DuiDriver.h"
#include "dui/DuiSystem.h"
#include "exchange_sim/ExchangeSim.h"
#include "exchange_sim/SimMarket.h"
#include "exchange_sim/SimPki.h"
#include "link/LinkEvent.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/LinkNetPort.h"
#include "session/LoginProgress.h"
#include "skin/EmbeddedSkin.h"
#include "toolkit/DuiSessionShell.h"

namespace {

// The main window's event sink, which has nothing to do with prices: the
// session applies the real-time quotes itself.
class QuoteSink : public CEventHandlerY {
 public:
  explicit QuoteSink(CDataProcess&) {}
  int PreQuoteEvent(const stuLinkEvent&) override { return 0; }
  int PreTradeEvent(const stuLinkEvent&) override { return 0; }
  int OnQuoteEvent(const stuLinkEvent&) override { return 0; }
  int OnTradeEvent(const stuLinkEvent&) override { return 0; }
  void OnChartData(int, const void*, int) override {}
  void OnChartReady() override {}
  void OnChartSelect(int64_t) override {}
};

// One logged-in session for every benchmark of the run.
struct LoggedIn {
  std::unique_ptr<exsim::ExchangeSim> sim;
  std::unique_ptr<exsim::SimMarket> market;
  CDataProcess session;
  QuoteSink sink{session};
  std::unique_ptr<CClientComm> comm;
  CDuiDriver driver{20000};
  bool ok = false;

  LoggedIn() {
    base::SetTraceSink([](std::string_view) {});
    setenv("KORVANE_HEADLESS", "1", 1);
    const std::string home = (std::filesystem::temp_directory_path() / "korvane-order-bench").string();
    std::filesystem::create_directories(home);
    setenv("KORVANE_HOME", home.c_str(), 1);
    RegisterKorvaneSkin();
    new DuiSystem(nullptr, 0, kEmbeddedSkinName, 1115, 102, "");
    const exsim::SimPki* pki = SharedPki();
    if (pki == nullptr) return;
    auto scenario = exsim::ParseScenario(
        exsim::PkiScenarioText(*pki, pki->serverCert) + "[quote]\nuser.quoteuser = quotepass1234\n", nullptr);
    auto data = exsim::ParseMarketData(
        "[market]\ndigest = sha1\nuser.trader = secret 1001 1\ngoods.AG = 2 500000 510000 490000 505000 白银\n"
        "fund = 12345600\n",
        nullptr);
    if (!scenario || !data) return;
    exsim::SimMarket::PrepareScenario(*scenario, *data);
    sim = std::make_unique<exsim::ExchangeSim>(std::move(*scenario));
    market = std::make_unique<exsim::SimMarket>(*sim, std::move(*data));
    if (!sim->Start(nullptr)) return;
    std::filesystem::copy_file(pki->clientPem, home + "/client.pem", std::filesystem::copy_options::overwrite_existing);
    std::ofstream(home + "/config.ini") << "[Tls]\nCaFile=" << pki->caCert << "\nKeyPass=" << pki->clientPass << "\n";
    InstallToolkitShell(session);
    session.m_eventHandler.Set(&sink);
    session.m_strType = "1";
    session.m_strQuoteUser = "quoteuser";
    session.m_strQuotePwd = "quotepass1234";
    comm = std::make_unique<CClientComm>(&session, MakeLinkNetPort());
    comm->m_vecServers = {{"模拟交易所", "127.0.0.1", sim->Port(exsim::Role::Manage), 0, 0}};
    session.SetLoginCredentials("trader", "secret", "", "");
    comm->ConnectServer("模拟交易所");
    const uint32_t start = base::GetTickCount();
    int shown = 10;
    for (int i = 0; i < 60000; ++i) {
      const stuLoginProgress p = PollLoginProgress(session, shown, start, base::GetTickCount());
      if (p.iAction == LOGIN_ACTION_SUCCESS) break;
      if (p.iAction != LOGIN_ACTION_NONE && p.iAction != LOGIN_ACTION_RESET) return;
      if (p.iProgress >= 0) shown = p.iProgress;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ok = driver.WaitFor([&] {
      market->PushQuote("AG", 505000);
      std::lock_guard<base::CriticalSection> lock(session.m_csData);
      const stuCodeInfo* ag = session.FindCodeInfo("AG");
      return ag != nullptr && !ag->strSell.empty();
    });
  }
};

LoggedIn& Session() {
  static LoggedIn* s = new LoggedIn();  // lives to the end of the run
  return *s;
}

// Looks without pausing between looks (the driver's waits sleep 2 ms, which
// would hide the figure measured here); gives up after 20 s.
// The market order dialog opened on a thread of its own, as the main
// window's worker opens it; Close clicks a button that ends it and waits.
class COpenDialog {
 public:
  explicit COpenDialog(LoggedIn& s) : m_s(s) {
    m_opener = std::thread([this] {
      OpenOrderDlg("AG", "0", &m_s.session);
      m_done = true;
    });
    m_s.driver.WaitFor([this] {
      dlg = m_s.driver.FindDialog("dlg_order");
      return dlg != nullptr && dlg->IsInModalLoop() && dlg->IsTopMost();
    });
  }
  void Close(const char* button) {
    m_s.driver.Click(dlg, button);
    m_s.driver.WaitFor([this] { return m_done.load(); });
    m_opener.join();
  }
  CDlgBase* dlg = nullptr;

 private:
  LoggedIn& m_s;
  std::atomic<bool> m_done{false};
  std::thread m_opener;
};

bool ResultShown(CDuiDriver& driver, CDlgBase* dlg) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < give_up) {
    CControlBase* area = driver.FindControl(dlg, "divTS");
    if (area != nullptr && area->IsShownOnScreen() && !driver.GetControlTitle(dlg, "结果").empty())
      return true;
    std::this_thread::yield();
  }
  return false;
}

// Accepted orders: each dialog is opened (not timed), one click sends, and
// the time ends when the order number shows; OK then ends the dialog.
void BM_ClickToAcceptedOrderShown(benchmark::State& state) {
  LoggedIn& s = Session();
  if (!s.ok) return state.SkipWithError("no log-in");
  s.market->SetOrderError(0);
  for (auto _ : state) {
    state.PauseTiming();
    COpenDialog open(s);
    state.ResumeTiming();
    s.driver.Click(open.dlg, "btn.ask");
    const bool shown = ResultShown(s.driver, open.dlg);
    state.PauseTiming();
    open.Close("btn.ok");
    if (!shown) return state.SkipWithError("no result shown");
    state.ResumeTiming();
  }
}

// Refused orders with an input error: the dialog stays open; each pass clicks
// send, waits for the refusal shown, and goes back to the form (not timed).
void BM_ClickToRefusalShown(benchmark::State& state) {
  LoggedIn& s = Session();
  if (!s.ok) return state.SkipWithError("no log-in");
  s.market->SetOrderError(-3014);
  COpenDialog open(s);
  CDlgBase* dlg = open.dlg;
  for (auto _ : state) {
    s.driver.Click(dlg, "btn.bid");
    const bool shown = ResultShown(s.driver, dlg);
    state.PauseTiming();
    s.driver.Click(dlg, "btn.ok");
    s.driver.WaitFor([&] {
      CControlBase* send = s.driver.FindControl(dlg, "btn.bid");
      return send != nullptr && send->IsShownOnScreen() && !send->GetDisable();
    });
    if (!shown) state.SkipWithError("no result shown");
    state.ResumeTiming();
  }
  open.Close("btn.close");
  s.market->SetOrderError(0);
}

// The voluntary context switches of each thread of the process, by thread id.
std::map<std::string, long> ThreadWakes() {
  std::map<std::string, long> wakes;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
        wakes[task.path().filename()] = std::atol(line.c_str() + 24);
  }
  return wakes;
}

// An order dialog left open for a second with nothing happening: the threads
// of the process that woke at least ten times in it (a poll wakes 40 times).
void BM_IdleOrderDialogPeriodicThreads(benchmark::State& state) {
  LoggedIn& s = Session();
  if (!s.ok) return state.SkipWithError("no log-in");
  COpenDialog open(s);
  int periodic = 0;
  for (auto _ : state) {
    const std::map<std::string, long> before = ThreadWakes();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    periodic = 0;
    for (const auto& [thread, wakes] : ThreadWakes()) {
      auto it = before.find(thread);
      if (it != before.end() && wakes - it->second >= 10) ++periodic;
    }
  }
  state.counters["periodic_threads"] = periodic;
  open.Close("btn.close");
}

}  // namespace

BENCHMARK(BM_IdleOrderDialogPeriodicThreads)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ClickToAcceptedOrderShown)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_ClickToRefusalShown)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
