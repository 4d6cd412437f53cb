// The spot account of the simulated trader as the exchange keeps it: free
// funds, margin held by positions, margin frozen by waiting limit and stop
// orders, realised profit, charges, the day's closes and deliveries, fund
// flows and the bank's transfers. Every order, fill, close, delivery and
// transfer moves the figures together, so the funds the exchange reports
// always add up: net worth = free funds + frozen + used margin + floating
// profit, and a close turns its share of the margin and its profit into free
// funds. Money is in hundredths, prices in ticks of the goods' decimals.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace exsim {

// What the book needs to know of a goods.
struct SpotTerms {
  int decimals = 2;
  double agreeUnit = 1;
  char bailType = '1';            // '1' a percentage of the value, '2' a fixed sum per unit
  double bail = 10;               // percent, or yuan per unit
  int64_t buyPt = 2, sellPt = 0;  // ticks the buy and sell prices stand above the last price
  double chargePercent = 0;       // of the value, paid on opening and on closing
};

// One order as the exchange reports it: a position, a waiting order, a close
// or a delivery. Closes and deliveries keep the open side's fields too.
struct SpotRecord {
  int64_t opensn = 0;
  std::string code;
  int decimals = 2;
  char direction = 'b';
  char mode = '1';  // '1' buy, '2' sell, '3' buy limit, '4' buy stop, '5' sell limit, '6' sell stop
  char tradeType = '1';  // '1' open, '2' close, '3' delivery
  char status = '2';     // '1' waiting, '2' dealt, '3' cancelled
  double orderAmount = 0, openAmount = 0;
  int64_t orderPrice = 0, openPrice = 0, holdPrice = 0, slPrice = 0, tpPrice = 0;
  int64_t bail = 0;        // margin held (positions) or frozen (waiting orders)
  int64_t openCharge = 0;  // of the amount the record carries
  std::string orderTime, openTime;
  int64_t closeSn = 0;
  double closeAmount = 0;
  int64_t closePrice = 0, closeCharge = 0, pl = 0;
  std::string closeTime;
  int64_t deliveryFunds = 0, deliveryCharge = 0;
};

struct SpotFundFlow {
  int64_t id = 0;
  char type = '1';  // the schema's fund-flow type
  int64_t change = 0, balance = 0;
  std::string time, remark;  // remark in UTF-8
};

struct SpotTransfer {
  int64_t serial = 0;
  char type = '3';  // '3' into the account, '4' out of it
  char channel = 0;
  int64_t amount = 0;
  std::string time;
};

struct SpotFunds {
  int64_t balance = 0, freeze = 0, used = 0, pl = 0, charge = 0, fpl = 0;
  int64_t openBalance = 0, inFunds = 0, outFunds = 0, deliveryFunds = 0, deliveryCharge = 0;
  int64_t NetWorth() const { return balance + freeze + used + fpl; }
};

// The error codes of the exchange's string table that the book answers with.
enum SpotError : int32_t {
  kSpotNoGoods = -3010,
  kSpotBadPrice = -3015,
  kSpotNoFunds = -3016,
  kSpotNoPosition = -3020,
  kSpotNoOrder = -3021,
  kSpotCloseTooMuch = -3054,
};

struct SpotResult {
  int32_t error = 0;
  std::vector<SpotRecord> records;  // in the order the answer carries them
};

class SpotBook {
 public:
  // The clock gives the seconds since 1970 that stamp records and flows.
  SpotBook(int64_t openBalance, std::function<int64_t()> clock);

  void SetTerms(const std::string& code, const SpotTerms& terms);
  std::optional<SpotTerms> Terms(const std::string& code) const;
  // The goods' last price moves: waiting orders it reaches are filled at
  // their price; the fills, as positions.
  std::vector<SpotRecord> SetLast(const std::string& code, int64_t last);
  int64_t Last(const std::string& code) const;

