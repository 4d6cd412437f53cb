// The trading panel's list pages (parked orders, funds, order, trade and
// position queries, position detail, notices) bound into a host window of
// the test's own and driven headless against the issue-market store, whose
// trade frames a fake link records.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "PanelPagesFixture.h"
#include "base/AtomicFile.h"
#include "base/Gbk.h"
#include "dui/DuiGridCtrl.h"
#include "pages/JyNode5.h"
#include "pages/JyNode6.h"
#include "pages/JyQueryNodes.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "qx_tradeserver_out_struct_sl.pb.h"

namespace {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;
using pagestest::PanelPagesTest;

// Fixture for the list page tests. PrepareStore gives the store its goods and an ini file in a
// private directory, and the tests then act through the dialog driver, the fake link's sent frames
// and hand-made answers. Window input is handled on another thread, so a click or a typed value is
// followed by WaitFor before its effect is checked.
class ListPagesTest : public PanelPagesTest {
 protected:
  // The process id and the test name are both in the path, so tests of one run and runs side by
  // side never share a Warn.ini.
  void PrepareStore() override {
    dir = std::filesystem::temp_directory_path() /
          ("listpages_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    {
      // The ini path is shared session state, so it is set under the session's data lock.
      std::lock_guard<base::CriticalSection> lock(session.m_csData);
      session.m_strWarnIni = (dir / "Warn.ini").string();
    }
    for (const char* code : {"SL001", "SL002", "SL003"}) AddGoods(code);
  }
  // The parked-order book hangs on the CJyNode5 singleton and outlives the test, so its file is
  // changed before the directory is removed. Otherwise the next test would start with a book still
  // pointing into a deleted directory.
  void TearDown() override {
    PanelPagesTest::TearDown();
    CJyNode5::GetInstance()->Book().SetFile("");
    std::filesystem::remove_all(dir);
  }

  // Adds one tradable goods whose name comes from its code: "SL001" loses its first two characters
  // and becomes 商品001. The code needs at least two characters, or substr throws. The name is
  // stored as GBK, while the tests compare cells as UTF-8. With two decimals, prices are whole
  // hundredths, so the closing price 1000 means 10.00.
  void AddGoods(const std::string& code) {
    proto::OutSLGoods g;
    g.set_ssgoodscode(code);
    g.set_ssgoodsname(base::Utf8ToGbk("商品" + code.substr(2)));
    g.set_imindecimal(2);
    g.set_dbagreeunit(1);
    g.set_chtradechargetype('1');
    g.set_icloseprice(1000);
    g.set_cissuestatus('5');
    g.set_chgoodtype('1');
    store.AddGoods(g);
  }
  // Parks an order through the form; its id in the grid's last row.
  std::string Park(const std::string& code, const std::string& price, const std::string& quantity) {
    Type("Jy_n5_d1_edt1", code);
    Type("Jy_n5_d1_edt3", price);
    Type("Jy_n5_d1_edt5", quantity);
    // The count is taken before the click, because the wait looks for exactly one more row. That
    // also makes it the index of the new row: with one order parked, the next is read from row 1.
    // The code must be known to the store, since an unknown goods gets no row and the wait would
    // run out.
    const int rows = driver.GetRowCount(dlg, CJyNode5::kGrid);
    EXPECT_TRUE(driver.Click(dlg, CJyNode5::kSubmit));
    EXPECT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(dlg, CJyNode5::kGrid) == rows + 1; }));
    return Cell(CJyNode5::kGrid, rows, 0);
  }

  // Holds this test's Warn.ini and is removed with all its content in TearDown.
  std::filesystem::path dir;
};

}  // namespace

