/*
 * Checks the controls one kind at a time: how position strings resolve, what grids, combo boxes,
 * tabs, trees and dates hold after each call, how names find controls, and how a window keeps its
 * placement. The tests on windows build one from a named layout, look a control up by name, cast
 * it to its class and then call it directly. Two cases bring in a second thread: the row lock
 * test, to show that a writer is held off, and the custom control test, which needs a running
 * modal loop to deliver input.
 */
#include <future>

#include "DuiFixture.h"
#include "dui/DuiButton.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiDateTime.h"
#include "dui/DuiEdit.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiPanel.h"
#include "dui/DuiProgress.h"
#include "dui/DuiTabCtrl.h"
#include "dui/DuiTreeCtrl.h"

using ControlsTest = DuiFixture;

TEST(PositionTest, FormsResolveAgainstTheParent) {
  const CRect parent{100, 50, 500, 350};
  // The numbers are left, top, right, bottom. A plain one counts from the parent's left or top, a
  // negative one from its right or bottom, so -0 is the far edge itself. A bar counts from the
  // centre and a percentage takes a share of the size. In this 400 by 300 parent, "|-50" gives 300
  // - 50 = 250, "-40" as a top gives 350 - 40 = 310, and "50%" gives 100 + 200 = 300.
  struct Case {
    const char* pos;
    CRect expect;
  } cases[] = {
      {"10,20,110,60", {110, 70, 210, 110}},
      {"0,0,-0,-0", {100, 50, 500, 350}},
      {"10,-40,-10,-0", {110, 310, 490, 350}},
      {"|-50,|-20,|50,|20", {250, 180, 350, 220}},
      {"0,0,50%,100%", {100, 50, 300, 350}},
      {"-10,0,20,10", {490, 50, 490, 60}},  // right of left collapses to an empty width
  };
  for (const auto& c : cases) {
    DuiPosition p;
    ASSERT_TRUE(DuiPosition::Parse(c.pos, p)) << c.pos;
    EXPECT_EQ(p.Resolve(parent), c.expect) << c.pos;
  }
  // Two numbers give just the corner, so the size comes from the width and height set before
  // parsing: left 100 + 5 = 105, right 105 + 30 = 135.
  DuiPosition p;
  p.width = 30;
  p.height = 40;
  ASSERT_TRUE(DuiPosition::Parse("5,6", p));
  EXPECT_EQ(p.Resolve(parent), (CRect{105, 56, 135, 96}));
  for (const char* bad : {"", "1,2,3", "a,b,c,d", "1,2,3,4,5"}) EXPECT_FALSE(DuiPosition::Parse(bad, p)) << bad;
}

