/*
 * Framed server answers go through Dispatch into the store, and the tests then read the cells,
 * buttons and texts written to the fixture's fake controls. The answers run on the calling thread,
 * so a grid can be read straight after Dispatch. LoadGoods comes before the orders, because an
 * order row shows the group name of its goods and gets dropped when the goods code is unknown.
 * Rows and columns count from 0, and Button takes a row and then a column.
 */
#include "LtStoreFixture.h"
#include "session/LtCodeTexts.h"

TEST_F(LtStoreTest, OrderGridShowsNewestFirstWithCancelOnlyForOpenOrders) {
  LoadGoods();
  lt::LTOutLtOrderQueryRes orders;
  // Sent as 5, 9, 7 and expected back as 9, 7, 5: the number decides the row, not the arrival.
  AddOrder(orders.mutable_ltoutorders(), 5, "AG", '1');
  AddOrder(orders.mutable_ltoutorders(), 9, "CU", '7');
  AddOrder(orders.mutable_ltoutorders(), 7, "RB", '2');
  AddOrder(orders.mutable_ltoutorders(), 8, "XX", '1');  // goods unknown: no row
  Dispatch(E_Msg_Lt_OrderQuery_Res, &orders);
  FakeGrid& grid = Grid("Order1_GP");
  EXPECT_EQ(grid.Column(3), (std::vector<std::string>{"9", "7", "5"}));
  EXPECT_EQ(grid.Column(4), (std::vector<std::string>{"金属", "钢材", "金属"}));
  EXPECT_EQ(grid.Column(7)[0], "买方挂牌");
  EXPECT_EQ(grid.Column(8)[0], "123.45");
  EXPECT_EQ(grid.Column(9)[0], "10");
  EXPECT_EQ(grid.Column(11), (std::vector<std::string>{"部分成交", "已成交", "未成交"}));
  const auto cancel = grid.Button(0, 2);
  ASSERT_TRUE(cancel);
  EXPECT_EQ(cancel->name, "BtnCHD9");
  EXPECT_EQ(cancel->image, "skin:IDB_Btn_CHD");
  EXPECT_EQ(grid.Button(0, 0)->name, "BtnQStWT9");
  EXPECT_EQ(grid.Button(0, 1)->name, "BtnDetailWT9");

  // Only '1' (untraded) and '7' (partly traded) leave something to cancel. The plain 0 is not the
  // digit '0'; it covers an order without a usable status.
  struct {
    int status;
    bool enabled;
  } cases[] = {{'1', true}, {'7', true}, {'2', false}, {'3', false}, {'6', false}, {0, false}};
  for (const auto& c : cases) {
    lt::LTOutLtOrderQueryRes one;
    AddOrder(one.mutable_ltoutorders(), 1, "AG", c.status);
    Dispatch(E_Msg_Lt_OrderQuery_Res, &one);
    // One row, not four: an order answer replaces the whole list instead of adding to it.
    ASSERT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(!grid.Button(0, 2)->disabled, c.enabled) << c.status;
  }
}

TEST_F(LtStoreTest, RowNumbersAreUnsignedAndServerTextsStayLiteral) {
  LoadGoods();
  lt::LTOutLtOrderQueryRes orders;
  // -1 in 64 bits reads as 2^64 - 1 when unsigned, which is the number the cell and the button
  // name must carry.
  auto* o = AddOrder(orders.mutable_ltoutorders(), -1, "AG", '1');
  // These would act as directives if the time were used as a printf format; the cell must show
  // them as they came.
  o->set_szordertime("%s%s%n");
  Dispatch(E_Msg_Lt_OrderQuery_Res, &orders);
  EXPECT_EQ(Grid("Order1_GP").Column(3)[0], "18446744073709551615");
  EXPECT_EQ(Grid("Order1_GP").Button(0, 2)->name, "BtnCHD18446744073709551615");
  EXPECT_EQ(Grid("Order1_GP").Column(12)[0], "%s%s%n");
  // The number a button names finds its order again.
  EXPECT_TRUE(store.FindOrder("18446744073709551615", 0));
  // 2^64 does not fit. A parser that clamps to the largest value would wrongly find the order
  // stored as -1, so overflow has to fail the lookup.
  EXPECT_FALSE(store.FindOrder("18446744073709551616", 0));
  EXPECT_FALSE(store.FindOrder("12x", 0));
}

