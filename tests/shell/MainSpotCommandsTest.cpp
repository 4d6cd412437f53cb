// The spot market's commands on the main window, end to end against the
// simulated exchange: the order dialogs opened from the window's menus,
// buttons and rows, the row commands that send without a dialog, the popup
// menus and the member's quick order, each down to the request the exchange
// records and the answer the window shows.
#include <map>

#include "ShellFixture.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiMenu.h"
#include "exchange_sim/SimPackets.h"
#include "exchange_sim/SimSpotOrders.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "shell/spot/SpotTexts.h"

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {

class MainSpotCommands : public ShellFixture {
 protected:
  // A client with the market's positions and pending orders, logged in to the main window.
  CDlgBase* LogInClient(const std::string& marketExtra = "") {
    StartExchange("", std::string(kShellMarket) + marketExtra);
    WriteConfig();
    StartApp();
    CDlgBase* main = LogInTo("dlg_main");
    if (main != nullptr)
      driver.WaitFor([&] { return driver.GetCellText(main, "gridctrl_quote", 0, 1) == "AG"; });
    return main;
  }
  CDlgBase* LogInMember() {
    StartExchange("", std::string(kShellMarket) + "user.x1 = xpw 3001 -\n");
    WriteConfig("Type=0");
    StartApp();
    CDlgBase* login = WaitForLoginReady("dlg_login_member");
    if (login == nullptr) return nullptr;
    driver.TypeText(login, "exchangename", "x1");
    driver.TypeText(login, "exchangepwd", "xpw");
    TypeLogin(login, "m1", "mpw");
    return WaitForWindow("dlg_main_member");
  }
  std::vector<proto::OutNewOrderReq> Requests(int32_t msgId) {
    std::vector<proto::OutNewOrderReq> out;
    for (const std::string& body : TradeBodies(msgId)) {
      proto::OutNewOrderReq req;
      req.ParseFromString(body);
      out.push_back(req);
    }
    return out;
  }
  std::vector<int32_t> Serials(int32_t msgId) {
    std::vector<int32_t> out;
    for (const exsim::SimFrame& f : sim->Frames(exsim::Role::Trade)) {
      exsim::TradeFrame frame;
      if (exsim::ReadTradeFrame(f.bytes, &frame) && frame.msgId == msgId) out.push_back(frame.serial);
    }
    return out;
  }
  bool WaitForRequests(int32_t msgId, size_t count) {
    return driver.WaitFor([&] { return TradeBodies(msgId).size() >= count; });
  }
  // The grid's data rows (the totals row left out).
  int DataRows(CDlgBase* dlg, const std::string& grid) {
    const int rows = driver.GetRowCount(dlg, grid);
    return rows > 0 && driver.GetCellText(dlg, grid, rows - 1, 0) == "合计：" ? rows - 1 : rows;
  }
  // A visible menu of that layout, once shown.
  bool WaitForMenu(const std::string& layout) {
    return driver.WaitFor([&] {
      auto d = Newest(layout);
      return d != nullptr && d->IsWindowVisible();
    });
  }
};

}  // namespace

