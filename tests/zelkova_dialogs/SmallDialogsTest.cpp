// The function browser, the group and note dialogs, the parameter wizard and the editor's log.
#include "DialogFixture.h"
#include "FormularDlg.h"
#include "ParamRows.h"
#include "dui/DuiTreeCtrl.h"

namespace zdlg {
namespace {

class SmallDialogsTest : public DialogFixture {};

TEST_F(SmallDialogsTest, TheNoteOfMacdShowsAfterACalculation) {
  CFormulaFace face;
  // Answers 0 to each request for more data, so the calculation has just the two bars to work
  // with.
  face.RegisterDataIO([](SCodeInfo, DATA_TYPE, void*, short) -> long { return 0; });
  SHistoryUnit bars[2] = {{0, 1, 2, 0.5f, 1, 1, 1}, {0, 1, 2, 0.5f, 2, 1, 1}};
  ASSERT_EQ(face.Calc(0, "MACD", bars, 2), 1);
  auto done = Async([] { CFormulaFace::OnOpenFormulaDesc("MACD"); });
  LeftoverGuard guarddone;
  CDlgBase* dlg = Wait("zk_technote");
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(driver.GetTitle(dlg), "MACD");
  // rfind with position 0 looks at the start alone, which makes it a test for a prefix.
  EXPECT_EQ(driver.GetControlTitle(dlg, "1133").rfind("指数平滑异同平均线 MACD", 0), 0u);
  Render(dlg, "formula_note.png");
  ASSERT_TRUE(driver.Click(dlg, "1"));
  // Waits for the call to return after OK and would pass on an exception thrown on its thread.
  done.get();
}

TEST_F(SmallDialogsTest, TheFunctionBrowserInsertsTheChosenFunctionAndStaysOpenOnACategory) {
  CDlgBase* editor = OpenEditor("MA");
  ASSERT_NE(editor, nullptr);
  const std::string before = driver.GetControlTitle(editor, "11004");
  // Opens the browser and waits until its tree has more than 16 nodes, so that no caller picks
  // from a half-filled tree. A null window skips the wait and is left to the caller's assertion.
  auto browse = [&] {
    EXPECT_TRUE(driver.Click(editor, "5"));
    CDlgBase* dlg = Wait("zk_func");
    EXPECT_TRUE(dlg && driver.WaitFor([&] {
      return dynamic_cast<CDuiTreeCtrl*>(dlg->GetControl("11001"))->GetNodeCount() > 16;
    }));
    return dlg;
  };
  // OK on a category (绘图函数, which has none) chooses nothing; the browser
  // stays open until it is cancelled.
  CDlgBase* dlg = browse();
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(driver.SelectNode(dlg, "11001", "c12"));
  ASSERT_TRUE(driver.Click(dlg, "1"));
  // Cancel goes to the same window, which OK on a category has left open.
  ASSERT_TRUE(driver.Click(dlg, "2"));
  ASSERT_TRUE(driver.WaitForDialogGone(dlg));
  EXPECT_EQ(driver.GetControlTitle(editor, "11004"), before);
  // A function: its help shows, and OK appends its name.
  dlg = browse();
  ASSERT_NE(dlg, nullptr);
  auto* tree = dynamic_cast<CDuiTreeCtrl*>(dlg->GetControl("11001"));
  // The category is selected before the tree is searched, because GetShownNodes lists the nodes on
  // show and the function's id is looked up by its title.
  ASSERT_TRUE(driver.SelectNode(dlg, "11001", "c0"));
  std::string vol;
  // The space after VOL keeps out functions whose longer names begin with the same letters.
  for (const auto& [node, depth] : tree->GetShownNodes())
    if (node.title.rfind("VOL ", 0) == 0) vol = node.id;
  ASSERT_FALSE(vol.empty());
  ASSERT_TRUE(driver.SelectNode(dlg, "11001", vol));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "11008").rfind("返回该周期成交量", 0) == 0; }));
  Render(dlg, "function_browser.png");
  ASSERT_TRUE(driver.Click(dlg, "1"));
  ASSERT_TRUE(driver.WaitForDialogGone(dlg));
  // The name may reach the editor after the browser has gone, so the text is polled. An exact
  // match with the first text plus "VOL" also shows that the category round added nothing.
  EXPECT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(editor, "11004") == before + "VOL"; }));
}

