// The simulated exchange's issue-market trade answers: goods, groups, quote
// labels, funds, orders, trades and positions from an SlQuoteMarket; the
// account's warehouses, fund flows, bank transfers and notice titles; and
// the pushes on command.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "exchange_sim/ExchangeSim.h"
#include "exchange_sim/SlQuoteMarket.h"

namespace QX::TRADE::OUTSTRUCT_PROTO {
class OutInOutFund;
class OutUserFund;
}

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

  // The market's quotes as they move: the open orders they reach fill at the
  // quote's best price (each pushed as 200048), and from then on an order
  // that meets the quote on arrival fills at once. Before the first quotes
  // every order waits. The count of fills.
  int MatchQuotes(const std::vector<SlSnapshot>& quotes);
  // A holding bought on an earlier day ("YYYY-MM-DD"), paid for before the
  // day's funds: it counts in the positions, their details and the sellable amount.
  void SeedHolding(const std::string& day, const std::string& code, double amount, int64_t price);
  // Answers the current position details (200087) from the account's fills,
  // taking them over from whoever answered them before.
  void AnswerHoldDetails();
  // Each bank transfer the account makes (200038) is also handed here, for
  // the pages that list the transfers.
  void SetTransferSink(std::function<void(const QX::TRADE::OUTSTRUCT_PROTO::OutInOutFund&)> sink);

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
  // Puts an order on a listed goods into the book with its funds frozen (a
  // sell needs the goods held); its number, or 0 when it is refused. Under m_mutex.
  int64_t PlaceOrder(const std::string& code, int direction, int64_t price, double amount);
  // The price an open order trades at against the goods' quote; 0 when the
  // quote does not reach it. Under m_mutex.
  int64_t MatchPrice(const BookOrder& order) const;
  // Fills an open order at a price: the funds settle, the trade and its flow
  // are filed. The answer body with the order and its trade. Under m_mutex.
  std::string FillOrder(int64_t orderSn, int64_t price);
  // Goods held: bought less sold, by code. Under m_mutex.
  double Held(const std::string& code) const;
  // Hundredths of an amount of the goods at a price.
  int64_t Value(const std::string& code, int64_t price, double amount) const;
  // The account's funds in an answer, the frozen order funds beside the free ones. Under m_mutex.
  void FillFunds(QX::TRADE::OUTSTRUCT_PROTO::OutUserFund& fund, int64_t uid) const;
  // Transfers of the issue account (200038) and the funds that may leave it (200055).
  void InstallBankAnswers();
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
  int64_t m_nextTransfer = 80001;
  std::function<void(const QX::TRADE::OUTSTRUCT_PROTO::OutInOutFund&)> m_transferSink;
  struct Fill {
    int64_t tradeSn = 0, orderSn = 0;
    std::string code;
    int direction = 'b';
    int64_t price = 0;  // ticks
    double amount = 0;
    std::string time;   // "YYYY-MM-DD HH:MM:SS"
  };
  std::map<std::string, SlSnapshot> m_quotes;  // the last quote of each goods, once quotes move
  std::vector<Fill> m_fills;
  struct Flow {
    int64_t id = 0;
    int type = 0;
    int64_t change = 0, balance = 0;  // hundredths
    std::string remark;               // UTF-8
    std::string time;                 // "YYYY-MM-DD HH:MM:SS"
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