// The order menu opens the market order dialog from the worker; a confirmed
// buy goes out once with its serial, the dialog shows the exchange's number
// and the new position joins the grid. Meanwhile a second menu window is refused.
TEST_F(MainSpotCommands, MarketBuyFromTheMenuShowsItsNumberAndItsPosition) {
  CDlgBase* main = LogInClient();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver.Click(main, "textbtn.menuorder"));
  CDlgBase* order = WaitForWindow("dlg_order");
  ASSERT_NE(order, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(order, "textask2") == "02"; }));

  ASSERT_TRUE(driver.Click(main, "textbtn.menulimitorder"));
  std::string text;
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_EQ(text, "不能同时打开两个菜单窗口!");
  EXPECT_EQ(driver.FindDialog("dlg_limit"), nullptr);

  ASSERT_TRUE(driver.Click(order, "checkbutton1"));
  ASSERT_TRUE(driver.Click(order, "btn.ask"));
  ASSERT_TRUE(AnswerBox(IDYES, &text));
  EXPECT_NE(text.find("5050.02"), std::string::npos) << text;
  ASSERT_TRUE(WaitForRequests(80005, 1));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(order, "结果").find("订单成功!单号：5001") == 0; }));
  const std::vector<proto::OutNewOrderReq> sent = Requests(80005);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].szgoodscode(), "AG");
  EXPECT_EQ(sent[0].edirection(), proto::E_Order_Buy);
  EXPECT_EQ(sent[0].eordermode(), proto::E_OrderMode_Buy);
  EXPECT_EQ(sent[0].etradetype(), proto::E_TradeType_Open);
  EXPECT_EQ(sent[0].iclientprice(), 505002);
  EXPECT_NE(Serials(80005).at(0), 0);
  ASSERT_TRUE(driver.Click(order, "btn.ok"));
  ASSERT_TRUE(WaitForWindowGone("dlg_order"));

  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetCellText(main, "gridctrl_order", 0, 2) == "5001"; }));
  EXPECT_EQ(driver.GetCellText(main, "gridctrl_order", 0, 0), "AG");
  // The worker is free again: the limit menu opens its dialog.
  ASSERT_TRUE(driver.Click(main, "textbtn.menulimitorder"));
  CDlgBase* limit = WaitForWindow("dlg_limit");
  ASSERT_NE(limit, nullptr);
  ASSERT_TRUE(driver.Click(limit, "btn.close"));
  ASSERT_TRUE(WaitForWindowGone("dlg_limit"));
  Render(main, "main-spot-position");
  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
}

// A double-click on a position opens the close dialog for that position.
TEST_F(MainSpotCommands, PositionDoubleClickOpensTheCloseDialog) {
  CDlgBase* main = LogInClient("order.1 = AG 1 2\n");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetCellText(main, "gridctrl_order", 0, 2) == "1"; }));
  ASSERT_TRUE(driver.DoubleClickRow(main, "gridctrl_order", 0));
  CDlgBase* close = WaitForWindow("dlg_close");
  ASSERT_NE(close, nullptr);
  EXPECT_NE(driver.GetTitle(close).size() + driver.GetControlTitle(close, "symbol").size(), 0u);
  ASSERT_TRUE(driver.Click(close, "btn.close"));
  ASSERT_TRUE(WaitForWindowGone("dlg_close"));
  // The totals row is no position: nothing opens.
  ASSERT_TRUE(driver.DoubleClickRow(main, "gridctrl_order", 1));
  EXPECT_EQ(WaitForWindow("dlg_close", 500), nullptr);
  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
}

