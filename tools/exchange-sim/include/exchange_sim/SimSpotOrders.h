// The spot market's order book of one simulated account: open positions and
// pending orders as full records, and the answers to closing (80005),
// deleting a pending order (80009) and a member's market order (80038) that
// accept, refuse with an error code or stay silent as a test sets them, and
// the push of a filled limit order (80034).
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "exchange_sim/ExchangeSim.h"

namespace exsim {

struct SpotOrder {
  int64_t opensn = 0;
  std::string code;
  char direction = 'b';
  double amount = 1;
  int64_t price = 0;  // ticks
  int decimals = 2;
  char mode = '3';    // pending orders: '3' limit buy ... '6' stop sell
};

enum class SpotAnswer { Accept, Refuse, Silent };

class SimSpotOrders {
 public:
  // Takes over the simulator's answers to 80005, 80009 and 80038.
  SimSpotOrders(ExchangeSim& sim, int64_t uid);

  void AddPosition(const SpotOrder& order);
  void AddPending(const SpotOrder& order);
  // How the requests of that id (80005, 80009, 80038) are answered from now on.
  void SetAnswer(int32_t requestId, SpotAnswer mode, int32_t errorCode = 0);
  // The pending order is filled: it becomes a position, pushed as 80034;
  // the count of connections reached, 0 when there is no such order.
  int PushLimitFilled(int64_t opensn, int64_t price);
  size_t PositionCount();
  size_t PendingCount();

 private:
  struct Mode {
    SpotAnswer answer = SpotAnswer::Accept;
    int32_t error = 0;
  };
  std::vector<std::string> OnClose(const TradeFrame& request);
  std::vector<std::string> OnDelete(const TradeFrame& request);
  std::vector<std::string> OnMemberOrder(const TradeFrame& request);

  ExchangeSim& m_sim;
  int64_t m_uid;
  std::mutex m_mutex;  // guards everything below
  std::map<int64_t, SpotOrder> m_positions;
  std::map<int64_t, SpotOrder> m_pending;
  std::map<int32_t, Mode> m_modes;
  int64_t m_nextCloseSn = 9001;
  int64_t m_nextOpenSn = 7001;
};

}  // namespace exsim
