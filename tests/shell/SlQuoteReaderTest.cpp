// The issue-market share of the main window's quote reader: which packets it
// takes from the session, what reaches the store and the chart, and the
// board flag and time-share hand-over that follow.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>

#include "FakeSlChart.h"
#include "exchange_sim/ExchangeSim.h"
#include "exchange_sim/SlQuoteEngine.h"
#include "session/DataProcess.h"
#include "session/SlDataStore.h"
#include "shell/SlQuoteReader.h"

namespace {

const char* const kReaderMarket =
    "[issue]\n"
    "day = 1700000000\n"
    "generate = 5 SL\n";

// Feeds packets built by the simulator's quote engine straight into the reader, with no connection
// between them. Results are seen in the real store, in a fake chart attached to it, in the
// session's board flag and in a count of the time-share callbacks.
class SlQuoteReaderTest : public ::testing::Test {
 protected:
  SlQuoteReaderTest() {
    store.SetChart(chart);
    reader.m_onTrendReady = [this] { ++trendsReady; };
  }
  // Uses EXPECT because gtest's ASSERT cannot stand in a function that returns a value. On a parse
  // error the failure is recorded and an empty market is returned.
  static exsim::SlQuoteMarket Market() {
    std::string error;
    auto m = exsim::ParseSlQuoteMarket(kReaderMarket, &error);
    EXPECT_TRUE(m) << error;
    return m.value_or(exsim::SlQuoteMarket{});
  }
  // Returns 1 for a packet the reader keeps to itself and 0 for one left to the session.
  int Read(const std::string& packet) {
    return reader.OnPacket(reinterpret_cast<const uint8_t*>(packet.data()), packet.size());
  }
  int BoardReceived() {
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    return session.m_iBoardRecv;
  }

  // The order matters: members are built from top to bottom, and the reader is given the session
  // and store, the engine the simulator.
  CDataProcess session;
  CSlDataStore store;
  std::shared_ptr<FakeSlChart> chart = std::make_shared<FakeSlChart>();
  CSlQuoteReader reader{session, store};
  exsim::ExchangeSim sim{exsim::Scenario{}};
  exsim::SlQuoteEngine engine{sim, Market()};
  int trendsReady = 0;
};

TEST_F(SlQuoteReaderTest, IssuePacketsReachTheStoreAndOnlyTheSessionsOwnAreLeftToIt) {
  EXPECT_EQ(Read(engine.MarketSetup(false)), 1);
  EXPECT_EQ(store.GoodsCount(), 5u);
  // The set-up alone leaves the board flag at 0; the list page then raises it.
  EXPECT_EQ(BoardReceived(), 0);
  EXPECT_EQ(Read(engine.ListPage(1, 100, true)), 1);
  EXPECT_EQ(BoardReceived(), 1);
  {
    // The block releases the chart's lock before more packets are read.
    std::lock_guard<std::mutex> lock(chart->mutex);
    EXPECT_EQ(chart->rows.size(), 5u);
    EXPECT_EQ(chart->type, 4);
  }

  const struct {
    std::string packet;
    int consumed;
  } cases[] = {
      {engine.QuoteRecords('m', {"SL0001"}), 1},
      {engine.GoodsUpdate({"SL0002"}), 0},     // the session sees it too
      {engine.KLines("SL0001", 1, false), 0},  // likewise the plain bars and ticks
      {engine.Ticks("SL0001", false), 0},
      {engine.KLines("SL0001", 1, true), 1},
      {engine.Depth({"SL0003"}), 1},
      {engine.StkData("SL0001"), 0},  // the spot market's: not the issue reader's
      {std::string("\x00\x00\x00\x00y", 5), 1},
      {std::string("\x00\x00\x00", 3), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.packet.size() > 4 ? std::string(1, c.packet[4]) : "short");
    EXPECT_EQ(Read(c.packet), c.consumed);
  }
  std::lock_guard<std::mutex> lock(chart->mutex);
  EXPECT_EQ(chart->realtime.front(), "SL0001");
}

TEST_F(SlQuoteReaderTest, TimeShareDayIsHandedOverOnlyWhenItFilledTheContext) {
  // The packet is consumed both times, but the callback fires only once the set-up has made the
  // goods known.
  EXPECT_EQ(Read(engine.Trend('u', "SL0001")), 1);
  EXPECT_EQ(trendsReady, 0);  // goods not known yet
  Read(engine.MarketSetup(false));
  EXPECT_EQ(Read(engine.Trend('u', "SL0001")), 1);
  EXPECT_EQ(trendsReady, 1);
  EXPECT_EQ(store.TrendInfo().strCode, "SL0001");
}

}  // namespace