// Close all from a position's menu: both boxes must be answered yes, then one
// 80005 with order number -1 goes out and the answer empties the grid.
TEST_F(MainSpotCommands, CloseAllAsksTwiceThenSendsOneRequest) {
  CDlgBase* main = LogInClient("order.1 = AG 1 2\norder.2 = CU 1 2\n");
  ASSERT_NE(main, nullptr);
  exsim::SimSpotOrders book(*sim, 1001);
  book.AddPosition({1, "AG", 'b', 1, 505000, 2, '1'});
  book.AddPosition({2, "CU", 'b', 1, 60500, 0, '1'});
  ASSERT_TRUE(driver.WaitFor([&] { return DataRows(main, "gridctrl_order") == 2; }));

  for (int answered = 0; answered < 2; ++answered) {
    SCOPED_TRACE(answered);
    ASSERT_TRUE(driver.RightClick(main, "gridctrl_order", 0));
    ASSERT_TRUE(WaitForMenu("menu_orderchild"));
    if (answered == 0) Render(Newest("menu_orderchild").get(), "menu-orderchild");
    ASSERT_TRUE(driver.ClickMenuItem("item_allcloseorder"));
    std::string first, second;
    ASSERT_TRUE(AnswerThisBox(answered == 0 ? IDNO : IDYES, &first));
    EXPECT_EQ(first, "你确认全部平仓吗?");
    if (answered == 0) continue;
    ASSERT_TRUE(AnswerThisBox(IDYES, &second));
    EXPECT_EQ(second, "请再次确认是否全部平仓?");
  }
  ASSERT_TRUE(WaitForRequests(80005, 1));
  const std::vector<proto::OutNewOrderReq> sent = Requests(80005);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].iordersn(), -1);
  EXPECT_EQ(sent[0].etradetype(), proto::E_TradeType_Close);
  EXPECT_FALSE(sent[0].has_szgoodscode());
  EXPECT_EQ(sent[0].iuid(), 1001);
  // The session shows the closing answer in its own box; the grids follow once it is read.
  std::string shown;
  ASSERT_TRUE(AnswerThisBox(IDOK, &shown));
  EXPECT_EQ(shown.find("订单成功!单号："), 0u) << shown;
  ASSERT_TRUE(driver.WaitFor([&] { return DataRows(main, "gridctrl_order") == 0; }));
  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
}

// The delete button of a pending row asks, sends 80009 with the row's number,
// and the answer removes the row.
TEST_F(MainSpotCommands, DeletePendingOrderSendsItsNumberAndTheAnswerRemovesTheRow) {
  CDlgBase* main = LogInClient("order.21 = AG 1 1\n");
  ASSERT_NE(main, nullptr);
  exsim::SimSpotOrders book(*sim, 1001);
  book.AddPending({21, "AG", 's', 1, 510000, 2, '5'});
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetCellText(main, "gridctrl_limit", 0, 2) == "21"; }));
  ASSERT_TRUE(driver.Select(main, "tabctrl.main", 3));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindControl(main, "deletelimit21") != nullptr; }));
  ASSERT_TRUE(driver.Click(main, "deletelimit21"));
  std::string text;
  ASSERT_TRUE(AnswerThisBox(IDYES, &text));
  EXPECT_EQ(text, "你确认删除订单吗？单号：21");
  ASSERT_TRUE(WaitForRequests(80009, 1));
  const std::vector<proto::OutNewOrderReq> sent = Requests(80009);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].iordersn(), 21);
  std::string shown;
  ASSERT_TRUE(AnswerThisBox(IDOK, &shown));
  EXPECT_EQ(shown, "撤销成功!单号：21");
  ASSERT_TRUE(driver.WaitFor([&] { return DataRows(main, "gridctrl_limit") == 0; }));
  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
}

// A position's row button opens its menu; "修改订单" opens the change dialog,
// which sends 80007 and shows the exchange's number.
TEST_F(MainSpotCommands, ChangeOrderFromTheRowMenuSendsTheChange) {
  CDlgBase* main = LogInClient("order.1 = AG 1 2\n");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindControl(main, "orderchild1") != nullptr; }));
  ASSERT_TRUE(driver.Click(main, "orderchild1"));
  ASSERT_TRUE(WaitForMenu("menu_orderchild"));
  ASSERT_TRUE(driver.ClickMenuItem("item_changeorder"));
  CDlgBase* change = WaitForWindow("dlg_changeorder");
  ASSERT_NE(change, nullptr);
  EXPECT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(change, "btn.change") == "修改      单号:1"; }));
  ASSERT_TRUE(driver.Click(change, "btn.change"));
  ASSERT_TRUE(WaitForRequests(80007, 1));
  EXPECT_EQ(Requests(80007).at(0).iordersn(), 1);
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(change, "结果") == "修改成功!单号：1"; }));
  ASSERT_TRUE(driver.Click(change, "btn.ok"));
  ASSERT_TRUE(WaitForWindowGone("dlg_changeorder"));
  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
}

