// The simulated issue market's delivery desk: the warehouse list, delivery
// bills registered (200077), printed (200081) and cancelled (200079) with the
// status rules of the exchange, the current bill list (200083) and the bills
// registered within a date range (500017). Construct it after the issue
// market's trade answers: it takes over their empty warehouse and bill answers.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "exchange_sim/ExchangeSim.h"
#include "exchange_sim/SlQuoteMarket.h"

namespace exsim {

struct SlWareHouse {
  int64_t id = 0;
  std::string name;  // UTF-8
};

struct SlBill {
  int64_t id = 0;
  int64_t uid = 0;
  std::string code;
  int64_t wareHouse = 0;
  int64_t pieces = 0;
  double amount = 0;
  char status = '1';       // '1' registered, '2' cancelled, '3' printed, ... '8' received, '9' void
  std::string applyDate;   // "%Y-%m-%d", the registration day
  std::string pickupDate;  // "%Y-%m-%d"
  // Charges in hundredths.
  int64_t registerCharge = 0, cancelCharge = 0, insuranceCharge = 0, trustCharge = 0, wareHouseCharge = 0;
};

class SlDeliveryDesk {
 public:
  // The balance function gives the user's funds (hundredths) for the answers
  // that carry them.
  SlDeliveryDesk(ExchangeSim& sim, SlQuoteMarket market, std::vector<SlWareHouse> wareHouses,
                 std::function<int64_t()> balance);
  // Takes its handlers out of the simulator, which may serve on.
  ~SlDeliveryDesk();

  // A bill the exchange already holds, in any status. New bills are numbered
  // from 60001, or on from a higher bill added here.
  void AddBill(const SlBill& bill);
  std::vector<SlBill> Bills() const;
  // The registration day of new bills; the local date of today unless set.
  void SetToday(const std::string& date);
  // Registration fee per piece, in hundredths.
  static constexpr int64_t kRegisterFeePerPiece = 500;

 private:
  std::vector<std::string> Answer(int32_t replyId, int64_t uid, const std::vector<SlBill>& bills, bool withFund) const;
  std::vector<std::string> Refuse(int32_t replyId, int64_t uid) const;
  // Sets a bill's status when it may go there from the status it has.
  std::vector<std::string> Move(int32_t replyId, const TradeFrame& request, int64_t id, char from1, char from2,
                                char to);

  ExchangeSim& m_sim;
  const SlQuoteMarket m_market;
  const std::vector<SlWareHouse> m_wareHouses;
  const std::function<int64_t()> m_balance;
  mutable std::mutex m_mutex;  // guards the members below
  std::map<int64_t, SlBill> m_bills;
  int64_t m_nextBill = 60001;
  std::string m_today;
};

}  // namespace exsim