// Follows two known orders and one for an unknown goods through parking, sending, answering and
// deleting. The serials Park reads from column 0 tie the steps together: the batch must carry
// them, the answer names them, and the delete question repeats one.
TEST_F(ListPagesTest, ParkedOrdersAreSentAsOneBatchAndLeaveOnlyByTheirSuccessSerials) {
  // A foreign section is written before the load, so that the check of the file further down can
  // prove that rewriting the parked orders leaves other settings alone.
  ASSERT_TRUE(base::WriteFileAtomically(session.m_strWarnIni, "[Warn]\nWarnNum=0\n"));
  pages->LoadPreOrders();
  ASSERT_TRUE(pages->ShowPage("预埋单"));
  const std::string first = Park("SL001", "10.5", "100");
  EXPECT_EQ(Cell(CJyNode5::kGrid, 0, 2), "商品001");
  EXPECT_EQ(Cell(CJyNode5::kGrid, 0, 3), "买");
  EXPECT_EQ(Cell(CJyNode5::kGrid, 0, 4), "10.50");
  EXPECT_EQ(Cell(CJyNode5::kGrid, 0, 5), "100");

  // A price within 0.0001 of zero is refused and parks nothing.
  Type("Jy_n5_d1_edt3", "0.00004");
  ASSERT_TRUE(driver.Click(dlg, CJyNode5::kSubmit));
  std::string text;
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_EQ(text, "请输入正确的价格.");
  EXPECT_EQ(driver.GetRowCount(dlg, CJyNode5::kGrid), 1);

  // Switching to sell relabels the price and quantity fields. The wait on the new label makes sure
  // the switch has been handled before the next order is parked, which would otherwise go in as a
  // buy.
  ASSERT_TRUE(driver.Click(dlg, "Jy_n5_d1_rbtn2"));
  ASSERT_TRUE(driver.WaitFor([&] { return Title("Jy_n5_d1_t4") == "卖出价格"; }));
  EXPECT_EQ(Title("Jy_n5_d1_t5"), "可卖数量");
  const std::string second = Park("SL002", "9.8", "5");
  EXPECT_EQ(Cell(CJyNode5::kGrid, 1, 3), "卖");
  // A goods the store does not know is parked but neither shown nor sent.
  Type("Jy_n5_d1_edt1", "NOSUCH");
  Type("Jy_n5_d1_edt3", "1");
  Type("Jy_n5_d1_edt5", "1");
  ASSERT_TRUE(driver.Click(dlg, CJyNode5::kSubmit));
  // The wait is on the book and not on the grid, because this order adds no row: the book reaches
  // three entries while the grid stays at two.
  ASSERT_TRUE(driver.WaitFor([&] { return CJyNode5::GetInstance()->Book().List().size() == 3; }));
  EXPECT_EQ(driver.GetRowCount(dlg, CJyNode5::kGrid), 2);
  SavePng("parked_orders");

  // 提交选中 with nothing ticked sends nothing; 提交所有 sends the two known goods.
  CJyNode5::GetInstance()->SendPreOrders(true, false);
  EXPECT_TRUE(Sent(200075).empty());
  CJyNode5::GetInstance()->SendPreOrders(false, false);
  ASSERT_EQ(Sent(200075).size(), 1u);
  proto::SLOutBatchNewOrderReq batch;
  ASSERT_TRUE(Body(Sent(200075)[0], batch));
  ASSERT_EQ(batch.sloutneworderreqs_size(), 2);
  EXPECT_EQ(batch.sloutneworderreqs(0).szserialnumber(), first);
  // The typed 10.5 travels as a whole number scaled by the goods' two decimals: 10.5 x 100 = 1050.
  EXPECT_EQ(batch.sloutneworderreqs(0).iorderprice(), 1050);
  EXPECT_EQ(batch.sloutneworderreqs(0).edirection(), proto::E_Order_Buy);
  EXPECT_EQ(batch.sloutneworderreqs(1).szserialnumber(), second);
  EXPECT_EQ(batch.sloutneworderreqs(1).edirection(), proto::E_Order_Sell);
  EXPECT_DOUBLE_EQ(batch.sloutneworderreqs(1).dborderamount(), 5);
  EXPECT_EQ(batch.sloutneworderreqs(1).iuid(), 8001);

  // An order answer from another page and a damaged serial take nothing off.
  proto::SLOutNewOrderRes accepted;
  Answer(200036, accepted);
  accepted.add_szsuccessserialnumbers("");
  // This serial ends in a real one, so matching on part of the text, or skipping the leading
  // letter, would wrongly take the first order off.
  accepted.add_szsuccessserialnumbers("x" + first);
  Answer(200076, accepted);
  EXPECT_EQ(CJyNode5::GetInstance()->Book().List().size(), 3u);
  // The refused one stays parked; the accepted one leaves list and file.
  proto::SLOutNewOrderRes res;
  res.add_szsuccessserialnumbers(first);
  res.add_szfailserialnumbers(second);
  Answer(200076, res);
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(dlg, CJyNode5::kGrid) == 1; }));
  EXPECT_EQ(Cell(CJyNode5::kGrid, 0, 0), second);
  // Removing the first of three orders renumbers the rest: SL002 moves from 2 to 1, the unknown
  // goods from 3 to 2, and the old third entry must be gone from the file. An unreadable file
  // becomes an empty text, so the two searches that expect a match fail instead of the test
  // throwing.
  const std::string file = base::ReadWholeFile(session.m_strWarnIni).value_or("");
  EXPECT_NE(file.find("[Warn]\nWarnNum=0\n"), std::string::npos) << file;
  EXPECT_NE(file.find("PreOrderNum=2\nCode1=SL002\n"), std::string::npos) << file;
  EXPECT_EQ(file.find("Code3="), std::string::npos) << file;

  // 提交选中 sends the ticked row; 删除 from the menu asks and deletes.
  ASSERT_TRUE(driver.ClickRowCheck(dlg, CJyNode5::kGrid, 0));
  CJyNode5::GetInstance()->SendPreOrders(true, false);
  // Sent keeps the frames of the whole test, so the second batch is at index 1.
  ASSERT_EQ(Sent(200075).size(), 2u);
  ASSERT_TRUE(Body(Sent(200075)[1], batch));
  ASSERT_EQ(batch.sloutneworderreqs_size(), 1);
  EXPECT_EQ(batch.sloutneworderreqs(0).szserialnumber(), second);
  ASSERT_TRUE(driver.RightClick(dlg, CJyNode5::kGrid, 0));
  // The right click is handled on the window's thread. The menu acts on the selected order, so the
  // test waits until that is the clicked one, and then retries the menu item until the menu is
  // there to take the click.
  ASSERT_TRUE(driver.WaitFor([&] { return std::to_string(pages->SelectedPreOrder()) == second; }));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.ClickMenuItem("item_PreOrderDel"); }));
  ASSERT_TRUE(AnswerBox(IDYES, &text));
  EXPECT_EQ(text, "你确认删除编号为:" + second + " 的预埋单吗?");
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(dlg, CJyNode5::kGrid) == 0; }));
  EXPECT_EQ(CJyNode5::GetInstance()->Book().List().size(), 1u);  // the unknown goods stays parked
}

