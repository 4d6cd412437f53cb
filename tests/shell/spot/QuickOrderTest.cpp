/*
 * Exercises the quick order panel: the largest quantity that funds and position caps allow, the
 * split price display, the requests sent and the member position grid. The fixture quotes one
 * goods, AG, and opens the panel on it, so a test only sets controls and calls the panel's
 * functions. Requests pass through a recording connection into sent, where their fields are read
 * back. The confirmation case needs a second thread, because the sending call waits until its box
 * is answered.
 */
#include <future>

#include "SpotFixture.h"
#include "TradeFrameRecorder.h"
#include "dui/DuiButton.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "shell/spot/QuickOrder.h"
#include "shell/spot/SpotTexts.h"

namespace {

using QX::TRADE::OUTSTRUCT_PROTO::OutNewOrderReq;

class QuickOrderTest : public SpotFixture {
 protected:
  void SetUp() override {
    // The base creates the DuiSystem that Window needs further down, so it has to run first.
    SpotFixture::SetUp();
    session.m_strUserId = "1001";
    session.m_iMemberId = 77;
    stuCodeInfo& g = AddGoods("AG", "白银", 10, 0);
    Quote(g, "4015.50", "4014.50", 1);
    session.m_strOrderCode = "AG";
    dlg = Window("dlg_quick");
  }
  static void Tick(CDlgBase* dlg, const char* name, bool on) {
    dynamic_cast<CDuiCheckButton*>(dlg->GetControl(name))->SetCheck(on);
  }
  static void SetText(CDlgBase* dlg, const char* name, const std::string& text) {
    dynamic_cast<CControlBaseFont*>(dlg->GetControl(name))->SetTitle(text);
  }
  CDlgBase* dlg = nullptr;
  // Declared before comm, whose initialiser takes it: members are built in the order they are
  // declared.
  std::vector<std::pair<int, OutNewOrderReq>> sent;
  // The session's order requests land in sent.
  std::unique_ptr<CClientComm> comm = RecordTradeFrames<OutNewOrderReq>(session, sent);
};

}  // namespace

TEST_F(QuickOrderTest, MaximaFromFundsAndPositionCaps) {
  stuCodeInfo g;
  g.cBailType = '2';
  g.dbInitBail = 100;
  g.dbMaxSellPosition = 1000;
  g.dbMaxBuyPosition = 1000;
  // Funds count in hundredths: 1000000 is 10000.00, which at a margin of 100 a lot pays for 100
  // lots, well below the cap of 1000.
  EXPECT_EQ(QuickOrderMaxima(g, 1000000, 0, 0).buy, 100);
  g.dbMaxSellPosition = 50;
  // The sell cap is the one that limits buying: 50 less the 20 held leaves 30. Selling answers to
  // the other cap and stays at the 100 lots the margin allows.
  EXPECT_EQ(QuickOrderMaxima(g, 1000000, 20, 0).buy, 30);
  EXPECT_EQ(QuickOrderMaxima(g, 1000000, 20, 0).sell, 100);
  g.cBailType = '1';  // a rate: 10 % of 50.00 x 10 a lot
  g.dbInitBail = 10;
  g.dbAgreeUnit = 10;
  g.strBuy = g.strSell = "50.00";
  g.dbMaxSellPosition = 1000;
  EXPECT_EQ(QuickOrderMaxima(g, 1000000, 0, 0).buy, 200);
  // More held than the cap allows, or no margin at all: nothing, never a negative or endless quantity.
  EXPECT_EQ(QuickOrderMaxima(g, 1000000, 1200, 0).buy, 0);
  g.dbInitBail = 0;
  EXPECT_EQ(QuickOrderMaxima(g, 1000000, 0, 0).sell, 0);
}

TEST_F(QuickOrderTest, TheResultShowsTheReasonAlone) {
  // The leading label and the bracketed code with its colon are dropped; a text that has neither
  // comes back whole, trailing space included.
  EXPECT_EQ(QuickResultText("提示:可用资金不足:[-3044]"), "可用资金不足");
  EXPECT_EQ(QuickResultText("订单成功!单号：5001 "), "订单成功!单号：5001 ");
}

