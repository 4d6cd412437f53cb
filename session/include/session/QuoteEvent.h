// One real-time quote packet as the session applied it, handed to the windows:
// each entry as the packet gave it, and copies of the goods rows it changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "session/CodeInfo.h"

// One entry of the packet: price in steps of its decimals, seconds since the epoch.
struct stuQuoteTick {
  std::string strCode;
  int iDecimals = 0;
  uint32_t uPrice = 0;
  int64_t iTime = 0;
};

struct stuQuoteEvent {
  std::vector<stuQuoteTick> vecTicks;  // in packet order, applied or not
  std::vector<stuCodeInfo> vecRows;    // each changed goods once, as the whole packet left it
};
