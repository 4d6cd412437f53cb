// The main window's market areas after a log-in: the listing area of a
// listing right with its quotes, searches, views, tab marker, history
// pickers and cancels; the switch between the three areas; and renders of
// each area and of the member window.

#include "ShellFixture.h"
#include "dui/ControlBase.h"
#include "dui/DuiSystem.h"
#include "exchange_sim/SimListingMarket.h"
#include "qx_tradeserver_out_struct_lt.pb.h"

namespace {

const char* const kMarketsMarket =
    "[market]\n"
    "digest = sha1\n"
    "user.lister = pw 3101 2\n"
    "user.all = pw 3103 123\n"
    "goods.AG = 2 500000 510000 490000 505000 白银\n"
    "fund = 12345600\n";

const char* const kListing =
    "[listing]\n"
    "group.1 = M 金属\n"
    "group.2 = S 钢材\n"
    "goods.AG = 11 1 2 白银 | 纯度,产地\n"
    "goods.RB = 12 2 0 螺纹钢\n"
    "attribute.1 = 1 纯度 99.9\n"
    "buy.301 = AG 512000 1000 800 7\n"
    "buy.302 = RB 3800 500 500 1\n"
    "sell.401 = AG 515000 300 300 1\n"
    "order.5 = AG b 1 1 512000 1000\n"
    "quote.AG = 516000 509000 512000 510000 1200 61440000\n"
    "quote.RB = 3900 3700 3800 3750 500 190000\n"
    "fund = 1000000\n";

class MainMarkets : public ShellFixture {
 protected:
  void StartMarkets() {
    StartExchange("", kMarketsMarket);
    std::string error;
    auto data = exsim::ParseListingData(kListing, &error);
    ASSERT_TRUE(data) << error;
    listing = std::make_unique<exsim::SimListingMarket>(*sim, std::move(*data));
    WriteConfig();
    StartApp();
  }

  std::unique_ptr<exsim::SimListingMarket> listing;
};

}  // namespace

TEST_F(MainMarkets, ListingRightShowsTheListingAreaWithItsQuotes) {
  StartMarkets();
  CDlgBase* main = LogInTo("dlg_main", "lister", "pw");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return !driver.GetControlTitle(main, "SysTm").empty(); }));

  // The one market takes the whole width; the other areas stay hidden.
  EXPECT_TRUE(Shown(main, "M_GP"));
  EXPECT_FALSE(Shown(main, "M_OTC"));
  EXPECT_FALSE(Shown(main, "M_SL"));
  EXPECT_EQ(Pos(main, "M_GP"), "0,32,-0,-0");
  // The head requests of the listing panels.
  for (int32_t id : {100019, 100021, 100031, 100039})
    EXPECT_TRUE(sim->WaitUntil([&] { return !TradeBodies(id).empty(); }, std::chrono::seconds(10))) << id;
  // The buy listings reach the registered grid, the fund its texts.
  EXPECT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(main, "GP_QuoteL") > 0; }, 15000));
  EXPECT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(main, "GP_Fund1_Date") != "--"; }, 15000));
  EXPECT_EQ(TextColor(main, "BtnQuote1_Gp"), "00FFFF");
  Render(main, "main-listing");

  // The search of the buy view asks for buy listings.
  const size_t listings = TradeBodies(100033).size();
  ASSERT_TRUE(driver.Click(main, "FindQuote"));
  ASSERT_TRUE(sim->WaitUntil([&] { return TradeBodies(100033).size() > listings; }, std::chrono::seconds(10)));
  QX::TRADE::OUTSTRUCT_PROTO::LTOutGetAlListingOrderReq req;
  ASSERT_TRUE(req.ParseFromString(TradeBodies(100033).back()));
  EXPECT_EQ(req.eorderdirection(), 'b');

  // The group box shows the groups' names: the chosen one narrows the
  // search and the goods names to that group.
  // Item 0 is "不限".
  ASSERT_TRUE(driver.WaitFor(
      [&] { return driver.Select(main, "FindComb_PZ", 1) && driver.GetControlTitle(main, "FindComb_PZ") == "金属"; },
      15000));
  ASSERT_TRUE(driver.Click(main, "FindQuote"));
  ASSERT_TRUE(sim->WaitUntil([&] { return TradeBodies(100033).size() > listings + 1; }, std::chrono::seconds(10)));
  ASSERT_TRUE(req.ParseFromString(TradeBodies(100033).back()));
  EXPECT_EQ(req.igroupid(), 1);

  // The goods-quote view swaps the panes; its 10 s refresh asks for goods quotes.
  ASSERT_TRUE(driver.Click(main, "BtnQuote3_Gp"));
  EXPECT_TRUE(driver.WaitFor([&] {
    return Shown(main, "QuoteSymbol_GP") && !Shown(main, "QuoteList_GP") && TextColor(main, "BtnQuote1_Gp") == "FFFFFF" &&
           TextColor(main, "BtnQuote3_Gp") == "00FFFF";
  }));
  EXPECT_EQ(TextColor(main, "BtnQuote2_Gp"), "FFFFFF");
  const size_t quotes = TradeBodies(100035).size();
  // The refresh's ten seconds pass at once.
  DuiSystem::SkipTimerTime(10000);
  EXPECT_TRUE(sim->WaitUntil([&] { return TradeBodies(100035).size() > quotes; }, std::chrono::seconds(25)));
  EXPECT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(main, "GP_QuoteS") > 0; }, 15000));
  Render(main, "main-listing-quotes");

  // The marker follows the tab; the history radio opens the tab's pickers.
  ASSERT_TRUE(driver.Select(main, "TabOrder_GP", 2));
  EXPECT_TRUE(driver.WaitFor([&] { return Pos(main, "tabselectGp") == "182,31,272,37"; }));
  ASSERT_TRUE(driver.Select(main, "TabOrder_GP", 0));
  CControlBase* picker = driver.FindControl(main, "Gp_tab1_nw1");
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->GetDisable());
  ASSERT_TRUE(driver.Click(main, "Gp_tab1_rbtn2"));
  EXPECT_TRUE(driver.WaitFor([&] { return !picker->GetDisable(); }));

  // A cancel answered no sends nothing; answered yes it sends the order's cancel.
  EXPECT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(main, "Order1_GP") > 0; }, 15000));
  for (int answer : {IDNO, IDYES}) {
    ASSERT_TRUE(driver.Click(main, "BtnCHD5"));
    std::string text;
    ASSERT_TRUE(AnswerBox(answer, &text));
    EXPECT_EQ(text, "确定要撤销委托单：5吗？");
  }
  ASSERT_TRUE(sim->WaitUntil([&] { return TradeBodies(100005).size() == 1; }, std::chrono::seconds(10)));
  QX::TRADE::OUTSTRUCT_PROTO::LTOutNewOrderReq cancel;
  ASSERT_TRUE(cancel.ParseFromString(TradeBodies(100005).front()));
  EXPECT_EQ(cancel.iordersn(), 5);
  CloseMain(main);
}

