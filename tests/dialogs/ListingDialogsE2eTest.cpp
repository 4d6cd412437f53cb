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
#include "dui/DuiGridCtrl.h"
#include "qx_tradeserver_out_struct_lt.pb.h"
#include "session/DataProcess.h"
#include "session/LtDataStore.h"

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {
// Chooses the combo box item with that text.
bool Choose(CDuiDriver& driver, CDlgBase* dlg, const std::string& combo, const std::string& text) {
  // The cast gives null both for a missing control and for one that is no combo box, so either
  // case returns false instead of crashing the test.
  auto* box = dynamic_cast<CDuiComboBox*>(driver.FindControl(dlg, combo));
  if (box == nullptr) return false;
  // Choosing by text keeps the tests independent of the item order. The first match wins, and no
  // match returns false, which fails the caller's ASSERT_TRUE.
  for (int i = 0; i < box->GetItemCount(); ++i) {
    DuiComboItem item;
    if (box->GetItem(i, item) && item.name == text) return driver.Select(dlg, combo, i);
  }
  return false;
}
}  // namespace

// Follows a buy listing from the filled form through the frame it sends to the done panel that the
// answer brings up.
TEST_F(LtDialogTest, ListingRequestSendsTheFormAndShowsTheDonePanel) {
  LogInLister();
  CDlgBase* dlg = Open("dlg_OrderGpReq", [] { ShowOrderGpReqDlg(); });
  ASSERT_NE(dlg, nullptr);
  // The session's default address is filled in (id 1 is unknown: the first one).
  EXPECT_EQ(driver.GetControlTitle(dlg, "Gp_DZ"), "北京市东城区东直门南大街1号");
  ASSERT_TRUE(Choose(driver, dlg, "Gp_PZ", "金属"));
  // The goods box gets its items after a kind is chosen. Choosing before both are there could find
  // no 白银 and fail.
  ASSERT_TRUE(driver.WaitFor([&] {
    return dynamic_cast<CDuiComboBox*>(driver.FindControl(dlg, "Gp_SP"))->GetItemCount() == 2;
  }));
  ASSERT_TRUE(Choose(driver, dlg, "Gp_SP", "白银"));
  driver.TypeText(dlg, "Gp_JG", "12.34");
  driver.TypeText(dlg, "Gp_JYSL", "10");
  driver.TypeText(dlg, "Gp_ZXSL", "10");
  ASSERT_TRUE(driver.Select(dlg, "Gp_JZZ", 2));  // 15个工作日
  // Typing over the default address shows that the frame takes what stands in the edits, joined by
  // colons as A:B:C, and not the stored address.
  driver.TypeText(dlg, "Gp_DZ", "A");
  driver.TypeText(dlg, "Gp_LXR", "B");
  driver.TypeText(dlg, "Gp_DH", "C");
  Render(dlg, "OrderGpReq_form");
  ASSERT_TRUE(driver.Click(dlg, "btn.REQ"));
  ASSERT_TRUE(WaitForBodies(100001, 1));
  const auto sent = Parse<proto::LTOutNewOrderReq>(Bodies(100001)[0]);
  // The price travels as a whole number of hundredths: 12.34 becomes 1234.
  EXPECT_EQ(sent.iorderprice(), 1234);
  EXPECT_EQ(sent.edirection(), proto::E_Order_Buy);
  EXPECT_EQ(sent.eordermode(), proto::E_OrderMode_Buy);
  EXPECT_EQ(sent.bchatprice(), proto::E_Bool_Yes);
  EXPECT_EQ(sent.szgoodscode(), "AG");
  EXPECT_EQ(sent.dborderamount(), 10);
  EXPECT_EQ(sent.dbminperamount(), 10);
  EXPECT_EQ(sent.iuid(), 1201);
  // The form's index 2 is matched by 3 here, one more than the index, so a new entry in the combo
  // box must keep the two in step.
  EXPECT_EQ(sent.szenddate(), ListingEndDate(std::time(nullptr), 3));
  EXPECT_EQ(sent.szaddressinfo(), "A:B:C");
  EXPECT_EQ(Bodies(100001).size(), 1u);
  // The exchange's answer moves the dialog on.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindControl(dlg, "divOK")->GetVisible(); }));
  // The button is checked with a wait of its own, since the panel becoming visible doesn't promise
  // that the button has been disabled yet.
  EXPECT_TRUE(driver.WaitFor([&] { return driver.FindControl(dlg, "btn.REQ")->GetDisable(); }));
  // In this form the input panel gives way by shrinking to no height. The payment dialog hides its
  // panel instead, so the two are checked differently.
  EXPECT_EQ(driver.FindControl(dlg, "divOpr")->GetRect().Height(), 0);
  Render(dlg, "OrderGpReq_done");
  ASSERT_TRUE(driver.Click(dlg, "btn.Ok"));
  ASSERT_TRUE(WaitClosed());
}