// Runs the same steps on four query pages: a current query, a history query with reversed dates
// that must send nothing, and one with equal dates that must go out.
TEST_F(ListPagesTest, HistoryQueriesSendTheirDatesAndRefuseAStartAfterTheEnd) {
  // The page number builds the control names, so page 7 gives Jy_d1_n7_btn1. The last two numbers
  // are the frame types expected for the current and the history query.
  struct Case {
    const char* item;
    int page, current, history;
  } cases[] = {{"委托查询", 7, 200049, 500011},
               {"成交查询", 8, 200051, 500013},
               {"持仓汇总", 9, 200053, 500015},
               {"持仓明细", 11, 200087, 500019}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const std::string d1 = "Jy_d1_n" + std::to_string(c.page) + "_";
    ASSERT_TRUE(pages->ShowPage(c.item));
    // The check is on growth from this count, so current queries sent before the click do not
    // matter.
    const size_t currents = Sent(c.current).size();
    ASSERT_TRUE(driver.Click(dlg, d1 + "btn1"));
    ASSERT_TRUE(driver.WaitFor([&] { return Sent(c.current).size() == currents + 1; }));
    EXPECT_FALSE(driver.SetDate(dlg, d1 + "nw1", "2026-12-01"));  // disabled while 当前 is selected
    ASSERT_TRUE(driver.Click(dlg, d1 + "rbtn2"));
    // The date field takes a value only once the switch to history has been handled, so setting it
    // is retried until it succeeds. Start 2026-12-02 against end 2026-12-01 is then the reversed
    // range.
    ASSERT_TRUE(driver.WaitFor([&] { return driver.SetDate(dlg, d1 + "nw1", "2026-12-02"); }));
    ASSERT_TRUE(driver.SetDate(dlg, d1 + "nw2", "2026-12-01"));
    ASSERT_TRUE(driver.Click(dlg, d1 + "btn1"));
    std::string text;
    ASSERT_TRUE(AnswerBox(IDOK, &text));
    EXPECT_EQ(text, "开始日期必须小于等于结束日期.");
    EXPECT_TRUE(Sent(c.history).empty());
    // Moving the end to the start day tests the boundary: a range of a single day is allowed.
    ASSERT_TRUE(driver.SetDate(dlg, d1 + "nw2", "2026-12-02"));
    ASSERT_TRUE(driver.Click(dlg, d1 + "btn1"));
    ASSERT_TRUE(driver.WaitFor([&] { return Sent(c.history).size() == 1; }));
    proto::SLOutGetUserOrderReq req;  // the three history requests share these fields
    ASSERT_TRUE(Body(Sent(c.history)[0], req));
    EXPECT_EQ(req.ssbegindate(), "2026-12-02");
    EXPECT_EQ(req.ssenddate(), "2026-12-02");
    EXPECT_EQ(req.iuid(), 8001);
    SavePng("query_" + std::to_string(c.page));
    ASSERT_TRUE(driver.Click(dlg, d1 + "rbtn1"));
  }
}

