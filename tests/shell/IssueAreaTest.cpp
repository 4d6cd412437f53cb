// The main window's issue-market area after an issue-market log-in against
// the simulated exchange: the trees and their default pages, type-ahead on
// the buy page, the shortcut and chart buttons, the lock page and its unlock,
// and renders of the area.
#include <fstream>

#include "ChartPanelRow.h"
#include "IssueShellFixture.h"
#include "dui/ControlBase.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiSystem.h"
#include "dui/DuiTreeCtrl.h"
#include "exchange_sim/SimPackets.h"
#include "session/DataProcess.h"
#include "session/PriceFunctions.h"
#include "session/ShellServices.h"
#include "session/SlDataStore.h"
#include "session/sl/SlChart.h"
#include "shell/SlChartView.h"

namespace {

// The account "issuer" lands directly in the issue area, while "both" has two markets and reaches
// it through Change_SL. Tests that need the market switch therefore log in as "both".
const char* const kIssueMarket =
    "[market]\n"
    "digest = sha1\n"
    "user.issuer = pw 3105 3\n"
    "user.both = pw 3106 13\n"
    "goods.AG = 2 500000 510000 490000 505000 白银\n"
    "fund = 12345600\n";

// Twenty goods give the tests known codes: typing SL001 matches the ten from SL0010 to SL0019, and
// SL0003 carries the name 商品3.
const char* const kIssue =
    "[issue]\n"
    "day = 1700000000\n"
    "generate = 20 SL\n";

// Records the chart requests the area's buttons make.
class ChartRequests : public CPassingEventHandler {
 public:
  // The lock lets requests be recorded on one thread while the test polls Calls() on another. The
  // unnamed argument is not recorded, so no test can check it.
  void OnChartGoods(int period, int mode, const std::string& code, int wanted, int, int multiDay) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back({period, mode, code, wanted, multiDay});
  }
  struct Call {
    int period, mode;
    std::string code;
    int wanted, multiDay;
  };
  // Returns a copy made under the lock, so the test can walk through it while further requests are
  // still being added.
  std::vector<Call> Calls() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
  }

 private:
  std::mutex m_mutex;
  std::vector<Call> m_calls;
};

class IssueArea : public IssueShellFixture {
 protected:
  // The chart button test installs a handler that lives on its own stack, and a failed assertion
  // there returns before the test takes it out again. Clearing the handler here, ahead of the base
  // tear-down, keeps the session from calling a dead object during the shutdown.
  void TearDown() override {
    CDataProcess::GetInstance()->m_eventHandler.Set(nullptr);
    ShellFixture::TearDown();
  }
  // Brings up the exchange, writes the configuration, starts the application and logs in, in that
  // order, because the application needs both the exchange and its settings when it starts. A null
  // result means that a step failed, so each test asserts on it before using the window.
  CDlgBase* StartAndLogIn(const std::string& setLines = "", const std::string& account = "issuer") {
    if (!StartIssueExchange(kIssueMarket, kIssue)) return nullptr;
    WriteConfig();
    // Append mode keeps what WriteConfig has just written. The stream is a temporary, so the file
    // is flushed and closed at the end of this statement, before StartApp runs.
    if (!setLines.empty()) std::ofstream(home + "/config.ini", std::ios::app) << "[Set]\n" << setLines << "\n";
    StartApp();
    return LogInToMain(account);
  }
  // Input at a point of the chart (in its own coordinates) through the window's input entry.
  bool ChartInput(CDlgBase* dlg, CControlBase* chart, DuiInput::Kind kind, int x, int y) {
    DuiInput in;
    in.kind = kind;
    in.x = chart->GetRect().left + x;
    in.y = chart->GetRect().top + y;
    return driver.Inject(dlg, in);
  }
  // The one page panel of "RightDisplay" on screen, or "" with none.
  std::string ShownPage(CDlgBase* dlg) {
    std::string shown;
    // Names are joined rather than returned at the first hit, so two panels on screen at once give
    // a text such as "买入卖出", which equals no page name and fails the comparison. A page outside
    // these four, such as 预埋单, counts as none.
    for (const char* item : {"买入", "卖出", "双向委托", "撤单"})
      if (Shown(dlg, item)) shown += item;
    return shown;
  }
};

}  // namespace

