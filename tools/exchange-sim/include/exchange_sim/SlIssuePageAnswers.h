// The simulated exchange's answers to the issue and custody pages:
// subscriptions and their records, agreement placements to confirm and the
// placement query, custody plans, applications, their query and cancel, and
// the listing fee payment. The book starts with a few records so every page
// has something to show; the state lives as long as the simulator.
#pragma once

#include "exchange_sim/ExchangeSim.h"
#include "exchange_sim/SlQuoteMarket.h"

namespace exsim {

// Installs the handlers; the first two goods of the market carry the seeds.
void InstallSlIssuePageAnswers(ExchangeSim& sim, const SlQuoteMarket& market);

// The seeds, for the tests that drive the pages against them.
inline constexpr int64_t kSimBuyerPlacement = 4001;   // waits for this user as buyer, 500 offered
inline constexpr int64_t kSimSellerPlacement = 4002;  // waits for this user as seller, 300 offered
inline constexpr int64_t kSimApprovedApply = 6000;    // approved, listing fee unpaid
inline constexpr int64_t kSimWareHouse = 11;

}  // namespace exsim