// Runs every refusal through one open dialog. The cases lean on each other's state: goods once
// chosen stay chosen, so the case without goods has to come first.
TEST_F(LtDialogTest, ListingRequestRefusalsShowTheirTextAndSendNothing) {
  LogInLister();
  CDlgBase* dlg = Open("dlg_OrderGpReq", [] { ShowOrderGpReqDlg(); });
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(Choose(driver, dlg, "Gp_PZ", "金属"));
  const struct {
    // False leaves the goods box as it is. The kind is already chosen at that point, so the
    // refusal comes from the missing goods alone.
    bool chooseGoods;
    // Kept as text so that inputs a number check can miss get through to the form. 0.001 is above
    // zero but less than one hundredth, the unit the price is sent in. Comparisons such as nan <=
    // 0 are false, so nan slips past a plain lower bound, and inf passes one too.
    const char* price;
    const char* quantity;
    const char* minimum;
    const char* text;
  } cases[] = {
      {false, "12.34", "10", "10", "请选择挂牌品种和商品"},
      {true, "12.34", "10", "10.5", "交易数量必须大于等于最小数量."},
      {true, "0.001", "10", "10", "挂牌价格必须大于0."},
      {true, "nan", "10", "10", "挂牌价格必须大于0."},
      {true, "inf", "10", "10", "挂牌价格必须大于0."},
      {true, "12.34", "nan", "1", "挂牌数量必须大于0."},
      {true, "12.34", "10", "nan", "挂牌最小交易数量必须大于0."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.chooseGoods) { ASSERT_TRUE(Choose(driver, dlg, "Gp_SP", "白银")); }
    driver.TypeText(dlg, "Gp_JG", c.price);
    driver.TypeText(dlg, "Gp_JYSL", c.quantity);
    driver.TypeText(dlg, "Gp_ZXSL", c.minimum);
    ASSERT_TRUE(driver.Click(dlg, "btn.REQ"));
    std::string text;
    // The message has to be answered before the next case can type into the form again.
    ASSERT_TRUE(AnswerBox(IDOK, &text));
    EXPECT_EQ(text, c.text);
    // A refusal must leave the button usable; the next case clicks it again.
    EXPECT_FALSE(driver.FindControl(dlg, "btn.REQ")->GetDisable());
  }
  // Checked once after the loop, this covers all the refused cases together.
  EXPECT_TRUE(Bodies(100001).empty());
  ASSERT_TRUE(driver.Click(dlg, "btn.close"));
  ASSERT_TRUE(WaitClosed());
}