TEST_F(IssueArea, TreesShowTheirDefaultPagesAndTheBuyPageListsTypedCodes) {
  CDlgBase* main = StartAndLogIn();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(Shown(main, "M_SL"));
  EXPECT_TRUE(Shown(main, "SLTradePage"));
  EXPECT_FALSE(Shown(main, "SLLockPage"));
  EXPECT_TRUE(driver.WaitFor([&] { return ShownPage(main) == "买入"; }));
  EXPECT_EQ(driver.GetControlTitle(main, "RightTop_t1"), "买入");
  EXPECT_TRUE(Shown(main, "交易"));
  EXPECT_NE(driver.FindControl(main, "Jy_Tree"), nullptr);
  // The issue market's goods and the positions the buy page shows.
  EXPECT_TRUE(sim->WaitUntil([&] { return !TradeBodies(200070).empty(); }, std::chrono::seconds(10)));
  EXPECT_TRUE(sim->WaitUntil([&] { return !TradeBodies(200053).empty(); }, std::chrono::seconds(10)));

  // Typing a code prefix lists the matching goods within a tick of the page timer.
  auto* box = dynamic_cast<CDuiComboBox*>(driver.FindControl(main, "Jy_n1_d1_edt1"));
  ASSERT_NE(box, nullptr);
  // The text is typed again on each poll because the goods may not have arrived at the first
  // attempt. Ten entries are expected, SL0010 to SL0019.
  ASSERT_TRUE(driver.WaitFor(
      [&] { return driver.TypeText(main, "Jy_n1_d1_edt1", "SL001") && box->GetItemCount() >= 10; }, 20000));
  // Checks each entry and not just the count: rfind with position 0 finds the text only at the
  // very start of the name, so a code that merely contains SL001 would fail.
  for (int i = 0; i < box->GetItemCount(); ++i) {
    DuiComboItem item;
    ASSERT_TRUE(box->GetItem(i, item));
    EXPECT_EQ(item.name.rfind("SL001", 0), 0u) << item.name;
  }
  // A complete code settles on one of the goods, which shows in the name box filling itself.
  ASSERT_TRUE(driver.TypeText(main, "Jy_n1_d1_edt1", "SL0003"));
  EXPECT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(main, "Jy_n1_d1_edt2") == "商品3"; }));
  Render(main, "main-issue-area");

  // Each tree button shows its category with its default item.
  const struct {
    const char* button;
    const char* category;
    const char* item;
  } trees[] = {{"Tree2", "发行", "申购"}, {"Tree3", "交收", "提货申请"}, {"Tree4", "托管", "托管申请"},
               {"Tree1", "交易", "买入"}};
  // Tree1 comes last so that the loop ends on the buy page, which the checks after it start from.
  // In each round exactly one category may be visible and exactly one button may have the
  // highlight colour, so a category left showing from the round before is caught.
  for (const auto& t : trees) {
    SCOPED_TRACE(t.button);
    ASSERT_TRUE(driver.Click(main, t.button));
    EXPECT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(main, "RightTop_t1") == t.item; }));
    for (const char* category : {"交易", "发行", "交收", "托管"})
      EXPECT_EQ(Shown(main, category), std::string(category) == t.category) << category;
    for (const char* button : {"Tree1", "Tree2", "Tree3", "Tree4"})
      EXPECT_EQ(TextColor(main, button), std::string(button) == t.button ? "E6C15A" : "E8EAED") << button;
  }
  EXPECT_TRUE(driver.WaitFor([&] { return ShownPage(main) == "买入"; }));

  // The shortcut buttons show their trading pages and mark them in the tree.
  const std::pair<const char*, const char*> shortcuts[] = {{"SLQKBtn2", "卖出"}, {"SLQKBtn3", "撤单"}, {"SLQKBtn1", "买入"}};
  auto* tree = dynamic_cast<CDuiTreeCtrl*>(driver.FindControl(main, "Jy_Tree"));
  ASSERT_NE(tree, nullptr);
  // The list starts with 卖出 because the buy page is already on screen, and each entry differs from
  // the one before it. The wait can therefore not be satisfied by the page that was there before
  // the click.
  for (const auto& [button, page] : shortcuts) {
    ASSERT_TRUE(driver.Click(main, button));
    EXPECT_TRUE(driver.WaitFor([&] { return ShownPage(main) == page; })) << button;
    EXPECT_EQ(driver.GetControlTitle(main, "RightTop_t1"), page);
    DuiTreeNode node;
    // The selection is read back from the tree itself, since the page could change while the tree
    // still marked the old item.
    ASSERT_TRUE(tree->GetNode(tree->GetSelectNode(), node));
    EXPECT_EQ(node.title, page);
  }
  // A tree item shows its page and asks for its data; a heading changes nothing.
  const size_t orders = TradeBodies(200049).size();
  ASSERT_TRUE(driver.SelectNode(main, "Jy_Tree", "jy.4"));
  EXPECT_TRUE(driver.WaitFor([&] { return ShownPage(main) == "撤单"; }));
  EXPECT_EQ(driver.GetControlTitle(main, "RightTop_t1"), "撤单");
  EXPECT_TRUE(sim->WaitUntil([&] { return TradeBodies(200049).size() > orders; }, std::chrono::seconds(10)));
  ASSERT_TRUE(driver.SelectNode(main, "Jy_Tree", "cx"));
  ASSERT_TRUE(driver.SelectNode(main, "Jy_Tree", "jy"));
  // 刷新 re-asks the order pages: once its query arrives, the headings were taken.
  const size_t refreshed = TradeBodies(200049).size();
  // Selecting a heading has no visible result to wait for, so this click serves as a marker: it
  // comes after both headings, and the title and page are checked only when its query has reached
  // the exchange.
  ASSERT_TRUE(driver.Click(main, "SLQKBtn6"));
  ASSERT_TRUE(sim->WaitUntil([&] { return TradeBodies(200049).size() > refreshed; }, std::chrono::seconds(10)));
  EXPECT_EQ(driver.GetControlTitle(main, "RightTop_t1"), "撤单");
  EXPECT_EQ(ShownPage(main), "撤单");
  CloseMain(main);
}

