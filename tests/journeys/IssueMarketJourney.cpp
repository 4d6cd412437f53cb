// The issue market by mouse and keyboard only: the area's switch, the
// navigation tree's pages, a goods code typed into the buy page, the order
// placed and confirmed (and a second one by Enter, declined), and the order
// on the order query page.
#include "Journey.h"
#include "qx_tradeserver_out_struct_sl.pb.h"

TEST_F(Journey, IssueMarketOrderFromTheBuyPageShowsOnTheOrderQuery) {
  ASSERT_TRUE(StartIssueExchange(kIssuerMarket, kTwentyIssueGoods));
  WriteConfig();
  StartApp();
  CDlgBase* main = LogInByHand("issuer", "pw");
  ASSERT_NE(main, nullptr);

  ASSERT_TRUE(ClickOn(main, "Change_SL"));
  ASSERT_TRUE(driver.WaitFor([&] { return Shown(main, "M_SL") && Shown(main, "Jy_Tree"); }));
  // A tree item shows its page under its title.
  ASSERT_TRUE(ClickTreeItem(main, "Jy_Tree", "成交查询"));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(main, "RightTop_t1") == "成交查询"; }));
  EXPECT_TRUE(driver.WaitFor([&] { return Shown(main, "成交查询") && !Shown(main, "买入"); }));

  ASSERT_TRUE(ClickTreeItem(main, "Jy_Tree", "买入"));
  ASSERT_TRUE(driver.WaitFor([&] { return Shown(main, "买入"); }));
  ASSERT_TRUE(TypeInto(main, "Jy_n1_d1_edt1", "SL0003"));
  // The page's timer takes the typed code: the goods' name, its quote and a price.
  ASSERT_TRUE(driver.WaitFor([&] {
    return driver.GetControlTitle(main, "Jy_n1_d1_edt2") == "商品3" &&
           !driver.GetControlTitle(main, "Jy_n1_d1_edt3").empty() &&
           driver.GetControlTitle(main, "Jy_n1_d2_t41") != "---";
  }, 20000)) << driver.GetControlTitle(main, "Jy_n1_d1_edt1");
  const std::string price = driver.GetControlTitle(main, "Jy_n1_d1_edt3");
  ASSERT_TRUE(TypeInto(main, "Jy_n1_d1_edt5", "100"));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(main, "Jy_n1_d1_edt5") == "100"; }));
  Picture(main, "journey-issue-buy-page");
  ASSERT_TRUE(ClickOn(main, "Jy_n1_d1_btn1"));
  std::string question;
  ASSERT_TRUE(AnswerBoxByHand(IDYES, &question));
  EXPECT_NE(question.find("SL0003"), std::string::npos) << question;
  ASSERT_TRUE(sim->WaitUntil([&] { return TradeBodies(200035).size() == 1; }, std::chrono::seconds(10)));
  QX::TRADE::OUTSTRUCT_PROTO::SLOutNewOrderReq sent;
  ASSERT_TRUE(sent.ParseFromString(TradeBodies(200035)[0]));
  EXPECT_EQ(sent.szgoodscode(), "SL0003");
  EXPECT_DOUBLE_EQ(sent.dborderamount(), 100);
  // The exchange's answer passes by in a notice, which leaves the keyboard
  // in the form: Enter there is its submit button, and the question answered
  // No sends nothing.
  std::shared_ptr<CDlgBase> notice;
  ASSERT_TRUE(driver.WaitFor([&] { return (notice = Newest("dlg_notifymsg")) != nullptr && hands->Sees(notice.get()); }));
  ASSERT_TRUE(hands->Key("Return"));
  ASSERT_TRUE(AnswerBoxByHand(IDNO, &question));
  EXPECT_NE(question.find("SL0003"), std::string::npos) << question;

  ASSERT_TRUE(ClickTreeItem(main, "Jy_Tree", "委托查询"));
  ASSERT_TRUE(driver.WaitFor([&] {
    return driver.GetRowCount(main, "Jy_d2_n7_lst") >= 1 && driver.GetCellText(main, "Jy_d2_n7_lst", 0, 1) == "SL0003";
  }, 20000));
  EXPECT_EQ(TradeBodies(200035).size(), 1u);
  Picture(main, "journey-issue-order-query");
  ASSERT_TRUE(ClickOn(main, "btn.close"));
  ASSERT_TRUE(AnswerBoxByHand(IDYES));
  EXPECT_TRUE(WaitForAppEnd());
}
