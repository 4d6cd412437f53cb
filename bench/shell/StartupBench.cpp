// How long a person waits: from the program's start to the log-in window
// shown, and from the click on "登录" to the main window, against the
// simulated exchange on loopback. Each iteration is one whole run of the
// program's start-up in this process, ended the normal way.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "SharedPki.h"
#include "base/Trace.h"
#include "dui/DlgBase.h"
#include "dui/DuiDriver.h"
#include "dui/DuiSystem.h"
#include "exchange_sim/ExchangeSim.h"
#include "exchange_sim/SimMarket.h"
#include "shell/KorvaneApp.h"

namespace {

using Clock = std::chrono::steady_clock;

// The market is built on *sim, so it is declared after it and destroyed before it.
struct Exchange {
  std::unique_ptr<exsim::ExchangeSim> sim;
  std::unique_ptr<exsim::SimMarket> market;
};

// One simulator and one program folder for the whole run.
Exchange& SharedExchange() {
  // Runs once, on the first call. Both benchmarks call SharedExchange before their loop, so the
  // folder and the environment variables are in place before any program thread starts.
  static Exchange exchange = [] {
    Exchange e;
    base::SetTraceSink([](std::string_view) {});
    const exsim::SimPki* pki = SharedPki();
    std::string error;
    auto scenario = exsim::ParseScenario(
        exsim::PkiScenarioText(*pki, pki->serverCert) + "[quote]\nuser.quoteuser = quotepass1234\n", &error);
    auto data = exsim::ParseMarketData(
        "[market]\ndigest = sha1\nuser.trader = secret 1001 1\ngoods.AG = 2 500000 510000 490000 505000 白银\n"
        "fund = 12345600\n",
        &error);
    // Must come before the scenario and the market data are moved into the simulator and the
    // market below.
    exsim::SimMarket::PrepareScenario(*scenario, *data);
    e.sim = std::make_unique<exsim::ExchangeSim>(std::move(*scenario));
    e.market = std::make_unique<exsim::SimMarket>(*e.sim, std::move(*data));
    e.sim->Start(&error);
    // mkdtemp replaces the six X's in place, so home holds the real folder name from the next line
    // on; the files and variables below rely on that.
    std::string home = (std::filesystem::temp_directory_path() / "korvane-bench-XXXXXX").string();
    mkdtemp(home.data());
    std::filesystem::copy_file(pki->clientPem, home + "/client.pem");
    // Written after the simulator has started, as the configuration carries the port it listens
    // on.
    std::ofstream(home + "/config.ini") << "[System]\n[Server]\nCount=1\nName1=模拟交易所\nIp1=127.0.0.1\nPort1="
                                        << e.sim->Port(exsim::Role::Manage) << "\nGroup1=0\n"
                                        << "[Quote]\nUser=quoteuser\nPassword=quotepass1234\n"
                                        << "[Tls]\nCaFile=" << pki->caCert << "\nKeyPass=" << pki->clientPass << "\n";
    setenv("KORVANE_HOME", home.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    setenv("XDG_STATE_HOME", home.c_str(), 1);
    return e;
  }();
  return exchange;
}

// One run of the program on a thread of its own, while the caller works its windows through the
// driver. The destructor only joins, so the caller has to end the program with Close first, or the
// join waits for a program that nobody stops.
class ProgramRun {
 public:
  // Members are initialised in declaration order, and m_thread is declared last: the driver and
  // m_done exist before the thread can touch them. m_done is set after ExitInstance, so it marks
  // the end of the shutdown too.
  ProgramRun() : m_thread([this] {
    CKorvaneApp app;
    app.InitInstance();
    app.ExitInstance();
    m_done = true;
  }) {}
  ~ProgramRun() { m_thread.join(); }

  // The log-in window once its set-up is done.
  CDlgBase* WaitForLogin() {
    // Stays null when the wait ends without a match, which is how the callers learn that the
    // window did not come.
    CDlgBase* found = nullptr;
    m_driver.WaitFor([&] {
      for (const auto& d : DuiSystem::GetAllDialogs())
        if (d->GetLayoutName() == "dlg_login" && d->IsInModalLoop() && d->IsTopMost()) {
          found = d.get();
          return true;
        }
      return false;
    });
    return found;
  }
  CDlgBase* WaitForMain() {
    CDlgBase* found = nullptr;
    m_driver.WaitFor([&] {
      for (const auto& d : DuiSystem::GetAllDialogs())
        if (d->GetLayoutName() == "dlg_main" && d->IsInModalLoop()) {
          found = d.get();
          return true;
        }
      return false;
    });
    return found;
  }
  // A main window is closed through its button and the confirmation that follows; a log-in window
  // needs only its button. With both null nothing is clicked and the call just waits for the
  // program to end.
  void Close(CDlgBase* login, CDlgBase* main) {
    if (main != nullptr) {
      m_driver.Click(main, "btn.close");
      m_driver.AnswerMessageBox(IDYES);
    } else if (login != nullptr) {
      m_driver.Click(login, "button.close");
    }
    m_driver.WaitFor([&] { return m_done.load(); });
  }
  const CDuiDriver& Driver() const { return m_driver; }

 private:
  CDuiDriver m_driver{30000};
  std::atomic<bool> m_done{false};
  std::thread m_thread;
};

void StartToLoginWindow(benchmark::State& state) {
  SharedExchange();
  for (auto _ : state) {
    const auto start = Clock::now();
    ProgramRun run;
    CDlgBase* login = run.WaitForLogin();
    // Taken as soon as the window is found, so closing the program is not counted.
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (login == nullptr) state.SkipWithError("no log-in window");
    run.Close(login, nullptr);
  }
}

void LoginClickToMainWindow(benchmark::State& state) {
  SharedExchange();
  for (auto _ : state) {
    ProgramRun run;
    CDlgBase* login = run.WaitForLogin();
    if (login == nullptr) {
      state.SkipWithError("no log-in window");
      break;
    }
    const CDuiDriver& d = run.Driver();
    d.TypeText(login, "username", "trader");
    d.TypeText(login, "pwd", "secret");
    std::string code;
    // The check code is read from the window's own controls, checkcode1 to checkcode4, joined in
    // order and typed back as a user would.
    for (int i = 1; i <= 4; ++i) code += d.GetControlTitle(login, "checkcode" + std::to_string(i));
    d.TypeText(login, "checkcode", code);
    // Started after the typing, so the time runs from the click to the main window and leaves out
    // filling in the form.
    const auto start = Clock::now();
    d.Click(login, "button.login");
    CDlgBase* main = run.WaitForMain();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (main == nullptr) state.SkipWithError("no main window");
    run.Close(nullptr, main);
  }
}

}  // namespace

// Manual time reports only what SetIterationTime was given. Ten iterations in three repetitions
// make 30 whole program runs, of which just the aggregates are printed.
BENCHMARK(StartToLoginWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(LoginClickToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)
    ->ReportAggregatesOnly(true);
