// The account dialogs against the simulated exchange, the driver acting as
// the person at the screen (and answering the save dialog).
#include <filesystem>
#include <fstream>
#include <sstream>

#include "LtDialogFixture.h"
#include "WorkbookReader.h"
#include "account/AccountOpeners.h"
#include "account/DuiReportControls.h"
#include "dui/DuiScrollArea.h"
#include "exchange_sim/SimReportAnswer.h"
#include "gfx/Canvas.h"
#include "qx_tradeserver_out_struct_sl.pb.h"
#include "dialogs/HistoryPeriod.h"
#include "dialogs/ListingForms.h"
#include "dui/DuiSystem.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "session/CodeInfo.h"
#include "session/DataProcess.h"

namespace fs = std::filesystem;
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {

// Adds what the tests below share: a goods map with one entry, an answer to the save dialog and a
// file reader. The session, driver, simulated exchange and scratch folder come from the base
// fixture.
class AccountDialogs : public LtDialogTest {
 protected:
  // The spot goods map knows silver only: the answer's rebar has no row.
  void KnowSilver() {
    // The program's threads use the session as well, so the map is changed under its data lock.
    std::lock_guard<base::CriticalSection> lock(session->m_csData);
    auto info = std::make_unique<stuCodeInfo>();
    info->strName = "白银";
    info->iMinDecimal = 2;
    session->m_mapCodeInfo["AG"] = std::move(info);
  }
  // Answers the save dialog with the path; false when none came up.
  bool SaveAs(const std::string& path) {
    CDlgBase* save = driver.WaitForDialog("dlg_SaveFile");
    // Typing starts only when the dialog is both found and running modally.
    if (save == nullptr || !driver.WaitForModal(save)) return false;
    driver.TypeText(save, "path", path);
    return driver.Click(save, "btn.ok");
  }
  std::string Slurp(const std::string& p) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty
    // string, so a comparison with expected text fails.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

}  // namespace

TEST_F(AccountDialogs, HistoryQueriesAPeriodShowsTotalsAndExportsTheGrid) {
  LogInLister();
  KnowSilver();
  CDlgBase* dlg = Open("dlg_history", [] { ShowHistoryDlg(); });
  ASSERT_NE(dlg, nullptr);
  // Both dates start on the last weekday before today.
  const auto last = HistoryPeriod("radio_button_1", LocalDate(std::time(nullptr)));
  // The expected date depends on the day the test runs, so it comes from HistoryPeriod. The check
  // is fatal because last is dereferenced next.
  ASSERT_TRUE(last);
  EXPECT_EQ(driver.GetControlTitle(dlg, "his_nw1"), FormatDate(last->start));
  EXPECT_EQ(driver.GetControlTitle(dlg, "his_nw2"), FormatDate(last->start));

  // The start after the end: a box and nothing sent.
  driver.TypeText(dlg, "his_nw1", "2026-12-10");
  driver.TypeText(dlg, "his_nw2", "2026-12-01");
  ASSERT_TRUE(driver.Click(dlg, "ok"));
  std::string text;
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_EQ(text, "开始日期必须小于等于结束日期.");
  EXPECT_TRUE(Bodies(50001).empty());

  // With the trade link down a query is not sent; the dialog stays open.
  driver.TypeText(dlg, "his_nw1", "2026-12-01");
  driver.TypeText(dlg, "his_nw2", "2026-12-01");
  {
    // The inner block frees the lock before the click; held longer, it would block a handler that
    // reads the session while the test waits for its box.
    std::lock_guard<base::CriticalSection> lock(session->m_csData);
    session->m_iTradeLinkDown = 1;
  }
  ASSERT_TRUE(driver.Click(dlg, "ok"));
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_NE(text.find("连接已断开"), std::string::npos) << text;
  EXPECT_TRUE(Bodies(50001).empty());
  EXPECT_NE(driver.FindDialog("dlg_history"), nullptr);
  {
    std::lock_guard<base::CriticalSection> lock(session->m_csData);
    // The link is put back up so that the query further down can be sent.
    session->m_iTradeLinkDown = 0;
  }

  // Nothing to export yet on the fund tab: a box, and the file stays as it was.
  ASSERT_TRUE(driver.Select(dlg, "tabctrl.history", 1));
  // The marker moves from 0 to 90 under the first tab to 91 to 181 under the second. Its position
  // shows that the switch is done before the export is clicked.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindControl(dlg, "tabselect")->GetPositionText() == "91,31,181,37"; }));
  ASSERT_TRUE(driver.Click(dlg, "OutPut"));
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_NE(text.find("没有可导出的数据"), std::string::npos);
  ASSERT_TRUE(driver.Select(dlg, "tabctrl.history", 0));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindControl(dlg, "tabselect")->GetPositionText() == "0,31,90,37"; }));

  // Equal dates pass the check that refused the 10th to the 1st, since the start may be the same
  // day as the end.
  driver.TypeText(dlg, "his_nw1", "2026-12-01");
  driver.TypeText(dlg, "his_nw2", "2026-12-01");
  ASSERT_TRUE(driver.Click(dlg, "ok"));
  ASSERT_TRUE(WaitForBodies(50001, 1));
  // Index 0 is this query, because neither refused attempt sent a body.
  const auto q = Parse<proto::OutGetHisReq>(Bodies(50001)[0]);
  EXPECT_EQ(q.iuid(), 1201);
  EXPECT_EQ(q.szstarttradingday(), "2026-12-01");
  EXPECT_EQ(q.szendtradingday(), "2026-12-01");
  // Silver gets its row; the rebar trade has none but counts in the totals.
  ASSERT_TRUE(driver.WaitFor([&] {
    return driver.GetRowCount(dlg, "gridctrl_closeorder") == 2 &&
           driver.GetCellText(dlg, "gridctrl_closeorder", 1, 0) == "合计：";
  }));
  EXPECT_EQ(driver.GetCellText(dlg, "gridctrl_closeorder", 0, 0), "AG");
  EXPECT_EQ(driver.GetCellText(dlg, "gridctrl_closeorder", 0, 1), "白银");
  Render(dlg, "History");

  // The grid as a workbook: the suggested name is the time stamp.
  const std::string out = scratch + "/history.xlsx";
  ASSERT_TRUE(driver.Click(dlg, "OutPut"));
  // Goes step by step instead of through SaveAs, because the suggested path must be read before it
  // is typed over.
  CDlgBase* save = driver.WaitForDialog("dlg_SaveFile");
  ASSERT_NE(save, nullptr);
  ASSERT_TRUE(driver.WaitForModal(save));
  const std::string suggested = driver.GetControlTitle(save, "path");
  EXPECT_EQ(fs::path(suggested).extension(), ".xlsx");
  // Four digits for the year and two each for month, day, hour, minute and second make 14.
  EXPECT_EQ(fs::path(suggested).stem().string().size(), 14u);
  Render(save, "SaveFile");
  driver.TypeText(save, "path", out);
  ASSERT_TRUE(driver.Click(save, "btn.ok"));
  ASSERT_TRUE(driver.WaitFor([&] { return fs::exists(out); }));
  const WorkbookView wb = ReadWorkbook(out);
  ASSERT_TRUE(wb.ok);
  // Headings are expanded from the toolkit's string references, so a reworded string does not
  // break the test. A missing cell makes at throw, which fails it.
  EXPECT_EQ(wb.cells.at("A1"), DuiSystem::ExpandStringRefs("[GOODSCODE]"));
  EXPECT_EQ(wb.cells.at("R1"), DuiSystem::ExpandStringRefs("[CLOSE]备注"));
  EXPECT_EQ(wb.cells.at("A2"), "AG");
  EXPECT_EQ(wb.cells.at("B2"), "白银");
  EXPECT_EQ(wb.cells.at("A3"), "合计：");
  // J is the tenth column, index 9 in the grid, and sheet row 3 is grid row 1, since sheet row 1
  // holds the headings.
  EXPECT_EQ(wb.cells.at("J3"), driver.GetCellText(dlg, "gridctrl_closeorder", 1, 9));
  EXPECT_NEAR(wb.columnWidths.at("R"), 20, 1);

  // A place that cannot be written: a box, and nothing else changes.
  std::ofstream(scratch + "/kept.xlsx") << "earlier";
  ASSERT_TRUE(driver.Click(dlg, "OutPut"));
  ASSERT_TRUE(SaveAs(scratch + "/no-such-folder/x.xlsx"));
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_NE(text.find("导出失败"), std::string::npos);
  EXPECT_EQ(Slurp(scratch + "/kept.xlsx"), "earlier");

  ASSERT_TRUE(driver.Click(dlg, "btn.close"));
  ASSERT_TRUE(WaitClosed());
  std::lock_guard<base::CriticalSection> lock(session->m_csData);
  // Closing the dialog has to leave this pointer null, so that nothing of the dialog stays entered
  // in the session.
  EXPECT_EQ(session->m_pHistoryRecv, nullptr);
}