TEST_F(MainMarkets, SwitchButtonsShowOneAreaAtATime) {
  StartMarkets();
  CDlgBase* main = LogInTo("dlg_main", "all", "pw");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return !driver.GetControlTitle(main, "SysTm").empty(); }));
  EXPECT_TRUE(Shown(main, "M_OTC"));
  Render(main, "main-spot");
  const struct {
    const char* button;
    const char* area;
    const char* render;
  } cases[] = {{"Change_Gp", "M_GP", "main-switch-listing"},
               {"Change_SL", "M_SL", "main-issue"},
               {"Change_OTC", "M_OTC", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(driver.Click(main, c.button));
    // The area shows first, then the buttons take their colours.
    EXPECT_TRUE(driver.WaitFor([&] { return Shown(main, c.area) && TextColor(main, c.button) == "00FFFF"; }));
    for (const char* area : {"M_OTC", "M_GP", "M_SL"})
      if (std::string(area) != c.area) EXPECT_FALSE(Shown(main, area)) << area;
    for (const char* button : {"Change_OTC", "Change_Gp", "Change_SL"})
      EXPECT_EQ(TextColor(main, button), std::string(button) == c.button ? "00FFFF" : "FFFFFF") << button;
    if (c.render != nullptr) Render(main, c.render);
  }
  CloseMain(main);
}

TEST_F(MainMarkets, MemberWindowRenders) {
  StartExchange("", std::string(kShellMarket) + "user.x1 = xpw 3001 -\n");
  WriteConfig("Type=0");
  StartApp();
  CDlgBase* login = WaitForLoginReady("dlg_login_member");
  ASSERT_NE(login, nullptr);
  driver.TypeText(login, "exchangename", "x1");
  driver.TypeText(login, "exchangepwd", "xpw");
  TypeLogin(login, "m1", "mpw");
  CDlgBase* main = WaitForWindow("dlg_main_member");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return !driver.GetControlTitle(main, "SysTm").empty(); }));
  Render(main, "main-member");
  CloseMain(main);
}