// Answers somebody else's buy listing, number 301, so the form takes the opposite side and shows
// 卖. The quantity starts at the 800.00 still open, which is also the upper limit.
TEST_F(LtDialogTest, DelistingABuyListingSellsWithinTheRemainder) {
  LogInLister();
  CDlgBase* dlg = Open("dlg_OrderDelistReq", [] { ShowOrderDelistDlg("301", 0); });
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(driver.GetControlTitle(dlg, "Gp_BY"), "卖");
  EXPECT_EQ(driver.GetControlTitle(dlg, "Gp_PZ"), "金属");
  EXPECT_EQ(driver.GetControlTitle(dlg, "Gp_SP"), "AG");
  EXPECT_EQ(driver.GetControlTitle(dlg, "Gp_JG"), "5120.00");
  EXPECT_EQ(driver.GetControlTitle(dlg, "Gp_JYSL"), "800.00");
  EXPECT_EQ(driver.GetControlTitle(dlg, "Gp_ZXSL"), "100.00");
  Render(dlg, "OrderDelistReq");
  // "重新挂牌" opens a new listing over the delist dialog, which stays.
  ASSERT_TRUE(driver.Click(dlg, "btn.POrder"));
  CDlgBase* listing = driver.WaitForDialog("dlg_OrderGpReq");
  ASSERT_NE(listing, nullptr);
  // Both conditions matter: the new dialog must be running its own loop and lie on top before the
  // click is meant for it and not for the delist dialog below.
  ASSERT_TRUE(driver.WaitFor([&] { return listing->IsInModalLoop() && listing->IsTopMost(); }));
  ASSERT_TRUE(driver.Click(listing, "btn.close"));
  ASSERT_TRUE(driver.WaitForDialogGone(listing));
  EXPECT_TRUE(dlg->IsInModalLoop());
  // Half a unit above the remainder of 800.00 is refused with the limit in the text. The 300 typed
  // afterwards lies between the minimum of 100.00 and that limit, so it goes out.
  driver.TypeText(dlg, "Gp_JYSL", "800.5");
  ASSERT_TRUE(driver.Click(dlg, "btn.REQ"));
  std::string text;
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_EQ(text, "跟单数量必须小于或等于800.00.");
  // Checked before the valid quantity is sent, while a frame could still have come from nothing
  // but the refused click.
  EXPECT_TRUE(Bodies(100009).empty());
  driver.TypeText(dlg, "Gp_JYSL", "300");
  ASSERT_TRUE(driver.Click(dlg, "btn.REQ"));
  ASSERT_TRUE(WaitForBodies(100009, 1));
  const auto sent = Parse<proto::LTOutNewOrderReq>(Bodies(100009)[0]);
  EXPECT_EQ(sent.edirection(), proto::E_Order_Sell);
  // The frame names both the listing being answered and the user who placed it, next to the
  // sender's own side and quantity.
  EXPECT_EQ(sent.iopponentordersn(), 301);
  EXPECT_EQ(sent.iopponentid(), 1301);
  EXPECT_EQ(sent.iorderprice(), 512000);
  EXPECT_EQ(sent.dborderamount(), 300);
  // Text fields travel as GBK, while the literals here are UTF-8, so the field is converted before
  // comparing. The plain ASCII address of the listing test needs no conversion because both
  // encodings agree on it.
  EXPECT_EQ(base::GbkToUtf8(sent.szaddressinfo()), "北京市东城区东直门南大街1号:张三:13800000000");
  EXPECT_TRUE(driver.WaitFor([&] { return driver.FindControl(dlg, "btn.POrder")->GetDisable(); }));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindControl(dlg, "divOK")->GetVisible(); }));
  EXPECT_EQ(driver.GetControlTitle(dlg, "text_OK"), "跟单请求成功!");
  ASSERT_TRUE(driver.Click(dlg, "btn.Ok"));
  ASSERT_TRUE(WaitClosed());
}

TEST_F(LtDialogTest, DetailListsTheCounterOffersAndAcceptingOneRefreshesThem) {
  LogInLister();
  // The dialog is opened by order number, so the order has to be in the store first. Logging in
  // alone doesn't promise that.
  ASSERT_TRUE(
      PollUntil([&] { return store->FindOrder("5", 0).has_value(); }, std::chrono::seconds(20)));
  CDlgBase* dlg = Open("dlg_OrderGpDetail", [] { ShowOwnOrderDetailDlg("5", 0); });
  ASSERT_NE(dlg, nullptr);
  // Each offer goes in on top; the top row's traded quantity is written last but for its button.
  ASSERT_TRUE(driver.WaitFor([&] {
    return driver.GetRowCount(dlg, "Order_HJ") == 2 &&
           driver.GetCellText(dlg, "Order_HJ", 0, 3) == "0";
  }));
  EXPECT_EQ(driver.GetControlTitle(dlg, "text_11"), "金属");
  EXPECT_EQ(driver.GetControlTitle(dlg, "text_31"), "白银");
  EXPECT_EQ(driver.GetControlTitle(dlg, "Gp_JG"), "5120.00");
  // rfind with position 0 can match at the very start and nowhere else, so this tests a prefix.
  // The status text after it is left open.
  EXPECT_EQ(driver.GetControlTitle(dlg, "text_5").rfind("(申买)委托编号:5 委托状态:", 0), 0u);
  EXPECT_EQ(driver.GetCellText(dlg, "Order_HJ", 0, 0), "802");  // newest first
  EXPECT_EQ(driver.GetCellText(dlg, "Order_HJ", 1, 1), "5080.00");
  EXPECT_EQ(driver.GetCellText(dlg, "Order_HJ", 1, 3), "0");
  Render(dlg, "OrderGpDetail");
  // One request for the offers went out on opening. This is the baseline for the second one, which
  // accepting an offer causes below.
  ASSERT_EQ(Bodies(100007).size(), 1u);
  // The button's name ends in the offer's number. Offer 801 is the older of the two and therefore
  // sits in row 1, under 802.
  ASSERT_TRUE(driver.Click(dlg, "BtnCHJ801"));
  ASSERT_TRUE(WaitForBodies(100046, 1));
  const auto sent = Parse<proto::LTOutNewOrderReq>(Bodies(100046)[0]);
  // Accepting names both sides: the lister's own order 5 and the counter-offer 801.
  EXPECT_EQ(sent.iordersn(), 5);
  EXPECT_EQ(sent.iopponentordersn(), 801);
  EXPECT_EQ(sent.szgoodscode(), "AG");
  EXPECT_EQ(sent.iuid(), 1201);
  // The answer asks for the offers again, and the accepted one shows as traded.
  ASSERT_TRUE(WaitForBodies(100007, 2));
  EXPECT_EQ(Parse<proto::LTOutGetDickerReq>(Bodies(100007)[1]).iordersn(), 5);
  // The refilled grid keeps the newest offer on top, so 801 is again looked for in row 1, where
  // its traded quantity goes from 0 to 100.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetCellText(dlg, "Order_HJ", 1, 3) == "100"; }));
  ASSERT_TRUE(driver.Click(dlg, "btn.REQ"));
  ASSERT_TRUE(WaitClosed());
}