TEST_F(IssueArea, LockPageNeedsTheLoginPasswordAndKeepsTheLockAcrossTheSwitch) {
  // The lock button needs a LockTm setting to work, and the account needs both markets for the
  // switch that follows.
  CDlgBase* main = StartAndLogIn("LockTm=5", "both");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver.Click(main, "Change_SL"));
  ASSERT_TRUE(driver.WaitFor([&] { return Shown(main, "M_SL") && ShownPage(main) == "买入"; }));
  // Locking swaps the trade page for the lock page and also hides the page panel and the tree
  // category, so nothing of the trading area stays visible behind it.
  ASSERT_TRUE(driver.Click(main, "SLGPBtn17"));
  ASSERT_TRUE(driver.WaitFor([&] { return Shown(main, "SLLockPage"); }));
  EXPECT_FALSE(Shown(main, "SLTradePage"));
  EXPECT_EQ(ShownPage(main), "");
  EXPECT_FALSE(Shown(main, "交易"));
  Render(main, "main-issue-locked");

  // A wrong password keeps the lock; the edit is emptied either way.
  ASSERT_TRUE(driver.TypeText(main, "lock_edt", "wrong"));
  ASSERT_TRUE(driver.Click(main, "SLQKBtn7"));
  std::string text;
  // The message box has to be answered before the edit is checked; its text is collected on the
  // way to tell this refusal from another message.
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_EQ(text, "密码错误，请重新输入!");
  EXPECT_EQ(driver.GetControlTitle(main, "lock_edt"), "");
  EXPECT_TRUE(Shown(main, "SLLockPage"));

  // The switch back to the issue area keeps the lock page; so does the
  // maximised quote part and its way back.
  ASSERT_TRUE(driver.Click(main, "Change_OTC"));
  ASSERT_TRUE(driver.WaitFor([&] { return !Shown(main, "M_SL"); }));
  ASSERT_TRUE(driver.Click(main, "Change_SL"));
  EXPECT_TRUE(driver.WaitFor([&] { return Shown(main, "M_SL"); }));
  EXPECT_TRUE(Shown(main, "SLLockPage"));
  EXPECT_EQ(ShownPage(main), "");
  // The same button works as a toggle. Maximising hides TradeSL and moves the last number of
  // QuoteSL's position from -365 to -27, which gives the quote part 338 more units; the second
  // click must restore exactly the old position.
  ASSERT_TRUE(driver.Click(main, "SLGPBtn13"));
  EXPECT_TRUE(driver.WaitFor([&] { return !Shown(main, "TradeSL"); }));
  EXPECT_EQ(Pos(main, "QuoteSL"), "1,33,-1,-27");
  ASSERT_TRUE(driver.Click(main, "SLGPBtn13"));
  EXPECT_TRUE(driver.WaitFor([&] { return Shown(main, "TradeSL"); }));
  EXPECT_EQ(Pos(main, "QuoteSL"), "1,33,-1,-365");
  EXPECT_TRUE(Shown(main, "SLLockPage"));
  EXPECT_EQ(ShownPage(main), "");

  // The log-in password, with spaces around it, unlocks onto the buy page.
  ASSERT_TRUE(driver.TypeText(main, "lock_edt", " pw "));
  ASSERT_TRUE(driver.Click(main, "SLQKBtn7"));
  // All three conditions are polled together, so a moment in which the lock page is gone but the
  // buy page is not yet back does not pass.
  EXPECT_TRUE(driver.WaitFor(
      [&] { return Shown(main, "SLTradePage") && !Shown(main, "SLLockPage") && ShownPage(main) == "买入"; }));
  EXPECT_EQ(driver.GetControlTitle(main, "lock_edt"), "");
  EXPECT_EQ(driver.GetControlTitle(main, "RightTop_t1"), "买入");
  CloseMain(main);
}