  // A market order, dealt at once at the price given (the client's quote),
  // or at the goods' buy or sell price when none is given.
  SpotResult Open(const std::string& code, char direction, double amount, int64_t price,
                  int64_t slPrice, int64_t tpPrice);
  // A limit or stop order that waits with its margin frozen.
  SpotResult Place(const std::string& code, char mode, double amount, int64_t price,
                   int64_t slPrice, int64_t tpPrice);
  SpotResult Cancel(int64_t opensn);
  // New stop-loss and take-profit prices of a position or a waiting order,
  // and a new price of a waiting order (0 keeps it).
  SpotResult Change(int64_t opensn, int64_t slPrice, int64_t tpPrice, int64_t orderPrice);
  // Closes a position (all when amount is 0) at the price given, or at the
  // goods' price when none is given; -1 closes every position, -2 every one
  // of the code. A reverse amount opens the opposite position at once.
  SpotResult Close(int64_t opensn, const std::string& code, double amount, int64_t price,
                   double reverse);
  // Delivers a position (all when amount is 0) at its holding price.
  SpotResult Deliver(int64_t opensn, double amount);
  // A bank transfer of the spot account: '3' in, '4' out.
  int32_t Transfer(char type, char channel, int64_t amount, SpotTransfer* done);

  // Records the text of the market file puts on the book at the start: a
  // position (status '2') or a waiting order (status '1').
  void Seed(const SpotRecord& record);
  // Earlier days: a closed trade and the fund flows it made, for the history.
  void SeedHistory(const SpotRecord& close, const std::vector<SpotFundFlow>& flows);

  // The book's clock: seconds since 1970.
  int64_t Clock() const { return m_clock(); }
  SpotFunds Funds() const;
  // Funds that may leave the account: free funds less the day's floating loss.
  int64_t AllowedOut() const;
  std::vector<SpotRecord> Positions() const;
  std::vector<SpotRecord> Waiting() const;
  std::vector<SpotRecord> Closes() const;   // today's and earlier days', closes and deliveries
  std::vector<SpotFundFlow> Flows() const;  // earlier days' first
  std::vector<SpotTransfer> Transfers() const;
  // The floating profit of one position at the goods' price.
  int64_t FloatingProfit(const SpotRecord& position) const;
  // The price a position closes at now: the sell price of a buy, the buy price of a sell.
  int64_t ClosePriceOf(const SpotRecord& position) const;

  // Money of an amount at a price: margin, and the charge of one side.
  int64_t MarginOf(const std::string& code, double amount, int64_t price) const;
  int64_t ChargeOf(const std::string& code, double amount, int64_t price) const;
  // The profit of an amount bought (direction 'b') or sold at one price and
  // closed at another.
  int64_t ProfitOf(const std::string& code, char direction, double amount, int64_t openPrice,
                   int64_t closePrice) const;

 private:
  // Hundredths of the value of an amount at a price.
  double ValueOf(const SpotTerms& t, double amount, int64_t price) const;
  std::string Now() const;
  void Flow(char type, int64_t change, const std::string& remark);
  SpotRecord OpenPosition(const std::string& code, char direction, double amount, int64_t price,
                          int64_t slPrice, int64_t tpPrice, int64_t opensn);
  // Closes part of a position; the close record, and the position as it stays (none when all went).
  SpotRecord ClosePart(SpotRecord& position, double amount, int64_t price, char tradeType);
  bool Reaches(const SpotRecord& order, int64_t last) const;

  std::function<int64_t()> m_clock;
  std::map<std::string, SpotTerms> m_terms;
  std::map<std::string, int64_t> m_last;
  SpotFunds m_funds;
  std::map<int64_t, SpotRecord> m_positions;  // by open number
  std::map<int64_t, SpotRecord> m_waiting;
  std::vector<SpotRecord> m_closes;
  std::vector<SpotFundFlow> m_flows;
  std::vector<SpotTransfer> m_transfers;
  int64_t m_nextOrder = 5001;
  int64_t m_nextClose = 9001;
  int64_t m_nextFlow = 1;
  int64_t m_nextTransfer = 30001;
};

}  // namespace exsim
