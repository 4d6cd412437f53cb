// The issue market's quick order dialog over the issue-market store, whose
// trade frames a fake link records: the level's price, the available
// quantity, the one order it sends and when it sends none.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FakeLinkStoreTest.h"
#include "base/Gbk.h"
#include "dui/DlgBase.h"
#include "dui/DuiDriver.h"
#include "dui/DuiSystem.h"
#include "pages/FsQuickOrder.h"
#include "qx_tradeserver_out_struct_sl.pb.h"

namespace {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

// A quote row with three levels a side: bids 1049, 1048, 1047, asks 1051, 1052, 1053.
stuSlQuoteRow Row(const std::string& code, uint8_t decimals = 2) {
  stuSlQuoteRow row;
  // The code is kept in the row and again in its quote, and both are set so they agree.
  row.strCode = row.quote.strCode = code;
  row.strName = "白银一号";
  row.cDecimals = decimals;
  for (int i = 0; i < 3; ++i) {
    // Bids sit at the even places and asks at the odd ones, each side from its best price
    // outwards: depth[0] is 1049, depth[1] is 1051, depth[4] is 1047 and depth[5] is 1053.
    row.quote.depth[2 * i] = {static_cast<uint32_t>(1049 - i), 10.0 + i};
    row.quote.depth[2 * i + 1] = {static_cast<uint32_t>(1051 + i), 20.0 + i};
  }
  return row;
}

TEST(QuickOrderLevels, LevelsRunFromTheThirdAskToTheThirdBid) {
  const stuSlQuoteRow row = Row("SL001");
  // Levels run down the price ladder, not along the array: level 0 is depth[5], level 2 is
  // depth[1], level 3 is depth[0] and level 5 is depth[4].
  const uint32_t expected[] = {1053, 1052, 1051, 1049, 1048, 1047};
  for (int level = 0; level < 6; ++level) EXPECT_EQ(QuickLevelTicks(row.quote, level), expected[level]) << level;
  // A level outside 0 to 5 gives 0 instead of reading past the six prices.
  for (int level : {-1, 6, 100}) EXPECT_EQ(QuickLevelTicks(row.quote, level), 0u) << level;
  stuSlQuoteRow big = Row("SL001");
  // depth[0] is what level 3 reads, so 12345 with two decimals becomes 123.45; with no decimals,
  // 1051 is written without a point.
  big.quote.depth[0].uiPrice = 12345;
  EXPECT_EQ(QuickLevelPriceText(big, 3), "123.45");
  EXPECT_EQ(QuickLevelPriceText(Row("SL001", 0), 2), "1051");
  // No price at the level shows nothing rather than 0.
  EXPECT_EQ(QuickLevelPriceText(Row("SL001"), 7), "");
}

// Runs the dialog modally on a thread of its own, so the test's thread stays free to type, click
// and read. Open starts that run and TearDown ends it.
class FsQuickOrderTest : public pagestest::FakeLinkStoreTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(FakeLinkStoreTest::SetUp());
    proto::OutSLGoods g;
    g.set_ssgoodscode("SL001");
    g.set_ssgoodsname(base::Utf8ToGbk("白银一号"));
    g.set_imindecimal(2);
    g.set_dbagreeunit(1);
    g.set_chtradechargetype('1');
    g.set_dbbuyopencharge(0.5);
    g.set_cissuestatus('5');
    g.set_chgoodtype('1');
    store.AddGoods(g);
    SetBalance(1000000);  // 10000 yuan
  }
  // The order matters: ending the dialog lets DoModal return, the join waits for that, and only
  // then are the handler and the dialog removed, before the base releases the toolkit. A test that
  // failed before it had a dialog skips all of this.
  void TearDown() override {
    if (dlg != nullptr) {
      dlg->EndDialog(0);
      if (runner.joinable()) runner.join();
      DuiSystem::RemoveHandler(handler);
      DuiSystem::RemoveDialog(dlg);
    }
    FakeLinkStoreTest::TearDown();
  }
  // An empty row stands for a dialog opened without a quote. The handler takes the row over by
  // move.
  void Open(int level, bool sell, std::optional<stuSlQuoteRow> row) {
    dlg = DuiSystem::CreateDialogByName("dlg_JyQuickOrder", nullptr, "", TRUE, 0, TRUE);
    ASSERT_NE(dlg, nullptr);
    handler = new CDuiFsQuickOrder(level, sell, dlg, &store, std::move(row));
    // The handler is attached before the run starts, because it fills the fields as the run
    // begins.
    DuiSystem::AddHandler(dlg, handler, "", FALSE);
    runner = std::thread([this] {
      dlg->DoModal();
      // Set only once DoModal has returned, so a true value means the dialog has really ended, not
      // just that a button was pressed.
      closed = true;
    });
    ASSERT_TRUE(driver.WaitForModal(dlg));
    driver.SetActiveWindow(dlg);
  }
  // The handler fills the dialog as its run starts, just after it counts as modal.
  bool Shows(const std::string& name, const std::string& text) {
    return driver.WaitFor([&] { return driver.GetControlTitle(dlg, name) == text; });
  }
  std::string Title(const std::string& name) { return driver.GetControlTitle(dlg, name); }
  // Frames whose body does not parse are left out, so a count of one means one readable order.
  std::vector<proto::SLOutNewOrderReq> Orders() {
    std::vector<proto::SLOutNewOrderReq> out;
    for (const auto& bytes : Sent(200035)) {
      proto::SLOutNewOrderReq req;
      if (Body(bytes, req)) out.push_back(req);
    }
    return out;
  }

  CDlgBase* dlg = nullptr;
  CDuiFsQuickOrder* handler = nullptr;
  CDuiDriver driver;
  std::thread runner;
  // Written by the dialog's thread and read by the test's.
  std::atomic<bool> closed{false};
};

}  // namespace