TEST_F(IssueArea, SettingsButtonOpensTheOrderSettings) {
  CDlgBase* main = StartAndLogIn();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver.Click(main, "SLGPBtn15"));
  CDlgBase* settings = WaitForWindow("dlg_SysSet");
  ASSERT_NE(settings, nullptr);
  // The dialog is cancelled and seen to be gone before the main window closes, so that CloseMain
  // meets only its own question.
  ASSERT_TRUE(driver.Click(settings, "btn.Cancle"));
  ASSERT_TRUE(WaitForWindowGone("dlg_SysSet"));
  CloseMain(main);
}

TEST_F(IssueArea, WithoutALockTimeTheLockButtonDoesNothing) {
  CDlgBase* main = StartAndLogIn();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return ShownPage(main) == "买入"; }));
  ASSERT_TRUE(driver.Click(main, "SLGPBtn17"));
  // A click that does nothing leaves nothing to wait for, so a second click follows it. Once 卖出 is
  // on screen the lock click has been dealt with; had it locked, the page panels would be hidden
  // and this wait would fail.
  ASSERT_TRUE(driver.Click(main, "SLQKBtn2"));
  EXPECT_TRUE(driver.WaitFor([&] { return ShownPage(main) == "卖出"; }));
  EXPECT_FALSE(Shown(main, "SLLockPage"));
  CloseMain(main);
}

