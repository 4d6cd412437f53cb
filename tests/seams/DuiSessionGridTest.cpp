/*
 * Fills a real toolkit grid from the session's quote table and checks the row ids, button names,
 * texts and colours that arrive in it. Data goes from CDataProcess through the CDuiSessionGrid
 * adapter into the grid control. Every test runs inside a DuiSystem built from the test skin,
 * which must exist before a control or shell is created.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dui/DuiGridCtrl.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "toolkit/DuiSessionGrid.h"
#include "toolkit/DuiSessionShell.h"

namespace {

// Without the environment variable the skin is looked up relative to the working directory, so the
// test then has to start in the source root.
std::string ToolkitTestSkin() {
  const char* root = std::getenv("KORVANE_SOURCE_DIR");
  return std::string(root ? root : ".") + "/tests/dui/skin";
}

class DuiSessionGrid : public ::testing::Test {
 protected:
  // The pointer is not kept: TearDown ends the instance through the static Release.
  void SetUp() override { new DuiSystem(nullptr, 0, ToolkitTestSkin(), 1115, 102, ""); }
  void TearDown() override { DuiSystem::Release(); }
};

TEST_F(DuiSessionGrid, FillsAndUpdatesAToolkitGrid) {
  CControlBase* control = DuiSystem::CreateControlByName("gridctrl", nullptr, nullptr);
  auto* grid = dynamic_cast<CDuiGridCtrl*>(control);
  ASSERT_NE(grid, nullptr);
  // The columns must exist before the fill, since the checks below address cells by index up to
  // column 9.
  for (int i = 0; i < 14; ++i) grid->InsertColumn(-1, "c" + std::to_string(i));

  CDataProcess session;
  stuOtcQuote q;
  q.strCode = "AG";
  q.strName = "白银";
  q.iMinDecimal = 2;
  session.UpdateOtcQuoteRow(q);
  CDuiSessionGrid view(grid);
  session.FillOtcQuoteGrid(&view);

  // One quote takes two grid rows: the first carries the OTCQLBS button, the second the OTCQLSX
  // button, each name ending in the code.
  ASSERT_EQ(grid->GetRowCount(), 2);
  GridRowInfo row;
  ASSERT_TRUE(grid->GetRowInfo(0, row));
  EXPECT_EQ(row.id, "200");
  GridItemInfo cell;
  ASSERT_TRUE(grid->GetCellInfo(0, 0, cell));
  ASSERT_NE(cell.pControl, nullptr);
  EXPECT_EQ(cell.pControl->GetName(), "OTCQLBSAG");
  ASSERT_TRUE(grid->GetCellInfo(1, 1, cell));
  ASSERT_NE(cell.pControl, nullptr);
  EXPECT_EQ(cell.pControl->GetName(), "OTCQLSXAG");
  EXPECT_EQ(grid->GetSubItemText(0, 4), "AG");
  EXPECT_EQ(grid->GetSubItemText(1, 8), "交货(卖)");
  ASSERT_TRUE(grid->GetCellInfo(1, 8, cell));
  EXPECT_EQ(cell.color, Color::Argb(0xFF, 0x00, 0xFF, 0x00));

  // The two prices land crosswise: the second argument, 1.00, shows in row 1 and the third, 2.00,
  // in row 0.
  session.UpdateQuoteRow("AG", "1.00", "2.00", "涨", 1, &view);
  EXPECT_EQ(grid->GetSubItemText(0, 9), "2.00");
  EXPECT_EQ(grid->GetSubItemText(1, 9), "1.00");
  EXPECT_EQ(grid->GetSubItemText(1, 6), "涨");
  ASSERT_TRUE(grid->GetCellInfo(0, 9, cell));
  EXPECT_EQ(cell.color, Color::Argb(0xFF, 0x00, 0xFF, 0x00));
  delete control;
}

TEST_F(DuiSessionGrid, ShellReadsSkinStrings) {
  CDuiSessionShell shell;
  EXPECT_EQ(shell.GetString("no-such-key-here"), "");
  EXPECT_EQ(shell.ExpandSkinText("plain text"), "plain text");
}

TEST_F(DuiSessionGrid, StartUpInstallsTheToolkitShell) {
  CDataProcess session;
  ASSERT_EQ(session.m_pShell, nullptr);
  InstallToolkitShell(session);
  EXPECT_NE(dynamic_cast<CDuiSessionShell*>(session.m_pShell), nullptr);
  // A receiver of another shell reaches no dialog and is dropped quietly.
  CTaskReceiver foreign;
  session.QueueMessage("text", &foreign);
  EXPECT_EQ(session.TakeMessages(), std::vector<std::string>{"text"});
}

}  // namespace
