// korvane-exchange-sim: serves a scenario file on loopback until interrupted,
// or makes a throw-away PKI with a matching scenario for a demo run.
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "exchange_sim/ExchangeSim.h"
#include "exchange_sim/SimPki.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: korvane-exchange-sim <scenario.ini>\n"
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

int Serve(const std::string& path) {
  std::string error;
  auto scenario = exsim::LoadScenarioFile(path, &error);
  if (!scenario) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  // Blocked before any thread starts, so every thread inherits the mask and
  // only sigwait below sees the signals.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  exsim::ExchangeSim sim(std::move(*scenario));
  if (!sim.Start(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  for (exsim::Role role : {exsim::Role::Manage, exsim::Role::Trade, exsim::Role::Quote})
    for (uint16_t port : sim.Ports(role))
      std::printf("%s 127.0.0.1:%u\n", exsim::RoleName(role), static_cast<unsigned>(port));
  std::fflush(stdout);
  int sig = 0;
  sigwait(&stop, &sig);
  sim.Stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--make-pki") == 0) return MakePki(argv[2]);
  if (argc == 2 && argv[1][0] != '-') return Serve(argv[1]);
  return Usage();
}
