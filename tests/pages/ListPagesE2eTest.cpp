// The trading panel's list pages over the real link after an issue-market
// log-in: parked orders read from "Warn.ini" and sent as one batch to the
// simulated exchange's book, history queries answered for their days, and
// a notice opened from its row.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PanelPagesE2eFixture.h"
#include "base/AtomicFile.h"
#include "base/Gbk.h"
#include "exchange_sim/SlPageAnswers.h"
#include "pages/JyNode5.h"

namespace {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

using pagestest::kIssue;
using pagestest::kTradeTree;
using pagestest::PanelPagesE2e;

// Runs the panel against a simulated exchange, so requests, answers and the resulting grids pass
// through the whole program. LogInAndStart has to come first in a test: it starts the exchange,
// gives the session its parked-order file, opens the panel, logs in and loads the market. Records
// added to the simulated exchange afterwards are what the history and notice queries are answered
// from. The parked orders live in a page singleton and in a file, and both outlast a test unless
// TearDown clears them.
class ListPagesE2e : public PanelPagesE2e {
 protected:
  void SetUp() override {
    // A fatal failure in the base set-up returns from that function alone. The wrapper stops this
    // one as well, so that nothing is built on a half-made fixture.
    ASSERT_NO_FATAL_FAILURE(PanelPagesE2e::SetUp());
    // The process id in the name keeps test processes that run side by side from sharing one file.
    warnIni = (std::filesystem::temp_directory_path() /
               ("listpages_e2e_" + std::to_string(::getpid()) + "_Warn.ini"))
                  .string();
  }
  // The panel is taken down first, while the file is still in place. The page is a singleton, so
  // its book is then detached from this test's path, and only after that is the file removed;
  // otherwise the next test would start with a book that points to it.
  void TearDown() override {
    PanelPagesE2e::TearDown();
    CJyNode5::GetInstance()->Book().SetFile("");
    std::filesystem::remove(warnIni);
  }

  // Binds the panel first, so that the goods answer of the log-in finds
  // the parked-order page, then logs in.
  void LogInAndStart() {
    ASSERT_NO_FATAL_FAILURE(StartIssueExchange(kIssue));
    {
      // The path is set under the session's lock and before the panel opens, so that it is known
      // when the goods answer reaches the parked-order page. The inner block gives the lock back
      // before the log-in starts to use the session.
      std::lock_guard<base::CriticalSection> lock(session.m_csData);
      session.m_strWarnIni = warnIni;
    }
    ASSERT_NO_FATAL_FAILURE(OpenPanel(store, kTradeTree));
    ASSERT_NO_FATAL_FAILURE(LogInToIssue());
    ASSERT_NO_FATAL_FAILURE(InitIssueMarket(20));
  }
  void AddToExchange(const exsim::SlQuoteMarket&) override {
    records = std::make_unique<exsim::SlPageAnswers>(*sim);
  }

  std::string warnIni;
  std::unique_ptr<exsim::SlPageAnswers> records;
};

}  // namespace

