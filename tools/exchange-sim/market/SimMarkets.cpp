/*
 * Builds every market of the simulated exchange from one market text and drives them together.
 * ParseMarketFile fills a MarketFile section by section, and the constructor turns it into quote,
 * chart, trade and page objects on one ExchangeSim. The order of construction matters, because a
 * later handler replaces an earlier one for the same request id, and because several objects call
 * each other through raw pointers. Step then moves prices and matches orders, and RunCommand
 * passes typed commands to the markets.
 */
#include "exchange_sim/SimMarkets.h"

#include <cmath>
#include <ctime>
#include <sstream>

#include "base/Gbk.h"
#include "exchange_sim/SimChartData.h"
#include "exchange_sim/SimDays.h"
#include "exchange_sim/SimText.h"
#include "exchange_sim/SlDeliveryDesk.h"
#include "exchange_sim/SlPageAnswers.h"
#include "exchange_sim/SlQuoteEngine.h"
#include "exchange_sim/SlTradeAnswers.h"

namespace exsim {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;
namespace {

// Section [issue_account] of the market text.
bool ParseIssueAccount(std::string_view text, MarketFile& file, std::string* error) {
  // Reads the starting cash and holdings of the issue account. Returning false from the callback
  // rejects a line, which covers unknown keys, a negative fund, and amounts or prices that are not
  // above 0.
  return ParseSection(
      text, "[issue_account]",
      [&](const std::string& key, const std::string& value) {
        std::istringstream in(value);
        if (key == "fund") return static_cast<bool>(in >> file.issueFund) && file.issueFund >= 0;
        if (key.rfind("holding.", 0) != 0) return false;
        double amount = 0;
        int64_t price = 0;
        if (!(in >> amount >> price) || amount <= 0 || price <= 0) return false;
        // The code is what follows the 8 characters of "holding.": key "holding.ABC" with value
        // "10 2500" becomes 10 of ABC at 2500. Repeated keys add further holdings rather than
        // replace the first.
        file.issueHoldings.push_back({key.substr(8), {amount, price}});
        return true;
      },
      error);
}

}  // namespace

// Hands the whole text to each section's parser in turn and stops at the first failure, so error
// describes one problem and no partly filled file is returned.
std::optional<MarketFile> ParseMarketFile(std::string_view text, std::string* error) {
  MarketFile file;
  std::optional<MarketData> spot = ParseMarketData(text, error);
  if (!spot) return std::nullopt;
  file.spot = std::move(*spot);
  std::optional<SlQuoteMarket> issue = ParseSlQuoteMarket(text, error);
  if (!issue) return std::nullopt;
  file.issue = std::move(*issue);
  std::optional<ListingData> listing = ParseListingData(text, error);
  if (!listing) return std::nullopt;
  file.listing = std::move(*listing);
  // Registration is optional, so an empty result alone does not mean failure. Its message goes to
  // a separate string, and only a non-empty message counts as an error, which also works when the
  // caller passes no error pointer.
  std::string registrationError;
  file.registration = ParseRegistrationData(text, &registrationError);
  if (!registrationError.empty()) {
    if (error) *error = registrationError;
    return std::nullopt;
  }
  if (!ParseIssueAccount(text, file, error)) return std::nullopt;
  return file;
}

std::optional<MarketFile> LoadMarketFile(const std::string& path, std::string* error) {
  const std::optional<std::string> text = ReadTextFile(path, error);
  if (!text) return std::nullopt;
  return ParseMarketFile(*text, error);
}

void SimMarkets::PrepareScenario(Scenario& scenario, const MarketFile& file) {
  SimMarket::PrepareScenario(scenario, file.spot);
}

// An issue or listing market is built only when the file lists goods for it; the spot market is
// always there.
SimMarkets::SimMarkets(ExchangeSim& sim, MarketFile file, std::function<int64_t()> clock)
    : m_sim(sim), m_clock(std::move(clock)) {
  // Has to come before the objects below, since they take copies of m_clock.
  if (!m_clock) m_clock = [] { return static_cast<int64_t>(std::time(nullptr)); };
  const bool issue = !file.issue.goods.empty();
  // The quote side: the issue engine behind the chart series of both markets.
  if (issue) {
    // The chart callback keeps a raw pointer to this engine, so the engine must live as long as
    // the charts may ask it.
    m_issueQuotes = std::make_unique<SlQuoteEngine>(sim, file.issue, file.spot.goods);
    m_charts = std::make_unique<SimChartData>(
        sim, file.issue, file.spot.goods,
        [q = m_issueQuotes.get()](const std::string& r) { return q->Answer(r); });
  } else {
    // An empty issue market leaves the charts with the spot goods alone.
    m_charts = std::make_unique<SimChartData>(sim, SlQuoteMarket{}, file.spot.goods);
  }
  // Later handlers take over a request id from earlier ones: the spot account
  // first (with the bank answers of every market), then each market's own.
  m_spot = std::make_unique<SimMarket>(sim, file.spot, m_clock);
  if (!file.listing.goods.empty())
    m_listing = std::make_unique<SimListingMarket>(sim, file.listing, ListingHistory::LeftToOthers);
  if (issue) {
    m_issueTrades = std::make_unique<SlTradeAnswers>(sim, file.issue, file.issueFund);
    m_issuePages = std::make_unique<SlPageAnswers>(sim);
    // The hold details, the transfer sink and the delivery desk all tie into m_issueTrades, so it
    // and m_issuePages are created first.
    m_issueTrades->AnswerHoldDetails();
    m_issueTrades->SetTransferSink(
        [pages = m_issuePages.get(), clock = m_clock](const proto::OutInOutFund& row) {
          // Each transfer made during the run is filed under the trading day of the clock at that
          // moment, so it appears in the page history beside the seeded rows.
          pages->AddTransfer(TradingDayBefore(clock(), 0), row);
        });
    // The desk asks for the balance through a raw pointer each time, so it sees the current value,
    // and m_issueTrades must outlive that use.
    m_delivery = std::make_unique<SlDeliveryDesk>(
        sim, file.issue, std::vector<SlWareHouse>{{1, "上海一号库"}, {2, "天津港库"}},
        [t = m_issueTrades.get()] { return t->Balance(); });
    // Comes after both objects exist, because seeding writes to the trades and to the pages.
    SeedIssueHistory(file);
  }
  if (file.registration)
    m_registration = std::make_unique<SimRegistration>(sim, *file.registration);
}

// Defaulted here, where the includes above make complete the types that the unique_ptr members
// have to destroy.
SimMarkets::~SimMarkets() = default;

// Tells one story in several tables: each holding appears as an order, a trade, a position, a hold
// detail and a fund flow of the previous trading day. They share the number sn, and their amounts
// and prices must agree, or the pages would contradict each other.
void SimMarkets::SeedIssueHistory(const MarketFile& file) {
  const std::string before = TradingDayBefore(m_clock(), 1);
  int64_t sn = 1;
  for (const auto& [code, held] : file.issueHoldings) {
    const SlGoods* g = file.issue.Find(code);
    // A holding of unknown goods is left out of every table and uses up no number.
    if (g == nullptr) continue;
    const auto [amount, price] = held;
    m_issueTrades->SeedHolding(before, code, amount, price);
    // Brings the price to two decimals before multiplying. Price 25000 with 3 decimals, amount 10
    // and unit 1 gives 25000 × 0.1 × 10 = 25000; price 25 with no decimals gives the same.
    // Rounding removes the small errors of pow and the double product.
    const int64_t funds = std::llround(static_cast<double>(price) *
                                       std::pow(10.0, 2 - g->decimals) * amount * g->agreeUnit);
    proto::SLOutOrder order;
    order.set_iordersn(sn);
    order.set_szgoodscode(code);
    order.set_szgoodsname(base::Utf8ToGbk(g->name));
    order.set_edirection(proto::E_Order_Buy);
    order.set_szordertime(before + " 09:45:00");
    order.set_imindecimal(g->decimals);
    order.set_iorderprice(price);
    order.set_dborderamount(amount);
    order.set_dbtradeamount(amount);
    order.set_iorderstatus('2');
    m_issuePages->AddHistoryOrder(before, order);
    proto::SLOutTrades trade;
    trade.set_iordersn(sn);
    trade.set_itradesn(sn);
    trade.set_szgoodscode(code);
    trade.set_szgoodsname(base::Utf8ToGbk(g->name));
    trade.set_edirection(proto::E_Order_Buy);
    trade.set_imindecimal(g->decimals);
    trade.set_sztradetime(before + " 09:45:00");
    trade.set_dbtradeamount(amount);
    trade.set_itradeprice(price);
    trade.set_itradefunds(funds);
    m_issuePages->AddHistoryTrade(before, trade);
    proto::SLOutHoldDetail position;
    position.set_szgoodscode(code);
    position.set_szgoodsname(base::Utf8ToGbk(g->name));
    position.set_imindecimal(g->decimals);
    position.set_dbholdamount(amount);
    position.set_dbopenamount(amount);
    position.set_dballowsellamount(amount);
    position.set_iholdprice(price);
    // The hold price is what was paid, while the clear price is the goods' last price, so the page
    // can show a profit or loss between them.
    position.set_iclearprice(g->last);
    position.set_dbagreeunit(g->agreeUnit);
    m_issuePages->AddHistoryPosition(before, position);
    proto::SLOutUserHoldDetail detail;
    detail.set_szgoodscode(code);
    detail.set_szgoodsname(base::Utf8ToGbk(g->name));
    detail.set_imindecimal(g->decimals);
    detail.set_iholdsn(sn);
    detail.set_dbopenamount(amount);
    detail.set_dbholdamount(amount);
    detail.set_iholdprice(price);
    detail.set_iclearprice(g->last);
    detail.set_itradefunds(funds);
    detail.set_ssholdtime(before + " 09:45:00");
    detail.set_dbagreeunit(g->agreeUnit);
    m_issuePages->AddHoldDetail(before, detail);
    proto::OutUserFundFlow flow;
    flow.set_iid(sn);
    flow.set_ichangesn(sn);
    flow.set_szchangetime(before + " 09:45:00");
    flow.set_efundflowtype(proto::E_FundsFlowType_Pay_Payment);
    // Negative because a purchase takes money out of the account.
    flow.set_ichangefund(-funds);
    flow.set_szremark(base::Utf8ToGbk("买入成交"));
    m_issuePages->AddFundFlow(before, flow);
    ++sn;
  }
  // One deposit of the whole starting fund, timed at 09:00 so that it precedes the purchases at
  // 09:45. It is added even when there are no holdings.
  proto::OutInOutFund deposit;
  deposit.set_einouttype(static_cast<proto::E_InOut_Funds_Type>('3'));
  deposit.set_echannelid(static_cast<proto::E_Channel>('A'));
  deposit.set_iamount(file.issueFund);
  deposit.set_iexchsn(70001);
  deposit.set_eexchstatus(proto::E_InOutFundsExchStatus_Success);
  deposit.set_ssapplytime(before + " 09:00:00");
  deposit.set_ssaudittime(before + " 09:00:05");
  m_issuePages->AddTransfer(before, deposit);
  // Fixed texts that do not follow the market file, so goods named here need not exist in it. They
  // are UTF-8 and are converted to GBK when the notices are filled.
  const struct {
    int64_t id;
    const char* title;
    const char* page;
  } notices[] = {
      {1, "关于发售市场交易时间的通知",
       "<html><body><h3>关于发售市场交易时间的通知</h3><p>发售市场交易时间为每个交易日 "
       "9:30-11:30，13:00-15:00。</p></body></html>"},
      {2, "新品发售公告：宁夏干红",
       "<html><body><h3>新品发售公告</h3><p>宁夏干红（WINE01）开放申购，详见申购页面。</p></body></"
       "html>"},
  };
  for (const auto& n : notices) {
    proto::OutUserNotice notice;
    notice.set_inoticeid(n.id);
    notice.set_sstitle(base::Utf8ToGbk(n.title));
    notice.set_sscontent(base::Utf8ToGbk(n.page));
    notice.set_enoticetype(proto::E_Noticetype_Ordinary);
    notice.set_enoticestatus(proto::E_NoticeStatus_Read);
    notice.set_ssvalidate(before);
    notice.set_sspublisher(base::Utf8ToGbk("交易所"));
    m_issuePages->AddNotice(notice);
  }
}

// Advances all markets by one tick. On the issue side the order counts: the engine ticks first,
// the snapshots are taken from the new prices, and only then are waiting orders matched against
// them. Without an issue market only the spot prices move.
void SimMarkets::Step() {
  m_spot->PushQuoteTick();
  if (m_issueQuotes == nullptr) return;
  m_issueQuotes->Tick(m_clock());
  std::vector<SlSnapshot> quotes;
  for (const SlGoods& g : m_issueQuotes->Market().goods)
    quotes.push_back(m_issueQuotes->SnapshotOf(g));
  m_issueTrades->MatchQuotes(quotes);
}

// Offers the line to the listing market first, so its commands win over those below. Returns false
// for a line nobody understands, including one with a missing or unreadable number. For a known
// command reply is written without a null check, so it must point to a string.
bool SimMarkets::RunCommand(const std::string& line, std::string* reply) {
  if (m_listing != nullptr && m_listing->RunCommand(line, reply)) return true;
  std::istringstream in(line);
  std::string verb, code;
  long long value = 0;
  in >> verb;
  if (verb == "push" && in >> value) {
    *reply = "pushed " + std::to_string(value) + " to " +
             std::to_string(m_spot->PushTrade(static_cast<int32_t>(value)));
    return true;
  }
  // "quote ABC 2500" sets ABC to 2500. An unknown code still counts as a handled command; the
  // reply then reports 0 reached.
  if (verb == "quote" && in >> code >> value) {
    *reply = "quote " + code + " to " +
             std::to_string(m_spot->PushQuote(code, static_cast<uint32_t>(value)));
    return true;
  }
  return false;
}

}  // namespace exsim