TEST_F(SmallDialogsTest, TheWizardRefusesTextBeyondItsLimitAndStoresAValidDescription) {
  CDlgBase* editor = OpenEditor("MACD");
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(driver.Click(editor, "2026"));
  CDlgBase* dlg = Wait("zk_params");
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "2028").rfind("短期Param#1日", 0) == 0; }));
  Render(dlg, "params_wizard.png");
  // A row takes 18 bytes in UTF-8 but 15 in GBK. The loop stops at 78 rows, which is 1404 bytes
  // here and 1170 in GBK, over the limit of 1000.
  std::string longText;
  while (longText.size() < 1400) longText += "周期Param#1日\r\n";  // over 1000 GBK bytes
  ASSERT_TRUE(driver.TypeText(dlg, "2028", longText));
  ASSERT_TRUE(driver.Click(dlg, "1"));
  std::string text;
  ASSERT_TRUE(Answer(IDOK, &text));
  EXPECT_NE(text.find("1000"), std::string::npos) << text;
  // The refused dialog stays up, so the valid text can be typed into the same window.
  EXPECT_TRUE(dlg->IsWindowVisible());
  ASSERT_TRUE(driver.TypeText(dlg, "2028", "快线Param#1天\r\n慢线Param#2天\r\n平滑Param#3天"));
  ASSERT_TRUE(driver.Click(dlg, "1"));
  ASSERT_TRUE(driver.WaitForDialogGone(dlg));
  // The description is stored inside double quotes, which the typed text doesn't have.
  const std::string stored = "\"快线Param#1天\r\n慢线Param#2天\r\n平滑Param#3天\"";
  // The record is in GBK, so it is converted before the comparison, and polled because the dialog
  // may close before the text is stored.
  EXPECT_TRUE(driver.WaitFor([&] { return Utf8(zelkova::dialogs::ParamsDescOf("MACD")) == stored; }));
}

TEST_F(SmallDialogsTest, AGroupIsAddedOnceAndTheLogKeepsItsNewestPartWhole) {
  CDlgBase* editor = OpenEditor("MA");
  ASSERT_NE(editor, nullptr);
  // The first pass adds the group and the second tries the same name again; the dialog closes in
  // both.
  for (int attempt = 0; attempt < 2; ++attempt) {
    ASSERT_TRUE(driver.RightClick(editor, "11001"));
    ASSERT_TRUE(driver.WaitFor([&] { return driver.ClickMenuItem("32774"); }));
    CDlgBase* dlg = Wait("zk_group");
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(driver.WaitForModal(dlg));
    ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "11057") == "分组名称:"; }));
    if (attempt == 0) Render(dlg, "formula_group.png");
    ASSERT_TRUE(driver.TypeText(dlg, "11003", "自选型"));
    ASSERT_TRUE(driver.Click(dlg, "1"));
    // The message has to be answered before the wait below, since the group dialog closes after
    // it.
    if (attempt == 1) {
      std::string text;
      ASSERT_TRUE(Answer(IDOK, &text));
      EXPECT_EQ(text, "已有同名的分组!");
    }
    ASSERT_TRUE(driver.WaitForDialogGone(dlg));
  }
  auto* tree = dynamic_cast<CDuiTreeCtrl*>(editor->GetControl("11001"));
  int groups = 0;
  // Adds one for each node whose whole title matches, so a duplicate from the second pass would
  // make it two.
  for (const auto& [node, depth] : tree->GetShownNodes()) groups += node.title == "自选型";
  EXPECT_EQ(groups, 1);
}

TEST(EditorLog, TheNewestMessageGoesOnTopAndTheCutFallsOnACharacterBoundary) {
  // The log alone, on a window of its own: cut lengths in characters.
  struct Case {
    // Three ways over the limit of 4098: 4000 + 200 has to lose old text, 5000 new characters
    // exceed it alone, and 4098 + 1 is over by one.
    size_t logChars, textChars;
  } cases[] = {{4000, 200}, {10, 5000}, {4098, 1}};
  for (const Case& c : cases) {
    std::string log, text;
    for (size_t i = 0; i < c.logChars; ++i) log += "旧";
    for (size_t i = 0; i < c.textChars; ++i) text += "新";
    std::string out = zelkova::dialogs::CutLog(log, text);
    // The new text stays whole at the front, even when it is longer than the limit.
    EXPECT_EQ(out.rfind(text, 0), 0u);
    // Both characters take three bytes in UTF-8, so a cut inside one would leave a remainder.
    EXPECT_EQ(out.size() % 3, 0u);  // whole characters only
    const size_t chars = out.size() / 3;
    // For 5000 new characters the bound is 5000, as new text isn't cut; for the other two cases it
    // is 4098.
    EXPECT_LE(chars, std::max<size_t>(4098, c.textChars));
  }
}

}  // namespace
}  // namespace zdlg