TEST_F(LtStoreTest, DeliveryStepButtonFollowsTheUsersSide) {
  LoadGoods();
  // A buyer id equal to the session's user 1001 makes the user the buyer; any other id here makes
  // the user the seller. The button is enabled when the step belongs to that side.
  struct {
    int status;
    int64_t buyer;
    bool enabled;
    const char* side;
  } cases[] = {
      {'2', 2002, true, "卖方"},   // the seller ships
      {'2', 1001, false, "买方"},  // the buyer waits for it
      {'1', 1001, true, "买方"},
      {'3', 1001, true, "买方"},
      {'4', 1001, false, "买方"},
      {'4', 2002, true, "卖方"},
      {'5', 1001, true, "买方"},
      {'0', 1001, false, "买方"},
      {'6', 2002, false, "卖方"},
      // The buyer id in all 64 bits; the session keeps the user's in 32.
      {'1', (int64_t{1} << 32) + 1001, true, "买方"},
  };
  for (const auto& c : cases) {
    lt::LTOutDeliveryOrders answer;
    auto* d = answer.add_ltdeliveryorders();
    d->set_ideliverysn(77);
    d->set_szgoodscode("AG");
    d->set_chdeliverystauts(c.status);
    // The last case is 4294968297, whose low 32 bits are 1001, so it must still match the user.
    d->set_ibuyuid(c.buyer);
    // No case has the user as seller by id, so the seller's side follows from the buyer id alone.
    d->set_iselluid(3003);
    d->set_ebuylistingtype(lt::E_Listing_Type_PUT);
    d->set_eselllistingtype(lt::E_Listing_Type_GET);
    d->set_ssbuyuseraccount("buyer");
    d->set_ssselluseraccount("seller");
    // Different charges show which side's was picked: 100 becomes 1.00 for the buyer, 200 becomes
    // 2.00 for the seller.
    d->set_ibuycharge(100);
    d->set_isellcharge(200);
    Dispatch(E_Msg_Lt_DeliveryOrders_Res, &answer);
    FakeGrid& grid = Grid("Order3_GP");
    ASSERT_EQ(grid.GetRowCount(), 1);
    const auto step = grid.Button(0, 0);
    EXPECT_EQ(!step->disabled, c.enabled) << char(c.status) << " " << c.buyer;
    EXPECT_EQ(step->title, GetLtDeliveryStatusText(c.status));
    EXPECT_EQ(step->name, "BtnJG77");
    const bool buyer = std::string(c.side) == "买方";
    EXPECT_EQ(grid.Column(5)[0], std::string(c.side) + (buyer ? "挂牌" : "摘牌"));
    EXPECT_EQ(grid.Column(9)[0], buyer ? "1.00" : "2.00");
    EXPECT_EQ(grid.Column(11)[0], buyer ? "seller" : "buyer");
  }
}

TEST_F(LtStoreTest, ContractsShowFundsOnTheirSide) {
  LoadGoods();
  lt::LTOutHolderDetails answer;
  // Both contracts carry order number 0, so it is the holder number that tells the rows and their
  // buttons apart.
  auto* sold = AddOrder(answer.mutable_ltholderdetails(), 0, "AG", '2');
  sold->set_iholdersn(2);
  sold->set_edirection(lt::E_Order_Sell);
  sold->set_itradefunds(123456);
  sold->set_itradeprice(500);
  auto* bought = AddOrder(answer.mutable_ltholderdetails(), 0, "CU", '2');
  bought->set_iholdersn(1);
  bought->set_itradefunds(100);
  Dispatch(E_Msg_Lt_Holder_Res, &answer);
  FakeGrid& grid = Grid("Order2_GP");
  EXPECT_EQ(grid.Column(1), (std::vector<std::string>{"2", "1"}));
  EXPECT_EQ(grid.Column(6)[0], "5.00");
  // Sold funds fill column 10 and bought funds column 11; the other cell stays blank rather than
  // showing 0.00.
  EXPECT_EQ(grid.Column(10), (std::vector<std::string>{"1234.56", ""}));
  EXPECT_EQ(grid.Column(11), (std::vector<std::string>{"", "1.00"}));
  EXPECT_EQ(grid.Button(0, 0)->name, "BtnQStCHC2");
}

TEST_F(LtStoreTest, FundPanelAndGoodsRows) {
  lt::OutGetUserFundRes fund;
  auto* f = fund.mutable_outuserfund();
  f->set_iuid(1001);
  f->set_iopenbalance(100000);
  f->set_ioutfunds(-1000);
  f->set_iinfunds(2000);
  f->set_icharge(-300);
  f->set_ipl(500);
  f->set_ifpl(-200);
  f->set_iused(3000);
  f->set_ifreeze(700);
  f->set_ibalance(50000);
  Dispatch(E_Msg_Lt_UserFund_Res, &fund);
  EXPECT_EQ(texts["GP_Fund1_Date"]->Text(), "1000.00");
  EXPECT_EQ(texts["GP_Fund2_Date"]->Text(), "30.00");
  EXPECT_EQ(texts["GP_Fund3_Date"]->Text(), "7.00");
  // In hundredths: 50000 - 200 = 49800 here, and adding the 3000 used and 700 frozen gives 53500
  // in the next text.
  EXPECT_EQ(texts["GP_Fund4_Date"]->Text(), "498.00");
  EXPECT_EQ(texts["GP_Fund5_Date"]->Text(), "535.00");
  // The new mode shows at the next fill. 100000 + 2000 - 1000 gives 1010.00; charge, ipl and ifpl
  // add up to zero in this data and leave no trace.
  session.m_iFundDisplayMode = 1;
  store.FillFundPanel();
  EXPECT_EQ(texts["GP_Fund1_Date"]->Text(), "1010.00");

  LoadGoods();
  EXPECT_EQ(Grid("Order4_GP").Column(1), (std::vector<std::string>{"RB", "CU", "AG"}));
  EXPECT_EQ(Grid("Order4_GP").Column(3)[0], "0.00");
  // Two groups plus a leading entry with value 0, which is also the selected one.
  ASSERT_EQ(groupFilter->items.size(), 3u);
  EXPECT_EQ(groupFilter->items[1].text, "金属");
  EXPECT_EQ(groupFilter->items[2].value, "2");
  EXPECT_EQ(groupFilter->items[0].argb, 0xFF001423u);
  EXPECT_EQ(groupFilter->value, "0");
  FakeCombo combo;
  FillGoodsGroupCombo(&combo, store);
  // This combo gets the groups alone and no selection. Its first value is 0 although the group ids
  // are 1 and 2, so it is not the group id.
  ASSERT_EQ(combo.items.size(), 2u);
  EXPECT_EQ(combo.items[0].value, "0");
  EXPECT_FALSE(combo.value);
}