// One continuous story in which each step needs the one before: the added address gets id 501, is
// changed, becomes the default, and is the one left after address 3 is deleted. A listing request
// opened at the end then has to show it.
TEST_F(LtDialogTest, AddressesAreAddedChangedDeletedAndTheDefaultFillsTheNextRequest) {
  LogInLister();
  CDlgBase* list = Open("dlg_AddrManage", [] { ShowAddrManageDlg(); });
  ASSERT_NE(list, nullptr);
  // The row count alone could be seen while the row is still being filled, so the post code in
  // column 4 is awaited as well.
  ASSERT_TRUE(driver.WaitFor([&] {
    return driver.GetRowCount(list, "Addr_Info") == 1 &&
           driver.GetCellText(list, "Addr_Info", 0, 4) == "100000";
  }));

  // A new address: an empty post code sends nothing and keeps the editor open.
  ASSERT_TRUE(driver.Click(list, "Btn_AddAddr"));
  CDlgBase* editor = driver.WaitForDialog("dlg_AddAddr");
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(driver.WaitForModal(editor));
  driver.TypeText(editor, "Addr_LXR", "李四");
  driver.TypeText(editor, "Addr_DH", "13900000000");
  driver.TypeText(editor, "Addr_DZ", "上海市浦东新区世纪大道100号");
  Render(editor, "AddAddr");
  ASSERT_TRUE(driver.Click(editor, "btn.Ok"));
  // Clicks are handled in order: had the first one sent, its frame would come
  // before the one the filled form sends.
  ASSERT_TRUE(driver.Click(editor, "btn.close"));
  ASSERT_TRUE(driver.WaitForDialogGone(editor));
  ASSERT_TRUE(driver.Click(list, "Btn_AddAddr"));
  editor = driver.WaitForDialog("dlg_AddAddr");
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(driver.WaitForModal(editor));
  driver.TypeText(editor, "Addr_LXR", "李四");
  driver.TypeText(editor, "Addr_DH", "13900000000");
  driver.TypeText(editor, "Addr_DZ", "上海市浦东新区世纪大道100号");
  driver.TypeText(editor, "Addr_YB", "200120");
  ASSERT_TRUE(driver.Click(editor, "btn.Ok"));
  ASSERT_TRUE(WaitForBodies(100025, 1));
  // A count of one also proves that the earlier click with the empty post code sent nothing.
  EXPECT_EQ(Bodies(100025).size(), 1u);
  // Id 0 stands for an address that doesn't exist yet. The change further down sends 501 in the
  // same field.
  EXPECT_EQ(Parse<proto::LTOutNewAddressReq>(Bodies(100025)[0]).ltaddress().iid(), 0);
  EXPECT_EQ(Parse<proto::LTOutNewAddressReq>(Bodies(100025)[0]).iuserid(), 1201);
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(list, "Addr_Info") == 2; }));

  // Changing it sends its id.
  ASSERT_TRUE(driver.WaitForDialogGone(editor));
  // The row's buttons carry the address id in their names. The row count says nothing about them,
  // so a button is awaited before one is clicked.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindControl(list, "btn_del501") != nullptr; }));
  ASSERT_TRUE(driver.Click(list, "btn_Modify501"));
  editor = driver.WaitForDialog("dlg_AddAddr");
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(driver.WaitForModal(editor));
  // The editor must have been filled from the stored address before the phone number is typed; a
  // fill arriving later could overwrite it.
  EXPECT_TRUE(
      driver.WaitFor([&] { return driver.GetControlTitle(editor, "Addr_YB") == "200120"; }));
  driver.TypeText(editor, "Addr_DH", "13911111111");
  ASSERT_TRUE(driver.Click(editor, "btn.Ok"));
  ASSERT_TRUE(WaitForBodies(100027, 1));
  EXPECT_EQ(Parse<proto::LTOutNewAddressReq>(Bodies(100027)[0]).ltaddress().iid(), 501);
  // Looks through all rows for the new phone number in column 2, since a refill need not keep the
  // row order.
  ASSERT_TRUE(driver.WaitFor([&] {
    for (int r = 0; r < driver.GetRowCount(list, "Addr_Info"); ++r)
      if (driver.GetCellText(list, "Addr_Info", r, 2) == "13911111111") return true;
    return false;
  }));
  // The change refreshed the list, so the buttons are awaited again before the default is set
  // through one of them.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindControl(list, "btn_del501") != nullptr; }));
  ASSERT_TRUE(driver.WaitForDialogGone(editor));

  // The default is the session's alone: nothing is sent.
  ASSERT_TRUE(driver.Click(list, "btn_Set501"));
  std::string text;
  ASSERT_TRUE(AnswerBox(IDYES, &text));
  EXPECT_EQ(text, "确认要设置选中项为默认联系地址吗？");
  // The window sets it on its own thread once the box has returned.
  EXPECT_TRUE(driver.WaitFor([&] {
    // The dialog's thread writes this field, so it is read under the session's lock. The lock
    // lives inside the lambda and is released between polls, which lets the writer in.
    std::lock_guard<base::CriticalSection> lock(session->m_csData);
    return session->m_iDefAddrId == 501;
  }));

  // Declining the delete question sends nothing; accepting sends the id alone.
  ASSERT_TRUE(driver.Click(list, "btn_del3"));
  ASSERT_TRUE(AnswerBox(IDNO, &text));
  EXPECT_EQ(text, "确认要删除选中的联系地址吗？");
  ASSERT_TRUE(driver.Click(list, "btn_del3"));
  ASSERT_TRUE(AnswerBox(IDYES));
  ASSERT_TRUE(WaitForBodies(100029, 1));
  // Two clicks on delete but one frame: the declined question sent nothing.
  EXPECT_EQ(Bodies(100029).size(), 1u);
  const auto removed = Parse<proto::LTOutDeleteAddressReq>(Bodies(100029)[0]);
  EXPECT_EQ(removed.ltaddress().iid(), 3);
  // Presence is tested, not emptiness: the address text must not be set in the frame at all.
  EXPECT_FALSE(removed.ltaddress().has_szaddress());
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(list, "Addr_Info") == 1; }));
  Render(list, "AddrManage");
  ASSERT_TRUE(driver.Click(list, "btn.close"));
  ASSERT_TRUE(WaitClosed());

  CDlgBase* request = Open("dlg_OrderGpReq", [] { ShowOrderGpReqDlg(); });
  ASSERT_NE(request, nullptr);
  // Shows the address set as default above, with the phone number as changed, so the request reads
  // the current entry and not the one first added.
  EXPECT_EQ(driver.GetControlTitle(request, "Gp_DZ"), "上海市浦东新区世纪大道100号");
  EXPECT_EQ(driver.GetControlTitle(request, "Gp_DH"), "13911111111");
  ASSERT_TRUE(driver.Click(request, "btn.close"));
  ASSERT_TRUE(WaitClosed());
}

