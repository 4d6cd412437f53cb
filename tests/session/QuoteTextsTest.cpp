// The quote apply writes its texts without the general formatting routines; every
// text must stay byte for byte what those routines give. The plain way is kept
// here as the reference and both run over a table of packets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ctime>
#include <string>
#include <vector>

#include "QuoteFixtures.h"
#include "session/DataProcess.h"
#include "session/PriceFunctions.h"

namespace {

std::string PlainTime(int64_t seconds) {
  int h = -1, m = -1, s = -1;
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  if (localtime_r(&t, &tm) != nullptr) {
    h = tm.tm_hour;
    m = tm.tm_min;
    s = tm.tm_sec;
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
  return buf;
}

// The entry applied the plain way to a copy of the record; a record whose
// decimals no price can carry is ignored.
void PlainApply(stuCodeInfo& g, uint32_t last, int d, int64_t time) {
  if (last == 0 || !IsPriceDecimals(d)) return;
  g.dbLast = TicksToPrice(last, d);
  g.dbBuy = TicksToPrice(last + static_cast<uint32_t>(g.iBuyPt), d);
  g.dbSell = TicksToPrice(last + static_cast<uint32_t>(g.iSellPt), d);
  if (g.dbLast > g.dbHigh) {
    g.dbHigh = g.dbLast;
    g.strHigh = FormatDecimal(true, g.dbHigh, d);
  }
  if (g.dbLow == kNoLow) g.strLow.clear();
  if (g.dbLow == kNoValue || g.dbLow == 0) {
    g.strLow.clear();
    g.dbLow = kNoLow;
  }
  if (g.dbLast < g.dbLow) {
    g.dbLow = g.dbLast;
    g.strLow = FormatDecimal(true, g.dbLow, d);
  }
  g.strSell = FormatDecimal(true, g.dbSell, d);
  g.strBuy = FormatDecimal(true, g.dbBuy, d);
  g.strQuoteTime = PlainTime(time);
  if (g.uLastRaw != 0) g.iTickDir = last > g.uLastRaw ? 0 : last < g.uLastRaw ? 1 : 2;
  g.uLastRaw = last;
}

void ExpectSameRecord(const stuCodeInfo& want, const stuCodeInfo& got, const std::string& what) {
  EXPECT_EQ(want.strHigh, got.strHigh) << what;
  EXPECT_EQ(want.strLow, got.strLow) << what;
  EXPECT_EQ(want.strSell, got.strSell) << what;
  EXPECT_EQ(want.strBuy, got.strBuy) << what;
  EXPECT_EQ(want.strQuoteTime, got.strQuoteTime) << what;
  EXPECT_EQ(want.iTickDir, got.iTickDir) << what;
  EXPECT_EQ(want.uLastRaw, got.uLastRaw) << what;
  // Bit for bit: a NaN or a signed zero must come out the same too.
  for (auto [a, b] : {std::pair{want.dbLast, got.dbLast}, {want.dbBuy, got.dbBuy}, {want.dbSell, got.dbSell},
                      {want.dbHigh, got.dbHigh}, {want.dbLow, got.dbLow}})
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << what << ": " << a << " / " << b;
}

std::unique_ptr<stuCodeInfo> Goods(const std::string& code, int buyPt, int sellPt) {
  auto g = std::make_unique<stuCodeInfo>();
  g->strCode = code;
  g->iBuyPt = buyPt;
  g->iSellPt = sellPt;
  return g;
}

// Runs packets through a session and through the plain way, comparing after each.
void RunTable(const std::vector<std::vector<RealItem>>& packets, int buyPt, int sellPt, const std::string& what) {
  CDataProcess session;
  session.AddCodeInfo(Goods("AG", buyPt, sellPt));
  session.AddCodeInfo(Goods("CU", -buyPt, sellPt * 3));
  stuCodeInfo plainAg = *Goods("AG", buyPt, sellPt);
  stuCodeInfo plainCu = *Goods("CU", -buyPt, sellPt * 3);
  for (size_t k = 0; k < packets.size(); ++k) {
    const auto bytes = RealPacket(packets[k]);
    session.ApplyRealQuote(bytes.data(), int(bytes.size()));
    for (const RealItem& it : packets[k]) PlainApply(it.code == "AG" ? plainAg : plainCu, it.last, it.decimals, it.time);
    const std::string at = what + ", packet " + std::to_string(k);
    ExpectSameRecord(plainAg, *session.FindCodeInfo("AG"), at + " AG");
    ExpectSameRecord(plainCu, *session.FindCodeInfo("CU"), at + " CU");
  }
}

const int64_t kNoon = 1717408800;  // 2024-06-03 10:00 UTC

}  // namespace

TEST(QuoteTexts, PricesAtEveryDecimalsCount) {
  const std::vector<uint32_t> lasts = {1, 5, 9, 10, 99, 100, 101, 12345, 999999, 1000000, 1234567, 99999999,
                                       2147483648u, 4294967290u, 4294967295u};
  for (int d : {-3, -1, 0, 1, 2, 3, 4, 5, 6, 7, 9, 15, 22, 23, 30, 127, -128}) {
    for (int pt : {0, 1, 7, -3}) {
      std::vector<std::vector<RealItem>> packets;
      // Up through the counts, back down, and the same count twice (texts left as they are).
      for (uint32_t last : lasts) packets.push_back({{"AG", int8_t(d), last, kNoon}, {"CU", int8_t(d), last, kNoon}});
      for (auto it = lasts.rbegin(); it != lasts.rend(); ++it) packets.push_back({{"AG", int8_t(d), *it, kNoon + 1}});
      packets.push_back(packets.back());
      RunTable(packets, pt, pt * 2 + 1, "decimals " + std::to_string(d) + " points " + std::to_string(pt));
    }
  }
}

TEST(QuoteTexts, DecimalsChangeWhileTicksStay) {
  RunTable({{{"AG", 2, 12345, kNoon}}, {{"AG", 3, 12345, kNoon}}, {{"AG", 0, 12345, kNoon}}, {{"AG", 2, 12345, kNoon}}},
           5, 2, "decimals change");
}

TEST(QuoteTexts, BoardDataBetweenQuotesIsNotMistakenForTheirTexts) {
  CDataProcess session;
  session.AddCodeInfo(Goods("AG", 0, 0));
  const auto quote = RealPacket({{"AG", 2, 500, kNoon}});
  session.ApplyRealQuote(quote.data(), int(quote.size()));
  std::vector<uint8_t> board;
  PutBoardItem(board, "AG", 2, 400, 600, 300, 450);
  session.OnLastData(int(board.size()), board.data());
  EXPECT_EQ(session.FindCodeInfo("AG")->strSell, "4.50");
  session.ApplyRealQuote(quote.data(), int(quote.size()));
  EXPECT_EQ(session.FindCodeInfo("AG")->strSell, "5.00");
  EXPECT_EQ(session.FindCodeInfo("AG")->strBuy, "5.00");
}

TEST(QuoteTexts, TimesOfOnePacketAndOfManyDays) {
  std::vector<std::vector<RealItem>> packets;
  // One timestamp for the whole packet, then a packet of many within one day,
  // then days apart, before 1970, and times localtime_r cannot take.
  packets.push_back({{"AG", 2, 100, kNoon}, {"CU", 2, 100, kNoon}, {"AG", 2, 101, kNoon}});
  // A packet's later timestamps are read from the local day of its second one, so
  // each of these ends with two of them, also across midnight.
  for (int64_t s = -40000; s < 86400 + 40000; s += 3607)
    packets.push_back({{"AG", 2, 100, kNoon + s}, {"CU", 2, 101, kNoon + s + 1}, {"AG", 2, 102, kNoon + s + 2},
                       {"CU", 2, 103, kNoon + s + s % 5000}});
  packets.push_back({{"AG", 2, 100, 0}, {"AG", 2, 100, -1}, {"AG", 2, 100, -86401}, {"CU", 2, 100, 4102444799}});
  packets.push_back({{"AG", 2, 100, 1}, {"AG", 2, 100, INT64_MAX}, {"CU", 2, 100, INT64_MIN}, {"AG", 2, 100, 5}});
  RunTable(packets, 1, 2, "times");
}

// Days on which the clocks change, and leap seconds, in zones that have them.
TEST(QuoteTexts, ClockChangesAndLeapSeconds) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  for (const char* zone : {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "right/UTC", "Asia/Shanghai"}) {
    setenv("TZ", zone, 1);
    tzset();
    std::vector<std::vector<RealItem>> packets;
    for (int64_t base : {int64_t(1711846800), int64_t(1730595600), int64_t(1483228700), int64_t(1712419200)}) {
      std::vector<RealItem> items;
      for (int64_t s = -7200; s <= 7200; s += 599) items.push_back({"AG", 2, uint32_t(100 + (s & 7)), base + s});
      for (int64_t s = 86400 - 3; s <= 86400 + 3; ++s) items.push_back({"CU", 2, 100, base + s});
      packets.push_back(items);
      for (int64_t s = -7200; s <= 7200; s += 1201)
        packets.push_back({{"AG", 2, 100, base + s}, {"CU", 2, 100, base + s + 3}, {"AG", 2, 100, base + s + 1800},
                           {"CU", 2, 100, base - s}});
    }
    RunTable(packets, 0, 0, zone);
  }
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST(QuoteTexts, PowersOfTenAreThoseOfPow) {
  for (int d = -30; d <= 30; ++d)
    for (uint32_t t : {1u, 7u, 12345u, 4294967295u}) {
      const double want = d == 0 ? t : t / std::pow(10.0, d);
      const double got = TicksToPrice(t, d);
      EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << t << " at " << d;
    }
}

TEST(QuoteTexts, ReplacedGoodsAreListedOnce) {
  CDataProcess session;
  session.AddCodeInfo(Goods("AG", 0, 0));
  session.AddCodeInfo(Goods("CU", 0, 0));
  const auto packet = RealPacket({{"AG", 2, 100, kNoon}, {"CU", 2, 100, kNoon}});
  session.ApplyRealQuote(packet.data(), int(packet.size()));
  session.AddCodeInfo(Goods("AG", 0, 0));  // the goods list answered again
  session.ApplyRealQuote(packet.data(), int(packet.size()));
  EXPECT_EQ(session.TakeQuotedGoods(), (std::vector<std::string>{"AG", "CU"}));
  EXPECT_TRUE(session.TakeQuotedGoods().empty());
  session.ApplyRealQuote(packet.data(), int(packet.size()));
  EXPECT_EQ(session.TakeQuotedGoods(), (std::vector<std::string>{"AG", "CU"}));
}
