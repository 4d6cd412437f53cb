// The listing forms' checks, number parsing and dates, without the toolkit.
#include <stdlib.h>
#include <time.h>

#include <cmath>

#include "LtStoreFixture.h"
#include "dialogs/DeliveryDlgs.h"
#include "dialogs/ListingForms.h"
#include "dialogs/OrderDetailDlg.h"
#include "session/wire/TicketWire.h"

namespace {

// A form's result with its request as the message that goes out.
struct stuWiredResult {
  std::string strRefusal;
  lt::LTOutNewOrderReq request;
  bool Refused() const { return !strRefusal.empty(); }
};
// The request is converted even when the form was refused, so a caller has to check Refused()
// before it reads any request field.
stuWiredResult Wired(const stuFormResult& result) {
  return {result.strRefusal, ticket_wire::ToWire(result.request)};
}

// Takes the month as 1 to 12 and the full year, so 2024 and 3 become tm_year 124 and tm_mon 2. The
// result depends on the zone in force at the call, so a ZoneScope has to be set up first.
std::time_t LocalTime(int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  // A negative value makes mktime work out from the zone whether summer time applies at that
  // moment.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// Runs the body with the local time zone set to tz.
class ZoneScope {
 public:
  explicit ZoneScope(const char* tz) {
    // The text is copied before setenv runs, because the pointer from getenv may no longer be
    // valid once the variable changes.
    if (const char* old = std::getenv("TZ")) m_old = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ZoneScope() {
    // An empty m_old stands for a variable that was not set, so it is removed again rather than
    // set to an empty text.
    if (m_old.empty())
      unsetenv("TZ");
    else
      setenv("TZ", m_old.c_str(), 1);
    tzset();
  }

 private:
  std::string m_old;
};

}  // namespace

// The refused texts include several that strtod would take: nan, inf and the hexadecimal 0x10.
// 1e400 is well formed but too large for a double, and 12abc shows that trailing characters refuse
// the whole text. Surrounding blanks are allowed.
TEST(TypedNumbers, OnlyAWholeFiniteNumberIsANumber) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {{"10", 10},
               {" 12.5 ", 12.5},
               {"-3", -3},
               {"1e3", 1000},
               {"nan", std::nullopt},
               {"NAN", std::nullopt},
               {"inf", std::nullopt},
               {"-infinity", std::nullopt},
               {"1e400", std::nullopt},
               {"12abc", std::nullopt},
               {"1,5", std::nullopt},
               {"", std::nullopt},
               {"  ", std::nullopt},
               {"0x10", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(ParseTypedNumber(c.text), c.value) << "'" << c.text << "'";
}

// A price is scaled by ten to the number of decimals and rounded: 12.345 with 2 decimals gives
// 1234.5 and then 1235, while 0.001 gives 0.1 and then 0. Unreadable text and values beyond
// int64_t, such as 1e300, also give 0, so a caller needs only one test for a usable price.
TEST(TypedNumbers, PriceTicksAreZeroForWhatNoOrderCanCarry) {
  const struct {
    const char* text;
    int decimals;
    int64_t ticks;
  } cases[] = {{"12.34", 2, 1234}, {"12.345", 2, 1235}, {"0.001", 2, 0}, {"nan", 2, 0},
               {"inf", 2, 0},      {"1e300", 2, 0},     {"12.3x", 2, 0}, {"25", 0, 25}};
  for (const auto& c : cases)
    EXPECT_EQ(ParseTypedPriceTicks(c.text, c.decimals), c.ticks) << c.text;
}

TEST(ListingDates, TheEndDateCountsCalendarDays) {
  // Summer time in this zone starts on the last Sunday of March and ends on the last Sunday of
  // October, which in 2024 are 31 March and 27 October. The last two cases span those days.
  ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
  // Five days for each step of the choice, across month ends and the clock change.
  EXPECT_EQ(ListingEndDate(LocalTime(2024, 1, 30, 10, 0), 3), "2024-02-14");
  // Two steps are ten days: 2024 is a leap year, so 20 February plus ten passes the 29th and ends
  // on 1 March.
  EXPECT_EQ(ListingEndDate(LocalTime(2024, 2, 20, 10, 0), 2), "2024-03-01");
  // Late in the evening before the clocks go forward: 24-hour steps would land a day late.
  EXPECT_EQ(ListingEndDate(LocalTime(2024, 3, 27, 23, 30), 1), "2024-04-01");
  // And after midnight before they go back: a day early.
  EXPECT_EQ(ListingEndDate(LocalTime(2024, 10, 26, 0, 30), 1), "2024-10-31");
}

TEST(ListingSender, ClientsSendAsTheirUserMembersAsTheirMember) {
  EXPECT_EQ(ListingSenderId({"1", "1201", 55}), 1201);
  EXPECT_EQ(ListingSenderId({"0", "1201", 55}), 55);
  EXPECT_EQ(ListingSenderId({"2", "1201", 55}), 55);
  // The extra flag makes type 2 send under the user id as well, where the same sender without it
  // gives 55.
  EXPECT_EQ(ListingSenderId({"2", "1201", 55}, true), 1201);
}

class ListingFormsTest : public LtStoreTest {
 protected:
  // A buy listing that can be taken in quantities from 2 to 12.5. Its price of 51.2 with two
  // decimals is 5120 ticks on the wire.
  stuLtListOrder Listing() {
    stuLtListOrder l;
    l.iOrderSn = 301;
    l.szGoodsCode = "AG";
    l.iOrderPrice = 51.2;
    l.iMinDecimal = 2;
    l.dbRemainAmount = 12.5;
    l.dbMinTradeAmount = 2;
    l.iUid = 1301;
    l.eDirection = 'b';
    return l;
  }
  const stuLtSender sender{"1", "1001", 0};
};

TEST_F(ListingFormsTest, ListingRequestChecksInOrder) {
  LoadGoods();
  // The minimum equals the quantity on purpose: that is the highest minimum still accepted, and
  // the last case goes just past it with 10.5 against 10.
  stuListingForm good;
  good.strGroup = "金属";
  good.strGoods = "白银";
  good.strPrice = "12.34";
  good.strQuantity = "10";
  good.strMinimum = "10";
  // Each case spoils one field of the good form, so the refusal text tells which check caught it.
  // An empty refusal means the form is accepted.
  const struct {
    const char* what;
    std::function<void(stuListingForm&)> change;
    const char* refusal;
  } cases[] = {
      {"as typed", [](stuListingForm&) {}, ""},
      {"no group control", [](stuListingForm& f) { f.bHasGroup = false; }, "请选择挂牌品种和商品"},
      {"no goods chosen", [](stuListingForm& f) { f.strGoods.clear(); }, "请选择挂牌品种和商品"},
      {"goods of another group", [](stuListingForm& f) { f.strGroup = "钢材"; },
       "请选择挂牌品种和商品"},
      {"price below a tick", [](stuListingForm& f) { f.strPrice = "0.001"; }, "挂牌价格必须大于0."},
      {"price nan", [](stuListingForm& f) { f.strPrice = "nan"; }, "挂牌价格必须大于0."},
      {"quantity nan", [](stuListingForm& f) { f.strQuantity = "nan"; }, "挂牌数量必须大于0."},
      {"quantity inf", [](stuListingForm& f) { f.strQuantity = "inf"; }, "挂牌数量必须大于0."},
      {"minimum zero", [](stuListingForm& f) { f.strMinimum = "0"; }, "挂牌最小交易数量必须大于0."},
      {"minimum above quantity", [](stuListingForm& f) { f.strMinimum = "10.5"; },
       "交易数量必须大于等于最小数量."},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case keeps one case's change from reaching the next.
    stuListingForm form = good;
    c.change(form);
    const stuFormResult r = BuildListingRequest(store, form, sender, std::time(nullptr));
    EXPECT_EQ(r.strRefusal, c.refusal) << c.what;
  }
  stuListingForm sell = good;
  sell.iSide = 1;
  sell.bChatPrice = false;
  sell.strAddressInfo = "A::1";
  const auto r = Wired(BuildListingRequest(store, sell, sender, std::time(nullptr)));
  // Fatal, because the fields checked below mean nothing if the form was refused.
  ASSERT_FALSE(r.Refused());
  EXPECT_EQ(r.request.edirection(), lt::E_Order_Sell);
  EXPECT_EQ(r.request.eordermode(), lt::E_OrderMode_Sell);
  EXPECT_EQ(r.request.bchatprice(), lt::E_Bool_No);
  EXPECT_EQ(r.request.szaddressinfo(), "A::1");
  EXPECT_EQ(r.request.evalidtype(), lt::E_ValidateType_Gtc);
  EXPECT_EQ(r.request.etradetype(), lt::E_TradeType_Open);
}

TEST_F(ListingFormsTest, DelistQuantityLiesBetweenMinimumAndRemainder) {
  LoadGoods();
  // Both limits are inclusive, as 12.5 and 2 pass. The messages also show the order of the checks:
  // 0 is below the minimum of 2 and inf is above the remainder, yet both are told that the
  // quantity must be above zero, so that check comes first.
  const struct {
    const char* quantity;
    const char* refusal;
  } cases[] = {{"12.5", ""},
               {"2", ""},
               {"13", "跟单数量必须小于或等于12.50."},
               {"1.5", "跟单数量必须大于或等于最小交易数量."},
               {"0", "跟单数量必须大于0."},
               {"nan", "跟单数量必须大于0."},
               {"inf", "跟单数量必须大于0."}};
  for (const auto& c : cases) {
    const stuDelistForm form{"AG", "卖", "51.2", std::string(c.quantity), "A:B:C"};
    EXPECT_EQ(BuildDelistRequest(store, Listing(), form, sender).strRefusal, c.refusal)
        << c.quantity;
  }
  // No quantity edit: the quantity checks are skipped.
  EXPECT_FALSE(BuildDelistRequest(store, Listing(), {"AG", "卖", "51.2", std::nullopt, ""}, sender)
                   .Refused());
  const auto r =
      Wired(BuildDelistRequest(store, Listing(), {"AG", "卖", "51.2", "3", "A:B:C"}, sender));
  // The listing buys, so the order that takes it up sells.
  EXPECT_EQ(r.request.edirection(), lt::E_Order_Sell);
  EXPECT_EQ(r.request.iorderprice(), 5120);
  // These two come from the listing itself, its order number and its user id, and tie the new
  // order to it.
  EXPECT_EQ(r.request.iopponentordersn(), 301);
  EXPECT_EQ(r.request.iopponentid(), 1301);
  // The has_ calls tell a field that was never set from one set to its default value, which
  // reading the value could not.
  EXPECT_FALSE(r.request.has_eordermode());
  EXPECT_FALSE(r.request.has_szenddate());
  // A listing whose goods left the store is refused before anything else.
  stuLtListOrder gone = Listing();
  // The form passed below also has a price of nan and a quantity of 0, so getting the goods
  // message proves that the goods are looked up before either is checked.
  gone.szGoodsCode = "XX";
  EXPECT_EQ(BuildDelistRequest(store, gone, {"XX", "卖", "nan", "0", ""}, sender).strRefusal,
            "商品列表中没有此商品.");
}

// The tradable quantity is the ordered amount less the traded one, 10 - 3, shown with two decimals
// as 7.00.
TEST(DetailRecord, StatusLineOfAnOwnPartlyTradedBuyOrder) {
  stuLtOrder order;
  order.iOrdersn = 5;
  order.eDirection = 'b';
  order.eOrderStatus = '7';
  order.dbOrderAmount = 10;
  order.dbTradeAmount = 3;
  order.eListingType = '1';
  stuGpOrderDetail detail;
  ListingRecordToDetail(order, detail);
  const std::string line = DetailStatusLine(detail);
  // Searching backwards from position 0 can match only at the very start, so this tests the
  // prefix.
  EXPECT_EQ(line.rfind("(申买)委托编号:5 委托状态:", 0), 0u) << line;
  EXPECT_NE(line.find("可成交数量:7.00 "), std::string::npos) << line;
  // The quantity has to be the last part of the line, its trailing blank included.
  EXPECT_EQ(line.substr(line.size() - std::string("可成交数量:7.00 ").size()), "可成交数量:7.00 ");
}

// The user id passed in picks the side. Both see the amount 10 * 25.5 = 255.00, but the sum due
// takes off the viewer's own bail: 255 - 40 = 215.00 for the buyer and 255 - 50 = 205.00 for the
// seller.
TEST(DeliveryPayment, EachSideSeesTheOtherAndItsOwnBail) {
  stuLtDelivery d;
  d.szGoodsCode = "AG";
  d.dbDeliveryAmount = 10;
  d.iDeliveryPrice = 25.5;
  d.iMinDecimal = 2;
  d.iBuyUid = 1201;
  d.iSellUid = 1301;
  d.ssBuyUserAccount = "B1201";
  d.ssSellUserAccount = "S1301";
  d.iBuyBail = 40;
  d.iSellBail = 50;
  const auto buyer = DeliveryPaymentView(d, "1201");
  EXPECT_EQ(buyer.strOpponent, "S1301");
  EXPECT_EQ(buyer.strBail, "40.00");
  EXPECT_EQ(buyer.strAmount, "255.00");
  EXPECT_EQ(buyer.strDue, "215.00");
  EXPECT_EQ(buyer.strQuantity, "10");
  EXPECT_EQ(buyer.strPrice, "25.50");
  const auto seller = DeliveryPaymentView(d, "1301");
  EXPECT_EQ(seller.strOpponent, "B1201");
  EXPECT_EQ(seller.strBail, "50.00");
  EXPECT_EQ(seller.strDue, "205.00");
}
