// The listing store filling the toolkit's own grids and texts of a headless
// dialog, rendered to PNG for a person to look at.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "LtStoreFixture.h"
#include "dui/DlgBase.h"
#include "dui/DuiBackend.h"
#include "dui/DuiDriver.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiSystem.h"
#include "storeviews/DuiLtViews.h"

namespace {
// Falls back to the current folder, so without the variable the test has to run from the source
// root.
std::string ViewsSkinFolder() {
  const char* root = std::getenv("KORVANE_SOURCE_DIR");
  return std::string(root ? root : ".") + "/tests/stores/views/skin";
}

class ListingViewsTest : public LtStoreTest {
 protected:
  void SetUp() override {
    // The pointer is not kept: the static calls below use the system it sets up, and
    // DuiSystem::Release ends it in TearDown.
    new DuiSystem(nullptr, 0, ViewsSkinFolder(), 1115, 102, "");
    dialog = DuiSystem::CreateDialogByName("dlg_listing");
    ASSERT_NE(dialog, nullptr);
    // The fixture has registered fakes under these names already; the toolkit's controls take
    // their place, and the remaining grids stay fakes.
    for (const char* name : {"GP_QuoteL", "Order1_GP", "GP_Fund1_Date", "GP_Fund2_Date", "GP_Fund3_Date",
                             "GP_Fund4_Date", "GP_Fund5_Date"})
      ASSERT_TRUE(RegisterLtControl(store, *dialog, name)) << name;
    // A name the dialog does not have is reported as false.
    EXPECT_FALSE(RegisterLtControl(store, *dialog, "Order9_GP"));
  }
  void TearDown() override { DuiSystem::Release(); }
  // Yields null if the control is missing or is no grid, so it suits only names that the skin
  // defines as grids.
  CDuiGridCtrl* ToolkitGrid(const char* name) { return dynamic_cast<CDuiGridCtrl*>(dialog->GetControl(name)); }
  // The buttons of a cell, in the order they were placed.
  static std::vector<std::shared_ptr<CControlBase>> CellButtons(CDuiGridCtrl* grid, int row, int column) {
    GridItemInfo cell;
    // A cell that cannot be read and a cell without a control both count as having no buttons.
    if (!grid->GetCellInfo(row, column, cell) || cell.pControl == nullptr) return {};
    return cell.pControl->GetChildren();
  }

  CDlgBase* dialog = nullptr;
  CDuiDriver driver{20000};
};
}  // namespace

