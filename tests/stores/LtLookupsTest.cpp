/*
 * Covers the two ways the store serves its callers: lookups that hand out records by number, name
 * or code, and calls into dialogs registered under a name. Answers sent with Dispatch fill the
 * store first, then the tests query it or look at what the dialog received. The dialogs are locals
 * whose plain pointers are registered, so the registration rules decide whether a late or
 * concurrent answer may still touch them. Session fields are read under m_csData.
 */
#include <functional>
#include <future>
#include <thread>
#include <utility>
#include <vector>

#include "LtStoreFixture.h"

namespace {
// Keeps the ids in the given order, so a test can send them unsorted. Texts go out in GBK and come
// back from the store in UTF-8.
lt::LTOutQueryAddressRes Addresses(std::initializer_list<int64_t> ids) {
  lt::LTOutQueryAddressRes answer;
  for (int64_t id : ids) {
    auto* a = answer.add_ltaddress();
    a->set_iid(id);
    a->set_szaddress(base::Utf8ToGbk("地址" + std::to_string(id)));
  }
  return answer;
}
}  // namespace

TEST_F(LtStoreTest, DialogRegistryIgnoresEmptyEntriesAndReplacesByName) {
  FakeDialog first, second;
  store.RegisterDialog("", &first);
  store.RegisterDialog("dlg_OrderGpReq", nullptr);
  // Neither registration above counted: an empty name and a null dialog are both ignored, so there
  // is no one to post to.
  EXPECT_FALSE(store.PostToDialog("dlg_OrderGpReq", [](CLtDialog&) {}));
  store.RegisterDialog("dlg_OrderGpReq", &first);
  store.RegisterDialog("dlg_OrderGpReq", &second);
  lt::LTOutNewOrderRes answer;
  Dispatch(E_Msg_Lt_NewOrder_Res, &answer);
  // The second registration took over the name, so the first dialog hears nothing of the answer.
  EXPECT_EQ(first.requestDone, 0);
  EXPECT_EQ(second.requestDone, 1);
  store.UnregisterDialog("dlg_OrderGpReq");
  Dispatch(E_Msg_Lt_NewOrder_Res, &answer);
  EXPECT_EQ(second.requestDone, 1);
}

