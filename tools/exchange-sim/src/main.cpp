// korvane-exchange-sim: serves a scenario file on loopback until interrupted,
// or makes a throw-away PKI with a matching scenario for a demo run.
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include <atomic>
#include <condition_variable>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "exchange_sim/ExchangeSim.h"
#include "exchange_sim/SimPki.h"
#ifdef KORVANE_SIM_MARKET
#include "exchange_sim/SimMarkets.h"
#endif

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: korvane-exchange-sim <scenario.ini> [<market.ini>]\n"
               "       with a market, standard input takes \"push <message id>\" and\n"
               "       \"quote <code> <last>\", and quotes move every half second\n"
               "       korvane-exchange-sim --make-pki <existing folder>\n");
  return 2;
}

int MakePki(const std::string& dir) {
  std::string error;
  auto pki = exsim::MakeSimPki(dir, &error);
  if (!pki) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::ofstream(dir + "/scenario.ini") << exsim::PkiScenarioText(*pki, pki->serverCert);
  // The folder doubles as a client program folder (KORVANE_HOME) for the
  // trade link: client.pem and ca.cer are there, the pass phrase goes here.
  std::ofstream(dir + "/config.ini") << "[Tls]\nCaFile=ca.cer\nKeyPass=" << pki->clientPass << "\n";
  std::printf("PKI, scenario.ini and config.ini written to %s\n", dir.c_str());
  return 0;
}

#ifdef KORVANE_SIM_MARKET
// Commands of the demo run, one a line, until standard input ends.
void ReadCommands(exsim::SimMarkets* markets) {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::string reply;
    if (markets->RunCommand(line, &reply))
      std::printf("%s\n", reply.c_str());
    else if (!line.empty())
      std::printf("commands: push <message id> | quote <code> <last> | ltorder <number> [<status>] | ltbank <serial> <status>\n");
    std::fflush(stdout);
  }
}
#endif

int Serve(const std::string& path, const std::string& marketPath) {
  std::string error;
  auto scenario = exsim::LoadScenarioFile(path, &error);
  if (!scenario) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return 1;
  }
#ifdef KORVANE_SIM_MARKET
  std::optional<exsim::MarketFile> file;
  if (!marketPath.empty()) {
    file = exsim::LoadMarketFile(marketPath, &error);
    if (!file) {
      std::fprintf(stderr, "%s: %s\n", marketPath.c_str(), error.c_str());
      return 1;
    }
    exsim::SimMarkets::PrepareScenario(*scenario, *file);
  }
#else
  if (!marketPath.empty()) {
    std::fprintf(stderr, "this build has no market\n");
    return 1;
  }
#endif
  // Blocked before any thread starts, so every thread inherits the mask and
  // only sigwait below sees the signals.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  exsim::ExchangeSim sim(std::move(*scenario));
#ifdef KORVANE_SIM_MARKET
  // Every market of the file, each answering its own requests.
  std::unique_ptr<exsim::SimMarkets> markets;
  if (file) markets = std::make_unique<exsim::SimMarkets>(sim, std::move(*file));
#endif
  if (!sim.Start(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  for (exsim::Role role : {exsim::Role::Manage, exsim::Role::Trade, exsim::Role::Quote})
    for (uint16_t port : sim.Ports(role))
      std::printf("%s 127.0.0.1:%u\n", exsim::RoleName(role), static_cast<unsigned>(port));
  std::fflush(stdout);
#ifdef KORVANE_SIM_MARKET
  std::mutex tickMutex;
  std::condition_variable tickCv;
  bool stopping = false;
  std::thread ticker;
  if (markets) {
    std::thread(ReadCommands, markets.get()).detach();
    ticker = std::thread([&] {
      std::unique_lock<std::mutex> lock(tickMutex);
      while (!tickCv.wait_for(lock, std::chrono::milliseconds(500), [&] { return stopping; })) markets->Step();
    });
  }
#endif
  int sig = 0;
  sigwait(&stop, &sig);
#ifdef KORVANE_SIM_MARKET
  if (ticker.joinable()) {
    {
      std::lock_guard<std::mutex> lock(tickMutex);
      stopping = true;
    }
    tickCv.notify_all();
    ticker.join();
  }
#endif
  sim.Stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--make-pki") == 0) return MakePki(argv[2]);
  if (argc == 2 && argv[1][0] != '-') return Serve(argv[1], "");
  if (argc == 3 && argv[1][0] != '-' && argv[2][0] != '-') return Serve(argv[1], argv[2]);
  return Usage();
}
