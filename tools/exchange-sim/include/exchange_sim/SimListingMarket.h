// The simulated exchange's listing market ("挂牌"): goods groups, goods,
// attributes, the user's addresses, funds, fund flows and bank records, the
// market's listings and the counter-offers on them, the user's orders,
// counter-offers, trades, contracts and deliveries and the goods quotes, read
// from the section [listing] of the market text. It answers every listing
// request and the history queries, and sends the order-changed and
// bank-result pushes on command.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange_sim/ExchangeSim.h"

namespace QX::TRADE::OUTSTRUCT_PROTO {
class LTOutDelivery;
class LTOutNewOrderReq;
class OutUserFund;
}

namespace exsim {

struct ListingGroup {
  int64_t id = 0;
  std::string code, name;  // name in UTF-8
};
struct ListingGoods {
  int64_t id = 0, group = 0, decimals = 2;
  std::string code, name, attributes;
};
struct ListingAttribute {
  int64_t id = 0;
  char type = '1';
  std::string name, range;
};
struct ListingAddress {
  int64_t id = 0;
  std::string contact, tel, zip, address;
};
// A listing of the market, or one of the user's orders, counter-offers,
// trades or contracts: what the answers need of each.
struct ListingOrder {
  int64_t number = 0;
  std::string code;
  char direction = 'b';
  char status = '1';
  char listingType = '1';
  int64_t price = 0;  // ticks of the goods' decimals
  double amount = 0, remain = 0;
  int64_t opponent = 0;  // counter-offers: the listing they answer
};
struct ListingDelivery {
  int64_t number = 0;
  std::string code;
  char status = '1';
  int64_t buyer = 0, seller = 0, price = 0;
  double amount = 0;
  int64_t buyBail = 0, sellBail = 0;  // hundredths
};
struct ListingBank {
  int64_t serial = 0;
  char type = '3', status = '0';
  int64_t amount = 0;
  std::string url;
};
struct ListingFlow {
  int64_t serial = 0;
  char type = '1';
  int64_t amount = 0, balance = 0;
};
struct ListingQuote {
  std::string code;
  int64_t high = 0, low = 0, last = 0, settle = 0, funds = 0;
  double volume = 0;
};

// The trader behind the market's listings, whose account the deliveries show
// for the other side.
inline constexpr int64_t kMarketTrader = 1301;

struct ListingData {
  std::vector<ListingGroup> groups;
  std::vector<ListingGoods> goods;
  std::vector<ListingAttribute> attributes;
  std::vector<ListingAddress> addresses;
  std::vector<ListingOrder> buyListings, sellListings;
  std::map<int64_t, std::vector<ListingOrder>> offers;  // listing number → counter-offers on it
  std::vector<ListingOrder> orders, counterOffers, trades, holders;
  std::vector<ListingDelivery> deliveries;
  std::vector<ListingFlow> flows;
  std::vector<ListingBank> banks;
  std::vector<ListingQuote> quotes;
  int64_t balance = 0;  // hundredths, free
  int64_t openBalance = 0;  // the day's start
  int64_t allowOut = 0;
  int64_t marginPercent = 0;  // of the value, held by waiting listings and by contracts
};

// Section [listing], one record per line (names and texts may hold spaces
// only as the last field):
//   group.<id> = <code> <name>
//   goods.<code> = <id> <group id> <decimals> <name> [| <attributes>]
//   attribute.<id> = <type char> <name> [<range>]
//   address.<id> = <contact> <tel> <zip> <address>
//   buy.<n> / sell.<n> = <goods> <price ticks> <amount> <remain> <status char>
//   offer.<listing>.<n> = <goods> <price> <amount> <status char>
//   order.<n> / counter.<n> / trade.<n> / holder.<n> =
//       <goods> <b|s> <listing type char> <status char> <price> <amount> [<opponent listing>]
//   delivery.<n> = <goods> <status char> <buyer uid> <seller uid> <price> <amount> [<buyer bail> <seller bail>]
//   flow.<serial> = <type char> <amount> <balance>
//   bank.<serial> = <type char> <status char> <amount> [<url>]
//   quote.<code> = <high> <low> <last> <settle> <volume> <funds>
//   fund = <balance in hundredths>, allow_out = <hundredths>
//   margin = <percent of the value held by waiting listings and contracts; 0 holds none>
// Other sections are skipped.
std::optional<ListingData> ParseListingData(std::string_view text, std::string* error);
std::optional<ListingData> LoadListingDataFile(const std::string& path, std::string* error);

// The history queries 50001, 50003 and 50005 are the same ids for every
// market's history window: a market served alone answers them with its own
// trades, flow and bank records; beside a spot account they are the account's.
enum class ListingHistory { Answered, LeftToOthers };

class SimListingMarket {
 public:
  // Installs the listing handlers on the simulator.
  SimListingMarket(ExchangeSim& sim, ListingData data, ListingHistory history = ListingHistory::Answered);
  // Takes its handlers out of the simulator, which may serve on.
  ~SimListingMarket();