// One sell and one buy of 1.6 pieces each show which figures enter the total row. Profit counts
// for the sell alone, while quantity and fees count for both.
TEST_F(ListPagesTest, TradeTotalsSumQuantitiesProfitsAndFeesAsShown) {
  proto::SLOutGetUserTradesRes res;
  // Prices and money are whole hundredths, so 1050 is 10.50 and a profit of 8000 is 80.00. Each
  // trade also carries a fixed warehouse charge of 10.
  auto add = [&](int64_t sn, int direction, double amount, int64_t pl, int64_t charge) {
    auto* t = res.add_slouttraders();
    t->set_itradesn(sn);
    t->set_szgoodscode("SL001");
    t->set_edirection(static_cast<proto::E_OrderDirection>(direction));
    t->set_imindecimal(2);
    t->set_itradeprice(1050);
    t->set_iopenprice(1000);
    t->set_dbtradeamount(amount);
    t->set_ipl(pl);
    t->set_icharge(charge);
    t->set_iwarehorsecharge(10);
  };
  add(9001, 's', 1.6, 8000, 150);
  // The large profit on the buy is there to be ignored: its row must show dashes, and the total
  // must stay at 80.00.
  add(9002, 'b', 1.6, 99999, 50);
  ASSERT_TRUE(pages->ShowPage("成交查询"));
  Answer(200052, res);
  store.RefreshDirtyLists();
  const std::string grid = "Jy_d2_n8_lst";
  // Two trades and the total row make three.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(dlg, grid) == 3; }));
  EXPECT_EQ(Cell(grid, 0, 3), "商品001");
  EXPECT_EQ(Cell(grid, 0, 7), "80.00");
  EXPECT_EQ(Cell(grid, 0, 8), "10.00");
  EXPECT_EQ(Cell(grid, 1, 7), "---");
  EXPECT_EQ(Cell(grid, 1, 8), "---");
  EXPECT_EQ(Cell(grid, 2, 0), "合计:");
  EXPECT_EQ(Cell(grid, 2, 6), "3");  // 3.2 pieces, not two cut-down 1s
  EXPECT_EQ(Cell(grid, 2, 7), "80.00");
  // The fee total includes the warehouse charge of both trades: 150 + 10 + 50 + 10 = 220
  // hundredths, shown as 2.20.
  EXPECT_EQ(Cell(grid, 2, 9), "2.20");
  SavePng("trade_query");
}

