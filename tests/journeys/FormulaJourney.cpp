// The formula editor by mouse and keyboard: opened from the tool menu, MACD
// chosen in its tree, a new text typed into the body and tested, then a text
// from the clipboard pasted over it and tested.
#include "Journey.h"
#include "dui/DuiSystem.h"

TEST_F(Journey, FormulaEditorTakesTypedAndPastedTextAndTestsIt) {
  StartExchange();
  WriteConfig();
  StartApp();
  CDlgBase* main = LogInByHand("trader", "secret");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(PickMenuItem(main, "textbtn.menutool", "menu_tool", "item_Zelkova"));
  CDlgBase* editor = driver.WaitForDialog("zk_formula");
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(SeenOnScreen(editor));

  ASSERT_TRUE(ClickTreeItem(editor, "11001", "MACD  指数平滑异同平均线"));
  ASSERT_TRUE(driver.WaitFor([&] {
    return driver.GetControlTitle(editor, "11002") == "MACD" && driver.GetControlTitle(editor, "11046") == "编译通过!";
  }));
  // A new text typed over the body.
  ASSERT_TRUE(ClickOn(editor, "11004"));
  ASSERT_TRUE(hands->Key("ctrl+a"));
  const std::string typed = "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);DEA:EMA(DIF,MID);MACD:(DIF-DEA)*3;";
  ASSERT_TRUE(hands->Type(typed));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(editor, "11004") == typed; }));
  ASSERT_TRUE(ClickOn(editor, "1005"));  // 测试
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(editor, "11046") == "编译通过!"; }));
  // A broken text fails the test, so the next pass is the pasted text's own.
  ASSERT_TRUE(hands->Key("ctrl+a"));
  ASSERT_TRUE(hands->Type("DIF:EMA(CLOSE,SHORT)-;"));
  ASSERT_TRUE(ClickOn(editor, "1005"));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(editor, "11046") != "编译通过!"; }));

  // Another program's text from the clipboard, pasted over the body.
  ASSERT_TRUE(ClickOn(editor, "11004"));
  ASSERT_TRUE(hands->Key("ctrl+a"));
  const std::string pasted = "DIF:EMA(CLOSE,LONG)-EMA(CLOSE,SHORT);DEA:MA(DIF,MID);";
  ASSERT_TRUE(hands->Paste(pasted));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(editor, "11004") == pasted; }));
  ASSERT_TRUE(ClickOn(editor, "1005"));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(editor, "11046") == "编译通过!"; }));
  Picture(editor, "journey-formula-editor");

  // Escape asks before the editor goes.
  ASSERT_TRUE(hands->Key("Escape"));
  std::string question;
  ASSERT_TRUE(AnswerBoxByHand(IDOK, &question));
  EXPECT_EQ(question, "确定要关闭公式编辑平台吗?");
  ASSERT_TRUE(driver.WaitFor([&] { return !editor->IsWindowVisible(); }));
  ASSERT_TRUE(ClickOn(main, "btn.close"));
  ASSERT_TRUE(AnswerBoxByHand(IDYES));
  EXPECT_TRUE(WaitForAppEnd());
}