TEST_F(IssueArea, ChartButtonsAskForTheirPeriods) {
  CDlgBase* main = StartAndLogIn();
  ASSERT_NE(main, nullptr);
  ChartRequests sink;
  // From here on the session hands its chart requests to the recorder instead of the handler
  // installed before, so the clicks are counted without the chart acting on them.
  CDataProcess::GetInstance()->m_eventHandler.Set(&sink);
  const std::pair<const char*, int> buttons[] = {{"SLGPBtn2", 1},  {"SLGPBtn3", 5},   {"SLGPBtn4", 10},
                                                 {"SLGPBtn5", 15}, {"SLGPBtn6", 30},  {"SLGPBtn7", 60},
                                                 {"SLGPBtn8", 100}, {"SLGPBtn9", 101}, {"SLGPBtn10", 102}};
  for (const auto& [button, period] : buttons) ASSERT_TRUE(driver.Click(main, button));
  // The K-line view's 分时 asks for the time-share of the goods shown.
  ASSERT_TRUE(driver.Click(main, "SLGPBtn1"));
  // Nine period buttons and 分时 make ten requests. Waiting for the full count before taking the
  // copy makes every index used below valid.
  ASSERT_TRUE(driver.WaitFor([&] { return sink.Calls().size() == 10; }));
  const auto calls = sink.Calls();
  // Requests are compared by position, so this also checks that they arrive in click order. The
  // code is empty in these nine, and each asks for 200 bars of a single-day chart.
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(calls[i].period, buttons[i].second) << buttons[i].first;
    EXPECT_EQ(calls[i].mode, 0);
    EXPECT_EQ(calls[i].code, "");
    EXPECT_EQ(calls[i].wanted, 200);
    EXPECT_EQ(calls[i].multiDay, 0);
  }
  // The time-share request stands apart from the K-line ones by its mode of 1 and its period of
  // 999.
  EXPECT_EQ(calls[9].period, 999);
  EXPECT_EQ(calls[9].mode, 1);
  // A multi-day item asks for that many days.
  DuiSystem::BroadcastDuiMessage(0, "item_MultTChart3", MSG_BUTTON_UP, 0, 0);
  ASSERT_TRUE(driver.WaitFor([&] { return sink.Calls().size() == 11; }));
  // The number at the end of the item's name becomes the wanted count: item_MultTChart3 gives 3,
  // with the multi-day flag set.
  EXPECT_EQ(sink.Calls().back().wanted, 3);
  EXPECT_EQ(sink.Calls().back().multiDay, 1);
  // Taken out before the window closes and before the recorder goes out of scope, as the session
  // holds only a pointer to it.
  CDataProcess::GetInstance()->m_eventHandler.Set(nullptr);
  CloseMain(main);
}

TEST_F(IssueArea, OrderFromTheBuyPageIsCancelledThroughTheCancelMenu) {
  CDlgBase* main = StartAndLogIn();
  ASSERT_NE(main, nullptr);
  // Typing is repeated until the name appears, because a code is recognised only after the goods
  // have arrived. The price and amount are entered afterwards, so the retyping cannot disturb
  // them.
  ASSERT_TRUE(driver.WaitFor([&] {
    return driver.TypeText(main, "Jy_n1_d1_edt1", "SL0003") && driver.GetControlTitle(main, "Jy_n1_d1_edt2") == "商品3";
  }, 20000));
  ASSERT_TRUE(driver.TypeText(main, "Jy_n1_d1_edt3", "10.03"));
  ASSERT_TRUE(driver.TypeText(main, "Jy_n1_d1_edt5", "100"));
  ASSERT_TRUE(driver.Click(main, "Jy_n1_d1_btn1"));
  ASSERT_TRUE(AnswerBox(IDYES));
  // Exactly one order must reach the exchange after the question is answered with yes; the cancel
  // page can list its row only after that.
  ASSERT_TRUE(sim->WaitUntil([&] { return TradeBodies(200035).size() == 1; }, std::chrono::seconds(10)));

  ASSERT_TRUE(driver.Click(main, "SLQKBtn3"));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(main, "Jy_n4_d1_lst") == 1; }, 20000));
  EXPECT_EQ(driver.GetCellText(main, "Jy_n4_d1_lst", 0, 0), "7001");
  Render(main, "main-issue-cancel");
  // Below the last row no menu opens; the page's next query shows the click was taken.
  const size_t queries = TradeBodies(200049).size();
  ASSERT_TRUE(driver.RightClick(main, "Jy_n4_d1_lst", -1));
  ASSERT_TRUE(driver.Click(main, "SLQKBtn3"));
  ASSERT_TRUE(sim->WaitUntil([&] { return TradeBodies(200049).size() > queries; }, std::chrono::seconds(10)));
  EXPECT_FALSE(driver.ClickMenuItem("item_chd"));
  // The menu's cancel runs on the worker with its question.
  ASSERT_TRUE(driver.RightClick(main, "Jy_n4_d1_lst", 0));
  // The menu opens some time after the right click, so the click on its item is retried until the
  // item exists.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.ClickMenuItem("item_chd"); }));
  std::string text;
  ASSERT_TRUE(AnswerBox(IDYES, &text));
  EXPECT_EQ(text, "你确认撤销委托吗?\n\r单号：7001");
  ASSERT_TRUE(sim->WaitUntil([&] { return TradeBodies(200042).size() == 1; }, std::chrono::seconds(10)));
  // The row disappears only after the exchange has answered the cancel, which is why this has a
  // longer wait than the request itself.
  EXPECT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(main, "Jy_n4_d1_lst") == 0; }, 20000));
  CloseMain(main);
}

