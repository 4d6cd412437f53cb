// The simulated exchange's issue-market trade answers: goods, groups, quote
// labels, funds, orders, trades and positions from an SlQuoteMarket; the
// account's warehouses, fund flows, bank transfers and notice titles; and
// the pushes on command.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "exchange_sim/ExchangeSim.h"
#include "exchange_sim/SlQuoteMarket.h"

namespace exsim {

class SlTradeAnswers {
 public:
  // Installs the trade handlers; the funds are in hundredths.
  SlTradeAnswers(ExchangeSim& sim, SlQuoteMarket market, int64_t balance);
  // Takes its handlers out of the simulator, which may serve on.
  ~SlTradeAnswers();

  // Pushes a fill (200048) of one order of the goods to every trade
  // connection: the order and trade numbers count up from 7001 and 9001.
  int PushFill(const std::string& code, double quantity);
  // Pushes a bank transfer's progress (200037): type and status as the
  // schema's codes ('3' deposit, '2' paid ...), the serial as given.
  int PushTransfer(char type, char status, int64_t serial, int64_t amount);
  // Pushes the custody applications of a goods (200010), one per id.
  int PushCustodyApplications(const std::string& code, const std::vector<int64_t>& ids);
  // Pushes a notice with its page (200067).
  int PushNotice(int64_t id, const std::string& title, const std::string& page);

  // New orders (200035) are refused with this error code from now on; 0 accepts them.
  void SetOrderRefusal(int32_t errorCode);
  // Fills an open order of the book whole (200048); 0 when there is none.
  int PushOrderFill(int64_t orderSn);
  int64_t Balance() const { return m_balance.load(); }

 private:
  // The order book: new orders freeze their funds, cancels release them.
  void InstallOrderHandlers();
  // Goods lists, groups, warehouses, trades, positions, fund flows and
  // notice titles.
  void InstallAccountAnswers();
  // Files a fill of an order as a trade; called with m_mutex held.
  void RecordTrade(int64_t tradeSn, int64_t orderSn, const std::string& code, int direction, int64_t price,
                   double amount);
  // Files a fund flow of the balance as it now is; called with m_mutex held.
  void RecordFlow(int type, int64_t change, const std::string& remark);
  struct BookOrder {
    std::string code;
    int direction = 'b';
    int64_t price = 0;  // ticks
    double amount = 0;
    int status = '1';
    int64_t frozen = 0;  // hundredths
  };
  std::string OrderResult(int64_t uid, const std::vector<int64_t>& orders, bool withTrade);
  // Puts an order on a listed goods into the book with its funds frozen; its
  // number, or 0 when it is refused. Under m_mutex.
  int64_t PlaceOrder(const std::string& code, int direction, int64_t price, double amount);
  // Batches of parked orders (200075), each order accepted or refused by its serial number.
  void InstallBatchHandler();

  ExchangeSim& m_sim;
  SlQuoteMarket m_market;
  std::atomic<int64_t> m_balance;
  std::mutex m_mutex;  // guards the members below
  int64_t m_nextOrder = 7001;
  int64_t m_nextTrade = 9001;
  std::map<int64_t, BookOrder> m_book;
  int32_t m_refusal = 0;
  struct Fill {
    int64_t tradeSn = 0, orderSn = 0;
    std::string code;
    int direction = 'b';
    int64_t price = 0;  // ticks
    double amount = 0;
  };
  std::vector<Fill> m_fills;
  struct Flow {
    int64_t id = 0;
    int type = 0;
    int64_t change = 0, balance = 0;  // hundredths
    std::string remark;               // UTF-8
  };
  std::vector<Flow> m_flows;
  int64_t m_nextFlow = 1;
  struct Notice {
    int64_t id = 0;
    std::string title;  // UTF-8
  };
  std::vector<Notice> m_notices;
};

}  // namespace exsim
