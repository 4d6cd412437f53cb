// The indicator parameter dialogs, opened as the action worker opens them.
#include "CalcFace.h"
#include "DialogFixture.h"
#include "FormulaStore.h"
#include "TechSetDlg.h"
#include "dui/DuiSpin.h"

namespace zdlg {
namespace {

using zelkova::dialogs::CSingleTechSetDlg;
using zelkova::dialogs::ParamRow;

class ParamDialogsTest : public DialogFixture {};

TEST_F(ParamDialogsTest, MaShowsItsDescribedLabelsAndTwoLinesRewriteItsDeclarationsAndBody) {
  // The call returns when the dialog is closed, so it runs on its own thread while this one works
  // the controls.
  auto done = Async([] { return CFormulaFace::OnOpenSingleFormulaParasSet("MA"); });
  LeftoverGuard guarddone;
  CDlgBase* dlg = Wait("zk_singletechset");
  ASSERT_NE(dlg, nullptr);
  // The window can be found before its fields are filled; the line count is waited for before the
  // others are read.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "2030") == "3"; }));
  // ParamsDesc.tch describes MA: 短期Param#1日 and so on.
  EXPECT_EQ(driver.GetControlTitle(dlg, "11057"), "短期");
  EXPECT_EQ(driver.GetControlTitle(dlg, "11058"), "日");
  EXPECT_EQ(driver.GetControlTitle(dlg, "11050"), "5");
  EXPECT_EQ(driver.GetControlTitle(dlg, "2030"), "3");
  EXPECT_FALSE(dlg->GetControl("2022")->GetVisible());
  Render(dlg, "single_params_ma.png");
  ASSERT_TRUE(driver.TypeText(dlg, "11050", "10"));
  ASSERT_TRUE(driver.TypeText(dlg, "11051", "20"));
  // Going from three lines to two drops M3 from both the declarations and the body.
  ASSERT_TRUE(driver.TypeText(dlg, "2030", "2"));
  ASSERT_TRUE(driver.Click(dlg, "1"));
  // A bounded wait, because get alone would hang if OK didn't close the dialog. On failure the
  // guard ends the dialog, and the future can then finish.
  ASSERT_EQ(done.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_TRUE(done.get());
  EXPECT_EQ(Body("MA"), "{\r\nMA1:MA(CLOSE,M1);\r\nMA2:MA(CLOSE,M2);\r\n}");
  // The limits and the step are written with three decimals, while the default keeps the text that
  // was typed. The names are stored in lower case.
  EXPECT_EQ(ParamText("MA"), "m1:^p(1.000,250.000,10,1.000);\r\nm2:^p(1.000,250.000,20,1.000);\r\n");
}

// A missing value takes the previous line's value plus five, or ten on the first line. Three
// empties give 10, 15, 20; "7" and "0" give 7, 12.
TEST(MaLines, EmptyOrZeroValuesTakeTenThenFiveMore) {
  struct Case {
    std::vector<std::string> values;
    int count;
    std::string params;
  } cases[] = {
      {{"", "", ""}, 3, "m1:^p(1.000,250.000,10,1.000);\r\nm2:^p(1.000,250.000,15,1.000);\r\nm3:^p(1.000,250.000,20,1.000);\r\n"},
      {{"7", "0"}, 2, "m1:^p(1.000,250.000,7,1.000);\r\nm2:^p(1.000,250.000,12,1.000);\r\n"},
  };
  // Supplies the limits 1 and 250 and the step 1 for the declarations. Its default of 5 appears in
  // neither result: an empty first value becomes 10.
  ParamRow first{"M1", 1, 250, 5, 1};
  for (const Case& c : cases) {
    std::string params, body;
    CSingleTechSetDlg::MaLines(first, c.values, c.count, params, body);
    EXPECT_EQ(params, c.params);
  }
}

TEST_F(ParamDialogsTest, ADefaultBelowOneIsRefusedAndNothingIsWritten) {
  const std::string before = ParamText("MACD");
  auto done = Async([] { return CFormulaFace::OnOpenSingleFormulaParasSet("MACD"); });
  LeftoverGuard guarddone;
  CDlgBase* dlg = Wait("zk_singletechset");
  ASSERT_NE(dlg, nullptr);
  // MACD has no line count, so that field is hidden once the dialog has been set up for it.
  ASSERT_TRUE(driver.WaitFor([&] { return !dlg->GetControl("2030")->GetVisible(); }));
  EXPECT_EQ(driver.GetControlTitle(dlg, "11050"), "12");
  ASSERT_TRUE(driver.TypeText(dlg, "11050", "0"));
  ASSERT_TRUE(driver.Click(dlg, "1"));
  std::string text;
  ASSERT_TRUE(Answer(IDOK, &text));
  EXPECT_EQ(text, "参数缺省值必须不小于1!");
  // The refusal leaves the dialog open, so it has to be cancelled before the call returns, with
  // false.
  ASSERT_TRUE(driver.Click(dlg, "2"));
  EXPECT_FALSE(done.get());
  EXPECT_EQ(ParamText("MACD"), before);
}

TEST_F(ParamDialogsTest, TheSelectionDialogWritesOnlyChangedRowsAndLeavesTheChartsCalculatorAlone) {
  // The charts' calculator holds a run of KDJ; the dialog must not replace it.
  CFormulaFace face;
  face.RegisterDataIO([](SCodeInfo, DATA_TYPE, void*, short) -> long { return 0; });
  SHistoryUnit bars[2] = {{0, 1, 2, 0.5f, 1, 1, 1}, {0, 1, 2, 0.5f, 2, 1, 1}};
  // A finished run gives the calculator an output count and a line name to compare after the
  // dialog has closed.
  ASSERT_EQ(face.Calc(0, "KDJ", bars, 2), 1);
  const int lines = face.GetOutVarSize();
  const std::string firstLine = face.GetOutVarWord(0);
  // A declaration with a fifth number and odd spacing survives when its row is left alone.
  {
    // The block releases the lock before the dialog opens. Held longer, it would stall any thread
    // that needs it while this one waits for the window.
    std::lock_guard<std::recursive_mutex> g(zelkova::LibraryLock());
    auto* f = zelkova::FindFormula(0, "MACD");
    zelkova::CopyField(f->paramText, sizeof f->paramText, "SHORT:^P(2,200,12,1,99);\r\nLONG:^P(2,200,26,1);\r\nMID:^P(2,200,9,1);\r\n");
  }
  // Passed by reference and changed: "macd" goes in and "MACD" comes back. Declared before the
  // future, it outlives the thread that writes to it.
  std::string sel = "macd";
  auto done = Async([&] { return CFormulaFace::OnOpenFormulaParasSet(sel); });
  LeftoverGuard guarddone;
  CDlgBase* dlg = Wait("zk_techset");
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "11050") == "12"; }));
  EXPECT_EQ(driver.GetCellText(dlg, "11009", 0, 0), "MA");
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "11062") == "日"; }));  // MACD's description
  Render(dlg, "indicator_params.png");
  // Opening wrote nothing.
  EXPECT_EQ(ParamText("MACD"), "SHORT:^P(2,200,12,1,99);\r\nLONG:^P(2,200,26,1);\r\nMID:^P(2,200,9,1);\r\n");
  // Changes LONG from 26 to 30 and leaves the rows for SHORT and MID as they were.
  ASSERT_TRUE(driver.TypeText(dlg, "11051", "30"));
  ASSERT_TRUE(driver.Click(dlg, "1"));
  EXPECT_EQ(done.get(), IDOK);
  EXPECT_EQ(sel, "MACD");
  // The whole text is stored in lower case, but just the LONG declaration is written anew with
  // three decimals. SHORT keeps its fifth number, 99.
  EXPECT_EQ(ParamText("MACD"), "short:^p(2,200,12,1,99);\r\nlong:^p(2.000,200.000,30,1.000);\r\nmid:^p(2,200,9,1);\r\n");
  EXPECT_EQ(face.GetOutVarSize(), lines);
  EXPECT_EQ(face.GetOutVarWord(0), firstLine);
}

