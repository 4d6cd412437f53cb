// The listing dialogs opened as the main window opens them, filled in by the
// driver, against the simulated exchange's listing market.
#include <ctime>

#include "LtDialogFixture.h"
#include "PollUntil.h"
#include "base/Gbk.h"
#include "dialogs/ApealAndComplaint.h"
#include "dialogs/ListingForms.h"
#include "dialogs/LtDialogOpeners.h"
#include "dui/DuiComboBox.h"
#include "qx_tradeserver_out_struct_lt.pb.h"
#include "session/DataProcess.h"
#include "session/LtDataStore.h"

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {
// Chooses the combo box item with that text.
bool Choose(CDuiDriver& driver, CDlgBase* dlg, const std::string& combo, const std::string& text) {
  auto* box = dynamic_cast<CDuiComboBox*>(driver.FindControl(dlg, combo));
  if (box == nullptr) return false;
  for (int i = 0; i < box->GetItemCount(); ++i) {
    DuiComboItem item;
    if (box->GetItem(i, item) && item.name == text) return driver.Select(dlg, combo, i);
  }
  return false;
}
}  // namespace

TEST_F(LtDialogTest, ListingRequestSendsTheFormAndShowsTheDonePanel) {
  LogInLister();
  CDlgBase* dlg = Open("dlg_OrderGpReq", [] { ShowOrderGpReqDlg(); });
  ASSERT_NE(dlg, nullptr);
  // The session's default address is filled in (id 1 is unknown: the first one).
  EXPECT_EQ(driver.GetControlTitle(dlg, "Gp_DZ"), "北京市东城区东直门南大街1号");
  ASSERT_TRUE(Choose(driver, dlg, "Gp_PZ", "金属"));
  ASSERT_TRUE(driver.WaitFor([&] { return dynamic_cast<CDuiComboBox*>(driver.FindControl(dlg, "Gp_SP"))->GetItemCount() == 2; }));
  ASSERT_TRUE(Choose(driver, dlg, "Gp_SP", "白银"));
  driver.TypeText(dlg, "Gp_JG", "12.34");
  driver.TypeText(dlg, "Gp_JYSL", "10");
  driver.TypeText(dlg, "Gp_ZXSL", "10");
  ASSERT_TRUE(driver.Select(dlg, "Gp_JZZ", 2));  // 15个工作日
  driver.TypeText(dlg, "Gp_DZ", "A");
  driver.TypeText(dlg, "Gp_LXR", "B");
  driver.TypeText(dlg, "Gp_DH", "C");
  Render(dlg, "OrderGpReq_form");
  ASSERT_TRUE(driver.Click(dlg, "btn.REQ"));
  ASSERT_TRUE(WaitForBodies(100001, 1));
  const auto sent = Parse<proto::LTOutNewOrderReq>(Bodies(100001)[0]);
  EXPECT_EQ(sent.iorderprice(), 1234);
  EXPECT_EQ(sent.edirection(), proto::E_Order_Buy);
  EXPECT_EQ(sent.eordermode(), proto::E_OrderMode_Buy);
  EXPECT_EQ(sent.bchatprice(), proto::E_Bool_Yes);
  EXPECT_EQ(sent.szgoodscode(), "AG");
  EXPECT_EQ(sent.dborderamount(), 10);
  EXPECT_EQ(sent.dbminperamount(), 10);
  EXPECT_EQ(sent.iuid(), 1201);
  EXPECT_EQ(sent.szenddate(), ListingEndDate(std::time(nullptr), 3));
  EXPECT_EQ(sent.szaddressinfo(), "A:B:C");
  EXPECT_EQ(Bodies(100001).size(), 1u);
  // The exchange's answer moves the dialog on.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindControl(dlg, "divOK")->GetVisible(); }));
  EXPECT_TRUE(driver.FindControl(dlg, "btn.REQ")->GetDisable());
  EXPECT_EQ(driver.FindControl(dlg, "divOpr")->GetRect().Height(), 0);
  Render(dlg, "OrderGpReq_done");
  ASSERT_TRUE(driver.Click(dlg, "btn.Ok"));
  ASSERT_TRUE(WaitClosed());
}
