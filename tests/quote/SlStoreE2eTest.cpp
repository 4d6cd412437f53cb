// The issue-market store behind the quote reader, over the real link: the
// quote-only start in compressed mode asks for the market set-up, which
// asks for the list, which fills the chart.
#include <memory>
#include <string>

#include "FakeSlChart.h"
#include "SessionE2e.h"
#include "exchange_sim/SlQuoteEngine.h"
#include "session/SlDataStore.h"

namespace {

class StoreSink : public E2eSink {
 public:
  StoreSink(CDataProcess& session, CSlDataStore& store) : E2eSink(session), m_store(store) {}
  int PreQuoteEvent(stuLinkEvent* ev) override {
    if (ev->kind == EReadMessage && ev->data != nullptr)
      m_store.OnQuotePacket({reinterpret_cast<const uint8_t*>(ev->data), ev->length});
    return 0;
  }

 private:
  CSlDataStore& m_store;
};

const char* const kMarket =
    "[issue]\n"
    "day = 1700000000\n"
    "generate = 400 SL\n"
    "goods.EQ1 = 2 5 5 1 2000 等序甲\n"
    "goods.OFF = 2 7 3 1 1000 停牌\n";

class SlStoreE2e : public SessionE2e {
 protected:
  // The link stops before the store and the sink it delivers to go away.
  void TearDown() override { comm.reset(); }

  CSlDataStore store;
  std::shared_ptr<FakeSlChart> chart = std::make_shared<FakeSlChart>();
  StoreSink sink{session, store};
};

TEST_F(SlStoreE2e, QuoteOnlyStartFillsTheChartThroughTheLink) {
  StartExchange("", std::string(kE2eMarket) + kMarket);
  std::string error;
  exsim::SlQuoteEngine engine(*sim, *exsim::ParseSlQuoteMarket(kMarket, &error));
  StartClient();
  store.SetChart(chart);
  store.m_pComm = comm.get();
  store.m_bCompressed = true;
  store.m_bQuoteMode = true;
  session.m_eventHandler.Set(&sink);
  stores.quoteMode = true;
  session.SetLoginCredentials("", "", "", "");
  comm->ConnectServer("模拟交易所");
  ASSERT_EQ(WaitForLogin().iAction, LOGIN_ACTION_SUCCESS);

  store.InitMarket();
  ASSERT_TRUE(WaitForSession([&] {
    std::lock_guard<std::mutex> lock(chart->mutex);
    return chart->type == 4;
  }));
  EXPECT_EQ(QuoteTypes(), "7zI");
  {
    std::lock_guard<std::mutex> lock(chart->mutex);
    EXPECT_EQ(chart->rows.size(), 401u);  // every goods but the one not listed
    EXPECT_EQ(chart->rows.count("OFF"), 0u);
    EXPECT_EQ(chart->rows.at("EQ1").quote.uiLast, 2000u);
    EXPECT_EQ(chart->rows.at("SL0005").quote.uiLast, 1005u);
  }
  EXPECT_FALSE(store.m_bQuotePending);
}

}  // namespace
