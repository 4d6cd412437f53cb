/*
 * Feeds built answers into the store as trade messages and checks what comes out: the requests
 * sent next, the maps behind the Find calls, the grid rows, the dialog calls and the queued texts.
 * Answers chain, since groups ask for goods and goods ask for the account lists, so the order of
 * the sent ids is part of the result. Many cases dispatch twice to tell an answer that replaces
 * its map from one that merges into it. Tests that resolve group names call LoadGoods first.
 */
#include "LtStoreFixture.h"

namespace {
// The order matters: the tests compare this list with the sent ids element by element.
const std::vector<int32_t> kAccountLists = {100011, 100058, 100013, 100015, 100050, 100035, 100033, 100023};

// Builds an answer with one bank record for user 1001. The type and status are characters cast to
// the enums, so '3' is passed as its character code and not as the number 3.
lt::OutInOutFundsApplyRes BankAnswer(char type, char status, int64_t serial, int64_t amount = 0) {
  lt::OutInOutFundsApplyRes answer;
  answer.set_iuid(1001);
  auto* r = answer.mutable_outinoutfunds();
  r->set_einouttype(static_cast<lt::E_InOut_Funds_Type>(type));
  r->set_eexchstatus(static_cast<lt::E_InOutFundsExchStatus>(status));
  r->set_iexchsn(serial);
  r->set_iamount(amount);
  return answer;
}
}  // namespace

TEST_F(LtStoreTest, GroupsAskForGoodsAndGoodsAskForTheAccountListsInOrder) {
  lt::LTOutGoodGroupRes groups;
  groups.add_ltoutgoodgroups()->set_igroupid(1);
  Dispatch(E_Msg_Lt_GoodsGroup_Res, &groups);
  EXPECT_EQ(SentIds(), (std::vector<int32_t>{100017}));
  lt::LTOutGetGoodsRes goods;
  Dispatch(E_Msg_Lt_Goods_Res, &goods);
  // The sent list still holds the group step's goods request, so the account lists are expected
  // after it.
  std::vector<int32_t> want{100017};
  want.insert(want.end(), kAccountLists.begin(), kAccountLists.end());
  EXPECT_EQ(SentIds(), want);

  const auto quotes = LastSent<lt::LTOutGetGoodsQuoteReq>(100035);
  EXPECT_EQ(quotes.istartid(), 0);
  EXPECT_EQ(quotes.icount(), 1000);
  const auto listings = LastSent<lt::LTOutGetAlListingOrderReq>(100033);
  EXPECT_EQ(listings.icount(), 1000);
  EXPECT_EQ(listings.eorderdirection(), lt::E_Order_Buy);
  EXPECT_EQ(LastSent<lt::LTOutQueryAddressReq>(100023).iuserid(), 1001);
}

// The chain must not stop at a bad answer: both follow-ups are sent although neither body can be
// read.
TEST_F(LtStoreTest, AnswersThatDoNotParseStillSendTheirFollowUps) {
  // Each 0xFF says that another byte of the number follows, so the body ends inside its first
  // protobuf tag and cannot parse.
  const std::vector<uint8_t> junk = {0xFF, 0xFF, 0xFF};
  for (int32_t id : {E_Msg_Lt_GoodsGroup_Res, E_Msg_Lt_Goods_Res}) {
    std::vector<uint8_t> frame = BuildTradeFrame(id, 0);
    frame.insert(frame.end(), junk.begin(), junk.end());
    // The frame was built with an empty body, so the length has to be written again once the junk
    // is appended.
    frame[0] = static_cast<uint8_t>(frame.size() - 5);  // the body length in the head
    store.OnTradeMessage(frame.data(), frame.size());
  }
  std::vector<int32_t> want{100017};
  want.insert(want.end(), kAccountLists.begin(), kAccountLists.end());
  EXPECT_EQ(SentIds(), want);
  // With no groups read, the filter still gets its one fixed entry.
  ASSERT_EQ(groupFilter->items.size(), 1u);
  EXPECT_EQ(groupFilter->items[0].text, "不限");
}

TEST_F(LtStoreTest, AMemberAsksForAddressesWithItsMemberId) {
  session.m_strType = "0";
  // A member id above 32 bits, so that any narrowing on the way to the request would show.
  session.m_iMemberId = int64_t{7} << 33;
  store.RequestAccountLists();
  EXPECT_EQ(LastSent<lt::LTOutQueryAddressReq>(100023).iuserid(), int64_t{7} << 33);
  session.m_strType = "1";
  // Type "1" switches to the user id string, which is read as a signed number; the member id is
  // still set but no longer used.
  session.m_strUserId = "-5";
  store.RequestAccountLists();
  EXPECT_EQ(LastSent<lt::LTOutQueryAddressReq>(100023).iuserid(), -5);
}