// The title bar's system menu follows the market shown: history is enabled
// on the spot market and the issue market's settings are not.
TEST_F(MainSpotCommands, SystemMenuDisablesWhatTheSpotMarketLacks) {
  CDlgBase* main = LogInClient();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver.Click(main, "textbtn.menusystem"));
  ASSERT_TRUE(WaitForMenu("menu_system"));
  std::map<std::string, bool> disabled;
  for (const auto& d : DuiSystem::GetAllDialogs())
    if (d->GetLayoutName() == "menu_system")
      for (const char* name : {"item_history", "item_SysSet"})
        if (CControlBase* c = d->GetControl(name)) disabled[name] = c->GetDisable();
  EXPECT_EQ(disabled["item_history"], false);
  EXPECT_EQ(disabled["item_SysSet"], true);
  Render(Newest("menu_system").get(), "main-menu-system");
  ASSERT_TRUE(driver.ClickMenuItem("item_history"));
  CDlgBase* history = WaitForWindow("dlg_history");
  ASSERT_NE(history, nullptr);
  ASSERT_TRUE(driver.Click(history, "btn.close"));
  ASSERT_TRUE(WaitForWindowGone("dlg_history"));
  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
}

// The member's quick sell goes out as 80038 at the sell price and the panel
// shows the answer in place of the form until "确定".
TEST_F(MainSpotCommands, MemberQuickSellSendsAndShowsItsAnswer) {
  CDlgBase* main = LogInMember();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] {
    return !driver.GetControlTitle(main, "textbid1").empty() && !driver.GetControlTitle(main, "textbid2").empty();
  }));
  const std::string sellText = driver.GetControlTitle(main, "textbid1") + driver.GetControlTitle(main, "textbid2");
  EXPECT_FALSE(driver.GetControlTitle(main, "comboboxnum").empty());
  // The member's positions are asked for again on every fourth tick of the 300 ms timer.
  EXPECT_TRUE(WaitForRequests(80036, 3));
  Render(main, "main-member-quickorder");
  ASSERT_TRUE(driver.Click(main, "btn.bid"));
  ASSERT_TRUE(WaitForRequests(80038, 1));
  const proto::OutNewOrderReq sent = Requests(80038).at(0);
  EXPECT_EQ(sent.edirection(), proto::E_Order_Sell);
  EXPECT_EQ(sent.eordermode(), 50);
  EXPECT_EQ(sent.etradetype(), proto::E_TradeType_Open);
  EXPECT_EQ(sent.iuid(), 77);
  EXPECT_EQ(std::to_string(sent.iclientprice()), [&] {
    std::string digits;
    for (char c : sellText)
      if (c != '.') digits += c;
    return digits;
  }());
  ASSERT_TRUE(driver.WaitFor([&] {
    CControlBase* result = driver.FindControl(main, "结果");
    return result != nullptr && result->IsShownOnScreen() &&
           driver.GetControlTitle(main, "结果").find("订单成功!单号：") == 0;
  }));
  EXPECT_FALSE(driver.FindControl(main, "btn.bid")->IsShownOnScreen());
  Render(main, "main-member-quickorder-result");
  ASSERT_TRUE(driver.Click(main, "btn.ok"));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindControl(main, "btn.bid")->IsShownOnScreen(); }));
  EXPECT_FALSE(driver.FindControl(main, "btn.bid")->GetDisable());
  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
}

