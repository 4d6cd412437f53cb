// The simulated exchange's chart answers: what the chart's own requests get
// back, byte for byte where the client reads it.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "charts/ChartRequests.h"
#include "exchange_sim/SimChartData.h"
#include "exchange_sim/SimPackets.h"
#include "exchange_sim/SlQuoteEngine.h"
#include "session/quote/QuoteReaders.h"

namespace {

// The fixed clock gives the bars a known upper limit: none may be stamped later than this.
constexpr int64_t kEnd = 1765959000;  // a Wednesday afternoon

// ChartRequest::Packet already includes the head, so its bytes go to Answer as they are. The
// bodies from KLines, TimeShare and the like further down need MakePacket around them.
std::string Request(char type, const std::string& code, int period, int count) {
  const auto bytes = ChartRequest::Packet(code, type, period, count, 0);
  return std::string(bytes.begin(), bytes.end());
}
uint32_t U32(const std::string& s, size_t at) { return exsim::GetLe32(s.data() + at); }
// Low byte first. Each byte passes through uint8_t because plain char may be signed, and a low
// byte of 0x80 or more would then set all the upper bits.
uint16_t U16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}
std::tm Local(int64_t t) {
  const std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  return tm;
}

class SimChartSeries : public ::testing::Test {
 protected:
  SimChartSeries() {
    std::string error;
    issue = *exsim::ParseSlQuoteMarket("[issue]\ngoods.TEA01 = 2 1 5 1 12500 普洱\n", &error);
    // The 2 comes back as the decimals in byte 9 of the answer, and 505000 is the price the newest
    // bar has to close at.
    spot.push_back({"AG", "白银", 2, 500000, 510000, 490000, 505000});
  }
  exsim::ExchangeSim sim{exsim::Scenario{}};
  exsim::SlQuoteMarket issue;
  std::vector<exsim::MarketGoods> spot;
};

TEST_F(SimChartSeries, SpotBarsAnswerThePeriodAndCountAskedAndEndAtTheLastPrice) {
  // The empty fourth argument leaves no engine to fall back on, so the bars must come from
  // SimChartData itself. The lambda is its clock.
  exsim::SimChartData charts(sim, issue, spot, {}, [] { return kEnd; });
  const struct {
    int period, count;
  } cases[] = {{1, 1440}, {5, 50}, {100, 120}, {101, 30}, {102, 12}};
  for (const auto& c : cases) {
    const auto answer = charts.Answer(Request('g', "AG", c.period, c.count));
    ASSERT_TRUE(answer && answer->size() == 1u) << c.period;
    const std::string body = answer->front().substr(exsim::kHeadSize);
    ASSERT_EQ(exsim::HeadType(answer->front()), 'g');
    // The explicit length 3 keeps the zero byte in the comparison; without it the string would end
    // after "AG".
    EXPECT_EQ(body.substr(0, 3), std::string("AG\0", 3));
    EXPECT_EQ(body[9], 2);
    EXPECT_EQ(U16(body, 10), c.period);
    // The header is 12 bytes: code in 0 to 8, decimals in 9, period in 10 and 11. Each bar then
    // takes five 32-bit values, so 50 bars make a body of 1012 bytes.
    const size_t n = (body.size() - 12) / 20;
    EXPECT_EQ(n, size_t(std::min(c.count, exsim::kChartBarsMax))) << c.period;
    uint32_t previous = 0;
    for (size_t i = 0; i < n; ++i) {
      const size_t at = 12 + i * 20;
      const uint32_t open = U32(body, at), high = U32(body, at + 4), low = U32(body, at + 8),
                     close = U32(body, at + 12), time = U32(body, at + 16);
      EXPECT_GE(high, std::max(open, close));
      EXPECT_LE(low, std::min(open, close));
      // Times must rise strictly, so a repeated bar fails too; the first one is measured against
      // 0.
      EXPECT_GT(time, previous) << c.period << " bar " << i;
      EXPECT_LE(int64_t(time), kEnd);
      const std::tm tm = Local(time);
      // Periods 100, 101 and 102 are day, week and month bars: no weekend days, weeks stamped on
      // Monday, months on the 1st, all in local time.
      if (c.period == 100) {
        EXPECT_TRUE(tm.tm_wday != 0 && tm.tm_wday != 6) << time;
      } else if (c.period == 101) {
        EXPECT_EQ(tm.tm_wday, 1) << time;
      } else if (c.period == 102) {
        EXPECT_EQ(tm.tm_mday, 1) << time;
      }
      if (i + 1 == n) {
        EXPECT_EQ(close, 505000u);
      }
      previous = time;
    }
  }
}