TEST_F(LtStoreTest, SellListingsReplaceTheirMapAndNumberTheRows) {
  LoadGoods();
  // The buy side is filled first, to show later that the sell answer leaves its map alone.
  lt::LTOutGetAlListingOrderRes buy;
  buy.set_eorderdirection(lt::E_Order_Buy);
  buy.add_ltoutlistorders()->set_iordersn(1);
  buy.mutable_ltoutlistorders(0)->set_szgoodscode("AG");
  Dispatch(E_Msg_Lt_AllListing_Res, &buy);

  lt::LTOutGetAlListingOrderRes sell;
  sell.set_eorderdirection(lt::E_Order_Sell);
  // Deliberately unsorted, so that sorting by order number would change the expected rows.
  for (int64_t n : {30, 10, 20}) {
    auto* l = sell.add_ltoutlistorders();
    l->set_iordersn(n);
    l->set_szgoodscode(n == 20 ? "RB" : "CU");
    l->set_imindecimal(1);
    // With one decimal set above, 12345 is shown as 1234.5.
    l->set_iorderprice(12345);
    l->set_eorderstatus(n == 10 ? lt::E_OrderStatus_Deal : lt::E_OrderStatus_Un_Deal);
  }
  Dispatch(E_Msg_Lt_AllListing_Res, &sell);
  FakeGrid& grid = Grid("GP_QuoteL");
  EXPECT_EQ(grid.Column(0), (std::vector<std::string>{"1", "2", "3"}));
  // In the answer's order, numbered as they come.
  EXPECT_EQ(grid.Column(4), (std::vector<std::string>{"30", "10", "20"}));
  EXPECT_EQ(grid.Column(5), (std::vector<std::string>{"金属", "金属", "钢材"}));
  EXPECT_EQ(grid.Column(8)[0], "1234.5");
  EXPECT_FALSE(grid.Button(0, 3)->disabled);
  EXPECT_TRUE(grid.Button(1, 3)->disabled);  // traded: nothing left to take
  // The button name ends in the order number of its row, here 20 in the third row, which ties a
  // press to the listing.
  EXPECT_EQ(grid.Button(2, 1)->name, "BtnQStQ20");
  EXPECT_TRUE(store.FindListingOrder("1", 0));
  EXPECT_TRUE(store.FindListingOrder("20", 1));
  // Listing maps exist for sides 0 and 1, so side 2 finds nothing even for a known number.
  EXPECT_FALSE(store.FindListingOrder("20", 2));

  // Showing the buy side refills from its map and numbers from 1 again.
  store.FillListingQuotes(0);
  EXPECT_EQ(grid.Column(4), (std::vector<std::string>{"1"}));
  EXPECT_EQ(grid.Column(0), (std::vector<std::string>{"1"}));
}

