// Every market of one market text served together on one simulator, as the
// run command serves them: the spot account, the issue market (quotes,
// charts, orders, pages, delivery desk, the issue and custody pages, an
// earlier day's holdings and history), the listing market and the account
// opening; and the half-second step that moves the quotes of both quoted
// markets and fills the orders they reach.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "exchange_sim/ExchangeSim.h"
#include "exchange_sim/SimListingMarket.h"
#include "exchange_sim/SimMarket.h"
#include "exchange_sim/SimRegistration.h"
#include "exchange_sim/SlQuoteMarket.h"

namespace exsim {

class SimChartData;
class SlDeliveryDesk;
class SlPageAnswers;
class SlQuoteEngine;
class SlTradeAnswers;

// The sections of a market text: [market] (SimMarket.h), [issue]
// (SlQuoteMarket.h), [listing] (SimListingMarket.h), [registration]
// (SimRegistration.h) and [issue_account]:
//   fund = <the issue account's funds in hundredths>
//   holding.<code> = <amount> <price in ticks>   (bought the day before)
struct MarketFile {
  MarketData spot;
  SlQuoteMarket issue;
  ListingData listing;
  std::optional<RegistrationData> registration;
  int64_t issueFund = 0;
  std::vector<std::pair<std::string, std::pair<double, int64_t>>>
      issueHoldings;  // code, amount, price
};

std::optional<MarketFile> ParseMarketFile(std::string_view text, std::string* error);
std::optional<MarketFile> LoadMarketFile(const std::string& path, std::string* error);

class SimMarkets {
 public:
  // Puts the answers the scenario must carry (the spot board) into it.
  static void PrepareScenario(Scenario& scenario, const MarketFile& file);

  // Installs every market's handlers on the simulator; the clock stamps the
  // records and days (now when unset).
  SimMarkets(ExchangeSim& sim, MarketFile file, std::function<int64_t()> clock = {});
  ~SimMarkets();
  SimMarkets(const SimMarkets&) = delete;
  SimMarkets& operator=(const SimMarkets&) = delete;

  // One half-second step: spot and issue quotes move and are pushed; the
  // waiting orders they reach fill.
  void Step();
  // A command line of the demo run ("push <id>", "quote <code> <last>", the
  // listing market's commands); false for a line no market knows.
  bool RunCommand(const std::string& line, std::string* reply);

  SimMarket& Spot() { return *m_spot; }
  SlQuoteEngine* IssueQuotes() { return m_issueQuotes.get(); }
  SlTradeAnswers* IssueTrades() { return m_issueTrades.get(); }
  SimListingMarket* Listing() { return m_listing.get(); }

 private:
  // The issue account's earlier day: the holdings bought, their trades,
  // positions and flow in the history pages, and the market's notices.
  void SeedIssueHistory(const MarketFile& file);

  ExchangeSim& m_sim;
  std::function<int64_t()> m_clock;
  std::unique_ptr<SlQuoteEngine> m_issueQuotes;
  std::unique_ptr<SimChartData> m_charts;
  std::unique_ptr<SimMarket> m_spot;
  std::unique_ptr<SimListingMarket> m_listing;
  std::unique_ptr<SlTradeAnswers> m_issueTrades;
  std::unique_ptr<SlPageAnswers> m_issuePages;
  std::unique_ptr<SlDeliveryDesk> m_delivery;
  std::unique_ptr<SimRegistration> m_registration;
};

}  // namespace exsim