// Goes through the three tabs of the funds page: the account figures, the fund flow and the
// transfers, the last with both its current and its history query.
TEST_F(ListPagesTest, FundsShowTheirFiguresAndTransfersAskCurrentOrHistory) {
  ASSERT_TRUE(pages->ShowPage("资金信息"));
  proto::SLOutGetUserFundRes fund;
  // An answer without a fund record must show plain zeros. The titles are read straight after
  // Answer, without a wait, so the cells have to be filled by the time it returns.
  Answer(200045, fund);
  for (const char* cell : {"Jy_d2_n6_tab1_t12", "Jy_d2_n6_tab1_t22", "Jy_d2_n6_tab1_t64", "Jy_d2_n6_tab1_t86"})
    EXPECT_EQ(Title(cell), "0") << cell;
  fund.mutable_outuserfund()->set_iinfunds(50000);
  fund.mutable_outuserfund()->set_ioutfunds(200000);
  fund.mutable_outuserfund()->set_ibalance(123456);
  fund.mutable_outuserfund()->set_itradefreeze(100);
  Answer(200045, fund);
  // Derived figures in hundredths: money in less money out is 50000 - 200000, shown as -1500.00.
  // The last cell below is the balance plus the trade freeze, 123456 + 100, shown as 1235.56.
  EXPECT_EQ(Title("Jy_d2_n6_tab1_t22"), "-1500.00");
  EXPECT_EQ(Title("Jy_d2_n6_tab1_t16"), "1234.56");
  EXPECT_EQ(Title("Jy_d2_n6_tab1_t86"), "1235.56");
  SavePng("funds_account");

  ASSERT_TRUE(driver.Select(dlg, "Jy_d2_n6_tab", 1));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.SetDate(dlg, "Jy_d2_n6_tab2_nw1", "2026-12-01"); }));
  ASSERT_TRUE(driver.SetDate(dlg, "Jy_d2_n6_tab2_nw2", "2026-12-01"));
  ASSERT_TRUE(driver.Click(dlg, "Jy_d2_n6_tab2_btn1"));
  ASSERT_TRUE(driver.WaitFor([&] { return Sent(500007).size() == 1; }));
  proto::SLOutGetUserFundFlowRes flows;
  // The records arrive with the higher id first and share one change serial, so the first column
  // can be right only if it shows iid and the rows have been put in order.
  for (int64_t id : {41, 40}) {
    auto* f = flows.add_outuserfundflows();
    f->set_iid(id);
    f->set_ichangefund(-12345);
    f->set_ibalance(1000000);
    f->set_ichangesn(7001);
  }
  Answer(500008, flows);
  ASSERT_EQ(driver.GetRowCount(dlg, "Jy_d2_n6_tab2_lst"), 2);
  EXPECT_EQ(Cell("Jy_d2_n6_tab2_lst", 0, 0), "40");  // each record's own id, in the store's order
  EXPECT_EQ(Cell("Jy_d2_n6_tab2_lst", 0, 2), "-123.45");
  SavePng("funds_flow");

  ASSERT_TRUE(driver.Select(dlg, "Jy_d2_n6_tab", 2));
  // Counted first, because the frame expected below is one more than those already sent.
  const size_t before = Sent(200061).size();
  ASSERT_TRUE(driver.WaitFor([&] { return driver.Click(dlg, "Jy_d2_n6_tab3_btn1"); }));
  ASSERT_TRUE(driver.WaitFor([&] { return Sent(200061).size() == before + 1; }));
  // The current query is a bare header. Only the history query further down carries a body, with
  // its two dates.
  EXPECT_EQ(ReadTradeFrame(Sent(200061).back().data(), Sent(200061).back().size())->nBodySize, 0u);
  ASSERT_TRUE(driver.Click(dlg, "Jy_d2_n6_tab3_rbtn2"));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.SetDate(dlg, "Jy_d2_n6_tab3_nw1", "2026-11-30"); }));
  ASSERT_TRUE(driver.SetDate(dlg, "Jy_d2_n6_tab3_nw2", "2026-12-01"));
  ASSERT_TRUE(driver.Click(dlg, "Jy_d2_n6_tab3_btn1"));
  ASSERT_TRUE(driver.WaitFor([&] { return Sent(500009).size() == 1; }));
  proto::OutGetHisReq his;
  ASSERT_TRUE(Body(Sent(500009)[0], his));
  EXPECT_EQ(his.szstarttradingday(), "2026-11-30");
  EXPECT_EQ(his.szendtradingday(), "2026-12-01");

  proto::OutGetUserInOutFundsRes rows;
  // The first record has a known type and status. The second has values the page has no text for,
  // and a zero status, and must show 其它 for both. The serials 5001 and 5002 differ from the
  // expected first column, which numbers the rows from 1.
  for (auto [type, status, serial] : {std::tuple{'3', '2', 5001}, {'7', '\0', 5002}}) {
    auto* r = rows.add_outinoutfunds();
    r->set_einouttype(static_cast<proto::E_InOut_Funds_Type>(type));
    r->set_eexchstatus(static_cast<proto::E_InOutFundsExchStatus>(status));
    r->set_iexchsn(serial);
    r->set_iamount(50000);
  }
  Answer(500010, rows);
  const std::string grid = "Jy_d2_n6_tab3_lst";
  ASSERT_EQ(driver.GetRowCount(dlg, grid), 2);
  EXPECT_EQ(Cell(grid, 0, 0), "1");
  EXPECT_EQ(Cell(grid, 1, 0), "2");
  EXPECT_EQ(Cell(grid, 0, 2), "入金");
  EXPECT_EQ(Cell(grid, 0, 4), "支付完成");
  EXPECT_EQ(Cell(grid, 1, 2), "其它");
  EXPECT_EQ(Cell(grid, 1, 4), "其它");
  EXPECT_EQ(Cell(grid, 1, 3), "500.00");
  SavePng("funds_transfers");
}