TEST_F(AccountDialogs, TheCustomerReportShowsTheAskedSectionsAndSavesThem) {
  // Set up before the login, so the simulated exchange has its report ready when the request
  // comes.
  exsim::InstallReportAnswer(*sim);
  LogInLister();
  CDlgBase* dlg = Open("dlg_ReportShow", [] { ShowReportShowDlg(); });
  ASSERT_NE(dlg, nullptr);
  const auto last = HistoryPeriod("radio_button_1", LocalDate(std::time(nullptr)));
  EXPECT_EQ(driver.GetControlTitle(dlg, "BgTm"), FormatDate(last->start));
  // Only the fund flow: the first six boxes start ticked, the seventh not.
  for (const char* box : {"Chk1", "Chk2", "Chk3", "Chk4", "Chk5", "Chk6", "Chk7"}) ASSERT_TRUE(driver.Click(dlg, box));
  driver.TypeText(dlg, "BgTm", "2026/12/01");
  ASSERT_TRUE(driver.Click(dlg, "Find"));
  ASSERT_TRUE(WaitForBodies(50013, 1));
  const auto q = Parse<proto::OutGetHisReportReq>(Bodies(50013)[0]);
  // 64 is 1 << 6, the bit of the seventh box alone; the first six together would make 63.
  EXPECT_EQ(q.ishowterm(), 64);
  EXPECT_EQ(q.szbegindate(), "2026/12/01");  // sent as typed
  EXPECT_EQ(q.iuid(), 1201);
  auto* page = dynamic_cast<CDuiReportShow*>(driver.FindControl(dlg, "RepShow_rc"));
  ASSERT_NE(page, nullptr);
  // Asks the page anew on each call, so the waits below see it change. The lambda returns the
  // tables by value, not a reference into the page.
  const auto tables = [&] { return page->WithPage([](CReportPage& p) { return p.Tables(); }); };
  ASSERT_TRUE(driver.WaitFor([&] { return tables().size() == 1; }));
  const stuReportTable flow = tables()[0];
  EXPECT_EQ(flow.title.text, "资金流水");
  ASSERT_EQ(flow.rows.size(), 3u);
  EXPECT_EQ(flow.rows.at(0)[4].text, "131072.01");
  // Two changes of 131,072.01 add up to the cent.
  EXPECT_EQ(flow.rows.at(2)[0].text, "合计");
  // In single precision the steps at this size are 1/64: 131072.01 would become 131072.015625 and
  // the sum would show as 262144.03.
  EXPECT_EQ(flow.rows.at(2)[4].text, "262144.02");
  Render(dlg, "ReportShow");

  // The picture: a see-through page between its cells.
  const std::string png = scratch + "/report.png";
  ASSERT_TRUE(driver.Click(dlg, "Print"));
  ASSERT_TRUE(SaveAs(png));
  // The file may exist before anything is written to it, so its size is awaited too.
  ASSERT_TRUE(driver.WaitFor([&] { return fs::exists(png) && fs::file_size(png) > 0; }));
  const auto img = gfx::Image::Load(png);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->Pixels()[0] >> 24, 0u);
  // Alpha is the top byte of a pixel. The corner lies outside the cells and is clear; the middle
  // of pixel row 25 lies in a cell and is opaque.
  EXPECT_EQ(img->Pixels()[25 * img->Width() + img->Width() / 2] >> 24, 0xFFu);
  // Setting the variable keeps a copy to look at; no check depends on it.
  if (std::getenv("KORVANE_KEEP_RENDERS") != nullptr) fs::copy_file(png, "/tmp/korvane_report_saved.png", fs::copy_options::overwrite_existing);

  // The workbook: title merged over A1:G2, no funds, so the section starts at row 4.
  const std::string xlsx = scratch + "/report.xlsx";
  ASSERT_TRUE(driver.Click(dlg, "LoadOut"));
  ASSERT_TRUE(SaveAs(xlsx));
  ASSERT_TRUE(driver.WaitFor([&] { return fs::exists(xlsx); }));
  const WorkbookView wb = ReadWorkbook(xlsx);
  ASSERT_TRUE(wb.ok);
  EXPECT_NE(std::find(wb.merged.begin(), wb.merged.end(), "A1:G2"), wb.merged.end());
  EXPECT_NE(std::find(wb.merged.begin(), wb.merged.end(), "A4:G5"), wb.merged.end());
  EXPECT_EQ(wb.cells.at("A1"), "客户报表");
  EXPECT_EQ(wb.cells.at("B3"), "所属机构:A01");
  EXPECT_EQ(wb.cells.at("A4"), "资金流水");
  // The section title takes rows 4 and 5, so the headings stand in row 6, the two changes in 7 and
  // 8 and the total in 9. Column E is index 4 of the table.
  EXPECT_EQ(wb.cells.at("E6"), "变动额");
  EXPECT_EQ(wb.cells.at("E9"), "262144.02");

  // Every section: a page taller than the window scrolls in its area.
  for (const char* box : {"Chk1", "Chk2", "Chk3", "Chk4", "Chk5", "Chk6"}) ASSERT_TRUE(driver.Click(dlg, box));
  ASSERT_TRUE(driver.Click(dlg, "Find"));
  // The clicks tick boxes 1 to 6 again and the seventh is still ticked; the seven boxes give six
  // tables.
  ASSERT_TRUE(driver.WaitFor([&] { return tables().size() == 6; }));
  auto* area = dynamic_cast<CDuiScrollArea*>(driver.FindControl(dlg, "DIV2"));
  ASSERT_NE(area, nullptr);
  // The content height is awaited because the wheel can scroll only once the page is known to be
  // taller than the area.
  ASSERT_TRUE(driver.WaitFor([&] { return area->GetContentHeight() > area->GetRect().Height(); }));
  Render(dlg, "ReportShowAll");
  const CRect view = area->GetRect();
  // The wheel turns over the middle of the area, so that the area and not another control gets it.
  ASSERT_TRUE(driver.Wheel(dlg, (view.left + view.right) / 2, (view.top + view.bottom) / 2, 10));
  EXPECT_EQ(area->GetScrollTop(), 10 * CDuiScrollArea::kPixelsPerRow);
  // The page moves up by the distance scrolled; the 1 is its offset within the area when nothing
  // is scrolled.
  EXPECT_EQ(page->GetRect().top, area->GetRect().top + 1 - area->GetScrollTop());
  Render(dlg, "ReportShowScrolled");
  const auto closing = tables()[2];
  EXPECT_EQ(closing.title.text, "平仓单");
  EXPECT_EQ(closing.rows.at(0)[10].text, "10.5");  // take-profit with one decimal
  // Three times 131,072.01, again exact to the cent.
  EXPECT_EQ(closing.rows.at(3)[12].text, "393216.03");

  ASSERT_TRUE(driver.Click(dlg, "btn.close"));
  ASSERT_TRUE(WaitClosed());
}

