// The simulated exchange's bank side: the user's bank channels per market
// and the answers to the allowed amount, the bank balance, the SMS code,
// the funds and contract applications and the demo sign-up, each of which
// a scenario may refuse with an error code.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace exsim {

class ExchangeSim;
struct MarketData;

struct MarketChannel {
  int market = 0;  // 0 spot, 1 listing, 2 issue
  char code = 0;   // the channel's E_Channel character
  std::string subAccount;
  std::string name;  // UTF-8; GBK on the wire
};

struct BankData {
  std::vector<MarketChannel> channels;
  std::optional<int64_t> allowFunds;  // hundredths, the allowed-amount answer; unset: the account's own where one is kept
  int64_t bankFunds = 0;   // hundredths, the bank-balance answer
  std::map<int32_t, int32_t> errors;  // request id -> error code of its answer
};

// Lines of section [market]:
//   channel.<n> = <market> <code char> <sub-account or -> <name>
//   allow_funds = <hundredths>, bank_funds = <hundredths>
//   bank_error.<request id> = <code>
// False when the key is not one of these or its value is bad.
bool ParseBankLine(BankData& bank, const std::string& key, const std::string& value);

// Installs the answers of the bank requests on the simulator.
void InstallBankHandlers(ExchangeSim& sim, const BankData& bank);

}  // namespace exsim