TEST_F(ListingViewsTest, ListingsOrdersAndFundsOnTheToolkitsControls) {
  LoadGoods();
  lt::LTOutGetAlListingOrderRes listings;
  // The direction belongs to the whole answer and selects the grid: buy listings land in
  // GP_QuoteL.
  listings.set_eorderdirection(lt::E_Order_Buy);
  // With two decimals 6051000 shows as 60510.00. Listing 303 has nothing remaining and status '2',
  // so its button must be disabled.
  const struct {
    int64_t number;
    const char* code;
    int64_t price;
    double amount, remain;
    int status;
  } rows[] = {{301, "AG", 512000, 1000, 800, '7'}, {302, "RB", 380000, 500, 500, '1'}, {303, "CU", 6051000, 200, 0, '2'}};
  for (const auto& r : rows) {
    auto* l = listings.add_ltoutlistorders();
    l->set_iordersn(r.number);
    l->set_szgoodscode(r.code);
    l->set_imindecimal(2);
    l->set_iorderprice(r.price);
    l->set_dborderamount(r.amount);
    l->set_dbremainamount(r.remain);
    l->set_dbmintradeamount(100);
    l->set_eorderstatus(static_cast<lt::E_OrderStatus>(r.status));
    l->set_szordertime("2026-12-17 09:30:00");
  }
  Dispatch(E_Msg_Lt_AllListing_Res, &listings);
  lt::LTOutLtOrderQueryRes orders;
  AddOrder(orders.mutable_ltoutorders(), 5, "AG", '1')->set_szordertime("2026-12-17 09:31:02");
  // The sell side and the GET listing type below differ from AddOrder's defaults, so the picture
  // shows more than one wording.
  AddOrder(orders.mutable_ltoutorders(), 9, "CU", '7')->set_edirection(lt::E_Order_Sell);
  AddOrder(orders.mutable_ltoutorders(), 7, "RB", '2')->set_elistingtype(lt::E_Listing_Type_GET);
  Dispatch(E_Msg_Lt_OrderQuery_Res, &orders);
  lt::OutGetUserFundRes fund;
  fund.mutable_outuserfund()->set_iuid(1001);
  // In hundredths: 123456789 shows as 1234567.89 and the 2345600 used as 23456.00.
  fund.mutable_outuserfund()->set_iopenbalance(123456789);
  fund.mutable_outuserfund()->set_ibalance(100000000);
  fund.mutable_outuserfund()->set_iused(2345600);
  Dispatch(E_Msg_Lt_UserFund_Res, &fund);

  CDuiGridCtrl* quotes = ToolkitGrid("GP_QuoteL");
  ASSERT_EQ(quotes->GetRowCount(), 3);
  EXPECT_EQ(quotes->GetSubItemText(0, 0), "1");
  EXPECT_EQ(quotes->GetSubItemText(2, 0), "3");
  // Listings keep the order of the answer, so the third one is row 2.
  EXPECT_EQ(quotes->GetSubItemText(2, 8), "60510.00");
  const auto delist = CellButtons(quotes, 2, 3);
  ASSERT_EQ(delist.size(), 1u);
  EXPECT_EQ(delist[0]->GetName(), "BtnDelist303");
  EXPECT_TRUE(delist[0]->GetDisable());
  EXPECT_EQ(dialog->GetControl("BtnDelist303"), delist[0].get());  // found by name, as a click handler does

  CDuiGridCtrl* own = ToolkitGrid("Order1_GP");
  ASSERT_EQ(own->GetRowCount(), 3);
  EXPECT_EQ(own->GetSubItemText(0, 3), "9");
  // Own orders sort as 9, 7, 5. Row 1 is therefore order 7, which is fully traded and can no
  // longer be cancelled.
  const auto cancel = CellButtons(own, 1, 2);
  ASSERT_EQ(cancel.size(), 1u);
  EXPECT_EQ(cancel[0]->GetName(), "BtnCHD7");
  EXPECT_TRUE(cancel[0]->GetDisable());
  // Looks the control up by name at each call; a missing one would give a null pointer here.
  auto title = [&](const char* name) { return dynamic_cast<CControlBaseFont*>(dialog->GetControl(name))->GetTitle(); };
  EXPECT_EQ(title("GP_Fund1_Date"), "1234567.89");
  EXPECT_EQ(title("GP_Fund2_Date"), "23456.00");

  dialog->ShowWindow(SW_SHOW);
  // The process id keeps test runs at the same time from writing to one file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("korvane_listing_" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_TRUE(driver.SaveWindowPng(dialog, path));
  std::printf("listing render: %s\n", path.c_str());
  // Setting the variable, to whatever value, keeps the picture.
  if (std::getenv("KORVANE_KEEP_RENDERS") == nullptr) std::filesystem::remove(path);
}