TEST_F(ListPagesE2e, ParkedOrdersFromTheFileGoOutAsOneBatchAndARefusedOneStaysParked) {
  // The alert settings share the file with the parked orders. They are kept in a string of their
  // own so that the end of the test can check that rewriting the orders left them as they were.
  const std::string alerts = "[Warn]\nWarnNum=1\nWarnType1=0\nWarnItem1=SL0003\n";
  // The file has to exist before the log-in, since that is when the page reads its orders. The
  // second order would cost 1000000 * 10.02, far above the balance of 50000.00, and the third
  // names a goods the market does not have.
  ASSERT_TRUE(base::WriteFileAtomically(
      warnIni, alerts +
                   "[PreOrder]\nPreOrderNum=3\n"
                   "Code1=SL0001\nDirect1=98\nPrice1=10.01000\nAmout1=10\nTime1=2026:12:16 09:30:05\n"
                   "Code2=SL0002\nDirect2=98\nPrice2=10.02000\nAmout2=1000000\nTime2=2026:12:16 09:31:00\n"
                   "Code3=NOSUCH\nDirect3=115\nPrice3=1.00000\nAmout3=1\nTime3=2026:12:16 09:32:00\n"));
  ASSERT_NO_FATAL_FAILURE(LogInAndStart());
  ASSERT_TRUE(pages->ShowPage("预埋单"));
  const std::string grid = CJyNode5::kGrid;
  // The ids are those of the file's order; the unknown goods is kept but not shown.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(dlg, grid) == 2; }));
  EXPECT_EQ(Cell(grid, 0, 0), "0");
  EXPECT_EQ(Cell(grid, 0, 4), "10.01");
  EXPECT_EQ(Cell(grid, 1, 0), "1");
  EXPECT_EQ(Cell(grid, 1, 5), "1000000");
  EXPECT_EQ(CJyNode5::GetInstance()->Book().List().size(), 3u);
  SavePng("e2e_parked_orders");

  // 提交所有 through the menu: the two known goods go out; the exchange
  // accepts the first and refuses the second, which it cannot pay for.
  ASSERT_TRUE(driver.RightClick(dlg, grid, 0));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.ClickMenuItem("item_PreOrderSubmitAll"); }));
  std::string text;
  ASSERT_TRUE(AnswerBox(IDYES, &text));
  EXPECT_EQ(text, "你确认提交所有预埋单吗?");
  // One note reports both results under the ids 0 and 1. The order with the unknown goods is
  // missing from it, as it was not part of the batch.
  ASSERT_TRUE(WaitForNote("预埋单号:0委托成功，预埋单号:1委托失败."));
  ASSERT_EQ(Received(200075).size(), 1u);
  proto::SLOutBatchNewOrderReq batch;
  ASSERT_TRUE(batch.ParseFromString(Received(200075)[0].body));
  ASSERT_EQ(batch.sloutneworderreqs_size(), 2);
  EXPECT_EQ(batch.sloutneworderreqs(0).szgoodscode(), "SL0001");
  EXPECT_EQ(batch.sloutneworderreqs(0).iorderprice(), 1001);
  EXPECT_EQ(batch.sloutneworderreqs(1).szserialnumber(), "1");
  // The balance is in hundredths and falls by the accepted order alone: 10 * 1001 = 10010.
  EXPECT_EQ(answers->Balance(), 5000000 - 10010);
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(dlg, grid) == 1; }));
  EXPECT_EQ(Cell(grid, 0, 0), "1");
  // The rest is written back renumbered: the refused order moves from 2 to 1 and the unknown goods
  // from 3 to 2, with the count lowered to match. A Code3 left behind would be a stale entry. The
  // search from position 0 demands that the alerts still open the file.
  const std::string file = base::ReadWholeFile(warnIni).value_or("");
  EXPECT_EQ(file.rfind(alerts, 0), 0u) << file;
  EXPECT_NE(file.find("PreOrderNum=2\nCode1=SL0002\n"), std::string::npos) << file;
  EXPECT_NE(file.find("Code2=NOSUCH\n"), std::string::npos) << file;
  EXPECT_EQ(file.find("Code3="), std::string::npos) << file;
}

