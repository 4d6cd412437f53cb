// Every control the listing dialogs' handlers look up is in its layout, and
// the panels that give way to the done notice start as the handlers expect.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "skin/EmbeddedSkin.h"

namespace {
// Creates the dialogs headless from the embedded skin, with no session or exchange set up, so a
// control missing from a layout is reported by name here instead of surfacing at a handler's
// lookup. The test walks a table of layouts and control names, creates one dialog at a time, looks
// its names up and removes it before the next.
class ListingLayouts : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("KORVANE_HEADLESS", "1", 1);
    RegisterKorvaneSkin();
    // The pointer isn't kept: the test reaches the system through static calls, and TearDown ends
    // it with the static Release. The skin is registered first because the system is given its
    // name here.
    new DuiSystem(nullptr, 0, kEmbeddedSkinName, 1115, 102, "");
  }
  void TearDown() override { DuiSystem::Release(); }
};
}  // namespace

TEST_F(ListingLayouts, EveryControlTheHandlersLookUpIsInItsLayout) {
  const std::vector<std::string> address = {"Gp_DZ", "Gp_LXR", "Gp_DH",   "btn.DZ",   "divOpr",
                                            "divOK", "btn.Ok", "btn.REQ", "btn.ZLBZ", "btn.close"};
  const std::vector<std::string> confirm = {"text_11", "text_121", "text_21",  "text_221",
                                            "text_31", "text_321", "text_41",  "text_421",
                                            "btn.Ok",  "btn.No",   "btn.close"};
  // Left non-const because the names that several forms share are appended below.
  std::map<std::string, std::vector<std::string>> lookups = {
      {"dlg_OrderGpReq",
       {"Gp_PZ", "Gp_SP", "Gp_BY", "Gp_JG", "Gp_SYCD", "Gp_JZZ", "Gp_JYSL", "Gp_ZXSL"}},
      {"dlg_OrderDelistReq",
       {"Gp_PZ", "Gp_SP", "Gp_BY", "Gp_JG", "Gp_JZZ", "Gp_JYSL", "Gp_ZXSL", "btn.POrder"}},
      {"dlg_OrderGpDetail",
       {"text_11", "text_121", "text_21", "text_221", "text_31", "text_321", "text_5", "Gp_JG",
        "Gp_SL", "Order_HJ", "btn.REQ", "btn.ZLBZ", "btn.close"}},
      {"dlg_SymbolGpReq",
       {"Gp_JYSDM", "Gp_JYSMC", "Gp_FHDD", "Gp_LXDH", "Gp_PZ", "Gp_SPMC", "Gp_MS", "text_Tip",
        "btn.REQ", "btn.close"}},
      {"dlg_HistoryGp",
       {"开始时间", "结束时间", "radio_button_1", "radio_button_2", "radio_button_3",
        "radio_button_4", "radio_button_5", "radio_button_6", "ok", "tabselect", "tabHistoryGp",
        "HistoryOrder_GP", "HistoryFunds_GP", "HistoryInOut_GP", "btn.close"}},
      {"dlg_DeliveryPayment",
       {"text_11", "text_121", "text_21", "text_221", "text_31", "text_321", "JG_Z", "JG_X",
        "divOpr", "divOK", "btn.REQ", "btn.Cancel", "btn.Ok", "btn.close"}},
      {"dlg_DeliverySendConfirm", confirm},
      {"dlg_DeliveryRecvConfirm", confirm},
      {"dlg_DeliveryInvoiceSendConfirm", confirm},
      {"dlg_DeliveryInvoiceRecvConfirm", confirm},
      {"dlg_AddrManage", {"Addr_Info", "Btn_AddAddr", "btn.close"}},
      {"dlg_AddAddr",
       {"Addr_LXR", "Addr_DH", "Addr_YB", "Addr_DZ", "Addr_Def", "btn.Ok", "btn.close"}},
      {"dlg_ComplaintAppeal",
       {"UserCode", "UserName", "UserPhone", "OpponentCode", "Combox_Market", "SymbolCode",
        "OrderID", "radio_button_1", "radio_button_2", "Reason_Sel", "Describe", "btn.Ok",
        "btn.close"}},
  };
  for (const char* form : {"dlg_OrderGpReq", "dlg_OrderDelistReq"})
    lookups[form].insert(lookups[form].end(), address.begin(), address.end());
  // The two receiving confirmations have one button more than the sending ones. Names are matched
  // exactly as spelled here.
  for (const char* receiving : {"dlg_DeliveryRecvConfirm", "dlg_DeliveryInvoiceRecvConfirm"})
    lookups[receiving].push_back("btn.Cancle");
  for (const auto& [layout, controls] : lookups) {
    CDlgBase* dlg = DuiSystem::CreateDialogByName(layout);
    // A missing layout stops the test because the pointer is used next. A missing control is an
    // EXPECT, so one run reports them all.
    ASSERT_NE(dlg, nullptr) << layout;
    for (const std::string& name : controls)
      EXPECT_NE(dlg->GetControl(name), nullptr) << layout << ": " << name;
    // Layouts without a done panel skip this check. Where the panel is required, its name is in
    // the lists above, so its absence still fails.
    if (CControlBase* done = dlg->GetControl("divOK")) { EXPECT_FALSE(done->GetVisible()) << layout; }
    DuiSystem::RemoveDialog(dlg);
  }
}