TEST_F(ControlsTest, GridRowsCellsColoursAndCellControls) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_all");
  auto* grid = dynamic_cast<CDuiGridCtrl*>(dlg->GetControl("gridctrl_order"));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetColumnCount(), 4);
  ASSERT_EQ(grid->GetRowCount(), 2);
  EXPECT_EQ(grid->GetSubItemText(0, 0), "AG100");
  GridItemInfo cell;
  ASSERT_TRUE(grid->GetCellInfo(0, 1, cell));
  EXPECT_EQ(cell.color, Color::Rgb(255, 0, 0));

  // Insert at the top shifts the others down.
  EXPECT_EQ(grid->InsertRow(0, "r0"), 0);
  grid->SetSubItem(0, 0, "合计：", Color::Rgb(0, 0, 255));
  EXPECT_EQ(grid->GetSubItemText(1, 0), "AG100");
  EXPECT_TRUE(grid->SetRowTextColor(1, Color::Rgb(0xC9, 0xC9, 0xC9)));
  GridRowInfo row;
  ASSERT_TRUE(grid->GetRowInfo(1, row));
  EXPECT_EQ(row.color, Color::Rgb(0xC9, 0xC9, 0xC9));
  // The grid now has three rows and four columns, so index 9 is out of range either way; such
  // calls report false and are not clamped to the last row or column.
  EXPECT_FALSE(grid->GetRowInfo(9, row));
  EXPECT_FALSE(grid->SetSubItem(9, 0, "x"));
  EXPECT_FALSE(grid->SetSubItem(0, 9, "x"));

  // A button in a cell is a named control of the window until its row goes.
  CControlBase* btn = DuiSystem::CreateControlByName("button", dlg, grid);
  ASSERT_NE(btn, nullptr);
  btn->SetName("JsPrint42");
  btn->SetAttribute("pos", "0,0,-0,-0");
  ASSERT_TRUE(grid->SetSubItemControl(1, 3, btn));
  EXPECT_EQ(dlg->GetControl("JsPrint42"), btn);
  ASSERT_TRUE(grid->GetCellInfo(1, 3, cell));
  EXPECT_EQ(cell.pControl, btn);
  // A panel set into a cell a second time keeps what it holds.
  CControlBase* panel = DuiSystem::CreateControlByName("div", dlg, grid);
  ASSERT_NE(panel, nullptr);
  panel->AddControl(DuiSystem::CreateControlByName("text", dlg, panel));
  ASSERT_TRUE(grid->SetSubItemControl(0, 3, panel));
  // The same pointer is already in the cell, so clearing out the old content here would empty the
  // very panel being set.
  ASSERT_TRUE(grid->SetSubItemControl(0, 3, panel));
  EXPECT_EQ(panel->GetChildren().size(), 1u);
  EXPECT_TRUE(grid->DeleteRow(1));
  EXPECT_EQ(dlg->GetControl("JsPrint42"), nullptr);
  grid->ClearItems();
  EXPECT_EQ(grid->GetRowCount(), 0);
}

// The window remembers what a name finds; every change of its controls
// (added, renamed, removed, nested deeper) leaves it finding what a search
// of the tree finds now.
TEST_F(ControlsTest, NamesFindWhatASearchOfTheControlsFindsAfterEachChange) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_all");
  ASSERT_NE(dlg, nullptr);
  CControlBase* root = dlg->GetRoot();
  // Names that do not exist yet are asked for from the start, so a remembered miss must also give
  // way once the control appears.
  const char* names[] = {"gridctrl_order", "combo.a", "late", "renamed", "inner", "nosuch"};
  // Compares the window's answer with a fresh search from the root; two nulls count as agreement.
  auto same = [&](const char* step) {
    for (const char* name : names) EXPECT_EQ(dlg->GetControl(name), root->GetControl(name)) << step << ": " << name;
  };
  same("first look");
  // Nothing changed since the first look, so this round covers answers the window may already
  // hold.
  same("remembered");
  CControlBase* late = DuiSystem::CreateControlByName("text", dlg, root);
  ASSERT_NE(late, nullptr);
  late->SetName("late");
  root->AddControl(late);
  ASSERT_NE(dlg->GetControl("late"), nullptr);
  same("added");
  late->SetName("renamed");
  EXPECT_EQ(dlg->GetControl("late"), nullptr);
  same("renamed");
  // The panel joins the root while still empty and its child follows, so the change happens one
  // level below the root.
  CControlBase* panel = DuiSystem::CreateControlByName("div", dlg, root);
  root->AddControl(panel);
  CControlBase* inner = DuiSystem::CreateControlByName("text", dlg, panel);
  inner->SetName("inner");
  panel->AddControl(inner);
  EXPECT_EQ(dlg->GetControl("inner"), inner);
  same("nested");
  // Only the panel is named here, yet the control nested in it must stop being found too.
  root->RemoveControl(panel);
  EXPECT_EQ(dlg->GetControl("inner"), nullptr);
  root->RemoveControl(late);
  same("removed");
}