TEST_F(ParamDialogsTest, SpinRangesBeyondSixteenBitsAreClamped) {
  {
    std::lock_guard<std::recursive_mutex> g(zelkova::LibraryLock());
    auto* f = zelkova::FindFormula(0, "MACD");
    // The upper limit of 100000 doesn't fit a signed 16-bit number, while the lower limit of 0
    // does.
    zelkova::CopyField(f->paramText, sizeof f->paramText, "SHORT:^P(0,100000,12,1);\r\nLONG:^P(2,200,26,1);\r\nMID:^P(2,200,9,1);\r\n");
  }
  auto done = Async([] { return CFormulaFace::OnOpenSingleFormulaParasSet("MACD"); });
  LeftoverGuard guarddone;
  CDlgBase* dlg = Wait("zk_singletechset");
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "11050") == "12"; }));
  ASSERT_TRUE(driver.WaitFor([&] { return !dlg->GetControl("2030")->GetVisible(); }));
  auto* spin = dynamic_cast<CDuiSpin*>(dlg->GetControl("11064"));
  // GetRange is called through this pointer, so a control of another type has to stop the test
  // here.
  ASSERT_NE(spin, nullptr);
  int lo = 0, hi = 0;
  spin->GetRange(lo, hi);
  EXPECT_EQ(lo, 0);
  // 32767 is the largest signed 16-bit value; 100000 is cut down to it rather than wrapping round.
  EXPECT_EQ(hi, 32767);
  ASSERT_TRUE(driver.Click(dlg, "2"));
  EXPECT_FALSE(done.get());
}

}  // namespace
}  // namespace zdlg