// A lower-pane list tab asks the exchange for its list when it is shown and
// its list has not come yet; the marker slides under the chosen tab.
TEST_F(MainSpotCommands, FundFlowTabRequestsItsListWhenShown) {
  CDlgBase* main = LogInClient();
  ASSERT_NE(main, nullptr);
  const size_t before = TradeBodies(80017).size();
  ASSERT_TRUE(driver.Select(main, "tabctrl.main", 6));
  ASSERT_TRUE(WaitForRequests(80017, before + 1));
  // Five tabs before it show: the delivery tab is hidden by the log-in's settings.
  EXPECT_EQ(driver.FindControl(main, "tabselect")->GetPositionText(), "455,30,545,36");
  ASSERT_TRUE(driver.Select(main, "tabctrl.main", 0));
  EXPECT_TRUE(driver.WaitFor([&] { return driver.FindControl(main, "tabselect")->GetPositionText() == "0,30,90,36"; }));
  EXPECT_EQ(TradeBodies(80017).size(), before + 1);
  Render(main, "main-spot-fundflow");
  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
}

// A pushed quote reaches the window through the event sink: the quote list,
// the board, the position's latest price and one floating profit in its row,
// the totals row and the funds bar all move with it.
TEST_F(MainSpotCommands, PushedQuoteMovesTheListTheBoardAndTheProfit) {
  CDlgBase* main = LogInClient("order.1 = AG 1 2 505002\n");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetCellText(main, "gridctrl_order", 0, 2) == "1"; }));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetCellText(main, "gridctrl_quote", 0, 3) == "5050.00"; }));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetCellText(main, "gridctrl_order", 0, 14) == "-0.02"; }));
  // Pushed again while waiting: a board snapshot still on its way would put the older price back.
  int polls = 0;
  ASSERT_TRUE(driver.WaitFor([&] {
    if (polls++ % 100 == 0) market->PushQuote("AG", 506000);
    return driver.GetCellText(main, "gridctrl_quote", 0, 3) == "5060.00";
  }));
  EXPECT_EQ(driver.GetCellText(main, "gridctrl_quote", 0, 4), "5060.02");
  EXPECT_TRUE(driver.WaitFor([&] {
    return driver.GetControlTitle(main, "AGtextbid1") + driver.GetControlTitle(main, "AGtextbid2") == "5060.00";
  }));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetCellText(main, "gridctrl_order", 0, 11) == "5060.00"; }));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetCellText(main, "gridctrl_order", 0, 14) != "-0.02"; }));
  const std::string profit = driver.GetCellText(main, "gridctrl_order", 0, 14);
  EXPECT_GT(std::strtod(profit.c_str(), nullptr), 0) << profit;
  EXPECT_EQ(driver.GetCellText(main, "gridctrl_order", 1, 14), profit);
  EXPECT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(main, "浮动盈亏") == profit; }))
      << driver.GetControlTitle(main, "浮动盈亏") << " vs " << profit;
  // A gain is red wherever it shows.
  auto* grid = dynamic_cast<CDuiGridCtrl*>(driver.FindControl(main, "gridctrl_order"));
  ASSERT_NE(grid, nullptr);
  for (int row : {0, 1}) {
    GridItemInfo cell;
    ASSERT_TRUE(grid->GetCellInfo(row, 14, cell));
    EXPECT_EQ(cell.color, kRiseColor) << row;
  }
  EXPECT_EQ(dynamic_cast<CControlBaseFont*>(driver.FindControl(main, "浮动盈亏"))->GetTextColor(), kRiseColor);
  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
}

// A burst of quotes writes the rows of the goods it changed and leaves the
// others alone: a mark put in silver's row outlives a pushed copper quote.
TEST_F(MainSpotCommands, PushedQuoteRewritesOnlyTheRowsOfItsGoods) {
  CDlgBase* main = LogInClient();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetCellText(main, "gridctrl_quote", 1, 1) == "CU"; }));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetCellText(main, "gridctrl_quote", 0, 3) == "5050.00"; }));
  auto* list = dynamic_cast<CDuiGridCtrl*>(driver.FindControl(main, "gridctrl_quote"));
  ASSERT_NE(list, nullptr);
  // A board snapshot asked for at log-in rightly rewrites every row, so the
  // mark is put back and the push made again until the snapshots are in.
  uint32_t price = 60700;
  EXPECT_TRUE(driver.WaitFor(
      [&] {
        {
          std::lock_guard lock(list->RowLock());
          list->SetSubItem(0, 3, "mark");
        }
        // Two pushes, one after the other: once the second shows, the
        // refresh of the first has run to its end.
        for (int push = 0; push < 2; ++push) {
          const std::string shown = std::to_string(price += 10);
          market->PushQuote("CU", price);
          if (!driver.WaitFor([&] { return driver.GetCellText(main, "gridctrl_quote", 1, 3) == shown; }, 5000))
            return false;
        }
        return driver.GetCellText(main, "gridctrl_quote", 0, 3) == "mark";
      },
      30000));
  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
}

