// The formula editor opened as the main window opens it.
#include <mutex>

#include "CalcFace.h"
#include "DialogFixture.h"
#include "FormulaStore.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiKeys.h"
#include "dui/DuiRichEdit.h"
#include "dui/DuiTreeCtrl.h"

namespace zdlg {
namespace {

constexpr UINT kF2 = 113;

bool HasLowerAscii(const std::string& s) {
  for (char c : s)
    if (c >= 'a' && c <= 'z') return true;
  return false;
}

class EditorTest : public DialogFixture {
 protected:
  // Starts a new formula (answering the question) and fills its names and body.
  void NewFormula(CDlgBase* dlg, const std::string& name, const std::string& title, const std::string& body) {
    ASSERT_TRUE(driver.PressKey(dlg, kF2));
    ASSERT_TRUE(Answer(IDYES));
    // New ends by emptying the status line.
    ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "11046").empty(); }));
    ASSERT_TRUE(driver.TypeText(dlg, "11002", name));
    ASSERT_TRUE(driver.TypeText(dlg, "11003", title));
    ASSERT_TRUE(driver.TypeText(dlg, "11004", body));
  }
  bool TreeHas(CDlgBase* dlg, const std::string& prefix) {
    auto* tree = dynamic_cast<CDuiTreeCtrl*>(dlg->GetControl("11001"));
    for (const auto& [node, depth] : tree->GetShownNodes())
      if (node.title.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

TEST_F(EditorTest, OpensOnMacdFromTheWorkerWithItsNameLockedAndCompiled) {
  CDlgBase* dlg = OpenEditor("macd");
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(driver.GetControlTitle(dlg, "11002"), "MACD");
  EXPECT_TRUE(dlg->GetControl("11002")->GetDisable());
  EXPECT_TRUE(dlg->GetControl("11076")->GetDisable());
  EXPECT_EQ(driver.GetControlTitle(dlg, "11046"), "编译通过!");
  EXPECT_EQ(driver.GetControlTitle(dlg, "11011"), "SHORT");
  EXPECT_EQ(driver.GetControlTitle(dlg, "11014"), "12.000");
  EXPECT_EQ(ret.area, 0);
  EXPECT_EQ(ret.number, 0);  // MACD's Y-axis line text is "0"
  // The body shows upper case, its functions coloured as keywords.
  auto* body = dynamic_cast<CDuiRichEdit*>(dlg->GetControl("11004"));
  const std::string text = body->GetTitle();
  EXPECT_FALSE(HasLowerAscii(text));
  const size_t ema = text.find("EMA(");
  ASSERT_NE(ema, std::string::npos);
  EXPECT_EQ(body->GetStyleAt(ema).color, Color::Rgb(255, 0, 255));
  EXPECT_TRUE(body->GetStyleAt(ema).bold);
  Render(dlg, "formula_editor.png");
}

TEST_F(EditorTest, ABrokenFormulaShowsItsErrorInRedWithAnUpperCaseLog) {
  CDlgBase* dlg = OpenEditor("MACD");
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(driver.TypeText(dlg, "11004", "DIF:EMA(CLOSE,SHORT)-;\r\n\"说明\""));
  ASSERT_TRUE(driver.Click(dlg, "1005"));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "11046") == "公式有错, 请查看下方的编译信息!"; }));
  EXPECT_EQ(dynamic_cast<CControlBaseFont*>(dlg->GetControl("11046"))->GetTextColor(), Color::Rgb(255, 0, 0));
  const std::string log = driver.GetControlTitle(dlg, "11074");
  ASSERT_FALSE(log.empty());
  EXPECT_FALSE(HasLowerAscii(log)) << log;
  // The parser's Chinese comes through whole: the text converts back to GBK.
  EXPECT_NE(log.find("错"), std::string::npos) << log;
  EXPECT_FALSE(Gbk(log).empty());
  Render(dlg, "formula_editor_error.png");
}