TEST_F(FsQuickOrderTest, BuyLevelOneShowsItsPriceAndSendsTheOrder) {
  ASSERT_NO_FATAL_FAILURE(Open(3, false, Row("SL001")));
  // Waits for the available quantity first, then reads the other fields once.
  ASSERT_TRUE(driver.WaitFor([&] { return !Title("Edt4").empty(); }));
  EXPECT_EQ(Title("Edt1"), "SL001");
  EXPECT_EQ(Title("Edt2"), "白银一号");
  EXPECT_EQ(Title("Edt3"), "10.49");
  EXPECT_EQ(Title("Tex4"), "买入价格");
  EXPECT_TRUE(driver.FindControl(dlg, "Edt4")->GetDisable());
  // The funds buy a whole number of lots at 10.49 plus the charge.
  const std::string available = Title("Edt4");
  ASSERT_FALSE(available.empty());
  // Digits only: no sign, point or fraction.
  EXPECT_EQ(available.find_first_not_of("0123456789"), std::string::npos) << available;
  EXPECT_GT(std::stoi(available), 900);
  // 10000 yuan divided by 10.49 is about 953.3 before any charge, so 954 can never be bought; the
  // lower bound leaves room for the charge.
  EXPECT_LT(std::stoi(available), 954);
  if (const char* dir = std::getenv("KORVANE_PNG_DIR")) driver.SaveWindowPng(dlg, std::string(dir) + "/quick-order-buy.png");

  ASSERT_TRUE(driver.TypeText(dlg, "Edt5", "100"));
  ASSERT_TRUE(driver.Click(dlg, "BtnOk"));
  ASSERT_TRUE(driver.WaitFor([&] { return closed.load(); }));
  const auto orders = Orders();
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0].szgoodscode(), "SL001");
  EXPECT_EQ(orders[0].edirection(), proto::E_Order_Buy);
  // The order carries the price in ticks, 1049, not the 10.49 shown.
  EXPECT_EQ(orders[0].iorderprice(), 1049);
  EXPECT_DOUBLE_EQ(orders[0].dborderamount(), 100);
  EXPECT_EQ(orders[0].iuid(), 8001);
  EXPECT_EQ(orders[0].ioperatorid(), 8001);
}

TEST_F(FsQuickOrderTest, SellWithoutHoldingOffersZeroAndAMemberSendsItsMemberId) {
  SetUser('C');
  // Level 1 is the second ask, 1052, shown as 10.52.
  ASSERT_NO_FATAL_FAILURE(Open(1, true, Row("SL001")));
  ASSERT_TRUE(Shows("Edt4", "0"));
  EXPECT_EQ(Title("Tex1"), "卖出商品");
  EXPECT_EQ(Title("Tex4"), "卖出价格");
  EXPECT_EQ(Title("Tex5"), "可卖数量");
  EXPECT_EQ(Title("Tex6"), "卖出数量");
  EXPECT_EQ(Title("Edt3"), "10.52");
  EXPECT_EQ(Title("Edt4"), "0");
  if (const char* dir = std::getenv("KORVANE_PNG_DIR"))
    driver.SaveWindowPng(dlg, std::string(dir) + "/quick-order-sell.png");
  // A typed "nan" goes as 0 for the server to refuse, never as a number.
  ASSERT_TRUE(driver.TypeText(dlg, "Edt5", "nan"));
  ASSERT_TRUE(driver.Click(dlg, "BtnOk"));
  ASSERT_TRUE(driver.WaitFor([&] { return closed.load(); }));
  const auto orders = Orders();
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0].edirection(), proto::E_Order_Sell);
  // For this user type the order is placed under the member's id 77, while the operator stays the
  // trader 8001.
  EXPECT_EQ(orders[0].iuid(), 77);
  EXPECT_EQ(orders[0].ioperatorid(), 8001);
  EXPECT_DOUBLE_EQ(orders[0].dborderamount(), 0);
}

TEST_F(FsQuickOrderTest, UnknownGoodsSendsNothingAndTheDialogStays) {
  ASSERT_NO_FATAL_FAILURE(Open(3, false, Row("NOPE")));
  // The price comes from the quote row, so it shows even though the store does not know the goods;
  // it is the order that fails on them.
  ASSERT_TRUE(Shows("Edt3", "10.49"));
  ASSERT_TRUE(driver.TypeText(dlg, "Edt5", "5"));
  ASSERT_TRUE(driver.Click(dlg, "BtnOk"));
  // The click is handled once the dialog takes the next input.
  ASSERT_TRUE(driver.TypeText(dlg, "Edt5", "6"));
  EXPECT_FALSE(closed.load());
  EXPECT_TRUE(Orders().empty());
  // The cancel button ends it.
  ASSERT_TRUE(driver.Click(dlg, "btn.close"));
  ASSERT_TRUE(driver.WaitFor([&] { return closed.load(); }));
}

TEST_F(FsQuickOrderTest, WithoutARowTheFieldsStayEmpty) {
  ASSERT_NO_FATAL_FAILURE(Open(3, false, std::nullopt));
  // The disabled field is the sign that the handler has run. The empty texts could not show that,
  // since they look the same before and after.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindControl(dlg, "Edt4")->GetDisable(); }));
  for (const char* name : {"Edt1", "Edt2", "Edt3", "Edt4", "Edt5"}) EXPECT_EQ(Title(name), "") << name;
  ASSERT_TRUE(driver.Click(dlg, "button.close"));
  ASSERT_TRUE(driver.WaitFor([&] { return closed.load(); }));
}