// A member's operator ordering for a client may not open the order dialogs
// of the client's own account: the order menu tells so and opens nothing.
TEST_F(MainSpotCommands, ProxyModeRefusesTheOrderDialogs) {
  StartExchange("", std::string(kShellMarket) + "user.x1 = xpw 3001 -\n");
  WriteConfig("Type=1\nTypeD=0");
  StartApp();
  CDlgBase* login = WaitForLoginReady("dlg_login_member");
  ASSERT_NE(login, nullptr);
  driver.TypeText(login, "exchangename", "x1");
  driver.TypeText(login, "exchangepwd", "xpw");
  TypeLogin(login, "m1", "mpw");
  CDlgBase* main = WaitForWindow("dlg_main");
  ASSERT_NE(main, nullptr);
  for (const char* command : {"textbtn.menuorder", "textbtn.menulimitorder"}) {
    SCOPED_TRACE(command);
    ASSERT_TRUE(driver.Click(main, command));
    std::string text;
    ASSERT_TRUE(AnswerThisBox(IDOK, &text));
    EXPECT_EQ(text, DuiSystem::GetString("DTips"));
  }
  EXPECT_EQ(driver.FindDialog("dlg_order"), nullptr);
  EXPECT_EQ(driver.FindDialog("dlg_limit"), nullptr);
  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
}

// The board's sell button opens the market order dialog for that goods with
// selling only.
TEST_F(MainSpotCommands, BoardSellButtonOpensASellOnlyOrder) {
  CDlgBase* main = LogInClient();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindControl(main, "textbutton1CU") != nullptr; }));
  ASSERT_TRUE(driver.Click(main, "textbutton1CU"));
  CDlgBase* order = WaitForWindow("dlg_order");
  ASSERT_NE(order, nullptr);
  EXPECT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(order, "symbol") == "铜"; }));
  EXPECT_TRUE(driver.WaitFor([&] {
    CControlBase* sell = driver.FindControl(order, "btn.bid");
    CControlBase* buy = driver.FindControl(order, "btn.ask");
    return sell != nullptr && buy != nullptr && sell->IsShownOnScreen() && !buy->IsShownOnScreen();
  }));
  ASSERT_TRUE(driver.Click(order, "btn.close"));
  ASSERT_TRUE(WaitForWindowGone("dlg_order"));
  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
}

// The system menu's password change opens in free mode: the user picks the
// password kind and may cancel.
TEST_F(MainSpotCommands, PasswordChangeOpensFromTheSystemMenu) {
  CDlgBase* main = LogInClient();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver.Click(main, "textbtn.menusystem"));
  ASSERT_TRUE(WaitForMenu("menu_system"));
  ASSERT_TRUE(driver.ClickMenuItem("item_password"));
  CDlgBase* password = WaitForWindow("dlg_password");
  ASSERT_NE(password, nullptr);
  for (const char* name : {"radio_button_1", "radio_button_2", "取消"}) {
    CControlBase* c = driver.FindControl(password, name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_FALSE(c->GetDisable()) << name;
  }
  ASSERT_TRUE(driver.Click(password, "取消"));
  ASSERT_TRUE(WaitForWindowGone("dlg_password"));
  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
}