TEST_F(ListPagesTest, ANoticeRowClickAsksForThatNotice) {
  proto::OutGetUserNoticeTitleRes res;
  // The two notices differ in kind and in status, so each of the four texts is checked once:
  // required and unread in the first row, ordinary and read in the second.
  for (auto [id, kind, status] : {std::tuple{31, '1', '0'}, {32, '2', '1'}}) {
    auto* n = res.add_outusernotices();
    n->set_inoticeid(id);
    n->set_enoticetype(static_cast<proto::E_Noticetype>(kind));
    n->set_enoticestatus(static_cast<proto::E_NoticeStatus>(status));
    n->set_sstitle(base::Utf8ToGbk("交收时间调整通知"));
    n->set_sscda("2026-12-17 09:00:00");
  }
  ASSERT_TRUE(pages->ShowPage("系统公告"));
  Answer(200064, res);
  const std::string grid = "Jy_d1_n10_lst";
  ASSERT_EQ(driver.GetRowCount(dlg, grid), 2);
  EXPECT_EQ(Cell(grid, 0, 3), "必读");
  EXPECT_EQ(Cell(grid, 1, 3), "普通");
  EXPECT_EQ(Cell(grid, 0, 5), "未读");
  EXPECT_EQ(Cell(grid, 1, 5), "已读");
  SavePng("notices");
  // Picking the second row must send that row's id, 32, and neither its index nor the first
  // notice's id.
  ASSERT_TRUE(driver.Select(dlg, grid, 1));
  ASSERT_TRUE(driver.WaitFor([&] { return Sent(200065).size() == 1; }));
  proto::OutGetUserNoticeReq req;
  ASSERT_TRUE(Body(Sent(200065)[0], req));
  EXPECT_EQ(req.inoticeid(), 32);
}

// Fills the history grid from two records, one complete and one without amount or prices, and then
// checks that an answer to the current query does not overwrite it.
TEST_F(ListPagesTest, PositionDetailShowsTheClearingPriceInHistoryAndKeepsItAgainstCurrentAnswers) {
  ASSERT_TRUE(pages->ShowPage("持仓明细"));
  proto::SLOutGetUserHoldRes res;
  auto* h = res.add_sloutuserholddetails();
  h->set_iholdsn(61);
  h->set_szgoodscode("SL002");
  h->set_imindecimal(2);
  h->set_dbholdamount(10);
  h->set_iholdprice(900);
  h->set_iclearprice(950);
  h->set_itradefunds(900000);
  h->set_dbagreeunit(1);
  // A record with no amount must show dashes for the quantity but still 0.00 in the result column.
  auto* empty = res.add_sloutuserholddetails();
  empty->set_iholdsn(62);
  empty->set_szgoodscode("SL003");
  empty->set_imindecimal(2);
  ASSERT_TRUE(driver.Click(dlg, "Jy_d1_n11_rbtn2"));
  // The page has to be in history mode before the answer comes, because it takes only answers that
  // fit its mode.
  ASSERT_TRUE(driver.WaitFor([&] { return CJyNode11::GetInstance()->IsHistory() == 1; }));
  Answer(500020, res);
  const std::string grid = "Jy_d2_n11_lst";
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(dlg, grid) == 2; }));
  EXPECT_EQ(Cell(grid, 0, 0), "61");
  EXPECT_EQ(Cell(grid, 0, 2), "商品002");  // the goods record's name for a record without one
  EXPECT_EQ(Cell(grid, 0, 4), "10");
  EXPECT_EQ(Cell(grid, 0, 6), "9.00");
  EXPECT_EQ(Cell(grid, 0, 7), "9.50");
  // The result is clearing price less holding price, times the amount: (9.50 - 9.00) x 10 = 5.00.
  EXPECT_EQ(Cell(grid, 0, 8), "5.00");
  EXPECT_EQ(Cell(grid, 1, 4), "---");
  EXPECT_EQ(Cell(grid, 1, 8), "0.00");
  SavePng("position_detail");
  Answer(200088, res);  // current details while 历史 is selected: the grid stays
  // The same two records came back, so a row count would not reveal a refill. The clearing price
  // cell is checked instead.
  EXPECT_EQ(Cell(grid, 0, 7), "9.50");
}