// The logged-in user 1201 is the buyer of delivery 31. Ten units at 25.50 make 255.00, and the
// 40.00 in text_321 comes off that, leaving 215.00 to pay.
TEST_F(LtDialogTest, TheBuyerPaysTheAmountDueAndTheDialogShowsItsDone) {
  LogInLister();
  CDlgBase* dlg = Open("dlg_DeliveryPayment", [] { ShowDeliveryDlg("31"); });
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(driver.GetControlTitle(dlg, "text_11"), "AG");
  EXPECT_EQ(driver.GetControlTitle(dlg, "text_121"), "10");
  EXPECT_EQ(driver.GetControlTitle(dlg, "text_21"), "1301");
  EXPECT_EQ(driver.GetControlTitle(dlg, "text_221"), "1201");
  EXPECT_EQ(driver.GetControlTitle(dlg, "text_31"), "25.50");
  EXPECT_EQ(driver.GetControlTitle(dlg, "text_321"), "40.00");
  EXPECT_EQ(driver.GetControlTitle(dlg, "JG_Z"), "255.00");
  EXPECT_EQ(driver.GetControlTitle(dlg, "JG_X"), "215.00");
  Render(dlg, "DeliveryPayment");
  ASSERT_TRUE(driver.Click(dlg, "btn.REQ"));
  ASSERT_TRUE(WaitForBodies(100048, 1));
  const auto sent = Parse<proto::LTOutDeliveryReq>(Bodies(100048)[0]);
  EXPECT_EQ(sent.ideliverysn(), 31);
  // The step is a character code, so it is compared with '1' and not with the number 1.
  EXPECT_EQ(sent.chdeliverystatus(), '1');
  EXPECT_TRUE(driver.WaitFor([&] { return driver.FindControl(dlg, "btn.Cancel")->GetDisable(); }));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindControl(dlg, "divOK")->GetVisible(); }));
  // This dialog hides its input panel, where the listing form shrinks it to no height.
  EXPECT_FALSE(driver.FindControl(dlg, "divOpr")->GetVisible());
  Render(dlg, "DeliveryPayment_done");
  ASSERT_TRUE(driver.Click(dlg, "btn.Ok"));
  ASSERT_TRUE(WaitClosed());
  // The exchange moved the order on: the next click opens the shipping step.
  ASSERT_TRUE(PollUntil([&] { return store->FindDeliveryOrder("31")->chDeliveryStauts == '2'; },
                        std::chrono::seconds(20)));
}