TEST_F(ListingViewsTest, DialogsShowTheirAnswersOnTheirOwnControls) {
  CDlgBase* addr = DuiSystem::CreateDialogByName("dlg_addr");
  ASSERT_NE(addr, nullptr);
  // The dialog runs no loop here: its answers run where they are posted.
  struct UnloopedDialog : CDuiLtDialog {
    using CDuiLtDialog::CDuiLtDialog;
    // Replaces the dialog's own window post, whose tasks would wait for a loop that does not run
    // here.
    CWindowPost* Window() override { return &window; }
    InlinePost window;
  } handler(addr);
  // One handler under three names: each answer looks for its own dialog name, and all three end on
  // the controls of dlg_addr.
  store.RegisterDialog("dlg_AddrManage", &handler);
  store.RegisterDialog("dlg_SymbolGpReq", &handler);
  store.RegisterDialog("dlg_DeliveryPayment", &handler);
  lt::LTOutQueryAddressRes addresses;
  // Sent as 12, 4 and expected with 4 first, which is numeric order; compared as text, 12 would
  // come first.
  for (int64_t id : {12, 4}) {
    auto* a = addresses.add_ltaddress();
    a->set_iid(id);
    a->set_szcontactperson(base::Utf8ToGbk(id == 4 ? "张三" : "李四"));
    a->set_sztel("13800000000");
    a->set_szzipcode("100000");
    a->set_szaddress(base::Utf8ToGbk(id == 4 ? "北京市东城区东四十条" : "上海市浦东新区世纪大道"));
  }
  Dispatch(E_Msg_Lt_QueryAddress_Res, &addresses);
  auto* grid = dynamic_cast<CDuiGridCtrl*>(addr->GetControl("Addr_Info"));
  ASSERT_EQ(grid->GetRowCount(), 2);
  EXPECT_EQ(grid->GetSubItemText(0, 0), "4");
  EXPECT_EQ(grid->GetSubItemText(1, 3), "上海市浦东新区世纪大道");
  const auto operations = CellButtons(grid, 0, 5);
  // Set, modify and delete share the cell, in this order, and each name ends with the address id.
  ASSERT_EQ(operations.size(), 3u);
  EXPECT_EQ(operations[0]->GetName(), "btn_Set4");
  EXPECT_EQ(operations[2]->GetName(), "btn_del4");
  addr->ShowWindow(SW_SHOW);
  const std::string path =
      (std::filesystem::temp_directory_path() / ("korvane_addr_" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_TRUE(driver.SaveWindowPng(addr, path));
  std::printf("address render: %s\n", path.c_str());
  if (std::getenv("KORVANE_KEEP_RENDERS") == nullptr) std::filesystem::remove(path);

  lt::LTOutNewGoodsApplyRes applied;
  // The answer carries nothing but the filled-in required fields and counts as success: the tip is
  // shown and the request button is usable again.
  Dispatch(E_Msg_Lt_NewGoodsApply_Res, &applied);
  EXPECT_EQ(dynamic_cast<CControlBaseFont*>(addr->GetControl("text_Tip"))->GetTitle(), "新商品申请成功!");
  EXPECT_FALSE(addr->GetControl("btn.REQ")->GetDisable());
  lt::LTOutNewOrderRes step;
  // A delivery step is answered with the message type of a new order. The dialog then swaps its
  // input area for the confirmation.
  Dispatch(E_Msg_Lt_Delivery_Res, &step);
  EXPECT_FALSE(addr->GetControl("divOpr")->GetVisible());
  EXPECT_TRUE(addr->GetControl("divOK")->GetVisible());
  // The handler is a local, so its names are taken back before it goes out of scope.
  store.UnregisterDialog("dlg_AddrManage");
  store.UnregisterDialog("dlg_SymbolGpReq");
  store.UnregisterDialog("dlg_DeliveryPayment");
}

// The trade thread fills the toolkit's grid while the screen is drawn from it.
TEST_F(ListingViewsTest, AnswersFillTheGridWhileItIsDrawn) {
  // Done before the thread starts, so the goods are complete when its first answer needs them.
  LoadGoods();
  dialog->ShowWindow(SW_SHOW);
  // Read by the drawing loop while the other thread sets it, hence atomic.
  std::atomic<bool> done{false};
  std::thread answers([&] {
    for (int round = 0; round < 40; ++round) {
      lt::LTOutGetAlListingOrderRes listings;
      // Alternates between the two listing grids, so both are rewritten while frames are drawn.
      listings.set_eorderdirection(round % 2 ? lt::E_Order_Sell : lt::E_Order_Buy);
      for (int n = 0; n < 30; ++n) {
        auto* l = listings.add_ltoutlistorders();
        // Numbers do not repeat between rounds: round 3 uses 300 to 329 and round 4 starts at 400.
        l->set_iordersn(round * 100 + n);
        l->set_szgoodscode(n % 2 ? "AG" : "RB");
      }
      Dispatch(E_Msg_Lt_AllListing_Res, &listings);
      lt::LTOutLtOrderQueryRes orders;
      AddOrder(orders.mutable_ltoutorders(), round, "AG", '1');
      Dispatch(E_Msg_Lt_OrderQuery_Res, &orders);
    }
    done = true;
  });
  int frames = 0;
  // At least five frames are drawn even if the answers finish early.
  while (!done || frames < 5) {
    ASSERT_NE(CHeadlessBackend::RenderWindow(dialog), nullptr);
    // Fills from the drawing thread as well, so two threads write the listing grids and the store
    // has to keep them apart.
    store.FillListingQuotes(frames % 2);
    ++frames;
  }
  // Joined before the last check, so no answer is still changing the grid.
  answers.join();
  // Forty order answers with one order apiece leave a single row, because the newest replaces the
  // list.
  EXPECT_EQ(ToolkitGrid("Order1_GP")->GetRowCount(), 1);
}
