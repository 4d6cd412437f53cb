// The windows a new trader opens first, by mouse on the screen: 系统 → 关于,
// the history query with its columns reached sideways, and the close box's
// question.
#include "Journey.h"
#include "dui/DuiSystem.h"

namespace {

// The menu on the screen that holds the item.
CDlgBase* ShownMenuWith(const std::string& item) {
  for (const auto& d : DuiSystem::GetAllDialogs())
    if (d->IsWindowVisible() && d->IsTopMost() && d->GetControl(item) != nullptr) return d.get();
  return nullptr;
}

}  // namespace

TEST_F(Journey, AboutHistoryAndTheCloseQuestionOpenByMouse) {
  StartExchange();
  WriteConfig();
  StartApp();
  CDlgBase* main = LogInByHand("trader", "secret");
  ASSERT_NE(main, nullptr);
  Picture(main, "journey-first-main");

  ASSERT_TRUE(ClickOn(main, "textbtn.menusystem"));
  CDlgBase* menu = nullptr;
  ASSERT_TRUE(driver.WaitFor([&] { return (menu = ShownMenuWith("item_about")) != nullptr && hands->Sees(menu); }));
  ASSERT_TRUE(ClickOn(menu, "item_about"));
  CDlgBase* about = WaitForWindow("dlg_about");
  ASSERT_NE(about, nullptr);
  ASSERT_TRUE(SeenOnScreen(about));
  EXPECT_EQ(driver.GetControlTitle(about, "ab.exchange"), DuiSystem::GetString("APP_EXCHANGE"));
  Picture(about, "journey-first-about");
  ASSERT_TRUE(ClickOn(about, "btn.ok"));
  ASSERT_TRUE(WaitForWindowGone("dlg_about"));

  ASSERT_TRUE(ClickOn(main, "textbtn.menuhistory"));
  CDlgBase* history = WaitForWindow("dlg_history");
  ASSERT_NE(history, nullptr);
  ASSERT_TRUE(SeenOnScreen(history));
  Picture(history, "journey-first-history");
  ASSERT_TRUE(ClickOn(history, "btn.close"));
  ASSERT_TRUE(WaitForWindowGone("dlg_history"));

  ASSERT_TRUE(ClickOn(main, "btn.close"));
  CDlgBase* question = WaitForWindow("dlg_msgbox");
  ASSERT_NE(question, nullptr);
  ASSERT_TRUE(SeenOnScreen(question));
  Picture(question, "journey-first-close-question");
  ASSERT_TRUE(AnswerBoxByHand(IDYES));
  EXPECT_TRUE(WaitForAppEnd());
}