TEST_F(QuickOrderTest, PricesSplitInTheColourOfTheLastMove) {
  ShowQuickPrices(dlg, session, "AG");
  auto* bid1 = dynamic_cast<CControlBaseFont*>(dlg->GetControl("textbid1"));
  // The bid controls show the goods' sell price, 4015.50, with the point kept in the first part.
  // Direction 1 gives the fall colour.
  EXPECT_EQ(bid1->GetTitle(), "4015.");
  EXPECT_EQ(dynamic_cast<CControlBaseFont*>(dlg->GetControl("textask2"))->GetTitle(), "50");
  EXPECT_EQ(bid1->GetTextColor(), kFallColor);
  ShowQuickPrices(dlg, session, "AU");  // not the panel's goods
  EXPECT_EQ(bid1->GetTitle(), "4015.");
}

TEST_F(QuickOrderTest, SellAndBuyOrdersCarryTheirSideDeviationAndQuantity) {
  SetText(dlg, "comboboxnum", "3");
  SetText(dlg, "偏离", "20");
  Tick(dlg, "checkbutton", true);
  ASSERT_TRUE(SendQuickOrder(dlg, session, "AG", true));
  Tick(dlg, "checkbutton", false);
  ASSERT_TRUE(SendQuickOrder(dlg, session, "AG", false));
  ASSERT_EQ(sent.size(), 2u);
  const OutNewOrderReq& s = sent[0].second;
  EXPECT_EQ(sent[0].first, 80038);
  // The side travels as a character code: 115 is 's', and 98 in the second request is 'b'.
  EXPECT_EQ(s.edirection(), 115);
  EXPECT_EQ(s.eordermode(), 50);
  // A price goes out as a whole number at the goods' two decimals: 4015.50 becomes 401550, and the
  // buy takes 4014.50.
  EXPECT_EQ(s.iclientprice(), 401550);
  EXPECT_EQ(s.dborderamount(), 3);
  EXPECT_EQ(s.idifferpt(), 20);
  EXPECT_EQ(s.iuid(), 77);
  EXPECT_EQ(s.ioperatorid(), 1001);
  const OutNewOrderReq& b = sent[1].second;
  EXPECT_EQ(b.edirection(), 98);
  EXPECT_EQ(b.eordermode(), 49);
  EXPECT_EQ(b.iclientprice(), 401450);
  // With the box unticked the deviation is -1, although the field still holds 20.
  EXPECT_EQ(b.idifferpt(), -1);
  EXPECT_EQ(session.m_iOrderResult, ORDER_RESULT_SENT);
  EXPECT_TRUE(dlg->GetControl("btn.ask")->GetDisable());
}

TEST_F(QuickOrderTest, ARefusedConfirmationSendsNothing) {
  Tick(dlg, "checkbutton1", true);
  // SendQuickOrder blocks on the message box, so it runs on its own thread while this one answers
  // the box.
  auto result =
      std::async(std::launch::async, [&] { return SendQuickOrder(dlg, session, "AG", true); });
  std::string text;
  ASSERT_TRUE(driver.AnswerMessageBox(IDNO, &text));
  EXPECT_FALSE(result.get());
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(text, "你确认下单吗?\n\r商品：白银\n\r价格：4015.50\n\r数量：1\n\r方向：卖出");
  EXPECT_FALSE(dlg->GetControl("btn.bid")->GetDisable());
}

TEST_F(QuickOrderTest, MemberPositionsAndTheirTotals) {
  CDuiGridCtrl* grid = Grid(dlg, "gridctrl_memberposition");
  FillMemberPositions(grid, session.MemberPositionsCopy());
  // Without positions the grid still has its totals row, at zero.
  ASSERT_EQ(grid->GetRowCount(), 1);
  EXPECT_EQ(grid->GetSubItemText(0, 6), "0.00");

  stuGoodsPosition p;
  p.szGoodsCode = "AG";
  p.dbBuyAmount = 2;
  p.iCurBuyFPl = -200;
  p.iPl = 50;
  p.iBuyAvgPrice = 401000;
  session.m_vecMemberPositions.push_back(p);
  p.szGoodsCode = "XX";  // not a goods of the session: left out
  session.m_vecMemberPositions.push_back(p);
  FillMemberPositions(grid, session.MemberPositionsCopy());
  ASSERT_EQ(grid->GetRowCount(), 2);
  EXPECT_EQ(grid->GetSubItemText(0, 10), "4010.00");
  EXPECT_EQ(grid->GetSubItemText(1, 1), "2.00");
  // iCurBuyFPl and iPl add up in hundredths: -200 + 50 = -150, shown as -1.50. The negative sum
  // also picks the fall colour.
  EXPECT_EQ(grid->GetSubItemText(1, 6), "-1.50");
  GridItemInfo cell;
  grid->GetCellInfo(1, 6, cell);
  EXPECT_EQ(cell.color, kFallColor);
}
