/*
 * Checks the free functions behind the area's commands by value alone, with no store, grid or
 * dialog set up. A rights mask picks a market area, tab indexes and button names become marker
 * positions, search requests and dialog names, and cancel requests and date pickers are built from
 * plain arguments. A choice with no result comes back as a value that tests false, so unknown
 * input is checked beside valid input.
 */
#include <gtest/gtest.h>

#include "session/DataProcess.h"
#include "session/LtAreaCommands.h"
#include "session/wire/LtAreaRequests.h"

namespace lt = QX::TRADE::OUTSTRUCT_PROTO;

TEST(LtAreaCommands, TheAreaOfEachRightsMask) {
  struct {
    int mask;
    std::optional<const char*> area;
  } cases[] = {
      {MARKET_RIGHT_OTC, "M_OTC"},
      {MARKET_RIGHT_GP, "M_GP"},
      {MARKET_RIGHT_SL, "M_SL"},
      {MARKET_RIGHT_OTC | MARKET_RIGHT_GP | MARKET_RIGHT_SL, "M_OTC"},
      {MARKET_RIGHT_GP | MARKET_RIGHT_SL, "M_GP"},
      {0x1000, std::nullopt},
      {0, std::nullopt},
  };
  // With several bits set one area wins: OTC comes before GP, and GP before SL.
  for (const auto& c : cases) {
    const auto area = ChooseMarketArea(c.mask);
    // A fatal check, because the lines below dereference c.area whenever an area came back.
    ASSERT_EQ(area.has_value(), c.area.has_value()) << c.mask;
    if (area) {
      EXPECT_STREQ(area->szArea, *c.area);
    }
  }
  EXPECT_EQ(ChooseMarketArea(MARKET_RIGHT_GP)->iMarket, 2);
  EXPECT_STREQ(ChooseMarketArea(MARKET_RIGHT_SL)->szSwitch, "Change_SL");
  EXPECT_STREQ(MarketButtonColor(true), "00FFFF");
  EXPECT_STREQ(MarketButtonColor(false), "FFFFFF");
}

TEST(LtAreaCommands, TabMarkerSearchesAndRowButtons) {
  // Tabs are 91 apart and the marker is 90 wide: tab 2 starts at 2 * 91 = 182 and ends at 182 + 90
  // = 272.
  EXPECT_EQ(ListingTabMarkerPos(2), "182,31,272,37");
  EXPECT_EQ(ListingTabMarkerPos(0), "0,31,90,37");

  const auto quotes = BuildListingSearch(2, 3, std::nullopt);
  ASSERT_TRUE(quotes);
  EXPECT_EQ(quotes->iMsgId, 100035);
  EXPECT_EQ(quotes->quotes.igroupid(), 3);
  EXPECT_FALSE(quotes->quotes.has_szgoodscode());
  const auto buy = BuildListingSearch(0, std::nullopt, std::string("AG"));
  EXPECT_EQ(buy->iMsgId, 100033);
  EXPECT_EQ(buy->listings.eorderdirection(), lt::E_Order_Buy);
  EXPECT_EQ(buy->listings.szgoodscode(), "AG");
  EXPECT_FALSE(buy->listings.has_igroupid());
  EXPECT_EQ(buy->listings.icount(), 1000);
  EXPECT_EQ(BuildListingSearch(1, std::nullopt, std::nullopt)->listings.eorderdirection(), lt::E_Order_Sell);
  EXPECT_FALSE(BuildListingSearch(3, std::nullopt, std::nullopt));

  EXPECT_EQ(RowButtonNumber("BtnCHD812", "BtnCHD"), "812");
  EXPECT_FALSE(RowButtonNumber("BtnCHD", "BtnCHD"));
  EXPECT_FALSE(RowButtonNumber("BtnQStWT5", "BtnCHD"));

  EXPECT_EQ(DeliveryStepDialog('1'), "dlg_DeliveryPayment");
  EXPECT_EQ(DeliveryStepDialog('5'), "dlg_DeliveryInvoiceRecvConfirm");
  EXPECT_FALSE(DeliveryStepDialog('0'));
  EXPECT_FALSE(DeliveryStepDialog('6'));
}

TEST(LtAreaCommands, CancelsAndDatePickers) {
  // Type "1" takes iuid from the id string and ignores 77. The string is 2^32 - 1, which becomes
  // -1 in 32 bits but stays whole as the operator id.
  const auto client = BuildListingCancel(812, "1", "4294967295", 77);
  EXPECT_EQ(client.iuid(), -1);  // the user id as the session keeps it, in 32 bits
  EXPECT_EQ(client.ioperatorid(), 4294967295);
  EXPECT_EQ(client.iordersn(), 812);
  EXPECT_EQ(client.eoperatortype(), lt::E_OpType_Pc);
  // Type "0" takes iuid from the last argument instead, and 2^40 has to pass uncut.
  EXPECT_EQ(BuildListingCancel(812, "0", "1001", int64_t{1} << 40).iuid(), int64_t{1} << 40);
  EXPECT_EQ(CancelConfirmText(false, "812"), "确定要撤销委托单：812吗？");
  EXPECT_EQ(CancelConfirmText(true, "9"), "确定要撤销还价单：9吗？");

  const auto history = ListingRadioPickers("Gp_tab3_rbtn2");
  ASSERT_TRUE(history);
  EXPECT_EQ(history->szStart, "Gp_tab3_nw1");
  EXPECT_EQ(history->szEnd, "Gp_tab3_nw2");
  EXPECT_TRUE(history->bEnable);
  EXPECT_FALSE(ListingRadioPickers("Gp_tab7_rbtn1")->bEnable);
  EXPECT_FALSE(ListingRadioPickers("Gp_tab4_rbtn2"));
  EXPECT_FALSE(ListingRadioPickers("Gp_tab1_rbtn3"));
  // The button number has to match as a whole: 22 must not pass as button 2.
  EXPECT_FALSE(ListingRadioPickers("Gp_tab1_rbtn22"));
}