// A dialog closing on the user-interface thread while the dispatcher calls it
// on the trade thread: unregistering returns only after the call has ended.
TEST_F(LtStoreTest, UnregisteringWaitsForACallInFlight) {
  // Holds the dispatching thread inside a dialog call until the test lets it go, which makes the
  // overlap certain instead of a matter of timing.
  struct SlowDialog : FakeDialog {
    std::promise<void> entered, release;
    std::atomic<bool> done{false};
    void ShowApplyDone() override {
      entered.set_value();
      release.get_future().wait();
      // Set as the last step of the call, so reading true after unregistering proves that the call
      // had run to its end.
      done = true;
    }
  } dialog;
  store.RegisterDialog("dlg_SymbolGpReq", &dialog);
  lt::LTOutNewGoodsApplyRes answer;
  auto dispatch = std::async(std::launch::async, [&] { Dispatch(E_Msg_Lt_NewGoodsApply_Res, &answer); });
  // Unregistering may start only once the call is inside the dialog. If it came earlier, the
  // dialog could be gone from the registry before the answer arrived and there would be nothing to
  // wait for.
  dialog.entered.get_future().wait();
  auto unregister = std::async(std::launch::async, [&] {
    store.UnregisterDialog("dlg_SymbolGpReq");
    return dialog.done.load();
  });
  // A slow machine can only make this timeout more likely, so the check does not fail by chance.
  // An unregister that did not wait would normally be ready within the 50 ms.
  EXPECT_EQ(unregister.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  // Must come before the get below: unregister waits for the dialog call, and the call waits for
  // this promise.
  dialog.release.set_value();
  EXPECT_TRUE(unregister.get());
  dispatch.get();
}

TEST_F(LtStoreTest, AddressFallbackTakesTheSmallestIdAsTheDefault) {
  // With no addresses even the fallback finds nothing, and the default id stays 0.
  EXPECT_FALSE(store.FindAddress(5, true));
  {
    // The inner scope gives the session lock back before the store is called again.
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    EXPECT_EQ(session.m_iDefAddrId, 0);
  }
  auto answer = Addresses({7, 3});
  Dispatch(E_Msg_Lt_QueryAddress_Res, &answer);
  ASSERT_TRUE(store.FindAddress(7, false));
  EXPECT_EQ(store.FindAddress(7, false)->szAddress, "地址7");
  EXPECT_FALSE(store.FindAddress(5, false));
  // 5 is unknown. Of 7 and 3 the smaller id is taken, although 7 came first in the answer.
  const auto fallback = store.FindAddress(5, true);
  ASSERT_TRUE(fallback);
  EXPECT_EQ(fallback->iID, 3);
  std::lock_guard<base::CriticalSection> lock(session.m_csData);
  EXPECT_EQ(session.m_iDefAddrId, 3);
}

TEST_F(LtStoreTest, AddressAnswersMergeReplaceAndRemoveAndRefillTheOpenDialog) {
  FakeDialog dialog;
  FakeGrid grid;
  dialog.grids["Addr_Info"] = &grid;
  store.RegisterDialog("dlg_AddrManage", &dialog);
  auto first = Addresses({7, 3});
  Dispatch(E_Msg_Lt_QueryAddress_Res, &first);
  auto second = Addresses({9});
  Dispatch(E_Msg_Lt_QueryAddress_Res, &second);  // addresses not in the answer stay
  // Rows go by ascending id over both answers, not by arrival.
  EXPECT_EQ(grid.Column(0), (std::vector<std::string>{"3", "7", "9"}));
  // Column 5 of the row for id 3 holds three buttons, and the id at the end of a name tells a
  // handler which address is meant.
  const auto buttons = grid.Rows()[0].buttons[5];
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(buttons[0].name, "btn_Set3");
  EXPECT_EQ(buttons[1].name, "btn_Modify3");
  EXPECT_EQ(buttons[2].tooltip, "删除地址");

  lt::LTOutDeleteAddressRes removed;
  removed.mutable_ltaddress()->set_iid(7);
  Dispatch(E_Msg_Lt_DeleteAddress_Res, &removed);
  // A change arrives in the same message type as a new address; the message id makes it a change,
  // and id 9 names the record to replace.
  lt::LTOutNewAddressRes changed;
  changed.mutable_ltaddress()->set_iid(9);
  changed.mutable_ltaddress()->set_sztel("123");
  Dispatch(E_Msg_Lt_ChangeAddress_Res, &changed);
  // Nothing refilled the grid by hand: the delete and change answers did it through the registered
  // dialog.
  EXPECT_EQ(grid.Column(0), (std::vector<std::string>{"3", "9"}));
  EXPECT_EQ(grid.Column(2), (std::vector<std::string>{"", "123"}));
}

TEST_F(LtStoreTest, OrderLookupsByKindAndNumber) {
  LoadGoods();
  lt::LTOutLtOrderQueryRes orders;
  AddOrder(orders.mutable_ltoutorders(), 5, "AG", '1');
  Dispatch(E_Msg_Lt_OrderQuery_Res, &orders);
  lt::LTOutHolderDetails holders;
  // The order number is 0 and the holder number 44, so finding 44 under kind 1 shows that
  // contracts are looked up by holder number.
  AddOrder(holders.mutable_ltholderdetails(), 0, "AG", '2')->set_iholdersn(44);
  Dispatch(E_Msg_Lt_Holder_Res, &holders);

  EXPECT_TRUE(store.FindOrder("5", 0));
  // The kind picks the list to search: 5 exists under kind 0 only, and the unknown kind 3 finds
  // nothing.
  EXPECT_FALSE(store.FindOrder("5", 2));
  EXPECT_TRUE(store.FindOrder("44", 1));
  EXPECT_FALSE(store.FindOrder("5", 3));
  EXPECT_FALSE(store.FindOrder("", 0));
  EXPECT_FALSE(store.FindListingOrder("", 0));
  EXPECT_FALSE(store.FindDeliveryOrder(""));

  // A copy stays whole when the next answer empties the map.
  const auto held = store.FindOrder("5", 0);
  // An answer without orders clears the list, which would leave a pointer into the map dangling.
  lt::LTOutLtOrderQueryRes none;
  Dispatch(E_Msg_Lt_OrderQuery_Res, &none);
  EXPECT_FALSE(store.FindOrder("5", 0));
  EXPECT_EQ(held->szGoodsCode, "AG");
}

TEST_F(LtStoreTest, GoodsAttributesSplitAtCommasAfterTheFirstCharacter) {
  lt::LTGoodsAttributeRes attributes;
  // The third name begins with a comma, which makes it a legal name that splitting must not break.
  for (const char* name : {"纯度", "产地", ",纯度"}) {
    auto* a = attributes.add_ltattribute();
    a->set_szname(base::Utf8ToGbk(name));
    a->set_etype(lt::E_Attribute_Text);
  }
  Dispatch(E_Msg_Lt_GoodsAttribute_Res, &attributes);
  LoadGoods();
  // An entry left from earlier use must be gone after the call, hence a size of 2 and not 3.
  std::map<std::string, stuLtAttribute> out{{"stale", {}}};
  store.GetGoodsAttributes("AG", out);
  EXPECT_EQ(out.size(), 2u);
  EXPECT_TRUE(out.count("纯度") && out.count("产地"));

  lt::LTOutGetGoodsRes goods;
  // The comma at position 0 is no separator, so the text stays one name and matches the third
  // attribute, not the first.
  AddGoods(goods, 14, "NI", "镍", 1, ",纯度");
  Dispatch(E_Msg_Lt_Goods_Res, &goods);
  store.GetGoodsAttributes("NI", out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out.count(",纯度"));
  // An unknown goods code empties the map too, so old attributes cannot pass for those of the new
  // code.
  store.GetGoodsAttributes("XX", out);
  EXPECT_TRUE(out.empty());
}

TEST_F(LtStoreTest, GoodsAndGroupsByNameIgnoringCase) {
  LoadGoods();
  lt::LTOutGetGoodsRes goods;
  AddGoods(goods, 20, "ZN", "Zinc", 1, "");
  Dispatch(E_Msg_Lt_Goods_Res, &goods);
  ASSERT_TRUE(store.FindGoodsByName("ZINC"));
  EXPECT_EQ(store.FindGoodsByName("zinc")->ssGoodsCode, "ZN");
  ASSERT_TRUE(store.FindGoodsGroupByName("钢材"));
  EXPECT_EQ(store.FindGoodsGroupByName("钢材")->iGroupId, 2);
  EXPECT_EQ(store.FindGoodsGroupByCode("S")->szGroupName, "钢材");
  // Codes are compared exactly, unlike names: S finds the group and s does not.
  EXPECT_FALSE(store.FindGoodsGroupByCode("s"));
  // Goods enter their group's list as they arrive.
  EXPECT_EQ(store.FindGoodsGroup(1)->mapGoods.at("ZN"), "Zinc");
  EXPECT_FALSE(store.FindGoodsGroup(3));
}

// Answers wait in the dialog's queue until its thread takes them: one taken
// while the dialog is registered reaches it; one taken after the dialog was
// unregistered or replaced reaches nothing; a window that runs no loop takes none.
TEST_F(LtStoreTest, AnAnswerQueuedForADialogReachesItOnlyWhileItIsRegistered) {
  struct QueuedPost : CWindowPost {
    bool running = true;
    std::vector<std::function<void()>> tasks;
    // Reports whether the task was taken; without a running loop it is dropped and the caller gets
    // false.
    bool Post(std::function<void()> task) override {
      if (running) tasks.push_back(std::move(task));
      return running;
    }
    void RunAll() {
      // The list is moved out first, so a task that posts another adds to a fresh list instead of
      // the one being walked.
      for (auto& task : std::exchange(tasks, {})) task();
    }
  };
  struct QueuedDialog : FakeDialog {
    QueuedPost queue;
    CWindowPost* Window() override { return &queue; }
  };
  lt::LTOutNewOrderRes answer;
  enum class Then { Stay, Unregister, Replace };
  for (Then then : {Then::Stay, Then::Unregister, Then::Replace}) {
    QueuedDialog dialog, next;
    store.RegisterDialog("dlg_OrderGpReq", &dialog);
    Dispatch(E_Msg_Lt_NewOrder_Res, &answer);
    ASSERT_EQ(dialog.queue.tasks.size(), 1u);
    EXPECT_EQ(dialog.requestDone, 0);  // nothing runs on the thread that decoded the answer
    if (then == Then::Unregister) store.UnregisterDialog("dlg_OrderGpReq");
    if (then == Then::Replace) store.RegisterDialog("dlg_OrderGpReq", &next);
    dialog.queue.RunAll();
    EXPECT_EQ(dialog.requestDone, then == Then::Stay ? 1 : 0);
    // The replacement does not inherit an answer queued for the dialog before it.
    EXPECT_EQ(next.requestDone, 0);
    // Both dialogs go at the end of this round, so the store must let go of their pointers first.
    store.UnregisterDialog("dlg_OrderGpReq");
  }
  QueuedDialog ended;
  ended.queue.running = false;
  store.RegisterDialog("dlg_OrderGpReq", &ended);
  // The dialog is registered, but its window refuses the task, and PostToDialog passes that
  // refusal on.
  EXPECT_FALSE(store.PostToDialog("dlg_OrderGpReq", [](CLtDialog&) {}));
  store.UnregisterDialog("dlg_OrderGpReq");
}