TEST_F(AccountDialogs, APickupOrderPrintsOnceAndOnlyForAKnownDelivery) {
  LogInLister();
  // Takes the place of the program's own lookup: one id is known, and any other gives no order.
  const PrintOrderLookup lookup = [](int64_t id) -> std::optional<stuPrintOrder> {
    // This id is 2^53 + 1, the first whole number a double cannot hold. Passed through a double
    // anywhere it would end in 992, and the lookup, the file name or the request would show it.
    if (id != 9007199254740993) return std::nullopt;
    stuPrintOrder o;
    o.delivery.iDeliveryID = id;
    o.delivery.szGoodsCode = "SL01";
    o.delivery.szGoodsName = "东北大米";
    o.delivery.dbDeliveryAmount = 30;
    o.delivery.szApplyDate = "2026-12-16";
    o.delivery.szExpiredDate = "2026-12-30";
    o.delivery.szIdCode = "110101199001011234";
    o.delivery.szLinkTel = "13800000000";
    o.delivery.szWareHouseName = "天津一号库";
    o.delivery.iRegisterPrice = 0;
    o.delivery.iMinDecimal = 2;
    o.delivery.iDeliveryFund = 1234.5;
    o.goods.ssDeliveryUnit = "吨";
    // Dividing the amount of 30 by 0.5 itself would show 60, so the table's first row tells which
    // divisor was used.
    o.goods.dbDelitradeConversion = 0.5;
    return o;
  };
  // Unknown: nothing to print, nothing sent.
  CDlgBase* dlg = Open("dlg_PrintDOrder", [lookup] { ShowPrintDorderDlg(77, lookup); });
  ASSERT_NE(dlg, nullptr);
  // A false from Click is the point here: the button cannot be pressed when the lookup found
  // nothing.
  EXPECT_FALSE(driver.Click(dlg, "Print"));
  ASSERT_TRUE(driver.Click(dlg, "btn.Ok"));
  // The first dialog must be gone before the second opens, as both have the same name and a search
  // could find the old one.
  ASSERT_TRUE(WaitClosed());
  EXPECT_TRUE(Bodies(200081).empty());

  dlg = Open("dlg_PrintDOrder", [lookup] { ShowPrintDorderDlg(9007199254740993, lookup); });
  ASSERT_NE(dlg, nullptr);
  auto* page = dynamic_cast<CDuiPrintContract*>(driver.FindControl(dlg, "PrintDorder"));
  ASSERT_NE(page, nullptr);
  const auto table = page->WithPage([](CReportPage& p) { return p.Tables(); });
  // Fatal, because the checks below index the first table.
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].rows.at(0)[4].text, "30");  // a conversion of 0.5 divides by 1
  EXPECT_EQ(table[0].rows.at(0)[5].text, "0");
  EXPECT_EQ(table[0].rows.at(0)[6].text, "1234.50");
  Render(dlg, "PrintDOrder");
  ASSERT_TRUE(driver.Click(dlg, "Print"));
  CDlgBase* save = driver.WaitForDialog("dlg_SaveFile");
  ASSERT_NE(save, nullptr);
  ASSERT_TRUE(driver.WaitForModal(save));
  EXPECT_EQ(fs::path(driver.GetControlTitle(save, "path")).filename(), "提货单9007199254740993.png");
  const std::string png = scratch + "/order.png";
  driver.TypeText(save, "path", png);
  ASSERT_TRUE(driver.Click(save, "btn.ok"));
  ASSERT_TRUE(WaitForBodies(200081, 1));
  const auto req = Parse<proto::SLOutPrintDeliveryReq>(Bodies(200081)[0]);
  EXPECT_EQ(req.ideliveryid(), 9007199254740993);
  EXPECT_EQ(req.iuid(), 1201);
  // Checked without a wait: the picture must already be on disk when the request is seen, so
  // saving comes before sending.
  EXPECT_TRUE(fs::exists(png));
  if (std::getenv("KORVANE_KEEP_RENDERS") != nullptr) fs::copy_file(png, "/tmp/korvane_order_saved.png", fs::copy_options::overwrite_existing);
  // Printed once: the button stays off.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindControl(dlg, "Print")->GetDisable() != FALSE; }));
  ASSERT_TRUE(driver.Click(dlg, "btn.close"));
  ASSERT_TRUE(WaitClosed());
  // Counted after the dialog has closed, so a second request sent on the way out would show as
  // well.
  EXPECT_EQ(Bodies(200081).size(), 1u);
}