  // Pushes 100045 with the user's order of that number (any status given
  // replaces its own) to every trade connection; the count reached.
  int PushOrderChanged(int64_t number, std::optional<char> status = std::nullopt);
  // Pushes 100054 with the bank record of that serial in a new status.
  int PushBankResult(int64_t serial, char status);

  // A command line of the demo run: "ltorder <number> [<status>]" or
  // "ltbank <serial> <status>". False, with nothing done, for any other line.
  bool RunCommand(const std::string& line, std::string* reply);

 private:
  using Answer = std::vector<std::string>;
  Answer Reply(const TradeFrame& request, int32_t id, const std::string& body);
  // The exchange's refusals: a request it cannot read, a listing it does not hold.
  static constexpr int32_t kMalformed = 1, kNoListing = -4037, kBadPrice = -4038, kNoMargin = -4044;
  Answer Refuse(const TradeFrame& request, int32_t id, int32_t code);
  // The margin a listing or counter-offer holds while it waits, and whether it waits.
  static bool Waiting(const ListingOrder& order);
  int64_t BailOf(const ListingOrder& order) const;
  // The account's funds: free, frozen by waiting listings, held by contracts. Under m_mutex.
  void FillFunds(QX::TRADE::OUTSTRUCT_PROTO::OutUserFund& fund, int64_t uid) const;
  Answer OnListings(const TradeFrame& request);
  Answer OnQuotes(const TradeFrame& request);
  Answer OnDicker(const TradeFrame& request);
  Answer OnNewOrder(const TradeFrame& request, int32_t replyId);
  Answer OnDeliveryStep(const TradeFrame& request);
  Answer OnAddress(const TradeFrame& request, int32_t replyId);
  Answer OnBankApply(const TradeFrame& request);
  // A delisting: the listing taken up trades, a contract follows. Under m_mutex.
  Answer TakeUpListing(const TradeFrame& request, const QX::TRADE::OUTSTRUCT_PROTO::LTOutNewOrderReq& q);
  // An order answer; contracts go in as trades and as holdings.
  std::string OrderAnswerBody(int64_t uid, const std::vector<ListingOrder>& orders,
                              const std::vector<ListingDelivery>& deliveries,
                              const std::vector<ListingOrder>& contracts = {});
  const ListingGoods* Goods(const std::string& code) const;
  // A delivery order with both sides' accounts, bails and addresses; the
  // caller holds m_mutex.
  void FillDelivery(QX::TRADE::OUTSTRUCT_PROTO::LTOutDelivery& out, const ListingDelivery& v) const;
  // An accepted counter-offer trades: the offer of that number on the listing.
  void TradeCounterOffer(int64_t listing, int64_t offer);
  // The history queries (50001, 50003, 50005): the trades, the fund flow and
  // the bank records, whatever the dates asked.
  void InstallHistoryAnswers();

  ExchangeSim& m_sim;
  std::mutex m_mutex;  // guards m_data, m_uid and the numbers
  ListingData m_data;
  int64_t m_uid = 0;
  int64_t m_nextOrder = 9001;
  int64_t m_nextAddress = 501;
  int64_t m_nextSerial = 70001;
};

}  // namespace exsim