TEST_F(IssueArea, IndicatorMenuOpensTheFormulaDialogsOfTheChartsIndicator) {
  CDlgBase* main = StartAndLogIn();
  ASSERT_NE(main, nullptr);
  // The item of the K-line's indicator menu; its dialog runs on the action worker.
  DuiSystem::BroadcastDuiMessage(0, "item_GsIndexParam", MSG_BUTTON_UP, 0, 0);
  // The dialog is opened by another thread, so it has to be waited for, and then waited for again
  // until it runs modally; a click sent earlier could be lost.
  CDlgBase* params = driver.WaitForDialog("zk_singletechset");
  ASSERT_NE(params, nullptr);
  ASSERT_TRUE(driver.WaitForModal(params));
  // The chart's first indicator is its price line's moving average: MA's parameters.
  EXPECT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(params, "11050") == "5"; }));
  Render(params, "issue-indicator-params");
  ASSERT_TRUE(driver.Click(params, "2"));
  EXPECT_TRUE(driver.WaitForDialogGone(params));
  CloseMain(main);
}

TEST_F(IssueArea, RightClickOnAListRowWatchesItsGoodsAndASecondOneUnwatchesIt) {
  CDlgBase* main = StartAndLogIn();
  ASSERT_NE(main, nullptr);
  CControlBase* chart = driver.FindControl(main, "SLChart");
  auto view = MakeSlChartView(chart);
  ASSERT_NE(view, nullptr);
  int x = 0, y = 0;
  // Chart type 4 is the list view, the one in which a row has a point to click. Both conditions
  // are polled, since the view can be up before its rows are, and x and y are usable only once the
  // call succeeds.
  ASSERT_TRUE(driver.WaitFor([&] { return view->GetChartType() == 4 && ListRowPoint(chart, x, y); }, 20000));
  ASSERT_TRUE(ChartInput(main, chart, DuiInput::Kind::RButtonUp, x, y));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.ClickMenuItem("FsMn_Q_I1"); }));
  const std::string code = SlChartSelectedCode(chart);
  ASSERT_FALSE(code.empty());
  // The setting holds each code followed by a comma, so one watched SL0001 is stored as "SL0001,".
  // Unwatching it must leave the setting empty, without a stray comma.
  EXPECT_TRUE(driver.WaitFor([&] { return ReadConfig("System", "CustomGoods") == code + ","; }));
  Render(main, "main-issue-list-menu");
  // The watched goods' menu is the other one.
  ASSERT_TRUE(ChartInput(main, chart, DuiInput::Kind::RButtonUp, x, y));
  // FsMn_Q_IDel belongs to the menu of goods already watched, so finding it also proves that the
  // first click changed the row's state.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.ClickMenuItem("FsMn_Q_IDel"); }));
  EXPECT_TRUE(driver.WaitFor([&] { return ReadConfig("System", "CustomGoods").empty(); }));
  CloseMain(main);
}