TEST_F(LtStoreTest, GoodsQuotesFillTheirRowsByIndex) {
  LoadGoods();
  lt::LTOutGetGoodsQuoteRes answer;
  for (const char* code : {"AG", "XX"}) {
    auto* q = answer.add_outgoodsquote();
    q->set_ssgoodscode(code);
    // XX gets group 9, which has no name among the loaded groups; its row must still appear.
    q->set_igroupid(code[0] == 'A' ? 1 : 9);
    q->set_imindecimal(2);
    // Shown with the two decimals set above: 505000 becomes 5050.00.
    q->set_inew(505000);
    q->set_ifunds(123456);
    q->set_dbamount(7);
  }
  Dispatch(E_Msg_Lt_GoodsQuote_Res, &answer);
  Dispatch(E_Msg_Lt_GoodsQuote_Res, &answer);  // a second answer replaces the rows
  FakeGrid& grid = Grid("GP_QuoteS");
  // Two rows after two answers of two quotes: the second answer did not append.
  EXPECT_EQ(grid.Column(0), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(grid.Column(2), (std::vector<std::string>{"金属", ""}));  // unknown group: no name
  EXPECT_EQ(grid.Column(7)[0], "5050.00");
  EXPECT_EQ(grid.Column(10)[0], "1234.56");
  EXPECT_EQ(grid.Button(0, 1)->name, "BtnGpReqAG");
  EXPECT_EQ(grid.Button(0, 1)->imageFile, "skins\\simage\\edit1.png");
}

TEST_F(LtStoreTest, CounterOffersOfAListingOrder) {
  lt::LTOutGetDickerRes answer;
  answer.mutable_ltouttrade()->set_iuid(1);
  answer.mutable_ltouttrade()->set_iordersn(500);
  // An answer that names listing 500 but carries no offers leaves nothing to find.
  Dispatch(E_Msg_Lt_Dicker_Res, &answer);
  EXPECT_FALSE(store.FindDickerOffer(500, "1"));

  AddOrder(answer.mutable_ltouttrades(), 7, "AG", '1');
  AddOrder(answer.mutable_ltouttrades(), 9, "AG", '1');
  FakeDialog detail;
  FakeGrid list;
  detail.grids["Order_HJ"] = &list;
  // The dialog shows the same listing the answer is for, in the one combination tested here that
  // leaves the accept button enabled.
  detail.shown = stuLtShownListing{500, '1', 2};
  store.RegisterDialog("dlg_OrderGpDetail", &detail);
  Dispatch(E_Msg_Lt_Dicker_Res, &answer);
  EXPECT_TRUE(store.FindDickerOffer(500, "7"));
  // The higher offer number stands on top, although the answer carried 7 first.
  EXPECT_EQ(list.Column(0), (std::vector<std::string>{"9", "7"}));
  EXPECT_EQ(list.Column(1)[0], "123.45");
  EXPECT_EQ(list.Button(0, 4)->name, "BtnCHJ9");
  EXPECT_FALSE(list.Button(0, 4)->disabled);

  // Opened from the market, or on a listing that can no longer trade, the
  // offers are shown without an accept button to press.
  for (auto shown : {stuLtShownListing{500, '1', 1}, stuLtShownListing{500, '2', 2}}) {
    // Changing what the dialog shows needs no new answer: FillDickerList reads it again and
    // rebuilds the list from the stored offers.
    detail.shown = shown;
    store.FillDickerList();
    EXPECT_TRUE(list.Button(0, 4)->disabled);
  }

  // The listing's id stays in the answer, so the empty list replaces its stored offers and does
  // not count as nothing to do.
  answer.clear_ltouttrades();
  Dispatch(E_Msg_Lt_Dicker_Res, &answer);
  EXPECT_FALSE(store.FindDickerOffer(500, "7"));
  EXPECT_EQ(list.GetRowCount(), 0);
}

// Sends one kind of order answer after another to five registered dialogs. Each counter shows
// which dialog an answer reached, and the counts are checked again at the end to catch a call to
// the wrong one.
TEST_F(LtStoreTest, OrderAnswersMergeCallTheirDialogsAndRefreshOnlyWhatChanged) {
  LoadGoods();
  FakeDialog request, delist, payment, detail, apply;
  detail.shown = stuLtShownListing{812, '1', 1};
  store.RegisterDialog("dlg_OrderGpReq", &request);
  store.RegisterDialog("dlg_OrderDelistReq", &delist);
  store.RegisterDialog("dlg_DeliveryPayment", &payment);
  store.RegisterDialog("dlg_OrderGpDetail", &detail);
  store.RegisterDialog("dlg_SymbolGpReq", &apply);

  // Empty lists: the fund panel is updated, no grid is touched.
  lt::LTOutNewOrderRes empty;
  empty.mutable_outuserfund()->set_iuid(1001);
  empty.mutable_outuserfund()->set_ibalance(100000);
  // A marker row: a refill would clear it, so one row left after the empty answer proves that the
  // grid was not touched.
  Grid("Order1_GP").InsertRow(-1);
  Dispatch(E_Msg_Lt_NewOrder_Res, &empty);
  EXPECT_EQ(texts["GP_Fund4_Date"]->Text(), "1000.00");
  EXPECT_EQ(Grid("Order1_GP").GetRowCount(), 1);
  EXPECT_EQ(request.requestDone, 1);

  lt::LTOutNewOrderRes answer;
  AddOrder(answer.mutable_ltoutorders(), 5, "AG", '1');
  Dispatch(E_Msg_Lt_Delist_Res, &answer);
  // The message now holds 5 and 6, so the push repeats order 5. Orders are keyed by number, and
  // the grid ends with two rows and without the marker.
  AddOrder(answer.mutable_ltoutorders(), 6, "AG", '1');
  Dispatch(E_Msg_Lt_OrderChanged_Push, &answer);
  EXPECT_EQ(Grid("Order1_GP").Column(3), (std::vector<std::string>{"6", "5"}));
  EXPECT_EQ(delist.requestDone, 1);

  Dispatch(E_Msg_Lt_Delivery_Res, &empty);
  EXPECT_EQ(payment.stepDone, 1);
  Dispatch(E_Msg_Lt_OrderDetail_Res, &empty);
  // The detail answer is empty, so the number in this follow-up request comes from the listing the
  // dialog shows.
  EXPECT_EQ(LastSent<lt::LTOutGetDickerReq>(100007).iordersn(), 812);
  lt::LTOutNewGoodsApplyRes applied;
  Dispatch(E_Msg_Lt_NewGoodsApply_Res, &applied);
  EXPECT_EQ(apply.applyDone, 1);
  // Still one from the new order answer: the delist, push, delivery, detail and apply answers did
  // not call this dialog.
  EXPECT_EQ(request.requestDone, 1);
}

TEST_F(LtStoreTest, CounterOfferOrdersLeaveTheCurrentOrders) {
  LoadGoods();
  lt::LTOutLtOrderQueryRes orders;
  AddOrder(orders.mutable_ltoutorders(), 5, "AG", '1');
  AddOrder(orders.mutable_ltoutorders(), 6, "AG", '1');
  Dispatch(E_Msg_Lt_OrderQuery_Res, &orders);
  lt::LTOutLtOrderQueryRes offers;
  // The same order number as a current order, now tied to listing order 500; this is what moves it
  // between the maps.
  AddOrder(offers.mutable_ltoutorders(), 6, "AG", '4')->set_iopponentordersn(500);
  Dispatch(E_Msg_Lt_CounterOffers_Res, &offers);
  // Index 0 searches the current orders and index 2 the counter-offers, so order 6 must be in just
  // one of them.
  EXPECT_FALSE(store.FindOrder("6", 0));
  EXPECT_TRUE(store.FindOrder("6", 2));
  // Until the current orders are refilled their grid still shows it.
  EXPECT_EQ(Grid("Order1_GP").Column(3), (std::vector<std::string>{"6", "5"}));
  EXPECT_EQ(Grid("Order7_GP").Column(2), (std::vector<std::string>{"6"}));
  EXPECT_EQ(Grid("Order7_GP").Column(3), (std::vector<std::string>{"500"}));
  EXPECT_TRUE(Grid("Order7_GP").Button(0, 1)->disabled);
}

TEST_F(LtStoreTest, BankPushQueuesOneTextWithTheWholeSerialAndARepeatRewritesItsRow) {
  // Drops what the set-up queued, so that the count below covers this test's messages alone.
  shell.tasks.clear();
  // Type '4' is money going out: the amount 12345 is shown as -123.45, while type '3' keeps its
  // plus sign.
  auto answer = BankAnswer('4', '1', 812, 12345);
  Dispatch(E_Msg_Lt_InOutFunds_Push, &answer);
  EXPECT_EQ(session.TakeMessages(), (std::vector<std::string>{"出金业务申请已审核!\n流水号：812\n"}));
  EXPECT_EQ(shell.Count("msgboxmsg:57"), 1u);

  // 2^40 needs more than 32 bits; the text, the grid and the lookup must all keep it whole.
  const int64_t big = int64_t{1} << 40;
  auto first = BankAnswer('3', '0', big, 500);
  Dispatch(E_Msg_Lt_InOutFunds_Push, &first);
  EXPECT_EQ(session.TakeMessages(),
            (std::vector<std::string>{"入金业务申请已受理!\n流水号：" + std::to_string(big) + "\n"}));
  // The same serial with a new status: the row is rewritten, so two rows remain after three
  // pushes.
  auto repeat = BankAnswer('3', '2', big, 500);
  Dispatch(E_Msg_Lt_InOutFunds_Push, &repeat);
  FakeGrid& grid = Grid("Order6_GP");
  EXPECT_EQ(grid.Column(5), (std::vector<std::string>{std::to_string(big), "812"}));
  EXPECT_EQ(grid.Column(3), (std::vector<std::string>{"支付完成", "已审核"}));
  EXPECT_EQ(grid.Column(2), (std::vector<std::string>{"5.00", "-123.45"}));
  EXPECT_EQ(grid.Column(1), (std::vector<std::string>{"入金", "出金"}));
  EXPECT_EQ(store.FindInOutFund(big)->eExchStatus, '2');
}

TEST_F(LtStoreTest, BankAnswerTextsAndTheirAddresses) {
  // A blue correction has no name of its own in the message; a zero amount
  // shows the placeholder.
  auto blue = BankAnswer('5', '3', 1);
  Dispatch(E_Msg_Lt_InOutFundsApply_Res, &blue);
  EXPECT_EQ(session.TakeMessages(), (std::vector<std::string>{"银行业务申请作废!\n流水号：1\n"}));
  EXPECT_EQ(Grid("Order6_GP").Column(1)[0], "蓝补");
  EXPECT_EQ(Grid("Order6_GP").Column(2)[0], "0.00");

  // The application answer opens its address instead of a text; the browser
  // launcher takes web addresses only, and offers any other for copying.
  auto web = BankAnswer('3', '0', 2);
  web.mutable_outinoutfunds()->set_ssurlcontent("https://bank.example/pay");
  // As a program name, true is the standard command that ignores its arguments and succeeds, so no
  // browser opens here.
  session.m_strOpener = "true";
  Dispatch(E_Msg_Lt_InOutFundsApply_Res, &web);
  EXPECT_TRUE(session.TakeMessages().empty());
  auto local = BankAnswer('3', '0', 3);
  local.mutable_outinoutfunds()->set_ssurlcontent("file:///etc/passwd");
  Dispatch(E_Msg_Lt_InOutFundsApply_Res, &local);
  EXPECT_EQ(session.TakeMessages(), (std::vector<std::string>{"请复制如下地址到IE浏览器自行操作:\r\n\r\nfile:///etc/passwd"}));
  // The same record pushed is told, not opened.
  Dispatch(E_Msg_Lt_InOutFunds_Push, &web);
  EXPECT_EQ(session.TakeMessages(), (std::vector<std::string>{"入金业务申请已受理!\n流水号：2\n"}));

  std::vector<uint8_t> broken = BuildTradeFrame(E_Msg_Lt_InOutFunds_Push, 0);
  // A lone 0xFF is an unfinished protobuf tag. With no record to describe, the failure text is
  // queued without a serial.
  broken.push_back(0xFF);
  broken[0] = static_cast<uint8_t>(broken.size() - 5);
  store.OnTradeMessage(broken.data(), broken.size());
  EXPECT_EQ(session.TakeMessages(), (std::vector<std::string>{"银行业务申请失败!"}));
}

TEST_F(LtStoreTest, FundsChannelsAllowedFundsAndFundFlows) {
  lt::OutGetUserFundRes fund;
  fund.mutable_outuserfund()->set_iuid(0);  // no user: the fund is not taken
  fund.mutable_outuserfund()->set_ibalance(999);
  // The channel travels in the same answer as the refused fund and must be taken all the same.
  fund.add_outuserchannels()->set_iuid(1001);
  Dispatch(E_Msg_Lt_UserFund_Res, &fund);
  EXPECT_EQ(store.GetFund().iBalance, 0);
  {
    // The lock guards the direct look into the session and ends with the block, before the next
    // dispatch writes to the session.
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    EXPECT_EQ(session.m_mapBankChannels[1].size(), 1u);
  }
  lt::OutAllowFundsRes allowed;
  // 2^35 would become 0 if cut to 32 bits.
  allowed.set_iallowoutfunds(int64_t{1} << 35);
  Dispatch(E_Msg_Lt_AllowFunds_Res, &allowed);
  {
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    EXPECT_EQ(session.m_iAllowFunds, int64_t{1} << 35);
    EXPECT_EQ(session.m_iAllowFundsRecv, 1);
  }

  lt::OutGetUserFundFlowRes flows;
  flows.set_iuid(1001);
  // One number beyond 32 bits and one small, sent in the opposite order to the expected rows.
  for (int64_t sn : {int64_t{1} << 33, int64_t{2}}) {
    auto* f = flows.add_outuserfundflows();
    f->set_ichangesn(sn);
    f->set_ichangefund(-1250);
    f->set_efundflowtype(lt::E_FundsFlowType_Pl);
    f->set_szremark("%s%n%d");  // a server text is shown, never used as a format
  }
  // A leftover row that the answer must clear, or the columns below would hold three entries.
  Grid("Order5_GP").InsertRow(-1);
  Dispatch(E_Msg_Lt_FundFlow_Res, &flows);
  FakeGrid& grid = Grid("Order5_GP");
  EXPECT_EQ(grid.Column(4), (std::vector<std::string>{"2", std::to_string(int64_t{1} << 33)}));
  EXPECT_EQ(grid.Column(1)[0], "-12.50");
  EXPECT_EQ(grid.Column(3)[0], "盈亏");
  EXPECT_EQ(grid.Column(5)[0], "%s%n%d");
}