TEST_F(EditorTest, TypedTextIsColouredAsItArrivesWhereverItLands) {
  CDlgBase* dlg = OpenEditor("MACD");
  ASSERT_NE(dlg, nullptr);
  auto* body = dynamic_cast<CDuiRichEdit*>(dlg->GetControl("11004"));
  // Keywords typed in lower case come out in the list's case and colour,
  // also where the change starts at byte 27 (the Escape key's code).
  const std::string padding(25, ' ');
  ASSERT_TRUE(driver.TypeText(dlg, "11004", "X:" + padding + "close;"));
  // The text and its colours change in two steps on the dialog's thread.
  ASSERT_TRUE(driver.WaitFor([&] {
    return body->GetTitle() == "X:" + padding + "CLOSE;" &&
           body->GetStyleAt(2 + padding.size()).color == Color::Rgb(255, 128, 0);
  }));
  ASSERT_TRUE(driver.PressKey(dlg, DuiKey::End, DuiInput::kCtrl));
  ASSERT_TRUE(driver.Type(dlg, "ma"));
  ASSERT_TRUE(driver.WaitFor([&] {
    const std::string text = body->GetTitle();
    return text == "X:" + padding + "CLOSE;MA" && body->GetStyleAt(text.size() - 1).bold;
  }));
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(driver.FindDialog("dlg_msgbox"), nullptr);
}

TEST_F(EditorTest, ANewFormulaIsStoredUnderItsNameAndTheNameInAnotherCaseIsRefused) {
  CDlgBase* dlg = OpenEditor(nullptr);
  ASSERT_NE(dlg, nullptr);
  NewFormula(dlg, "MYIND", "我的指标", "X:CLOSE-REF(CLOSE,1);");
  ASSERT_TRUE(driver.Click(dlg, "3"));
  ASSERT_TRUE(driver.WaitFor([&] { return !dlg->IsWindowVisible(); }));  // Submit hides the editor
  EXPECT_TRUE(TreeHas(dlg, "MYIND  我的指标"));
  // After the library exits and loads again the formula is in the store files.
  CFormulaFace::ExitDefineTech();
  CFormulaFace::InitDefineTech();
  EXPECT_EQ(Body("MYIND"), "x:close-ref(close,1);");
  EXPECT_NE(ParamText("MYIND"), "<missing>");

  dlg = OpenEditor(nullptr);
  ASSERT_NE(dlg, nullptr);
  NewFormula(dlg, "myind", "另一个", "Y:CLOSE;");
  ASSERT_TRUE(driver.Click(dlg, "3"));
  std::string text;
  ASSERT_TRUE(Answer(IDOK, &text));
  EXPECT_EQ(text, "该类型中已有同名公式!");
  EXPECT_TRUE(dlg->IsWindowVisible());
}

TEST_F(EditorTest, ANewFormulaStartedFromALoadedOneGetsItsOwnPeriodTable) {
  CDlgBase* dlg = OpenEditor("MACD");
  ASSERT_NE(dlg, nullptr);
  // New answered No keeps the loaded text but starts a new formula.
  ASSERT_TRUE(driver.PressKey(dlg, kF2));
  ASSERT_TRUE(Answer(IDNO));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "11046").empty(); }));
  ASSERT_TRUE(driver.TypeText(dlg, "11002", "MACD2"));
  ASSERT_TRUE(driver.TypeText(dlg, "11003", "复制的MACD"));
  ASSERT_TRUE(driver.Click(dlg, "3"));
  ASSERT_TRUE(driver.WaitFor([&] { return !dlg->IsWindowVisible(); }));
  std::lock_guard<std::recursive_mutex> g(zelkova::LibraryLock());
  const auto* copy = zelkova::FindFormula(0, "MACD2");
  const auto* original = zelkova::FindFormula(0, "MACD");
  ASSERT_TRUE(copy && original);
  ASSERT_TRUE(copy->periods && original->periods);
  EXPECT_NE(copy->periods.get(), original->periods.get());
}

TEST_F(EditorTest, EscapeAndTheCloseBoxAskBeforeHidingAndNeverEndTheEditor) {
  CDlgBase* dlg = OpenEditor("MA");
  ASSERT_NE(dlg, nullptr);
  for (bool closeBox : {false, true}) {
    if (closeBox)
      ASSERT_TRUE(driver.Click(dlg, "button.close"));
    else
      ASSERT_TRUE(driver.PressKey(dlg, DuiKey::Escape));
    std::string text;
    ASSERT_TRUE(Answer(IDCANCEL, &text));
    EXPECT_EQ(text, "确定要关闭公式编辑平台吗?");
    EXPECT_TRUE(dlg->IsWindowVisible());
  }
  ASSERT_TRUE(driver.PressKey(dlg, DuiKey::Escape));
  ASSERT_TRUE(Answer(IDOK));
  ASSERT_TRUE(driver.WaitFor([&] { return !dlg->IsWindowVisible(); }));
  // Hidden, not gone: the window is still the process's editor.
  EXPECT_EQ(driver.FindDialog("zk_formula"), dlg);
}