TEST_F(ListPagesE2e, HistoryQueriesAreAnsweredForTheirDaysWithTotals) {
  ASSERT_NO_FATAL_FAILURE(LogInAndStart());
  // One order, one trade and one position are stored for each of three days. The queries below ask
  // for one or two of them, so a record from a day outside the span would change the row count or
  // the totals.
  for (auto [day, sn] : {std::pair{"2026-12-01", 6001}, {"2026-12-02", 6002}, {"2026-12-03", 6003}}) {
    proto::SLOutOrder order;
    order.set_iordersn(sn);
    order.set_szgoodscode("SL0001");
    order.set_edirection(proto::E_Order_Buy);
    order.set_imindecimal(2);
    order.set_iorderprice(1001);
    order.set_dborderamount(100);
    order.set_dbtradeamount(40);
    order.set_iorderstatus('7');
    order.set_szordertime(std::string(day) + " 10:00:00");
    records->AddHistoryOrder(day, order);
    proto::SLOutTrades trade;
    trade.set_itradesn(sn + 1000);
    trade.set_szgoodscode("SL0002");
    trade.set_edirection(proto::E_Order_Sell);
    trade.set_imindecimal(2);
    trade.set_itradeprice(1100);
    trade.set_iopenprice(1000);
    trade.set_dbtradeamount(1.5);
    trade.set_sztradetime(std::string(day) + " 10:30:00");
    trade.set_ipl(15000);
    trade.set_icharge(120);
    records->AddHistoryTrade(day, trade);
    proto::SLOutHoldDetail position;
    position.set_szgoodscode(sn == 6001 ? "SL0003" : "SL0004");
    position.set_imindecimal(2);
    position.set_dbholdamount(10.5);
    position.set_iholdprice(1000);
    position.set_iclearprice(1100);
    position.set_itradefunds(1050000);
    position.set_dbagreeunit(1);
    records->AddHistoryPosition(day, position);
  }
  ASSERT_TRUE(pages->ShowPage("委托查询"));
  ASSERT_TRUE(driver.Click(dlg, "Jy_d1_n7_rbtn2"));
  // The date is set in a retried wait because the control takes it only once the radio button has
  // enabled it. The second date can then be set directly.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.SetDate(dlg, "Jy_d1_n7_nw1", "2026-12-03"); }));
  ASSERT_TRUE(driver.SetDate(dlg, "Jy_d1_n7_nw2", "2026-12-02"));
  ASSERT_TRUE(driver.Click(dlg, "Jy_d1_n7_btn1"));
  std::string text;
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_EQ(text, "开始日期必须小于等于结束日期.");
  EXPECT_TRUE(Received(500011).empty());
  ASSERT_TRUE(driver.SetDate(dlg, "Jy_d1_n7_nw1", "2026-12-02"));
  ASSERT_TRUE(driver.Click(dlg, "Jy_d1_n7_btn1"));
  const std::string orders = "Jy_d2_n7_lst";
  // The answer can arrive between two tries, so the lists are refreshed on every try before the
  // rows are counted.
  ASSERT_TRUE(driver.WaitFor([&] {
    store.RefreshDirtyLists();
    return driver.GetRowCount(dlg, orders) == 1;
  }));
  EXPECT_EQ(Received(500011).size(), 1u);
  EXPECT_EQ(Cell(orders, 0, 0), "6002");
  // The open remainder of the order, 100 - 40.
  EXPECT_EQ(Cell(orders, 0, 6), "60");
  SavePng("e2e_order_history");

  ASSERT_TRUE(pages->ShowPage("成交查询"));
  ASSERT_TRUE(driver.Click(dlg, "Jy_d1_n8_rbtn2"));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.SetDate(dlg, "Jy_d1_n8_nw1", "2026-12-01"); }));
  ASSERT_TRUE(driver.SetDate(dlg, "Jy_d1_n8_nw2", "2026-12-02"));
  ASSERT_TRUE(driver.Click(dlg, "Jy_d1_n8_btn1"));
  const std::string trades = "Jy_d2_n8_lst";
  ASSERT_TRUE(driver.WaitFor([&] {
    store.RefreshDirtyLists();
    // Two trades and the total row. The totals add 1.5 twice to 3, 150.00 twice to 300.00 and the
    // charge of 1.20 twice to 2.40.
    return driver.GetRowCount(dlg, trades) == 3;
  }));
  EXPECT_EQ(Cell(trades, 2, 0), "合计:");
  EXPECT_EQ(Cell(trades, 2, 6), "3");
  EXPECT_EQ(Cell(trades, 2, 7), "300.00");
  EXPECT_EQ(Cell(trades, 2, 9), "2.40");
  SavePng("e2e_trade_history");

  // Positions of a day are valued at that day's clearing price, and the
  // current refreshes leave the history list alone.
  ASSERT_TRUE(pages->ShowPage("持仓汇总"));
  ASSERT_TRUE(driver.Click(dlg, "Jy_d1_n9_rbtn2"));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.SetDate(dlg, "Jy_d1_n9_nw1", "2026-12-01"); }));
  ASSERT_TRUE(driver.SetDate(dlg, "Jy_d1_n9_nw2", "2026-12-02"));
  ASSERT_TRUE(driver.Click(dlg, "Jy_d1_n9_btn1"));
  const std::string holds = "Jy_d2_n9_lst";
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(dlg, holds) == 3; }));
  // The clearing price is 1100 at two decimals. Against the holding price of 10.00 it gives (11 -
  // 10) * 10.5 = 10.50 for a position, and the total value is 2 * 10.5 * 11 = 231.00.
  EXPECT_EQ(Cell(holds, 0, 3), "11.00");
  EXPECT_EQ(Cell(holds, 0, 7), "10.50");
  EXPECT_EQ(Cell(holds, 2, 0), "合计:");
  EXPECT_EQ(Cell(holds, 2, 4), "21");
  EXPECT_EQ(Cell(holds, 2, 5), "21000.00");
  EXPECT_EQ(Cell(holds, 2, 9), "231.00");
  store.RefreshDirtyLists(1);
  EXPECT_EQ(driver.GetRowCount(dlg, holds), 3);
  SavePng("e2e_position_history");
}

