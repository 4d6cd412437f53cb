// The main window's market areas after a log-in: the listing area of a
// listing right with its quotes, searches, views, tab marker, history
// pickers and cancels; the switch between the three areas; and renders of
// each area and of the member window.

#include "ShellFixture.h"
#include "dui/ControlBase.h"
#include "dui/DuiEdit.h"
#include "dui/DuiSystem.h"
#include "base/Gbk.h"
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
    "attribute.2 = 5 产地 天津,上海\n"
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
  CDlgBase* main = LogInToMain("lister", "pw");
  ASSERT_NE(main, nullptr);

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
  // The panels' own refills may ask for listings meanwhile: the search is
  // one of the requests sent after the click.
  const size_t searched = TradeBodies(100033).size();
  ASSERT_TRUE(driver.Click(main, "FindQuote"));
  EXPECT_TRUE(sim->WaitUntil(
      [&] {
        const auto bodies = TradeBodies(100033);
        for (size_t i = searched; i < bodies.size(); ++i)
          if (req.ParseFromString(bodies[i]) && req.igroupid() == 1) return true;
        return false;
      },
      std::chrono::seconds(10)));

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
  CDlgBase* main = LogInToMain("all", "pw");
  ASSERT_NE(main, nullptr);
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
      if (std::string(area) != c.area) { EXPECT_FALSE(Shown(main, area)) << area; }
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

// The quality standards: a listing's row shows its goods' attributes for
// reading; the listing request lets the user choose them and sends the choice.
TEST_F(MainMarkets, QualityStandardsShowAndTheChosenOnesGoWithTheListing) {
  StartMarkets();
  CDlgBase* main = LogInTo("dlg_main", "lister", "pw");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindControl(main, "BtnQStQ301") != nullptr; }, 15000));
  // The grid is cleared and refilled when the listing answer comes after the
  // rows the view first showed: a click that lands during the refill reaches
  // no row, and a person clicks again.
  CDlgBase* shown = nullptr;
  for (int tries = 0; tries < 3 && shown == nullptr; ++tries) {
    if (Newest("dlg_QualityDetail") == nullptr) { ASSERT_TRUE(driver.Click(main, "BtnQStQ301")); }
    shown = WaitForWindow("dlg_QualityDetail", 5000);
  }
  ASSERT_NE(shown, nullptr);
  // Its set-up lays a row out per attribute of the goods, the last one last.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindControl(shown, "纯度") != nullptr; }));
  EXPECT_EQ(driver.GetControlTitle(shown, "Text1"), "产地");
  EXPECT_EQ(driver.GetControlTitle(shown, "Text2"), "纯度");
  auto* purity = dynamic_cast<CDuiEdit*>(driver.FindControl(shown, "纯度"));
  ASSERT_NE(purity, nullptr);
  EXPECT_TRUE(purity->GetReadOnly());
  EXPECT_TRUE(driver.FindControl(shown, "产地")->GetDisable());
  Render(shown, "quality-read");
  ASSERT_TRUE(driver.Click(shown, "btn.close"));
  ASSERT_TRUE(WaitForWindowGone("dlg_QualityDetail"));

  ASSERT_TRUE(driver.Click(main, "Req_Gp"));
  CDlgBase* request = WaitForWindow("dlg_OrderGpReq");
  ASSERT_NE(request, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return driver.Select(request, "Gp_PZ", 0) && driver.GetControlTitle(request, "Gp_PZ") == "金属"; }));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.Select(request, "Gp_SP", 0) && driver.GetControlTitle(request, "Gp_SP") == "白银"; }));
  ASSERT_TRUE(driver.Click(request, "btn.ZLBZ"));
  CDlgBase* choice = WaitForWindow("dlg_QualityDetail");
  ASSERT_NE(choice, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindControl(choice, "纯度") != nullptr; }));
  EXPECT_FALSE(driver.FindControl(choice, "产地")->GetDisable());
  ASSERT_TRUE(driver.Select(choice, "产地", 1));
  ASSERT_TRUE(driver.TypeText(choice, "纯度", "99.99"));
  Render(choice, "quality-choose");
  ASSERT_TRUE(driver.Click(choice, "btn.OK"));
  ASSERT_TRUE(WaitForWindowGone("dlg_QualityDetail"));
  driver.TypeText(request, "Gp_JG", "12.34");
  driver.TypeText(request, "Gp_JYSL", "10");
  driver.TypeText(request, "Gp_ZXSL", "10");
  ASSERT_TRUE(driver.Click(request, "btn.REQ"));
  ASSERT_TRUE(sim->WaitUntil([&] { return TradeBodies(100001).size() == 1; }, std::chrono::seconds(10)));
  QX::TRADE::OUTSTRUCT_PROTO::LTOutNewOrderReq sent;
  ASSERT_TRUE(sent.ParseFromString(TradeBodies(100001).front()));
  EXPECT_EQ(base::GbkToUtf8(sent.szidattribute()), "产地:上海,纯度:99.99");
  EXPECT_EQ(sent.szgoodscode(), "AG");
  ASSERT_TRUE(driver.Click(request, "btn.close"));
  ASSERT_TRUE(WaitForWindowGone("dlg_OrderGpReq"));

  // Taking up a listing and a listing's detail show its standards for reading.
  const std::pair<const char*, const char*> readers[] = {{"BtnDelist301", "dlg_OrderDelistReq"},
                                                         {"BtnGPDetail301", "dlg_OrderGpDetail"}};
  for (const auto& [button, layout] : readers) {
    SCOPED_TRACE(layout);
    ASSERT_TRUE(driver.Click(main, button));
    CDlgBase* dlg = WaitForWindow(layout);
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(driver.Click(dlg, "btn.ZLBZ"));
    CDlgBase* read = WaitForWindow("dlg_QualityDetail");
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(driver.WaitFor([&] { return driver.FindControl(read, "纯度") != nullptr; }));
    EXPECT_EQ(driver.GetControlTitle(read, "Text2"), "纯度");
    auto* edit = dynamic_cast<CDuiEdit*>(driver.FindControl(read, "纯度"));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->GetReadOnly());
    ASSERT_TRUE(driver.Click(read, "btn.close"));
    ASSERT_TRUE(WaitForWindowGone("dlg_QualityDetail"));
    ASSERT_TRUE(driver.Click(dlg, "btn.close"));
    ASSERT_TRUE(WaitForWindowGone(layout));
  }
  CloseMain(main);
}
