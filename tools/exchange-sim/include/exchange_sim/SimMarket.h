// The simulated exchange's spot market: who may log in, their goods, funds,
// orders and quotes, read from a text a test can write, and the trade handlers
// that answer the log-in (checking the password digest), the follow-up
// queries, orders, closes, cancels, deliveries, transfers, the history and
// the customer report from one account book (SpotBook), so every answer
// agrees with the others. It also builds the quote board and real-time
// packets, moves the prices, fills the waiting orders the prices reach, and
// sends the pushes the exchange sends on command.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange_sim/ExchangeSim.h"
#include "exchange_sim/SimBank.h"
#include "exchange_sim/SimScenario.h"
#include "exchange_sim/SpotBook.h"
#include "exchange_sim/SpotGoodsRules.h"

namespace exsim {

struct MarketUser {
  std::string account;
  std::string password;
  int64_t uid = 0;
  std::string rights;   // the answer's szMarketRight, e.g. "1", "13"; may be empty
  int userType = 54;    // E_UserType of the answer
  int64_t memberId = 0;
};

struct MarketGoods {
  std::string code;
  std::string name;  // UTF-8; GBK on the wire
  int decimals = 2;
  uint32_t open = 0, high = 0, low = 0, last = 0;  // ticks
};

struct MarketOrder {
  int64_t opensn = 0;
  std::string code;
  char tradeType = '1';
  char status = '2';
  char direction = 'b';
  char mode = '1';
  double amount = 1;
  int64_t price = 0;  // ticks
  int64_t slPrice = 0, tpPrice = 0;
  int64_t closePrice = 0;  // closed trades of earlier days
  std::string closeDay;    // "YYYY-MM-DD", or "-n" for n trading days before today
};

struct MarketData {
  int digestMode = 0;  // 1: MD5 of user name + password; else SHA-1 of the password
  std::vector<MarketUser> users;
  std::vector<MarketGoods> goods;
  int64_t balance = 0;  // hundredths
  double chargePercent = 0;  // of the value, on opening and on closing
  std::vector<MarketOrder> orders;
  std::vector<MarketOrder> history;  // closed trades of earlier days
  std::map<std::string, SpotGoodsRules> rules;  // by goods code
  int32_t loginError = 0;  // non-zero: 60001 is answered with this error code in the head
  int32_t orderError = 0;  // non-zero: new orders are refused with this error code
  bool resetLoginPwd = false;  // the log-in answer asks for a new log-in password
  bool resetPhonePwd = false;  // ... and for a new telephone password
  int32_t modifyPwdError = 0;  // non-zero: password changes (80029) are refused with this code
  BankData bank;  // bank channels and the answers of the bank requests
};

// Section [market]:
//   digest = sha1|md5
//   user.<account> = <password> <uid> <rights or -> [<user type> [<member id>]]
//   goods.<code> = <decimals> <open> <high> <low> <last> <name>
//   fund = <balance in hundredths>, charge = <percent of the value per side>
//   order.<number> = <goods code> <trade type char> <status char> [<price in ticks>]
//   closed.<number> = <goods code> <b|s> <amount> <open price> <close price> <close day YYYY-MM-DD or -n>
//   rules.<code> = the goods' trading rules (SpotGoodsRules.h)
//   login_error = <code>, order_error = <code>, modify_pwd_error = <code>
//   reset_pwd = login|phone|both   (the log-in answer asks for new passwords)
//   the bank lines of SimBank.h
// Other sections are skipped, so the market may share a file with the scenario.
std::optional<MarketData> ParseMarketData(std::string_view text, std::string* error);
std::optional<MarketData> LoadMarketDataFile(const std::string& path, std::string* error);

// The digest a client sends for the password (lower-case hex).
std::string MarketDigest(int mode, const std::string& account, const std::string& password);

// The board answer 'b' of the goods: 30 bytes per goods.
std::string MakeBoardBody(const std::vector<MarketGoods>& goods);
// A real-time packet '2' of one goods: 22 bytes {code[9], decimals, last, time}.
std::string MakeRealTimePacket(const MarketGoods& goods, uint32_t last, int64_t time);

class SimMarket {
 public:
  // Puts the board answer into the scenario's quote answers.
  static void PrepareScenario(Scenario& scenario, const MarketData& data);

  // Installs the trade handlers on a started or not yet started simulator.
  // The clock stamps orders and flows (now when unset).
  SimMarket(ExchangeSim& sim, MarketData data, std::function<int64_t()> clock = {});

  // Pushes a head-only trade frame (60004, 60008, 80045, 80046, 80047, ...)
  // to every open trade connection; the count of connections.
  int PushTrade(int32_t msgId);
  // A real-time quote of a goods: the book takes the price (filling the
  // waiting orders it reaches, each pushed as 80034) and every quote
  // connection gets it; the count of quote connections.
  int PushQuote(const std::string& code, uint32_t last);

  // Moves every goods' last price a step of its walk around the open price
  // and pushes it as PushQuote does; the count of quote connections reached.
  int PushQuoteTick();

  // Refuse (non-zero) or accept (0) the new orders and changes that follow.
  void SetOrderError(int32_t code);
  // Leave the next count new orders and changes unanswered (the client's
  // time-out); a negative count silences all until it is set to 0.
  void SilenceOrders(int count);

  // The account of the last accepted log-in, empty before one.
  std::string LoggedIn();
  // The account's funds as the exchange reports them.
  SpotFunds Funds();
  uint32_t Last(const std::string& code);

 private:
  std::vector<std::string> OnLogin(const TradeFrame& request);
  std::vector<std::string> OnGoods(const TradeFrame& request);
  std::vector<std::string> OnFund(const TradeFrame& request, int32_t replyId);
  std::vector<std::string> OnOrders(const TradeFrame& request, int32_t replyId);
  std::vector<std::string> OnNewOrder(const TradeFrame& request, int32_t replyId);
  std::vector<std::string> OnChangeOrder(const TradeFrame& request);
  std::vector<std::string> OnCancelOrder(const TradeFrame& request);
  std::vector<std::string> OnModifyPwd(const TradeFrame& request);
  // The day's fund flow (80017) and bank transfers (80031), a transfer of
  // the spot account (80011) and the funds that may leave it (80042).
  void InstallAccountAnswers();
  // The history of orders, flows and transfers (50001, 50003, 50005) and the
  // customer report (50013), from the book.
  void InstallReportAnswers();
  // An order answer: the records, the funds after them and the fund flows
  // from the book's flow `firstFlow` on; m_mutex held.
  std::string OrderAnswerBody(int64_t uid, const std::vector<SpotRecord>& records, size_t firstFlow) const;
  // True when this order goes unanswered; m_mutex held.
  bool TakeSilence();
  // Sets a goods' price in the book and pushes the quote and the fills.
  int SetLast(MarketGoods& goods, uint32_t last);
  // The book's terms of a goods, from the market text's rules.
  SpotTerms TermsOf(const MarketGoods& goods) const;
  // Earlier days' closes of the market text, with the flows they made; their
  // profit and charges are in the opening balance.
  void SeedEarlierDays();

  ExchangeSim& m_sim;
  MarketData m_data;
  std::mutex m_mutex;  // guards the members below
  SpotBook m_book;
  int64_t m_uid = 0;
  std::string m_account;
  uint64_t m_walk = 0x9e3779b97f4a7c15ULL;
  int m_silentOrders = 0;
};

}  // namespace exsim
