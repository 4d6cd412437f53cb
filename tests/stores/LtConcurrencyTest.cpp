// Answers on the trade hand-off thread while the user-interface thread reads,
// refreshes and opens and closes dialogs: run under the tsan preset.
#include <atomic>
#include <thread>

#include "LtStoreFixture.h"

// One thread dispatches 200 rounds of answers while this one reads, refills grids and registers
// dialogs on the same store. The expectations inside the loop hold at whatever moment a read
// lands; the row count is checked once the answers are over.
TEST_F(LtStoreTest, AnswersAndUserInterfaceReadsRunTogether) {
  LoadGoods();
  std::atomic<bool> stop{false};
  std::thread answers([&] {
    for (int round = 0; round < 200; ++round) {
      lt::LTOutLtOrderQueryRes orders;
      // Order numbers differ from round to round, so rows kept from an earlier answer would show
      // in the final count. The last round leaves 1990 to 1994, and the push below adds order 1,
      // which makes six.
      for (int n = 0; n < 5; ++n) AddOrder(orders.mutable_ltoutorders(), round * 10 + n, "AG", '1');
      Dispatch(E_Msg_Lt_OrderQuery_Res, &orders);
      lt::LTOutGetAlListingOrderRes listings;
      // Alternating sides lets both listing maps be replaced while they are being read.
      listings.set_eorderdirection(round % 2 ? lt::E_Order_Sell : lt::E_Order_Buy);
      for (int n = 0; n < 5; ++n) {
        auto* l = listings.add_ltoutlistorders();
        l->set_iordersn(n);
        l->set_szgoodscode("CU");
      }
      Dispatch(E_Msg_Lt_AllListing_Res, &listings);
      lt::LTOutNewOrderRes pushed;
      pushed.mutable_outuserfund()->set_iuid(1001);
      pushed.mutable_outuserfund()->set_ibalance(round);
      AddOrder(pushed.mutable_ltoutorders(), 1, "AG", '7');
      Dispatch(E_Msg_Lt_OrderChanged_Push, &pushed);
      lt::LTOutGetDickerRes offers;
      offers.mutable_ltouttrade()->set_iuid(1);
      offers.mutable_ltouttrade()->set_iordersn(3);
      AddOrder(offers.mutable_ltouttrades(), round, "AG", '1');
      Dispatch(E_Msg_Lt_Dicker_Res, &offers);
      lt::LTOutQueryAddressRes addresses;
      addresses.add_ltaddress()->set_iid(round % 7);
      Dispatch(E_Msg_Lt_QueryAddress_Res, &addresses);
      lt::LTOutGetGoodsRes goods;
      AddGoods(goods, 11, "AG", "白银", 1, "纯度");
      AddGoods(goods, 12, "CU", "铜", 1, "");
      Dispatch(E_Msg_Lt_Goods_Res, &goods);
    }
    stop = true;
  });

  FakeDialog detail, addresses;
  FakeGrid offerList, addressGrid;
  detail.grids["Order_HJ"] = &offerList;
  detail.shown = stuLtShownListing{3, '1', 2};
  addresses.grids["Addr_Info"] = &addressGrid;
  int reads = 0;
  // Runs until the answers are finished, but at least 50 times, so the reads are exercised even if
  // the other thread ends first.
  while (!stop || reads < 50) {
    store.RegisterDialog("dlg_OrderGpDetail", &detail);
    store.RegisterDialog("dlg_AddrManage", &addresses);
    // Order 1 may be absent between a query answer and the next push, so a miss is accepted; when
    // found, its code is AG, the one code given to orders here.
    if (auto order = store.FindOrder("1", 0)) {
      EXPECT_EQ(order->szGoodsCode, "AG");
    }
    store.FindListingOrder("2", reads % 2);
    store.FindDickerOffer(3, "5");
    store.FindAddress(99, true);
    std::map<std::string, stuLtAttribute> attributes;
    store.GetGoodsAttributes("AG", attributes);
    store.FindGoodsGroup(1);
    store.GetFund();
    store.FillListingQuotes(reads % 2);
    store.FillOrderGrid();
    store.FillDickerList();
    // Taking both dialogs out in every pass also leaves neither registered when the loop ends and
    // these locals go out of scope.
    store.UnregisterDialog("dlg_OrderGpDetail");
    store.UnregisterDialog("dlg_AddrManage");
    ++reads;
  }
  // The join comes before the grid is read, so that no answer can still change the row count.
  answers.join();
  EXPECT_EQ(Grid("Order1_GP").GetRowCount(), 6);  // the last answer's five and the pushed one
}