TEST_F(ControlsTest, GridRowLockHeldAcrossAScanKeepsRowsStill) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_grid");
  auto* grid = dynamic_cast<CDuiGridCtrl*>(dlg->GetControl("gridctrl_quote"));
  ASSERT_NE(grid, nullptr);
  // Index -1 appends, and the returned index is the new row, which the cell write then uses.
  for (int i = 0; i < 50; ++i) grid->SetSubItem(grid->InsertRow(-1), 0, "G" + std::to_string(i));

  std::atomic<bool> writerStarted{false}, writerDone{false};
  // Taken before the writer starts, so its ClearItems cannot get in ahead of the scan.
  grid->LockRows();
  std::thread writer([&] {
    writerStarted = true;
    grid->ClearItems();
    for (int i = 0; i < 10; ++i) grid->InsertRow(-1);
    writerDone = true;
  });
  // This shows only that the writer is running, perhaps not yet waiting at the grid; the checks
  // hold either way because the lock is already taken.
  ASSERT_TRUE(driver.WaitFor([&] { return writerStarted.load(); }));
  // The scan sees the same rows from start to end and may write them itself.
  int count = grid->GetRowCount();
  EXPECT_EQ(count, 50);
  for (int r = 0; r < count; ++r) {
    EXPECT_EQ(grid->GetSubItemText(r, 0), "G" + std::to_string(r));
    grid->SetSubItem(r, 2, "x");  // recursive: the scanning thread writes under its lock
  }
  EXPECT_FALSE(writerDone.load());
  EXPECT_EQ(grid->GetRowCount(), 50);
  grid->UnlockRows();
  // Unlocking merely lets the writer go on, so the count is read after the join: 50 rows cleared,
  // then 10 added.
  writer.join();
  EXPECT_EQ(grid->GetRowCount(), 10);
}

TEST_F(ControlsTest, ComboBoxItemsValuesAndTyping) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_all");
  auto* combo = dynamic_cast<CDuiComboBox*>(dlg->GetControl("combo.a"));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->GetItemCount(), 2);
  DuiComboItem item;
  ASSERT_TRUE(combo->GetItem(1, item));
  EXPECT_EQ(item.color, Color::Rgb(255, 0, 0));
  combo->SetComboValue("1");
  EXPECT_EQ(combo->GetComboValue(), "1");
  EXPECT_EQ(combo->GetEditText(), "挂牌市场");
  // A value no item has selects nothing.
  combo->SetComboValue("-1");
  // The earlier choice "1" is dropped and not kept, and an empty value is how having no selection
  // reads.
  EXPECT_EQ(combo->GetComboValue(), "");
  combo->ClearItems();
  combo->AddItem("AG100", "AG100", "白银");
  combo->SetComboValue("AG100");
  EXPECT_EQ(combo->GetEditText(), "AG100");
  // A drop list refuses typing over its text.
  dlg->ShowWindow(SW_SHOW);
  EXPECT_FALSE(driver.TypeText(dlg, "combo.a", "x"));
  EXPECT_EQ(combo->GetEditText(), "AG100");
}

TEST_F(ControlsTest, RadioGroupsCheckOneAtATime) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_all");
  auto* a = dynamic_cast<CDuiRadioButton*>(dlg->GetControl("radio.a"));
  auto* b = dynamic_cast<CDuiRadioButton*>(dlg->GetControl("radio.b"));
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->GetCheck());
  EXPECT_EQ(a->GetGroupValue(), "0");
  b->SetCheck(TRUE);
  EXPECT_FALSE(a->GetCheck());
  // Asked through the first button although the second is now checked: the value belongs to the
  // whole group.
  EXPECT_EQ(a->GetGroupValue(), "1");
  auto* chk = dynamic_cast<CDuiCheckButton*>(dlg->GetControl("chk.a"));
  ASSERT_NE(chk, nullptr);
  EXPECT_TRUE(chk->GetCheck());
}