TEST_F(LtDialogTest, ConfirmationsSendTheStepOrCloseWithoutSending) {
  LogInLister();
  // The seller ships: the step goes out and the dialog closes at once.
  CDlgBase* send = Open("dlg_DeliverySendConfirm", [] { ShowDeliveryDlg("32"); });
  ASSERT_NE(send, nullptr);
  EXPECT_EQ(driver.GetControlTitle(send, "text_121"), "32");
  EXPECT_EQ(driver.GetControlTitle(send, "text_31"), "1301");
  EXPECT_EQ(driver.GetControlTitle(send, "text_421"), "北京市东城区东直门南大街1号");
  Render(send, "DeliverySendConfirm");
  ASSERT_TRUE(driver.Click(send, "btn.Ok"));
  // The first dialog has to be gone before the next is opened, and no done panel comes between,
  // unlike in the payment dialog.
  ASSERT_TRUE(WaitClosed());
  ASSERT_TRUE(WaitForBodies(100048, 1));
  EXPECT_EQ(Parse<proto::LTOutDeliveryReq>(Bodies(100048)[0]).chdeliverystatus(), '2');
  // "收货不符" closes the receipt without sending.
  CDlgBase* recv = Open("dlg_DeliveryRecvConfirm", [] { ShowDeliveryDlg("33"); });
  ASSERT_NE(recv, nullptr);
  Render(recv, "DeliveryRecvConfirm");
  ASSERT_TRUE(driver.Click(recv, "btn.Cancle"));
  ASSERT_TRUE(WaitClosed());
  // The one frame is still the shipping step from above, so closing the receipt added none.
  EXPECT_EQ(Bodies(100048).size(), 1u);
}

