// The account dialogs against the simulated exchange, the driver acting as
// the person at the screen (and answering the save dialog).
#include <filesystem>
#include <fstream>
#include <sstream>

#include "LtDialogFixture.h"
#include "WorkbookReader.h"
#include "account/AccountOpeners.h"
#include "dialogs/HistoryPeriod.h"
#include "dialogs/ListingForms.h"
#include "dui/DuiSystem.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "session/CodeInfo.h"
#include "session/DataProcess.h"

namespace fs = std::filesystem;
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {

class AccountDialogs : public LtDialogTest {
 protected:
  // The spot goods map knows silver only: the answer's rebar has no row.
  void KnowSilver() {
    std::lock_guard<base::CriticalSection> lock(session->m_csData);
    auto info = std::make_unique<stuCodeInfo>();
    info->strName = "白银";
    info->iMinDecimal = 2;
    session->m_mapCodeInfo["AG"] = std::move(info);
  }
  // Answers the save dialog with the path; false when none came up.
  bool SaveAs(const std::string& path) {
    CDlgBase* save = driver.WaitForDialog("dlg_SaveFile");
    if (save == nullptr || !driver.WaitForModal(save)) return false;
    driver.TypeText(save, "path", path);
    return driver.Click(save, "btn.ok");
  }
  std::string Slurp(const std::string& p) {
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

  // Nothing to export yet on the fund tab: a box, and the file stays as it was.
  ASSERT_TRUE(driver.Select(dlg, "tabctrl.history", 1));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindControl(dlg, "tabselect")->GetPositionText() == "91,31,181,37"; }));
  ASSERT_TRUE(driver.Click(dlg, "OutPut"));
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_NE(text.find("没有可导出的数据"), std::string::npos);
  ASSERT_TRUE(driver.Select(dlg, "tabctrl.history", 0));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindControl(dlg, "tabselect")->GetPositionText() == "0,31,90,37"; }));

  driver.TypeText(dlg, "his_nw1", "2026-12-01");
  driver.TypeText(dlg, "his_nw2", "2026-12-01");
  ASSERT_TRUE(driver.Click(dlg, "ok"));
  ASSERT_TRUE(WaitForBodies(50001, 1));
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
  CDlgBase* save = driver.WaitForDialog("dlg_SaveFile");
  ASSERT_NE(save, nullptr);
  ASSERT_TRUE(driver.WaitForModal(save));
  const std::string suggested = driver.GetControlTitle(save, "path");
  EXPECT_EQ(fs::path(suggested).extension(), ".xlsx");
  EXPECT_EQ(fs::path(suggested).stem().string().size(), 14u);
  Render(save, "SaveFile");
  driver.TypeText(save, "path", out);
  ASSERT_TRUE(driver.Click(save, "btn.ok"));
  ASSERT_TRUE(driver.WaitFor([&] { return fs::exists(out); }));
  const WorkbookView wb = ReadWorkbook(out);
  ASSERT_TRUE(wb.ok);
  EXPECT_EQ(wb.cells.at("A1"), DuiSystem::ExpandStringRefs("[GOODSCODE]"));
  EXPECT_EQ(wb.cells.at("R1"), DuiSystem::ExpandStringRefs("[CLOSE]备注"));
  EXPECT_EQ(wb.cells.at("A2"), "AG");
  EXPECT_EQ(wb.cells.at("B2"), "白银");
  EXPECT_EQ(wb.cells.at("A3"), "合计：");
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
  EXPECT_EQ(session->m_pHistoryRecv, nullptr);
}