TEST_F(EditorTest, ParameterTextBeyondTheStoredFieldIsRefusedWithAMessage) {
  CDlgBase* dlg = OpenEditor("MACD");
  ASSERT_NE(dlg, nullptr);
  const std::string before = ParamText("MACD");
  // Seven rows of long values: well over the 499 bytes the record holds.
  const char* const names[] = {"11011", "11015", "11019", "11023", "11027", "11031", "11035"};
  const int cells[7][4] = {{11012, 11013, 11014, 11039}, {11016, 11017, 11018, 11040}, {11020, 11021, 11022, 11041},
                           {11024, 11025, 11026, 11045}, {11028, 11029, 11030, 11042}, {11032, 11033, 11034, 11043},
                           {11036, 11037, 11038, 11044}};
  for (int r = 0; r < 7; ++r) {
    ASSERT_TRUE(driver.TypeText(dlg, names[r], "P" + std::to_string(r)));
    for (int c : cells[r]) ASSERT_TRUE(driver.TypeText(dlg, std::to_string(c), "1.00000000000000000"));
  }
  ASSERT_TRUE(driver.Click(dlg, "3"));
  std::string text;
  ASSERT_TRUE(Answer(IDOK, &text));
  EXPECT_NE(text.find("499"), std::string::npos) << text;
  ASSERT_TRUE(Answer(IDOK, &text));  // and the submit is refused
  EXPECT_EQ(text, "公式编译有错, 不能提交!");
  EXPECT_EQ(ParamText("MACD"), before);
}

TEST_F(EditorTest, DeletingAFormulaTheCalculatorHoldsLeavesNothingDangling) {
  CFormulaFace face;
  face.RegisterDataIO([](SCodeInfo, DATA_TYPE, void*, short) -> long { return 0; });
  SHistoryUnit bars[3] = {{0, 1, 2, 0.5f, 1, 1, 1}, {0, 1, 2, 0.5f, 2, 1, 1}, {0, 1, 2, 0.5f, 3, 1, 1}};
  CDlgBase* dlg = OpenEditor("BOLL");  // opening reloads the store
  ASSERT_NE(dlg, nullptr);
  ASSERT_EQ(face.Calc(0, "BOLL", bars, 3), 1);
  ASSERT_TRUE(driver.RightClick(dlg, "11001"));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.ClickMenuItem("32772"); }));
  std::string text;
  ASSERT_TRUE(Answer(IDYES, &text));
  EXPECT_NE(text.find("BOLL"), std::string::npos);
  ASSERT_TRUE(driver.WaitFor([&] { return Body("BOLL") == "<missing>"; }));
  // The calculator let go of it; its accessors answer as with no formula.
  EXPECT_EQ(face.PeriodsPar(0)[0], 1.0f);
  EXPECT_EQ(face.GetFormulaGridInfo(const_cast<char*>("BOLL")), nullptr);
}

TEST_F(EditorTest, TheTreesMenuOpensWhereTheRightButtonWasReleased) {
  CDlgBase* dlg = OpenEditor("MA");
  ASSERT_NE(dlg, nullptr);
  dlg->LayoutControls();
  const CRect tree = dlg->GetControl("11001")->GetRect();
  const int x = tree.left + 30, y = tree.top + 130;
  ASSERT_TRUE(driver.RightClickAt(dlg, x, y));
  CDlgBase* menu = driver.WaitForDialog("zk_menu_formula");
  ASSERT_NE(menu, nullptr);
  const CRect window = dlg->GetWindowRect(), at = menu->GetWindowRect();
  EXPECT_EQ(at.left, window.left + x);
  EXPECT_EQ(at.top, window.top + y);
  menu->ShowWindow(SW_HIDE);
}

}  // namespace
}  // namespace zdlg
