// The simulated exchange's account opening: the reference data of 50017
// (agreement pages, the FTP area for the photos, channels with their banks,
// provinces with their cities), the branch banks of 50021 and the result of
// 50019. Texts are UTF-8 here and GBK on the wire.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "exchange_sim/ExchangeSim.h"

namespace exsim {

struct RegistrationData {
  std::string agreementUrl, investorUrl, riskUrl;
  std::string ftpUrl, ftpUser, ftpPassword;
  struct Channel {
    int32_t code = 0;
    std::string name;
    std::vector<std::pair<std::string, std::string>> banks;  // code, name
  };
  std::vector<Channel> channels;
  std::map<std::string, std::vector<std::string>> provinces;  // province -> cities
  std::map<std::string, std::vector<std::string>> branches;   // "bank|city" -> branches
  // The answer of 50019: a negative result refuses with that code.
  int64_t result = 1;
  std::string signNo = "SN0001", loginPassword = "lp123456", fundPassword = "fp654321";
};

// Section [registration] of a market text, one line each:
//   agreement = <url>, investor = <url>, risk = <url>
//   ftp = <url> <user> <password>
//   channel.<code char> = <name> [<bank code>:<bank name>[,...]]
//   province.<name> = <city>[,<city>...]
//   branch.<bank name>|<city> = <branch>[,<branch>...]
// Other sections are skipped. No value with *error naming the line for a bad
// line, and no value with an empty *error when the section is absent.
std::optional<RegistrationData> ParseRegistrationData(std::string_view text, std::string* error);

class SimRegistration {
 public:
  SimRegistration(ExchangeSim& sim, RegistrationData data);

 private:
  ExchangeSim& m_sim;
  RegistrationData m_data;
};

}  // namespace exsim
