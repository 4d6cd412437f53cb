// Starts a simulator from a scenario text plus the shared PKI's trade files.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SharedPki.h"
#include "exchange_sim/ExchangeSim.h"

// The extra text goes after the PKI's own lines, and an empty serverCert selects the PKI's
// certificate. The result is null when the PKI, the parsing or the start fails, so callers must
// check it before use.
inline std::unique_ptr<exsim::ExchangeSim> StartSim(const std::string& extra,
                                                    const std::string& serverCert = "") {
  const exsim::SimPki* pki = SharedPki();
  if (!pki) return nullptr;
  std::string error;
  auto sc = exsim::ParseScenario(
      exsim::PkiScenarioText(*pki, serverCert.empty() ? pki->serverCert : serverCert) + extra,
      &error);
  if (!sc) {
    ADD_FAILURE() << error;
    return nullptr;
  }
  auto sim = std::make_unique<exsim::ExchangeSim>(std::move(*sc));
  if (!sim->Start(&error)) {
    ADD_FAILURE() << error;
    return nullptr;
  }
  return sim;
}

inline constexpr std::chrono::seconds kWait{10};
