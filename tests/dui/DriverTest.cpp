/*
 * Drives whole windows as a person would, by click, typing and answer, and checks what their
 * handler receives and what the controls then show. A dialog test attaches a RecordingHandler,
 * lets ModalRun run the window on its own thread, and acts on it from the test thread through the
 * fixture's driver. A message box holds its caller until it is answered, so it is opened with
 * std::async and answered from the test thread. Results come from another thread, so tests wait on
 * a message, a dialog or a future before reading them.
 */
#include <future>

#include "DuiFixture.h"
#include "dui/DuiButton.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiMenu.h"
#include "dui/DuiPicture.h"

using DriverTest = DuiFixture;

// A refused action shows itself twice: the driver returns false, and the handler's record holds no
// message for it.
TEST_F(DriverTest, ClicksOnDisabledOrHiddenControlsSendNothing) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_simple");
  auto* h = new RecordingHandler;
  DuiSystem::AddHandler(dlg, h);
  ModalRun run(dlg, driver);
  EXPECT_FALSE(driver.Click(dlg, "btn.disabled"));
  EXPECT_FALSE(driver.Click(dlg, "btn.hidden"));  // its parent is hidden
  EXPECT_FALSE(driver.Click(dlg, "no.such.control"));
  EXPECT_FALSE(driver.TypeText(dlg, "edit.ro", "x"));
  // A control enabled again takes clicks; the marker proves delivery order.
  dlg->GetControl("btn.disabled")->SetDisable(FALSE);
  ASSERT_TRUE(driver.Click(dlg, "btn.disabled"));
  // Delivery happens on the window's thread, so the count is polled; reading it straight after the
  // click could come too early.
  ASSERT_TRUE(driver.WaitFor([&] { return h->Count("btn.disabled", MSG_BUTTON_UP) == 1; }));
  auto msgs = h->Messages();
  // The one message is the click on the enabled button. Had an earlier refused click sent
  // anything, it would be in the list too and the size would be above 1.
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].name, "btn.disabled");
  run.End();
}

TEST_F(DriverTest, MessageBoxAnsweredThroughTheDriver) {
  struct Case {
    UINT type;
    int answer;
  } cases[] = {{MB_YESNO, IDYES}, {MB_YESNO, IDNO}, {MB_OK, IDOK}, {MB_OKCANCEL, IDCANCEL}, {MB_YESNOCANCEL, IDCANCEL}};
  for (const auto& c : cases) {
    // The lambda holds c by reference, so box.get() has to finish the call before the loop moves
    // to the next case.
    auto box = std::async(std::launch::async,
                          [&] { return DuiSystem::MessageBox(nullptr, "你确认退出吗？", "提示", c.type, 370, 200); });
    std::string text;
    ASSERT_TRUE(driver.AnswerMessageBox(c.answer, &text)) << c.type;
    EXPECT_EQ(box.get(), c.answer);
    EXPECT_EQ(text, "你确认退出吗？");
  }
  // The buttons of a row that is not shown cannot be pressed.
  auto box = std::async(std::launch::async, [&] { return DuiSystem::MessageBox(nullptr, "x", "", MB_OK); });
  // An MB_OK box has no Yes button, so this answer fails and must leave the box open for the IDOK
  // that follows.
  EXPECT_FALSE(driver.AnswerMessageBox(IDYES, nullptr, 2000));
  ASSERT_TRUE(driver.AnswerMessageBox(IDOK));
  EXPECT_EQ(box.get(), IDOK);
  EXPECT_EQ(driver.FindDialog("dlg_msgbox"), nullptr);
}