TEST_F(ControlsTest, TabsShowOnePageAndHideItems) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_all");
  auto* tab = dynamic_cast<CDuiTabCtrl*>(dlg->GetControl("tab.a"));
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(tab->GetItemCount(), 2);
  EXPECT_EQ(tab->GetSelectItem(), 0);
  EXPECT_TRUE(tab->GetItemPage(0)->GetVisible());
  EXPECT_FALSE(tab->GetItemPage(1)->GetVisible());
  EXPECT_TRUE(tab->SetSelectItem(1));
  EXPECT_TRUE(dlg->GetControl("tab.two.text")->GetVisible());
  EXPECT_FALSE(tab->GetItemPage(0)->GetVisible());
  EXPECT_FALSE(tab->SetSelectItem(5));
  // Hiding the selected tab moves the selection to the one still visible. The hidden tab keeps its
  // index but can no longer be selected by it, unlike index 5 above, which no tab has.
  tab->SetItemVisible("tab.two", FALSE);
  EXPECT_EQ(tab->GetSelectItem(), 0);
  EXPECT_FALSE(tab->SetSelectItem(1));
}

TEST_F(ControlsTest, EditTreeProgressDateAndPanel) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_simple");
  auto* ro = dynamic_cast<CDuiEdit*>(dlg->GetControl("edit.ro"));
  ASSERT_NE(ro, nullptr);
  EXPECT_FALSE(ro->ApplyTyping("x", true));
  EXPECT_EQ(ro->GetShownEditText(), "只读");
  EXPECT_TRUE(dynamic_cast<CDuiEdit*>(dlg->GetControl("edit.pwd"))->IsPassword());

  // A panel loads a layout into itself; an unknown layout leaves it as it was.
  auto* host = dynamic_cast<CDuiPanel*>(dlg->GetControl("panel.host"));
  ASSERT_NE(host, nullptr);
  EXPECT_TRUE(host->LoadXmlFile("tab_page"));
  EXPECT_NE(dlg->GetControl("page.btn"), nullptr);
  EXPECT_FALSE(host->LoadXmlFile("dlg_notice"));
  EXPECT_NE(dlg->GetControl("page.btn"), nullptr);

  CDlgBase* all = DuiSystem::CreateDialogByName("dlg_all");
  auto* tree = dynamic_cast<CDuiTreeCtrl*>(all->GetControl("tree.a"));
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->GetNodeCount(), 4);
  EXPECT_EQ(tree->GetShownNodes().size(), 4u);
  // Folding this node hides the two below it, so four shown nodes become two. Removing it later
  // takes all three away and leaves one.
  tree->ToggleNode("jy", false);
  EXPECT_EQ(tree->GetShownNodes().size(), 2u);
  EXPECT_FALSE(tree->InsertNode("nosuch", "x", "x"));
  EXPECT_TRUE(tree->RemoveNode("jy"));
  EXPECT_EQ(tree->GetNodeCount(), 1);

  auto* progress = dynamic_cast<CDuiProgress*>(all->GetControl("progress.a"));
  EXPECT_EQ(progress->GetProgress(), 40);
  // Values above the range are clamped: 150 reads back as 100.
  progress->SetProgress(150);
  EXPECT_EQ(progress->GetProgress(), 100);

  auto* date = dynamic_cast<CDuiDateTime*>(all->GetControl("date.a"));
  EXPECT_EQ(date->GetTime(), (DuiDate{2024, 3, 5}));
  // 2023 is not a leap year, so 29 February is refused; the same day in 2024 is accepted, and the
  // title shows it with zero-padded month and day.
  EXPECT_FALSE(date->SetTime({2023, 2, 29}));
  EXPECT_TRUE(date->SetTime({2024, 2, 29}));
  EXPECT_EQ(date->GetTitle(), "2024-02-29");
}

namespace {
// Records the x of the last input and the thread that delivered it, so a test can tell both where
// input lands and who calls the control.
class CustomChart : public CControlBase {
 public:
  using CControlBase::CControlBase;
  static std::string GetTag() { return "tradechart"; }
  static CControlBase* CreateByTag(const std::string& tag, CDlgBase* dlg, CDuiObject* parent) {
    // Null for a foreign tag says the control is not of this class; the comparison is
    // case-sensitive.
    return tag == GetTag() ? new CustomChart(dlg, parent) : nullptr;
  }
  // The test's injected mouse press is expected in OnInput, which this class handles itself.
  bool TakesRawInput() const override { return true; }
  void OnInput(const DuiInput& in) override {
    lastX = in.x;
    inputThread = std::this_thread::get_id();
  }
  // Atomic because the test thread polls it while the loop's thread writes it.
  std::atomic<int> lastX{-1};
  // A plain field written after lastX, so seeing the new x does not yet mean this is set; read it
  // once the loop has ended.
  std::thread::id inputThread;
};
}  // namespace

