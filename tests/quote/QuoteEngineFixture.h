// The simulated exchange's quote engine over a small issue market, and the
// client's reader applied to what it builds.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "exchange_sim/SlQuoteEngine.h"
#include "session/quote/QuoteReaders.h"

// Three goods: show orders 3, 1, 2 (so the list order differs from the text),
// one of them not in issue status '5'; one label; a spot goods for the chart.
inline const char* const kIssueMarket =
    "[issue]\n"
    "day = 1700000000\n"
    "goods.AG = 2 3 5 1 505000 白银\n"
    "goods.CU = 0 1 5 2 60500 铜\n"
    "goods.XX = 2 2 3 1 1000 停牌品\n"
    "label.7 = 1 热门 AG,CU\n";

inline QuoteBytes Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

class QuoteEngineTest : public ::testing::Test {
 protected:
  static exsim::SlQuoteMarket Market(const char* text = kIssueMarket) {
    std::string error;
    auto market = exsim::ParseSlQuoteMarket(text, &error);
    EXPECT_TRUE(market) << error;
    return market.value_or(exsim::SlQuoteMarket{});
  }

  // Reads a packet that must decode as the given type and content.
  template <class T>
  T Read(const std::string& packet, char type) {
    auto read = ReadQuotePacket(Bytes(packet));
    EXPECT_TRUE(read) << type << ": " << QuoteErrorName(read.error);
    EXPECT_EQ(read.value.type, type);
    if (!read || !std::holds_alternative<T>(read.value.content)) {
      ADD_FAILURE() << "packet " << type << " decoded as another content";
      return T{};
    }
    return std::get<T>(std::move(read.value.content));
  }

  const exsim::SlGoods& Goods(const char* code) { return *engine.Market().Find(code); }

  exsim::ExchangeSim sim{exsim::Scenario{}};
  exsim::SlQuoteEngine engine{sim, Market(), {exsim::MarketGoods{"SPOT", "现货", 3, 1, 2, 3, 4000}}};
};

inline void ExpectSnapshot(const stuQuoteData& q, const exsim::SlSnapshot& s) {
  EXPECT_EQ(q.iTime, s.time);
  EXPECT_EQ(q.strCode, s.code);
  EXPECT_EQ(q.uiPreClose, s.preClose);
  EXPECT_EQ(q.uiOpen, s.open);
  EXPECT_EQ(q.uiHigh, s.high);
  EXPECT_EQ(q.uiLow, s.low);
  EXPECT_EQ(q.uiLast, s.last);
  EXPECT_EQ(q.dbCurVolume, s.curVolume);
  EXPECT_EQ(q.cTickKind, s.tickKind);
  EXPECT_EQ(q.uiVolRatio, s.volRatio);
  EXPECT_EQ(q.dbVolume, s.volume);
  EXPECT_EQ(q.iAmount, s.amount);
  EXPECT_EQ(q.iDepthLevels, s.levels);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(q.depth[i].uiPrice, s.depth[i].price) << i;
    EXPECT_EQ(q.depth[i].dbVolume, s.depth[i].volume) << i;
  }
}