TEST_F(ListPagesTest, DamagedParkedOrdersShowDashesAndAreNeverSent) {
  // The directions are character codes: 98 is 'b' and 115 is 's', while 120 is neither and spoils
  // the first order. The second is spoiled by a price that is not a number. The third is whole,
  // with an amount of 2.5. The file must be written before LoadPreOrders, which reads it.
  ASSERT_TRUE(base::WriteFileAtomically(session.m_strWarnIni,
                                        "[PreOrder]\nPreOrderNum=3\n"
                                        "Code1=SL001\nDirect1=120\nPrice1=10\nAmout1=1\n"
                                        "Code2=SL002\nDirect2=98\nPrice2=nan\nAmout2=1\n"
                                        "Code3=SL003\nDirect3=115\nPrice3=9.5\nAmout3=2.5\n"));
  pages->LoadPreOrders();
  ASSERT_TRUE(pages->ShowPage("预埋单"));
  const std::string grid = CJyNode5::kGrid;
  ASSERT_EQ(driver.GetRowCount(dlg, grid), 3);
  EXPECT_EQ(Cell(grid, 0, 3), "---");
  EXPECT_EQ(Cell(grid, 1, 4), "---");
  // All three orders are asked for, but the batch may hold only the undamaged one, identified by
  // the serial shown in row 2.
  CJyNode5::GetInstance()->SendPreOrders(false, false);
  ASSERT_EQ(Sent(200075).size(), 1u);
  proto::SLOutBatchNewOrderReq batch;
  ASSERT_TRUE(Body(Sent(200075)[0], batch));
  ASSERT_EQ(batch.sloutneworderreqs_size(), 1);
  EXPECT_EQ(batch.sloutneworderreqs(0).szgoodscode(), "SL003");
  EXPECT_DOUBLE_EQ(batch.sloutneworderreqs(0).dborderamount(), 3);  // half away from zero
  EXPECT_EQ(batch.sloutneworderreqs(0).szserialnumber(), Cell(grid, 2, 0));
}

TEST_F(ListPagesTest, TheParkedBuyMaximumIsCutDownToWholeLots) {
  proto::SLOutGetUserFundRes fund;
  fund.mutable_outuserfund()->set_ibalance(100000);  // 1000 yuan
  Answer(200045, fund);
  ASSERT_TRUE(pages->ShowPage("预埋单"));
  Type("Jy_n5_d1_edt1", "SL001");
  Type("Jy_n5_d1_edt3", "2.9");  // 344.8 at this price, no charge
  // The maximum is worked out on the page timer, which the test drives itself. The tick is
  // repeated inside the wait because the typed values may not have been handled at the first try.
  // 1000 / 2.9 = 344.8, cut down to 344.
  ASSERT_TRUE(driver.WaitFor([&] {
    pages->OnPageTimer(true);
    return Title("Jy_n5_d1_edt4") == "344";
  }));
  fund.mutable_outuserfund()->set_ibalance(0);
  Answer(200045, fund);
  ASSERT_TRUE(driver.WaitFor([&] {
    pages->OnPageTimer(true);
    return Title("Jy_n5_d1_edt4") == "0.00";
  }));
}