TEST_F(DriverTest, MessageBoxIconsSayWhatKindOfBoxItIs) {
  struct Case {
    UINT type;
    const char* icon;
  } cases[] = {{MB_OK, "skin:IDB_ICON_CHECK"},
               {MB_YESNO, "skin:IDB_ICON_QUESTION"},  // a question, though the caller named no icon
               {MB_OKCANCEL, "skin:IDB_ICON_QUESTION"},
               {MB_YESNOCANCEL, "skin:IDB_ICON_QUESTION"},
               {MB_OK | MB_ICONINFORMATION, "skin:IDB_ICON_INFO"},
               {MB_OK | MB_ICONWARNING, "skin:IDB_ICON_WARN"},
               {MB_YESNO | MB_ICONERROR, "skin:IDB_ICON_ERROR"}};
  for (const auto& c : cases) {
    auto box = std::async(std::launch::async, [&] { return DuiSystem::MessageBox(nullptr, "x", "", c.type); });
    CDlgBase* dlg = driver.WaitForDialog("dlg_msgbox");
    ASSERT_NE(dlg, nullptr);
    auto* icon = dynamic_cast<CDuiPicture*>(dlg->GetControl("msgbox.icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetImage(), c.icon) << c.type;
    // The low four bits of the type hold the button set and the icon bits lie above them, so MB_OK
    // | MB_ICONWARNING still masks to MB_OK and is answered IDOK. A yes/no box has no Cancel to
    // press, so when IDCANCEL is refused the second call answers IDNO.
    ASSERT_TRUE(driver.AnswerMessageBox((c.type & 0x0F) == MB_OK ? IDOK : IDCANCEL) ||
                driver.AnswerMessageBox(IDNO));
    // Waits until this box has returned, so the next round's WaitForDialog cannot pick up the old
    // one under the same name.
    box.get();
  }
}

TEST_F(DriverTest, MessageBoxMaskUsesTheSecondLayoutAndSetsTheBox) {
  auto box = std::async(std::launch::async, [&] {
    // The last argument picks the layout: 1 opens dlg_msgbox1 here, 0 opens dlg_msgbox below. The
    // height is passed as 0, yet the box must come out 200 high, while the width of 420 is taken
    // as given.
    return DuiSystem::MessageBoxMask(nullptr, "委托成功 单号123", "结果", MB_OK | MB_ICONINFORMATION, 420, 0, " 123 ", 1);
  });
  CDlgBase* dlg = driver.WaitForDialog("dlg_msgbox1");
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(driver.WaitForModal(dlg));
  EXPECT_EQ(driver.GetControlTitle(dlg, "msgbox.title"), "结果");
  EXPECT_EQ(dlg->GetWindowRect().Width(), 420);
  EXPECT_EQ(dlg->GetWindowRect().Height(), 200);
  auto* icon = dynamic_cast<CControlBase*>(dlg->GetControl("msgbox.icon"));
  ASSERT_NE(icon, nullptr);
  ASSERT_TRUE(driver.AnswerMessageBox(IDOK));
  EXPECT_EQ(box.get(), IDOK);
  // An empty mask with the first layout is the ordinary box.
  auto plain = std::async(std::launch::async,
                          [&] { return DuiSystem::MessageBoxMask(nullptr, "t", "", MB_YESNO, 0, 0, "  ", 0); });
  ASSERT_NE(driver.WaitForDialog("dlg_msgbox"), nullptr);
  ASSERT_TRUE(driver.AnswerMessageBox(IDYES));
  EXPECT_EQ(plain.get(), IDYES);
}

TEST_F(DriverTest, MessageBoxFromAHandlerNestsInItsLoop) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_simple");
  std::atomic<int> answer{0};
  auto* h = new RecordingHandler;
  // Set before the window runs, because the handler reads react without taking its lock.
  h->react = [&](const RecordingHandler::Msg& m) -> LRESULT {
    if (m.name != "btn.ok") return 0;
    answer = DuiSystem::MessageBox(dlg, "你确认退出吗？", "提示", MB_YESNO, 370, 200);
    // Posted, not sent: the dialog's loop takes it up after this handler has returned. The 2 in
    // wParam becomes the result of DoModal.
    if (answer == IDYES) dlg->PostMessage(WM_DUI_ENDDIALOG, 2, 0);
    return 1;
  };
  DuiSystem::AddHandler(dlg, h);
  ModalRun run(dlg, driver);
  ASSERT_TRUE(driver.Click(dlg, "btn.ok"));
  ASSERT_TRUE(driver.AnswerMessageBox(IDYES));
  // The dialog ends itself here, so the test takes the future directly instead of calling End().
  // That leaves the future invalid, and ModalRun's destructor then does not end the dialog a
  // second time.
  EXPECT_EQ(run.result.get(), 2);
  EXPECT_EQ(answer.load(), IDYES);
}

TEST_F(DriverTest, SelectTypeRightClickAndReadCells) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_all");
  auto* h = new RecordingHandler;
  DuiSystem::AddHandler(dlg, h);
  ModalRun run(dlg, driver);
  EXPECT_EQ(driver.GetTitle(dlg), "全部控件");
  EXPECT_EQ(driver.GetCellText(dlg, "gridctrl_order", 1, 0), "CU200");
  EXPECT_EQ(driver.GetRowCount(dlg, "gridctrl_order"), 2);

  ASSERT_TRUE(driver.Select(dlg, "combo.a", 1));
  ASSERT_TRUE(driver.TypeText(dlg, "edit.a", "5123"));
  ASSERT_TRUE(driver.RightClick(dlg, "gridctrl_order", 1));
  ASSERT_TRUE(driver.DoubleClickRow(dlg, "gridctrl_order", 0));
  ASSERT_TRUE(driver.Select(dlg, "tab.a", 1));
  ASSERT_TRUE(driver.Click(dlg, "radio.b"));
  ASSERT_TRUE(driver.SelectNode(dlg, "tree.a", "jy.sell"));
  // The tree selection is the last action, so once its message is in, those of the earlier actions
  // have been recorded and the counts below need no waiting.
  ASSERT_TRUE(driver.WaitFor([&] { return h->Count("tree.a", MSG_BUTTON_SELECT) == 1; }));

  EXPECT_EQ(h->Count("combo.a", MSG_COMBO_SELECT), 1u);
  EXPECT_EQ(driver.GetControlTitle(dlg, "combo.a"), "挂牌市场");
  EXPECT_EQ(driver.GetControlTitle(dlg, "edit.a"), "5123");
  EXPECT_EQ(h->Count("gridctrl_order", MSG_MOUSE_RUP), 1u);
  EXPECT_EQ(h->Count("gridctrl_order", MSG_BUTTON_DBLCLK), 1u);
  EXPECT_EQ(h->Count("tab.a", MSG_BUTTON_SELECT), 1u);
  EXPECT_EQ(h->Count("radio.b", MSG_BUTTON_UP), 1u);
  for (const auto& m : h->Messages()) {
    if (m.msg == MSG_MOUSE_RUP) {
      // For a right click on the grid, wParam carries the row, here the 1 given to RightClick.
      EXPECT_EQ(m.wParam, 1u);
    }
  }
  EXPECT_TRUE(dynamic_cast<CDuiRadioButton*>(dlg->GetControl("radio.b"))->GetCheck());
  // Controls on a page that is no longer shown take no clicks.
  EXPECT_FALSE(driver.Click(dlg, "page.btn"));
  run.End();
}