TEST_F(ControlsTest, ProgramControlsJoinTheFactoryByExactTag) {
  // Registration has to come before the first creation by this tag.
  DuiSystem::RegisterControlClass(&CustomChart::GetTag, &CustomChart::CreateByTag);
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_simple");
  CControlBase* chart = DuiSystem::CreateControlByName("tradechart", dlg, dlg->GetRoot());
  ASSERT_NE(dynamic_cast<CustomChart*>(chart), nullptr);
  EXPECT_EQ(DuiSystem::CreateControlByName("TradeChart", dlg, dlg->GetRoot()), nullptr);
  chart->SetName("SLChart");
  dlg->GetRoot()->AddControl(chart);

  // Input to a custom control reaches it on the loop's thread.
  std::thread::id loopThread;
  auto result = std::async(std::launch::async, [&] {
    loopThread = std::this_thread::get_id();
    return dlg->DoModal();
  });
  ASSERT_TRUE(driver.WaitForModal(dlg));
  DuiInput press;
  press.kind = DuiInput::Kind::LButtonDown;
  // Injected points are in window coordinates while the control receives its own: left + 33
  // arrives as 33.
  press.x = chart->GetRect().left + 33;
  press.y = chart->GetRect().top + 4;
  ASSERT_TRUE(driver.Inject(dlg, press));
  auto* c = static_cast<CustomChart*>(chart);
  ASSERT_TRUE(driver.WaitFor([&] { return c->lastX.load() == 33; }));
  dlg->EndDialog(1);
  // Waits for the loop's thread to finish, which makes both recorded thread ids ready to compare.
  result.get();
  EXPECT_EQ(c->inputThread, loopThread);
}

TEST_F(ControlsTest, PlacementMaximisedAndTopmost) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_simple");
  CRect screen = DuiSystem::GetScreenRect();
  // A new window is centred on the screen.
  EXPECT_EQ(dlg->GetWindowRect(), (CRect{(screen.Width() - 400) / 2, (screen.Height() - 300) / 2,
                                         (screen.Width() + 400) / 2, (screen.Height() + 300) / 2}));
  // The arguments are x, y, width and height, so the right edge is 10 + 500 = 510 and the bottom
  // 20 + 400 = 420.
  dlg->MoveWindow(10, 20, 500, 400);
  EXPECT_EQ(dlg->GetWindowRect(), (CRect{10, 20, 510, 420}));
  dlg->ShowWindow(SW_MAXIMIZE);
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_TRUE(dlg->IsZoomed());
  EXPECT_EQ(dlg->GetWindowRect(), screen);
  // Maximising must not overwrite the normal placement, since this brings back the rectangle set
  // by MoveWindow.
  dlg->ShowWindow(SW_RESTORE);
  EXPECT_EQ(dlg->GetWindowRect(), (CRect{10, 20, 510, 420}));
  dlg->SetTopMost(true);
  EXPECT_TRUE(dlg->IsTopMost());
  // Minimised and restored, a maximised window comes back maximised.
  dlg->ShowWindow(SW_MAXIMIZE);
  dlg->ShowWindow(SW_MINIMIZE);
  EXPECT_TRUE(dlg->IsIconic());
  // Minimised still counts as visible; IsIconic is what tells the two states apart.
  EXPECT_TRUE(dlg->IsWindowVisible());
  dlg->ShowWindow(SW_RESTORE);
  EXPECT_FALSE(dlg->IsIconic());
  EXPECT_TRUE(dlg->IsZoomed());
  // The way back takes two steps: the first restore leaves the minimised state, this one the
  // maximised state.
  dlg->ShowWindow(SW_RESTORE);
  EXPECT_FALSE(dlg->IsZoomed());
}
