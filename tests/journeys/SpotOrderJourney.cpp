// The spot market's order dialog by mouse and keyboard: the quantity typed
// into its combo box is the quantity the exchange receives.
#include "Journey.h"
#include "qx_tradeserver_out_struct.pb.h"

TEST_F(Journey, SpotMarketOrderSendsTheQuantityTypedIntoItsComboBox) {
  StartExchange();
  WriteConfig();
  StartApp();
  CDlgBase* main = LogInByHand("trader", "secret");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(ClickOn(main, "textbtn.menuorder"));
  CDlgBase* order = WaitForWindow("dlg_order");
  ASSERT_NE(order, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(order, "textask2") == "02" && hands->Sees(order); }));
  // The quantity box shows its default; the person selects it and types over it.
  ASSERT_TRUE(TypeInto(order, "comboboxnum", "25"));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(order, "comboboxnum") == "25"; }));
  ASSERT_TRUE(ClickOn(order, "checkbutton1"));  // 下单前弹出确认
  Picture(order, "journey-spot-order");
  ASSERT_TRUE(ClickOn(order, "btn.ask"));
  std::string question;
  ASSERT_TRUE(AnswerBoxByHand(IDYES, &question));
  ASSERT_TRUE(driver.WaitFor([&] { return TradeBodies(80005).size() == 1; }));
  QX::TRADE::OUTSTRUCT_PROTO::OutNewOrderReq sent;
  ASSERT_TRUE(sent.ParseFromString(TradeBodies(80005)[0]));
  EXPECT_EQ(sent.szgoodscode(), "AG");
  EXPECT_DOUBLE_EQ(sent.dborderamount(), 25);
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(order, "结果").find("订单成功") == 0; }));
  ASSERT_TRUE(ClickOn(order, "btn.ok"));
  ASSERT_TRUE(WaitForWindowGone("dlg_order"));
  ASSERT_TRUE(ClickOn(main, "btn.close"));
  ASSERT_TRUE(AnswerBoxByHand(IDYES));
  EXPECT_TRUE(WaitForAppEnd());
}