// Looks up the pages' controls by name in the loaded window, so a renamed or dropped layout item
// shows up here by its own name. The checks do not stop at the first miss, so one run lists them
// all.
TEST_F(ListPagesTest, EveryControlThePagesUseIsInTheirLayouts) {
  std::vector<std::string> names = CJyNode6::FundCells();
  for (const char* name : {"Jy_d2_n6_tab", "Jy_d2_n6_tab2_lst", "Jy_d2_n6_tab3_lst", "Jy_d2_n6_tab3_rbtn1",
                           "Jy_d2_n6_tab3_rbtn2", "Jy_d2_n6_tab2_nw1", "Jy_d2_n6_tab2_nw2", "Jy_d2_n6_tab3_nw1",
                           "Jy_d2_n6_tab3_nw2", "Jy_d2_n6_tab2_btn1", "Jy_d2_n6_tab3_btn1", "Jy_d1_n10_lst",
                           "Jy_n5_d1_rbtn1", "Jy_n5_d1_rbtn2", "Jy_n5_d1_t4", "Jy_n5_d1_t5", "Jy_n5_d1_t6",
                           CJyNode5::kCodeBox, CJyNode5::kNameEdit, CJyNode5::kPriceEdit, CJyNode5::kMaxEdit,
                           CJyNode5::kQtyEdit, CJyNode5::kSubmit, CJyNode5::kGrid})
    names.emplace_back(name);
  // Adds twenty names, five controls for each of the four query pages, such as Jy_d1_n7_rbtn1.
  for (int page : {7, 8, 9, 11})
    for (const char* kind : {"rbtn1", "rbtn2", "nw1", "nw2", "btn1"})
      names.push_back("Jy_d1_n" + std::to_string(page) + "_" + kind);
  for (const std::string& name : names) EXPECT_NE(driver.FindControl(dlg, name), nullptr) << name;
  for (const char* cell : {"t11", "t12", "t21", "t22", "t31", "t32", "t41", "t43", "t51", "t52", "t61", "t62", "t71",
                           "t72", "t81", "t83", "t91", "t93"})
    EXPECT_NE(driver.FindControl(dlg, std::string("Jy_n5_d2_") + cell), nullptr) << cell;
}

// One thread refills the trade grid 200 times while this one reads it under the row lock. The
// reader may find the grid empty or complete, with 20 trades and the total row, but nothing in
// between.
TEST_F(ListPagesTest, AReaderUnderTheRowLockNeverSeesHalfARefill) {
  std::vector<stuSlTrade> trades(20);
  for (size_t i = 0; i < trades.size(); ++i) {
    trades[i].iTradesn = 9000 + static_cast<int64_t>(i);
    trades[i].szGoodsCode = "SL001";
    trades[i].eDirection = 'b';
    trades[i].dbTradeAmount = 1;
  }
  // The cast gives access to the row lock. The pointer is checked before the thread starts,
  // because returning from a failed assertion with a joinable thread would end the whole process.
  auto* grid = dynamic_cast<CDuiGridCtrl*>(driver.FindControl(dlg, "Jy_d2_n8_lst"));
  ASSERT_NE(grid, nullptr);
  std::atomic<bool> done{false};
  std::thread refills([&] {
    for (int i = 0; i < 200; ++i) CJyNode8::GetInstance()->FillTrades(trades);
    done = true;
  });
  int partial = 0;
  // The loop ends when the refills are done, and the upper limit bounds it in any case. The lock
  // is taken afresh each round so that the filling thread can get in between reads.
  for (int i = 0; i < 100000 && !done; ++i) {
    std::lock_guard<std::recursive_mutex> rows(grid->RowLock());
    // Count and last row are read under one lock, so both belong to the same state of the grid.
    // Zero rows are accepted because the reader may come before the first refill.
    const int count = grid->GetRowCount();
    if (count != 0 && (count != 21 || grid->GetSubItemText(count - 1, 0) != "合计:")) ++partial;
  }
  // Joined before the final checks, so the last refill is complete, and before the trades and the
  // flag that the thread uses by reference go out of scope.
  refills.join();
  EXPECT_EQ(partial, 0);
  EXPECT_EQ(grid->GetRowCount(), 21);
}