TEST_F(IssueArea, DealListButtonKeepsTheGoodsAndPeriodAndAsksForItsDeals) {
  CDlgBase* main = StartAndLogIn();
  ASSERT_NE(main, nullptr);
  CControlBase* chart = driver.FindControl(main, "SLChart");
  auto view = MakeSlChartView(chart);
  ASSERT_NE(view, nullptr);
  int x = 0, y = 0;
  ASSERT_TRUE(driver.WaitFor([&] { return view->GetChartType() == 4 && ListRowPoint(chart, x, y); }, 20000));
  // A double click opens the row's goods in the time-share.
  ASSERT_TRUE(ChartInput(main, chart, DuiInput::Kind::LButtonDblClk, x, y));
  ASSERT_TRUE(driver.WaitFor([&] { return view->GetChartType() == 2 && !view->GetCurrentCode().empty(); }));
  const std::string code = view->GetCurrentCode();
  // Code and period are noted before the button is pressed, as the deal list has to keep both when
  // the chart type goes from 2 to 5.
  const int period = ChartLastPeriod(chart);
  ASSERT_TRUE(driver.Click(main, "SLGPBtn16"));
  ASSERT_TRUE(sim->WaitForFrames(exsim::Role::Quote, 's', 1, std::chrono::seconds(10)));
  EXPECT_TRUE(driver.WaitFor([&] { return view->GetChartType() == 5; }));
  EXPECT_EQ(view->GetCurrentCode(), code);
  EXPECT_EQ(ChartLastPeriod(chart), period);
  const auto frames = sim->Frames(exsim::Role::Quote);
  bool asked = false;
  // Other requests of the same type may be among the frames, so one that carries the code is
  // enough.
  for (const auto& f : frames)
    if (exsim::HeadType(f.bytes) == 's' && f.bytes.find(code) != std::string::npos) asked = true;
  EXPECT_TRUE(asked);
  CloseMain(main);
}

TEST_F(IssueArea, FundStripShowsTheMarketTotalsAndTheBalance) {
  // With two markets the issue area sits beside the market switch.
  CDlgBase* main = StartAndLogIn("", "both");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver.Click(main, "Change_SL"));
  ASSERT_TRUE(driver.WaitFor([&] { return Shown(main, "M_SL"); }));
  // The balance the simulated market holds, in yuan.
  EXPECT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(main, "SLFund_txt8") == "50000.00"; }, 20000));
  EXPECT_EQ(driver.GetControlTitle(main, "SLFund_txt7"), "可用资金:");
  EXPECT_TRUE(driver.WaitFor([&] { return !driver.GetControlTitle(main, "SLFund_txt4").empty(); }, 20000));
  // The maximised window holds all three account pairs.
  EXPECT_TRUE(driver.WaitFor([&] {
    for (const char* name : {"SLFund_txt7", "SLFund_txt8", "SLFund_txt9", "SLFund_txt10", "SLFund_txt11", "SLFund_txt12"})
      if (!Shown(main, name)) return false;
    return true;
  }));
  // Above the status line, not under it.
  EXPECT_LE(driver.FindControl(main, "SLFund_txt8")->GetRect().bottom, driver.FindControl(main, "footer1")->GetRect().top);
  Render(main, "main-issue-fund-strip");
  CloseMain(main);
}