TEST_F(LtDialogTest, EachDeliveryStatusOpensItsStepAndCancelSendsNothing) {
  LogInLister();
  // Delivery 36 has to be known before the loop. Otherwise the check at the end would pass because
  // the number is unknown and not because the delivery is finished.
  ASSERT_TRUE(PollUntil([&] { return store->FindDeliveryOrder("36").has_value(); },
                        std::chrono::seconds(20)));
  const struct {
    const char* number;
    const char* layout;
    const char* cancel;
  } cases[] = {{"31", "dlg_DeliveryPayment", "btn.Cancel"},
               {"32", "dlg_DeliverySendConfirm", "btn.No"},
               {"33", "dlg_DeliveryRecvConfirm", "btn.No"},
               {"34", "dlg_DeliveryInvoiceSendConfirm", "btn.No"},
               {"35", "dlg_DeliveryInvoiceRecvConfirm", "btn.No"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    // The capture copies the pointer alone, which is enough because it points to a string literal.
    CDlgBase* dlg = Open(c.layout, [number = c.number] { ShowDeliveryDlg(number); });
    ASSERT_NE(dlg, nullptr);
    // A filled first field shows that the dialog was loaded with the delivery and didn't just open
    // its bare layout.
    EXPECT_EQ(driver.GetControlTitle(dlg, "text_11").empty(), false);
    Render(dlg, c.layout);
    ASSERT_TRUE(driver.Click(dlg, c.cancel));
    ASSERT_TRUE(WaitClosed());
  }
  // A finished delivery and an unknown number open nothing.
  EXPECT_FALSE(ShowDeliveryDlg("36"));
  EXPECT_FALSE(ShowDeliveryDlg("99"));
  // Covers all five cancelled steps at once.
  EXPECT_TRUE(Bodies(100048).empty());
}

TEST_F(LtDialogTest, NewGoodsApplicationIsSentOnceThenTheButtonCloses) {
  LogInLister();
  CDlgBase* dlg = Open("dlg_SymbolGpReq", [] { ShowSymbolGpReqDlg(); });
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(driver.GetControlTitle(dlg, "Gp_JYSDM"), "lister");
  ASSERT_TRUE(Choose(driver, dlg, "Gp_PZ", "钢材"));
  driver.TypeText(dlg, "Gp_FHDD", "王五");
  driver.TypeText(dlg, "Gp_SPMC", "线材");
  Render(dlg, "SymbolGpReq");
  ASSERT_TRUE(driver.Click(dlg, "btn.REQ"));
  ASSERT_TRUE(
      driver.WaitFor([&] { return driver.GetControlTitle(dlg, "text_Tip") == "新商品申请成功!"; }));
  // No wait for the frame is needed: the dialog is already showing the answer to it.
  const auto sent = Parse<proto::LTOutNewGoodsApplyReq>(Bodies(100041)[0]);
  // The frame carries the kind's code, not the text 钢材 that was chosen in the combo box.
  EXPECT_EQ(sent.szgroupcode(), "S");
  EXPECT_EQ(base::GbkToUtf8(sent.szgoodsname()), "线材");
  // The phone number was left empty, and the application still goes out.
  EXPECT_EQ(sent.szcontacttel(), "");
  EXPECT_EQ(sent.iuid(), 1201);
  // The button takes clicks again once the dialog has shown the answer and
  // turned it into its close; a click before that reaches nothing.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.Click(dlg, "btn.REQ"); }));
  ASSERT_TRUE(WaitClosed());
  // Still one frame, so the second click closed the dialog instead of applying again.
  EXPECT_EQ(Bodies(100041).size(), 1u);
}

TEST_F(LtDialogTest, HistoryQueryGoesOutUnderTheChosenTabsId) {
  LogInLister();
  CDlgBase* dlg = Open("dlg_HistoryGp", [] { ShowHistoryGpDlg(); });
  ASSERT_NE(dlg, nullptr);
  EXPECT_FALSE(driver.GetControlTitle(dlg, "开始时间").empty());
  // Pairs each tab with the message id its query must use. Tab 0 comes last so that it is reached
  // by a real change of tab, not by being the one shown at the start.
  const struct {
    int tab;
    int32_t id;
  } cases[] = {{1, 50003}, {2, 50005}, {0, 50001}};
  std::size_t sent = 0;
  for (const auto& c : cases) {
    ASSERT_TRUE(driver.Select(dlg, "tabHistoryGp", c.tab));
    // The marker moves by 91 for each tab and is 90 wide: tab 2 gives 182 to 272. Waiting for it
    // makes sure the tab change was handled before ok is clicked, or the query could go out under
    // the previous tab's id.
    ASSERT_TRUE(driver.WaitFor([&] {
      return driver.FindControl(dlg, "tabselect")->GetPositionText() ==
             std::to_string(91 * c.tab) + ",31," + std::to_string(91 * c.tab + 90) + ",37";
    }));
    driver.TypeText(dlg, "开始时间", "2024-03-01");
    ASSERT_TRUE(driver.Click(dlg, "ok"));
    ASSERT_TRUE(WaitForBodies(c.id, 1));
    ++sent;
    const auto q = Parse<proto::OutGetHisReq>(Bodies(c.id)[0]);
    EXPECT_EQ(q.szstarttradingday(), "2024-03-01");
    EXPECT_EQ(q.iuid(), 1201);
  }
  // The answers land in their tabs while the dialog holds the history. Every
  // notice refills the three grids, each under its row lock: they are read
  // under those locks so no refill is caught half-way.
  auto grid = [&](const char* name) { return dynamic_cast<CDuiGridCtrl*>(driver.FindControl(dlg, name)); };
  CDuiGridCtrl* orders = grid("HistoryOrder_GP");
  CDuiGridCtrl* funds = grid("HistoryFunds_GP");
  CDuiGridCtrl* inOut = grid("HistoryInOut_GP");
  // The row locks are taken through these pointers next, so a missing grid must stop the test
  // here.
  ASSERT_TRUE(orders && funds && inOut);
  ASSERT_TRUE(driver.WaitFor([&] {
    // scoped_lock takes the three locks without risking a deadlock, whatever order another thread
    // uses. They are freed after each poll so that the refills can go on.
    std::scoped_lock lock(orders->RowLock(), funds->RowLock(), inOut->RowLock());
    return orders->GetRowCount() == 2 && funds->GetRowCount() == 1 && inOut->GetRowCount() == 1;
  }));
  {
    // Taken anew because the wait gave the locks up on returning. The block ends before the next
    // click, so the dialog isn't kept from its grids.
    std::scoped_lock lock(orders->RowLock(), funds->RowLock(), inOut->RowLock());
    EXPECT_EQ(driver.GetCellText(dlg, "HistoryOrder_GP", 0, 0), "61");
    EXPECT_EQ(driver.GetCellText(dlg, "HistoryOrder_GP", 0, 1), "金属");
    EXPECT_EQ(driver.GetCellText(dlg, "HistoryOrder_GP", 0, 4), "卖出");
    EXPECT_EQ(driver.GetCellText(dlg, "HistoryOrder_GP", 0, 5), "5120.00");
    EXPECT_EQ(driver.GetCellText(dlg, "HistoryOrder_GP", 0, 9), "512000.00");
    EXPECT_EQ(driver.GetCellText(dlg, "HistoryOrder_GP", 1, 10), "76000.00");
    EXPECT_EQ(driver.GetCellText(dlg, "HistoryOrder_GP", 1, 11), "2026-12-16 10:15:00");
    EXPECT_EQ(driver.GetCellText(dlg, "HistoryFunds_GP", 0, 3), "20000.00");
    EXPECT_EQ(driver.GetCellText(dlg, "HistoryInOut_GP", 0, 2), "1000.00");
  }
  // Button 4 spans the first of the month up to today, so the end edit is compared with today's
  // date.
  ASSERT_TRUE(driver.Click(dlg, "radio_button_4"));
  const std::string today = FormatDate(LocalDate(std::time(nullptr)));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "结束时间") == today; }));
  Render(dlg, "HistoryGp");
  ASSERT_TRUE(driver.Click(dlg, "btn.close"));
  ASSERT_TRUE(WaitClosed());
  // Closed, it gives the history back.
  std::lock_guard<base::CriticalSection> lock(session->m_csData);
  EXPECT_EQ(session->m_pHistoryRecv, nullptr);
}

TEST_F(LtDialogTest, TheComplaintFormSaysItIsNotSent) {
  LogInLister();
  CDlgBase* dlg = Open("dlg_ComplaintAppeal", [] { ShowComplaintAppealDlg(); });
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(driver.GetControlTitle(dlg, "UserCode"), "lister");
  Render(dlg, "ComplaintAppeal");
  // Logging in has already produced frames, so the form is judged by the count not growing rather
  // than by its being zero.
  const std::size_t framesBefore = ListingIds().size();
  ASSERT_TRUE(driver.Click(dlg, "btn.Ok"));
  std::string text;
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_EQ(text, kComplaintNotSentText);
  // Still open: the person sees the form was not taken.
  EXPECT_TRUE(dlg->IsInModalLoop());
  EXPECT_EQ(ListingIds().size(), framesBefore);
  ASSERT_TRUE(driver.Click(dlg, "btn.close"));
  ASSERT_TRUE(WaitClosed());
}