TEST_F(SimChartSeries, IssueAnswersCarryTheirHeadsAndOtherRequestsGoOn) {
  // Declared before charts because the lambda refers to it and must not outlive it.
  exsim::SlQuoteEngine engine(sim, issue, spot);
  exsim::SimChartData charts(sim, issue, spot, [&](const std::string& r) { return engine.Answer(r); });
  const std::string code = "TEA01";
  const auto kl = ChartRequest::KLines(code, 30, 0, 800);
  auto answer = charts.Answer(exsim::MakePacket('l', std::string(kl.begin(), kl.end())));
  ASSERT_TRUE(answer && answer->size() == 1u);
  std::string body = answer->front().substr(exsim::kHeadSize);
  EXPECT_EQ(U16(body, 10), 30);
  // An issue bar takes 40 bytes, twice a spot bar's 20, behind a header of the same 12 bytes.
  EXPECT_EQ((body.size() - 12) / 40, size_t(exsim::kChartBarsMax));

  const auto ts = ChartRequest::TimeShare(code);
  answer = charts.Answer(exsim::MakePacket('t', std::string(ts.begin(), ts.end())));
  ASSERT_TRUE(answer && answer->size() == 1u);
  body = answer->front().substr(exsim::kHeadSize);
  EXPECT_EQ(body.substr(0, 5), code);
  EXPECT_EQ(U32(body, 17), 12375u);  // the previous close the snapshot gives

  const auto md = ChartRequest::MultiDay(code, 4);
  answer = charts.Answer(exsim::MakePacket('v', std::string(md.begin(), md.end())));
  ASSERT_TRUE(answer && answer->size() == 1u);
  EXPECT_EQ(exsim::HeadType(answer->front()), 'v');

  // The day's deals, newest first, for both forms of the request.
  for (char type : {'h', 'H'}) {
    const auto ticks = ChartRequest::DayTicks(code);
    answer = charts.Answer(exsim::MakePacket(type, std::string(ticks.begin(), ticks.end())));
    ASSERT_TRUE(answer && answer->size() == 1u) << type;
    body = answer->front().substr(exsim::kHeadSize);
    // This only points into body, so body must stay unchanged until the ticks are read.
    const QuoteBytes bytes{reinterpret_cast<const uint8_t*>(body.data()), body.size()};
    // The two forms need different readers but must yield the same code, tick count and newest
    // price.
    const auto read = type == 'h' ? ReadTicks(bytes) : ReadTicksZip(bytes);
    ASSERT_TRUE(read) << type;
    EXPECT_EQ(read.value.head.strCode, code);
    ASSERT_EQ(read.value.ticks.size(), 40u);
    EXPECT_GT(read.value.ticks.front().iTime, read.value.ticks.back().iTime);
    EXPECT_EQ(read.value.ticks.front().uiPrice, 12500u);
    for (const auto& t : read.value.ticks) EXPECT_TRUE(t.cTickKind == 'b' || t.cTickKind == 's');
  }

  // Deal details are the engine's.
  const auto deals = ChartRequest::DealList(code, 2);
  answer = charts.Answer(exsim::MakePacket('s', std::string(deals.begin(), deals.end())));
  ASSERT_TRUE(answer && answer->size() == 1u);
  EXPECT_EQ(exsim::HeadType(answer->front()), 's');
  // An unknown goods gets no answer, a short request none either.
  answer = charts.Answer(Request('g', "NONE", 1, 10));
  // The optional is set while its list is empty: the request counts as handled, with nothing to
  // send back.
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->empty());
  // The body stops after the code, without the period and count that KLines was given above.
  answer = charts.Answer(exsim::MakePacket('l', "TEA01"));
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->empty());
}

TEST_F(SimChartSeries, TheQuoteEngineAnswersTheSpotChartsPeriodNotItsCount) {
  exsim::SlQuoteEngine engine(sim, issue, spot);
  // Asked directly, without SimChartData in between. Only the period in bytes 10 and 11 is
  // checked; the number of bars is left open.
  const auto answer = engine.Answer(Request('g', "AG", 5, 1440));
  ASSERT_TRUE(answer && answer->size() == 1u);
  EXPECT_EQ(U16(answer->front().substr(exsim::kHeadSize), 10), 5);
}

}  // namespace
