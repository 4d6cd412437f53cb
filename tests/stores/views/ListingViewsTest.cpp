// The listing store filling the toolkit's own grids and texts of a headless
// dialog, rendered to PNG for a person to look at.
#include <cstdlib>
#include <filesystem>

#include "LtStoreFixture.h"
#include "dui/DlgBase.h"
#include "dui/DuiDriver.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiSystem.h"
#include "storeviews/DuiLtViews.h"

namespace {
std::string ViewsSkinFolder() {
  const char* root = std::getenv("KORVANE_SOURCE_DIR");
  return std::string(root ? root : ".") + "/tests/stores/views/skin";
}

class ListingViewsTest : public LtStoreTest {
 protected:
  void SetUp() override {
    new DuiSystem(nullptr, 0, ViewsSkinFolder(), 1115, 102, "");
    dialog = DuiSystem::CreateDialogByName("dlg_listing");
    ASSERT_NE(dialog, nullptr);
    for (const char* name : {"GP_QuoteL", "Order1_GP", "GP_Fund1_Date", "GP_Fund2_Date", "GP_Fund3_Date",
                             "GP_Fund4_Date", "GP_Fund5_Date"})
      ASSERT_TRUE(RegisterLtControl(store, *dialog, name)) << name;
    EXPECT_FALSE(RegisterLtControl(store, *dialog, "Order9_GP"));
  }
  void TearDown() override { DuiSystem::Release(); }
  CDuiGridCtrl* ToolkitGrid(const char* name) { return dynamic_cast<CDuiGridCtrl*>(dialog->GetControl(name)); }

  CDlgBase* dialog = nullptr;
  CDuiDriver driver{20000};
};
}  // namespace

TEST_F(ListingViewsTest, ListingsOrdersAndFundsOnTheToolkitsControls) {
  LoadGoods();
  lt::LTOutGetAlListingOrderRes listings;
  listings.set_eorderdirection(lt::E_Order_Buy);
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
  AddOrder(orders.mutable_ltoutorders(), 9, "CU", '7')->set_edirection(lt::E_Order_Sell);
  AddOrder(orders.mutable_ltoutorders(), 7, "RB", '2')->set_elistingtype(lt::E_Listing_Type_GET);
  Dispatch(E_Msg_Lt_OrderQuery_Res, &orders);
  lt::OutGetUserFundRes fund;
  fund.mutable_outuserfund()->set_iuid(1001);
  fund.mutable_outuserfund()->set_iopenbalance(123456789);
  fund.mutable_outuserfund()->set_ibalance(100000000);
  fund.mutable_outuserfund()->set_iused(2345600);
  Dispatch(E_Msg_Lt_UserFund_Res, &fund);

  CDuiGridCtrl* quotes = ToolkitGrid("GP_QuoteL");
  ASSERT_EQ(quotes->GetRowCount(), 3);
  EXPECT_EQ(quotes->GetSubItemText(0, 0), "1");
  EXPECT_EQ(quotes->GetSubItemText(2, 0), "3");
  EXPECT_EQ(quotes->GetSubItemText(2, 8), "60510.00");
  GridItemInfo delist;
  ASSERT_TRUE(quotes->GetCellInfo(2, 3, delist));
  ASSERT_NE(delist.pControl, nullptr);
  EXPECT_EQ(delist.pControl->GetName(), "BtnDelist303");
  EXPECT_TRUE(delist.pControl->GetDisable());

  CDuiGridCtrl* own = ToolkitGrid("Order1_GP");
  ASSERT_EQ(own->GetRowCount(), 3);
  EXPECT_EQ(own->GetSubItemText(0, 3), "9");
  GridItemInfo cancel;
  ASSERT_TRUE(own->GetCellInfo(1, 2, cancel));
  EXPECT_EQ(cancel.pControl->GetName(), "BtnCHD7");
  EXPECT_TRUE(cancel.pControl->GetDisable());
  auto title = [&](const char* name) { return dynamic_cast<CControlBaseFont*>(dialog->GetControl(name))->GetTitle(); };
  EXPECT_EQ(title("GP_Fund1_Date"), "1234567.89");
  EXPECT_EQ(title("GP_Fund2_Date"), "23456.00");

  dialog->ShowWindow(SW_SHOW);
  const std::string path =
      (std::filesystem::temp_directory_path() / ("korvane_listing_" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_TRUE(driver.SaveWindowPng(dialog, path));
  std::printf("listing render: %s\n", path.c_str());
  if (std::getenv("KORVANE_KEEP_RENDERS") == nullptr) std::filesystem::remove(path);
}