TEST_F(IssueArea, AClickOnAListRowPutsItsGoodsOnTheOrderPageOnScreen) {
  CDlgBase* main = StartAndLogIn();
  ASSERT_NE(main, nullptr);
  CControlBase* chart = driver.FindControl(main, "SLChart");
  auto view = MakeSlChartView(chart);
  ASSERT_NE(view, nullptr);
  int x = 0, y = 0;
  // Asking for row index 3 waits until at least four rows are laid out, which covers the rows 0 to
  // 3 used in the table below.
  ASSERT_TRUE(driver.WaitFor([&] { return view->GetChartType() == 4 && ListRowPoint(chart, x, y, 3); }, 20000));
  const struct {
    const char* node;
    const char* page;
    const char* box;
    size_t row;
  } pages[] = {{"jy.1", "买入", "Jy_n1_d1_edt1", 1},
               {"jy.2", "卖出", "Jy_n2_d1_edt1", 2},
               {"jy.3", "双向委托", "Jy_n3_d1_edt1", 3},
               {"jy.5", "预埋单", "Jy_n5_d1_edt1", 0}};
  // Each page gets a different row, so a code left over from the page before cannot satisfy the
  // check.
  for (const auto& p : pages) {
    SCOPED_TRACE(p.page);
    ASSERT_TRUE(driver.SelectNode(main, "Jy_Tree", p.node));
    ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(main, "RightTop_t1") == p.page; }));
    ASSERT_TRUE(ListRowPoint(chart, x, y, p.row));
    ASSERT_TRUE(ChartInput(main, chart, DuiInput::Kind::LButtonDown, x, y));
    // Rows count from 0 and codes from 1: row 1 is SL0002. The fixed three zeros suit rows 0 to 8
    // only, as row 9 would give SL00010.
    const std::string code = "SL000" + std::to_string(p.row + 1);
    EXPECT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(main, p.box) == code; }));
  }
  // Both halves of the two-way page took its goods.
  EXPECT_EQ(driver.GetControlTitle(main, "Jy_n3_d3_edt6"), "SL0004");
  CloseMain(main);
}

TEST_F(IssueArea, ADoubleClickedDailyBarAsksForThatDaysTimeShareWhereTheSkinOffersIt) {
  CDlgBase* main = StartAndLogIn();
  ASSERT_NE(main, nullptr);
  CControlBase* chart = driver.FindControl(main, "SLChart");
  auto view = MakeSlChartView(chart);
  ASSERT_NE(view, nullptr);
  int x = 0, y = 0;
  ASSERT_TRUE(driver.WaitFor([&] { return view->GetChartType() == 4 && ListRowPoint(chart, x, y); }, 20000));
  ASSERT_TRUE(ChartInput(main, chart, DuiInput::Kind::LButtonDblClk, x, y));
  ASSERT_TRUE(driver.WaitFor([&] { return !view->GetCurrentCode().empty(); }));
  CDataProcess* session = CDataProcess::GetInstance();
  // Hands the handler a double click on a daily bar directly, without having to find the bar on
  // screen. The bar's number is passed by address and lives only until the call returns. It is
  // written as year, month, day and time in one number, such as 20261105000000.
  auto doubleClick = [&](uint64_t bar) {
    session->m_eventHandler.Call([&](CEventHandlerY* sink) { sink->OnChartMouse(3, 515, 0, &bar); });
  };
  // The request carries the day's time as a little-endian 64-bit number.
  auto asked = [&](uint64_t bar) {
    const int64_t seconds = *DateNumberToTime(static_cast<int64_t>(bar));
    std::string wire(8, '\0');
    // Byte i holds bits 8i to 8i+7, lowest byte first: 300 seconds would become 2C 01 and six zero
    // bytes. Going through an unsigned value keeps the shift free of sign bits.
    for (int i = 0; i < 8; ++i) wire[i] = static_cast<char>((static_cast<uint64_t>(seconds) >> (8 * i)) & 0xFF);
    for (const auto& f : sim->Frames(exsim::Role::Quote))
      if (exsim::HeadType(f.bytes) == 'u' && f.bytes.find(wire) != std::string::npos &&
          f.bytes.find(view->GetCurrentCode()) != std::string::npos)
        return true;
    return false;
  };
  // The click with the setting off has to come first. Its missing request can be judged only
  // against a later one that is known to have arrived.
  session->m_iShowHisTDate = 0;
  doubleClick(20261104000000);
  session->m_iShowHisTDate = 1;
  doubleClick(20261105000000);
  // One link keeps the order: the first click's request would have come first.
  ASSERT_TRUE(sim->WaitUntil([&] { return asked(20261105000000); }, std::chrono::seconds(10)));
  EXPECT_FALSE(asked(20261104000000));
  // The session is a singleton that outlives this test body, so the setting is put back to off
  // before closing.
  session->m_iShowHisTDate = 0;
  CloseMain(main);
}
