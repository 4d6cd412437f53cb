// Records, pinyin initials, code texts and number functions of the issue market.
#include <gtest/gtest.h>

#include <cmath>

#include "base/Gbk.h"
#include "qx_tradeserver_out_struct_sl.pb.h"
#include "session/sl/Pinyin.h"
#include "session/sl/SlCodeTexts.h"
#include "session/sl/SlNumbers.h"
#include "session/sl/SlRecords.h"

namespace {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

// Checks the functions that turn raw GBK bytes into initials. The string version walks the bytes,
// pairs a lead byte with its trail and looks the pair up; ASCII letters and digits are copied in
// their own case. The cases aim at places where a wrong step would swallow or shift the characters
// that follow.
TEST(Pinyin, InitialsOfGbkNames) {
  const struct {
    std::string gbk;
    std::string initials;
  } cases[] = {
      {base::Utf8ToGbk("中国"), "ZG"},
      {"ABC123", "ABC123"},
      {"abc", "abc"},
      {"", ""},
      // ASCII that is neither letter nor digit is skipped, never paired.
      {"A B", "AB"},
      {base::Utf8ToGbk("白银-1号"), "BY1H"},
      // The level-1 boundaries of S and X reach 0xCBF9 and 0xD1B8.
      {base::Utf8ToGbk("中") + "\xCB\xF5", "ZS"},
      {base::Utf8ToGbk("中") + "\xD1\xA0", "ZX"},
      // A character without an initial is skipped, the rest is kept.
      {base::Utf8ToGbk("中") + "\xD8\xA1" + base::Utf8ToGbk("国"), "ZG"},
      // A lead byte without its trail, and bytes that start no character.
      {"A\x80" "B\xFF" "C\xB0", "ABC"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetPinyinInitials(c.gbk), c.initials) << base::GbkToUtf8(c.gbk);
  // The lookup covers 0xB0A1 to 0xD7F9, both included. The codes directly outside that range give
  // 0, which the string version treats as nothing to add.
  EXPECT_EQ(GetPinyinInitial(0xB0A1), 'A');
  EXPECT_EQ(GetPinyinInitial(0xD7F9), 'Z');
  EXPECT_EQ(GetPinyinInitial(0xD7FA), 0);
  EXPECT_EQ(GetPinyinInitial(0xB0A0), 0);
}

// Builds a goods message with fixed prices and the given trading periods. Periods are minutes
// after midnight, and an end smaller than its start runs into the next day.
proto::OutSLGoods GoodsWithPeriods(const std::vector<std::pair<int, int>>& periods) {
  proto::OutSLGoods msg;
  msg.set_ssgoodscode("AG");
  msg.set_imindecimal(2);
  msg.set_iissueprice(12345);
  msg.set_iclearprice(1250);
  msg.set_dbuserissuecharge(30);
  for (auto [b, e] : periods) {
    auto* node = msg.add_outtradenodes();
    node->set_istarttime(b);
    node->set_iendtime(e);
  }
  return msg;
}

TEST(SlGoods, PricesByDecimalsAndChargesInHundredths) {
  stuSlGoods g;
  ConvertSlGoods(GoodsWithPeriods({}), g);
  // Two decimals turn 12345 into 123.45 and 1250 into 12.5. The charge of 30 becomes 0.3 because
  // it is always in hundredths.
  EXPECT_DOUBLE_EQ(g.iIssuePrice, 123.45);
  EXPECT_DOUBLE_EQ(g.iClearPrice, 12.5);
  EXPECT_DOUBLE_EQ(g.dbUserissueCharge, 0.3);
  EXPECT_EQ(g.tradeHours.cCount, 0);
  // Unused slots hold filler times instead of zeros, so readers must go by cCount and not look for
  // an empty pair.
  EXPECT_EQ(g.tradeHours.pairs[0][0], 60001);
  EXPECT_EQ(g.tradeHours.pairs[9][1], 280001);
}

TEST(SlGoods, TradingHoursAreTheDistinctPairsStoredAtMostTen) {
  stuSlGoods g;
  // Minutes become HHMMSS numbers and the pairs are sorted by start: 570 is 9:30, stored as 93000.
  // The night period starts at 1290, stored as 213000, and ends at 150, stored as 23000, so an end
  // below its start is kept as it is.
  ConvertSlGoods(GoodsWithPeriods({{780, 900}, {570, 690}, {1290, 150}}), g);
  EXPECT_EQ(g.tradeHours.cCount, 3);
  EXPECT_EQ(g.tradeHours.pairs[0][0], 93000);
  EXPECT_EQ(g.tradeHours.pairs[0][1], 113000);
  EXPECT_EQ(g.tradeHours.pairs[2][0], 213000);
  EXPECT_EQ(g.tradeHours.pairs[2][1], 23000);

  // Twelve periods: the first ten of the message, sorted by start.
  std::vector<std::pair<int, int>> twelve;
  // The periods arrive latest first, with starts 661, 601 and so on down to 1. Cutting to ten
  // before sorting drops 61 and 1, so the earliest left is 121, which is 02:01.
  for (int i = 11; i >= 0; --i) twelve.emplace_back(60 * i + 1, 60 * i + 30);
  ConvertSlGoods(GoodsWithPeriods(twelve), g);
  EXPECT_EQ(g.tradeHours.cCount, 10);
  EXPECT_EQ(g.tradeHours.pairs[0][0], 20100);   // 02:01, the earliest of the first ten
  EXPECT_EQ(g.tradeHours.pairs[9][0], 110100);  // 11:01

  // A repeated start replaces the earlier period and counts once.
  ConvertSlGoods(GoodsWithPeriods({{570, 600}, {570, 690}}), g);
  EXPECT_EQ(g.tradeHours.cCount, 1);
  EXPECT_EQ(g.tradeHours.pairs[0][1], 113000);
  // The target is reused from the ten-period case, so this also shows that slots no longer needed
  // return to their filler.
  EXPECT_EQ(g.tradeHours.pairs[1][0], 60001);
}

TEST(SlGoods, DayStartTakesTheTradingDayOfAnOvernightSession) {
  stuSlTradeHours hours;
  hours.cCount = 2;
  // The end 23000 below the start 213000 is what marks the second pair as running past midnight.
  hours.pairs[0][0] = 90000;
  hours.pairs[0][1] = 150000;
  hours.pairs[1][0] = 213000;
  hours.pairs[1][1] = 23000;
  std::tm tm{};
  tm.tm_year = 2024 - 1900;
  tm.tm_mon = 2;
  tm.tm_mday = 15;
  tm.tm_hour = 14;
  // -1 lets mktime find out about daylight saving. mktime writes its result back into tm, so the
  // field is set again before the next use.
  tm.tm_isdst = -1;
  const int64_t afternoon = std::mktime(&tm);
  // The result is the date followed by the start of the first pair: 15 March at 14:00 gives
  // 20240315 and 090000.
  EXPECT_EQ(DayStartNumber(afternoon, hours), 20240315090000);
  tm.tm_mday = 16;
  tm.tm_hour = 1;
  tm.tm_isdst = -1;
  // 01:00 on the 16th falls inside the night session begun on the 15th, so the date goes back one
  // day.
  EXPECT_EQ(DayStartNumber(std::mktime(&tm), hours), 20240315090000);
  hours.cCount = 1;  // no night session: 01:00 is its own day
  EXPECT_EQ(DayStartNumber(std::mktime(&tm), hours), 20240316090000);
}

TEST(SlQuoteLabel, OffsetsAndVisibility) {
  proto::SLOutQuoteLabel msg;
  msg.set_ilabelid(7);
  msg.set_ishoworder(0);
  msg.add_ssrelationgoods("AG");
  stuQuoteLabel label;
  ConvertQuoteLabel(msg, label);
  // Ids are raised by 100 and show orders by 2, which leaves the low numbers free for labels the
  // store adds itself.
  EXPECT_EQ(label.iLabelId, 107);
  EXPECT_EQ(label.iShowOrder, 2);
  // The flag was not set in the message, so a label counts as visible unless it carries '0'.
  EXPECT_EQ(label.bVisible, 1);
  EXPECT_EQ(label.goods.count("AG"), 1u);
  msg.set_bvisiable('0');
  ConvertQuoteLabel(msg, label);
  EXPECT_EQ(label.bVisible, 0);
}

TEST(SlNumbers, FormatAndRound) {
  // A value this close to zero gives the caller's replacement text instead of "0.00".
  EXPECT_EQ(FormatPrice(0.00005, "--", 2), "--");
  // 1.005 is stored slightly below its decimal value, so plain formatting would give 1.00; the
  // expected 1.01 needs explicit rounding first.
  EXPECT_EQ(FormatPrice(1.005, "", 2), "1.01");
  // Seven decimals lie outside the accepted range and fall back to none.
  EXPECT_EQ(FormatPrice(3.14159, "", 7), "3");
  EXPECT_EQ(FormatPrice(-12.5, "", 1), "-12.5");
  EXPECT_EQ(GetZeroText(0, "0"), "0");
  EXPECT_EQ(GetZeroText(1, "0"), "");
  const struct {
    double x;
    int16_t n;
    double want;
  } cases[] = {{2.345, 2, 2.35}, {2.344, 2, 2.34}, {-1.235, 2, -1.24}, {1234, -2, 1200}, {1250, -2, 1300}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(RoundHalfUp(c.x, c.n), c.want) << c.x << " " << c.n;
}

TEST(SlNumbers, ColoursQuantitiesAndCharges) {
  // Colours are ARGB: red above the reference price, green below it, and for equal prices black or
  // light grey depending on the flag.
  EXPECT_EQ(GetPriceColor(2, 1, false), 0xFFFF0000u);
  EXPECT_EQ(GetPriceColor(1, 2, false), 0xFF008000u);
  EXPECT_EQ(GetPriceColor(1, 1, false), 0xFF000000u);
  EXPECT_EQ(GetPriceColor(1, 1, true), 0xFFDEDEDEu);

  stuSlGoods g;
  g.dbAgreeUnit = 1;
  g.dbBuyOpenCharge = 1;
  g.chTradeChargeType = '1';
  // Charge type '1' is a percentage: one unit costs 100 plus 1 percent, so 10100 / 101 gives 100.
  EXPECT_DOUBLE_EQ(CalcMaxQuantity(&g, 10100, 100), 100);
  EXPECT_EQ(CalcMaxQuantity(&g, 10100, 0), 0);
  EXPECT_EQ(CalcMaxQuantity(nullptr, 10100, 100), 0);
  // Funds or divisors that are not positive give 0, never a negative or infinite quantity.
  EXPECT_EQ(CalcMaxQuantity(&g, -500, 100), 0);
  g.dbAgreeUnit = 0;
  EXPECT_EQ(CalcMaxQuantity(&g, 10100, 100), 0);
  g.chTradeChargeType = '2';
  // Type '2' is a fixed amount per unit. A charge of -100 cancels the price of 100 and the divisor
  // becomes 0; with a charge of 1 the cost is again 101.
  g.dbBuyOpenCharge = -100;
  g.dbAgreeUnit = 1;
  EXPECT_EQ(CalcMaxQuantity(&g, 10100, 100), 0);
  g.dbBuyOpenCharge = 1;
  EXPECT_DOUBLE_EQ(CalcMaxQuantity(&g, 10100, 100), 100);
  // An unknown charge type gives 0 instead of falling back to one of the known formulas.
  g.chTradeChargeType = '3';
  EXPECT_EQ(CalcMaxQuantity(&g, 10100, 100), 0);

  g.chIssueChargeType = '1';
  g.dbUserissueCharge = 0.3;
  // Type '1' is a percentage, so 0.3 becomes the factor 0.003; type '2' returns the amount
  // unchanged.
  EXPECT_DOUBLE_EQ(GetChargeRate(&g), 0.003);
  g.chIssueChargeType = '2';
  EXPECT_DOUBLE_EQ(GetChargeRate(&g), 0.3);
  EXPECT_EQ(GetChargeRate(nullptr), 0);
}

}  // namespace

namespace {
// Runs the code-to-text functions through one table of function pointers. The same character can
// mean different things in different tables, as '1' does for orders and placements. The fallback
// differs as well: "---", an empty text or, for some fund flow codes, 其他. Codes just past a
// table's end, such as ';' after ':', check its upper limit.
TEST(SlCodeTexts, EachTableAndWhatItSaysForUnknownCodes) {
  const struct {
    std::string (*fn)(int);
    int code;
    const char* text;
  } cases[] = {
      {GetSlOrderStatusText, '0', "所有"},    {GetPlacementStatusText, '0', "所有"},
      {GetSlOrderStatusText, '1', "未成交"},  {GetPlacementStatusText, '1', "配售中"},
      {GetSlOrderStatusText, 'I', "配售中"},  {GetSlOrderStatusText, 'Z', "---"},
      {GetSlFundFlowTypeText, 'q', ""},       {GetSlFundFlowTypeText, 'n', "其他"},
      {GetSlFundFlowTypeText, 0, "其他"},     {GetSlFundFlowTypeText, 'O', "无负债结算盈亏结转"},
      {GetAuditStatusText, ';', ""},          {GetAuditStatusText, ':', "已设置减持"},
      {GetBusinessTypeText, ':', ""},         {GetBusinessTypeText, 'a', "提货单注销"},
      {GetBillStatusText, '9', "废除"},       {GetBillStatusText, '0', "---"},
      {GetDirectionText, 's', "卖"},          {GetDirectionText, 'x', "---"},
      {GetPlacementKindText, '2', "协议配售"}, {GetNoticeKindText, '1', "必读"},
      {GetNoticeKindText, '0', "普通"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.fn(c.code), c.text) << c.code;
}
}  // namespace
