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
#include "exchange_sim/SimListingMarket.h"
#include "exchange_sim/SimChartData.h"
#include "exchange_sim/SimMarket.h"
#include "exchange_sim/SlQuoteEngine.h"
#include "exchange_sim/SlTradeAnswers.h"
#endif

namespace {

#ifdef KORVANE_SIM_MARKET
// The issue market's funds of the demo user, in hundredths.
constexpr int64_t kIssueBalance = 100000000;

// The issue market of the market file's [issue] section; none without goods.
std::optional<exsim::SlQuoteMarket> LoadIssueMarket(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  auto issue = exsim::ParseSlQuoteMarket(text.str(), error);
  if (issue && issue->goods.empty()) issue.reset();
  return issue;
}
#endif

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
void ReadCommands(exsim::SimMarket* market, exsim::SimListingMarket* listing) {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::string reply;
    if (listing != nullptr && listing->RunCommand(line, &reply)) {
      std::printf("%s\n", reply.c_str());
      std::fflush(stdout);
      continue;
    }
    std::istringstream in(line);
    std::string verb, code;
    long long value = 0;
    in >> verb;
    if (verb == "push" && in >> value) {
      std::printf("pushed %lld to %d\n", value, market->PushTrade(static_cast<int32_t>(value)));
    } else if (verb == "quote" && in >> code >> value) {
      std::printf("quote %s to %d\n", code.c_str(), market->PushQuote(code, static_cast<uint32_t>(value)));
    } else if (!verb.empty()) {
      std::printf("commands: push <message id> | quote <code> <last>\n");
    }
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
  std::optional<exsim::MarketData> data;
  if (!marketPath.empty()) {
    data = exsim::LoadMarketDataFile(marketPath, &error);
    if (!data) {
      std::fprintf(stderr, "%s: %s\n", marketPath.c_str(), error.c_str());
      return 1;
    }
    exsim::SimMarket::PrepareScenario(*scenario, *data);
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
  std::unique_ptr<exsim::SimMarket> market;
  // The issue market of the same file, when it has issue goods: its quotes,
  // its trading answers, and its bars beside the spot chart's.
  std::optional<exsim::SlQuoteMarket> issue;
  if (data) issue = LoadIssueMarket(marketPath, &error);
  std::unique_ptr<exsim::SlQuoteEngine> issueQuotes;
  std::unique_ptr<exsim::SlTradeAnswers> issueTrades;
  std::unique_ptr<exsim::SimChartData> charts;
  if (issue) {
    issueQuotes = std::make_unique<exsim::SlQuoteEngine>(sim, *issue, data->goods);
    charts = std::make_unique<exsim::SimChartData>(
        sim, *issue, data->goods, [q = issueQuotes.get()](const std::string& r) { return q->Answer(r); });
  } else if (data) {
    charts = std::make_unique<exsim::SimChartData>(sim, exsim::SlQuoteMarket{}, data->goods);
  }
  if (data) market = std::make_unique<exsim::SimMarket>(sim, std::move(*data));
  if (issue) issueTrades = std::make_unique<exsim::SlTradeAnswers>(sim, *issue, kIssueBalance);
  // The listing market of the same file, when it has a [listing] section.
  std::unique_ptr<exsim::SimListingMarket> listing;
  if (data) {
    auto listingData = exsim::LoadListingDataFile(marketPath, &error);
    if (listingData && !listingData->goods.empty())
      listing = std::make_unique<exsim::SimListingMarket>(sim, std::move(*listingData));
  }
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
  if (market) {
    std::thread(ReadCommands, market.get(), listing.get()).detach();
    ticker = std::thread([&] {
      std::unique_lock<std::mutex> lock(tickMutex);
      while (!tickCv.wait_for(lock, std::chrono::milliseconds(500), [&] { return stopping; })) market->PushQuoteTick();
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