TEST_F(DriverTest, PopupMenuChoiceReachesTheOwnersWindow) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_all");
  auto* h = new RecordingHandler;
  // Runs on the window's thread. Messages other than the right click return 0, among them the
  // menu's own item_cancel, which is still recorded before react is called.
  h->react = [&](const RecordingHandler::Msg& m) -> LRESULT {
    if (m.msg != MSG_MOUSE_RUP) return 0;
    // The program shows its context menu from the right click.
    auto* menu = new CDuiMenu;
    menu->SetParent(dlg->GetControl("gridctrl_order"));
    menu->SetItemDisable("item_detail", TRUE);
    // The menu is deleted on the next line, so the test depends on ShowWindow not returning until
    // the menu is finished with.
    if (menu->LoadXmlFile("menu_TgCHD", dlg, {100, 100})) menu->ShowWindow(SW_SHOW);
    delete menu;
    return 1;
  };
  DuiSystem::AddHandler(dlg, h);
  ModalRun run(dlg, driver);
  ASSERT_TRUE(driver.RightClick(dlg, "gridctrl_order", 0));
  ASSERT_NE(driver.WaitForDialog("menu_TgCHD"), nullptr);
  // The disabled item is refused and the menu stays open, otherwise the next choice would have
  // nothing to click.
  EXPECT_FALSE(driver.ClickMenuItem("item_detail"));
  ASSERT_TRUE(driver.ClickMenuItem("item_cancel"));
  ASSERT_TRUE(driver.WaitFor([&] { return h->Count("item_cancel", MSG_BUTTON_UP) == 1; }));
  EXPECT_TRUE(driver.WaitForDialogGone(driver.FindDialog("menu_TgCHD")));
  run.End();
}

TEST_F(DriverTest, ClicksByPointHitTheTopControlAndMoveTheFocus) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_all");
  auto* h = new RecordingHandler;
  DuiSystem::AddHandler(dlg, h);
  ModalRun run(dlg, driver);
  // The tab's page button lies over the tab control's page area.
  ASSERT_TRUE(driver.ClickAt(dlg, 60, 200));
  ASSERT_TRUE(driver.WaitFor([&] { return h->Count("page.btn", MSG_BUTTON_UP) == 1; }));
  // A grid row by point selects it.
  ASSERT_TRUE(driver.ClickAt(dlg, 50, 370));
  // The selection is made on the window's thread, so its message is awaited before GetSelectRow is
  // read.
  ASSERT_TRUE(driver.WaitFor([&] { return h->Count("gridctrl_order", MSG_BUTTON_SELECT) == 1; }));
  EXPECT_EQ(dynamic_cast<CDuiGridCtrl*>(dlg->GetControl("gridctrl_order"))->GetSelectRow(), 1);
  // An edit clicked takes the typing at the caret, which the click put after
  // the text; a button does not take the focus.
  ASSERT_TRUE(driver.ClickAt(dlg, 380, 55));
  ASSERT_TRUE(driver.ClickAt(dlg, 20, 50));
  // The second click landed on a button, yet the focus is still on the edit, so the typed 99 goes
  // to the end of its text.
  EXPECT_EQ(dlg->GetFocusControl().get(), dlg->GetControl("edit.a"));
  ASSERT_TRUE(driver.Type(dlg, "99"));
  EXPECT_EQ(driver.GetControlTitle(dlg, "edit.a"), "输入框99");
  // Nothing is hit outside every control.
  EXPECT_FALSE(driver.ClickAt(dlg, 395, 250));
  // Ends the dialog and waits for its thread, so no handler call is running when the test's locals
  // go.
  run.End();
}
