// The spot market's notices of the simulated exchange: the title list (80025)
// and one notice's page (80027), after which the notice counts as read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace exsim {

class ExchangeSim;

struct SpotNotice {
  int64_t id = 0;
  bool read = false;
  bool mustRead = false;  // 必读; otherwise an ordinary notice
  std::string title;      // UTF-8; GBK on the wire
  std::string content;    // the page, sent as it is
};

// A line of section [market]:
//   notice.<id> = <0 unread | 1 read> <1 must-read | 2 ordinary> <title> [| <page>]
// False when the key is not one or its value is bad.
bool ParseNoticeLine(std::vector<SpotNotice>& notices, const std::string& key, const std::string& value);

// Installs the answers of the two notice requests on the simulator.
void InstallNoticeHandlers(ExchangeSim& sim, const std::vector<SpotNotice>& notices);

}  // namespace exsim