TEST_F(ListPagesE2e, ANoticeClickAsksForItAndItsPageOpens) {
  ASSERT_NO_FATAL_FAILURE(LogInAndStart());
  proto::OutUserNotice notice;
  notice.set_inoticeid(88);
  notice.set_sscda("2026-12-17 08:00:00");
  notice.set_enoticetype(proto::E_Noticetype_Reading);
  notice.set_sstitle(base::Utf8ToGbk("休市安排"));
  notice.set_sscontent("<html><body>closed on Friday</body></html>");
  notice.set_enoticestatus(proto::E_NoticeStatus_NoRead);
  // The notice is added after the log-in, so the refresh below has to fetch it; the list could not
  // have held it before.
  records->AddNotice(notice);
  ASSERT_TRUE(pages->ShowPage("系统公告"));
  store.RefreshAccountPages();  // asks for the titles among the rest
  const std::string grid = "Jy_d1_n10_lst";
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(dlg, grid) == 1; }));
  EXPECT_EQ(Cell(grid, 0, 2), "休市安排");
  EXPECT_EQ(Cell(grid, 0, 5), "未读");
  ASSERT_TRUE(driver.Select(dlg, grid, 0));
  // Choosing the row sends a request for the content, and the page opens when that answer arrives.
  // The shell's record is read under its mutex, as it may be written from another thread.
  ASSERT_TRUE(WaitForSession([&] {
    std::lock_guard<std::mutex> lock(shell.mutex);
    return !shell.webPages.empty();
  }));
  EXPECT_EQ(Received(200065).size(), 1u);
  {
    std::lock_guard<std::mutex> lock(shell.mutex);
    EXPECT_EQ(shell.webPages[0].second, "休市安排");
    EXPECT_EQ(shell.webContents[0], "<html><body>closed on Friday</body></html>");
  }
  // Reading the notice also turns its status from 未读 to 已读 in the row. The lock was given back by
  // the block above, so the shell is not held up during this wait.
  ASSERT_TRUE(driver.WaitFor([&] { return Cell(grid, 0, 5) == "已读"; }));
}
