/*
 * Runs modal loops, mostly on worker threads while the test thread drives them, and checks which
 * thread handlers are called on, what ends a run and what DoModal returns. The usual path is to
 * create a dialog, attach a handler, start DoModal through std::async, wait until the driver sees
 * the loop, then click or post WM_DUI_ENDDIALOG and read the future. The number sent with the end
 * request comes back as DoModal's result, which is how a test tells which request ended which run.
 * The future's get() blocks until the loop is over, so plain variables written on the loop thread
 * may be read after it.
 */
#include <future>

#include "DuiFixture.h"

using ModalTest = DuiFixture;

TEST_F(ModalTest, FourThreadsEachEndedByA1029FromAnotherThread) {
  constexpr int kN = 4;
  CDlgBase* dlgs[kN];
  RecordingHandler* handlers[kN];
  for (int i = 0; i < kN; ++i) {
    dlgs[i] = DuiSystem::CreateDialogByName("dlg_simple");
    ASSERT_NE(dlgs[i], nullptr);
    handlers[i] = new RecordingHandler;
    DuiSystem::AddHandler(dlgs[i], handlers[i]);
  }
  std::future<int> results[kN];
  std::thread::id loopThreads[kN];
  for (int i = 0; i < kN; ++i)
    results[i] = std::async(std::launch::async, [&, i] {
      // Each loop thread writes only its own slot, and the slot is read after that thread's get(),
      // so the array needs no lock.
      loopThreads[i] = std::this_thread::get_id();
      return dlgs[i]->DoModal();
    });
  for (int i = 0; i < kN; ++i) ASSERT_TRUE(driver.WaitForModal(dlgs[i]));
  // Each window is ended from a thread that does not run it, with its own result.
  std::thread closer([&] {
    // Windows are ended in the reverse of their creation order, with results 13, 12, 11 and 10, so
    // a result delivered to the wrong window would show.
    for (int i = kN - 1; i >= 0; --i) dlgs[i]->PostMessage(WM_DUI_ENDDIALOG, WPARAM(10 + i), 0);
  });
  closer.join();
  for (int i = 0; i < kN; ++i) {
    EXPECT_EQ(results[i].get(), 10 + i);
    EXPECT_EQ(handlers[i]->inits.load(), 1);
    EXPECT_EQ(handlers[i]->initThread, loopThreads[i]);
    EXPECT_FALSE(dlgs[i]->IsWindowVisible());
  }
}

TEST_F(ModalTest, ClicksAreDeliveredOnTheLoopThread) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_simple");
  auto* h = new RecordingHandler;
  h->react = [&](const RecordingHandler::Msg& m) -> LRESULT {
    // This runs on the loop thread, inside the click's delivery. The end is posted, so the loop
    // can finish this call before it stops.
    if (m.name == "btn.ok") dlg->PostMessage(WM_DUI_ENDDIALOG, IDOK, 0);
    return 1;
  };
  DuiSystem::AddHandler(dlg, h);
  std::thread::id loopThread;
  auto result = std::async(std::launch::async, [&] {
    loopThread = std::this_thread::get_id();
    return dlg->DoModal();
  });
  ASSERT_TRUE(driver.WaitForModal(dlg));
  ASSERT_TRUE(driver.Click(dlg, "btn.ok"));
  EXPECT_EQ(result.get(), IDOK);
  // The click on btn.ok must be the only message recorded, which makes threads[0] the thread that
  // delivered it.
  ASSERT_EQ(h->threads.size(), 1u);
  EXPECT_EQ(h->threads[0], loopThread);
}

TEST_F(ModalTest, NestedLoopRunsAndOuterEndsAfterInner) {
  CDlgBase* outer = DuiSystem::CreateDialogByName("dlg_simple");
  CDlgBase* inner = DuiSystem::CreateDialogByName("dlg_simple");
  std::atomic<int> innerResult{-1};
  auto* h = new RecordingHandler;
  h->react = [&](const RecordingHandler::Msg& m) -> LRESULT {
    // Other messages go unhandled, so only the click on btn.ok starts the inner run.
    if (m.name != "btn.ok") return 0;
    // A second modal run on the same thread, inside the first one's delivery.
    innerResult = inner->DoModal();
    return 1;
  };
  DuiSystem::AddHandler(outer, h);
  auto result = std::async(std::launch::async, [&] { return outer->DoModal(); });
  ASSERT_TRUE(driver.WaitForModal(outer));
  ASSERT_TRUE(driver.Click(outer, "btn.ok"));
  ASSERT_TRUE(driver.WaitForModal(inner));
  // The outer window is asked to end first; it ends only after the inner one.
  outer->PostMessage(WM_DUI_ENDDIALOG, 21, 0);
  // The outer loop cannot return while its handler is still inside inner->DoModal(), so the future
  // must stay unready. Request 21 is kept meanwhile and is not mistaken for the inner window's
  // end, which arrives as 22.
  EXPECT_EQ(result.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  inner->PostMessage(WM_DUI_ENDDIALOG, 22, 0);
  EXPECT_EQ(result.get(), 21);
  EXPECT_EQ(innerResult.load(), 22);
}

TEST_F(ModalTest, CloseButtonAndEscapeEndWithCancel) {
  for (int way = 0; way < 2; ++way) {
    CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_simple");
    auto result = std::async(std::launch::async, [&] { return dlg->DoModal(); });
    ASSERT_TRUE(driver.WaitForModal(dlg));
    // Round 0 clicks the close button and round 1 presses Escape, key 27. No handler is attached,
    // so the window's own default gives IDCANCEL.
    if (way == 0)
      ASSERT_TRUE(driver.Click(dlg, "button.close"));
    else
      ASSERT_TRUE(driver.PressKey(dlg, 27));
    EXPECT_EQ(result.get(), IDCANCEL);
    DuiSystem::RemoveDialog(dlg);
  }
}

TEST_F(ModalTest, HandlerThatTakesTheCloseClickKeepsTheWindow) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_simple");
  auto* h = new RecordingHandler;
  h->react = [](const RecordingHandler::Msg& m) -> LRESULT { return m.name == "button.close"; };
  DuiSystem::AddHandler(dlg, h);
  auto result = std::async(std::launch::async, [&] { return dlg->DoModal(); });
  ASSERT_TRUE(driver.WaitForModal(dlg));
  ASSERT_TRUE(driver.Click(dlg, "button.close"));
  // Once the click is known to have arrived, a loop that still runs shows that the handler kept
  // the window open, not that the click was late.
  ASSERT_TRUE(driver.WaitFor([&] { return h->Count("button.close", MSG_BUTTON_UP) == 1; }));
  EXPECT_TRUE(dlg->IsInModalLoop());
  dlg->PostMessage(WM_DUI_ENDDIALOG, 2, 0);
  EXPECT_EQ(result.get(), 2);
}

TEST_F(ModalTest, EndRequestedBeforeTheRunEndsItAfterOnInit) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_simple");
  auto* h = new RecordingHandler;
  DuiSystem::AddHandler(dlg, h);
  dlg->PostMessage(WM_DUI_ENDDIALOG, 7, 0);
  // The run is on the test's own thread, so nobody else could end it: it returns only because the
  // earlier request was kept.
  EXPECT_EQ(dlg->DoModal(), 7);
  EXPECT_EQ(h->inits.load(), 1);
  // The request is used up: a second run waits for a new one.
  auto again = std::async(std::launch::async, [&] { return dlg->DoModal(); });
  // Reaching the modal state shows that result 7 did not end this run as well.
  ASSERT_TRUE(driver.WaitForModal(dlg));
  dlg->EndDialog(1);
  EXPECT_EQ(again.get(), 1);
}

TEST_F(ModalTest, WaitingForAWindowReturnsOnceItsOnInitFilledItOrOpenedABox) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_simple");
  CDlgBase* box = DuiSystem::CreateDialogByName("dlg_simple");
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> boxResult{-1};
  auto* h = new RecordingHandler;
  h->onInit = [&] {
    // Holds the loop thread inside OnInit, with the window visible but not yet filled, so both
    // waits of 100 ms below must time out.
    released.wait();
    dlg->SetTitle("filled");
    // A box opened from OnInit: the window is as filled as it gets until it is answered.
    boxResult = box->DoModal();
  };
  DuiSystem::AddHandler(dlg, h);
  auto result = std::async(std::launch::async, [&] { return dlg->DoModal(); });
  ASSERT_TRUE(driver.WaitFor([&] { return dlg->IsWindowVisible(); }));
  EXPECT_FALSE(driver.WaitForModal(dlg, 100));
  EXPECT_EQ(driver.WaitForDialog("dlg_simple", true, 100), nullptr);
  release.set_value();
  ASSERT_TRUE(driver.WaitForModal(dlg));
  EXPECT_EQ(dlg->GetTitle(), "filled");
  ASSERT_TRUE(driver.WaitForModal(box));
  // The box must be answered first: OnInit is blocked in its DoModal, and dlg can act on its own
  // end request only after OnInit returns.
  box->EndDialog(3);
  dlg->PostMessage(WM_DUI_ENDDIALOG, 4, 0);
  EXPECT_EQ(result.get(), 4);
  EXPECT_EQ(boxResult.load(), 3);
}

// Uses no fixture because the test creates and releases the toolkit itself.
TEST(ModalLifetimeTest, EventsForWindowsNoLoopRanDieWithTheToolkit) {
  new DuiSystem(nullptr, 0, TestSkinFolder(), 0, 0, "");
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_simple");
  dlg->ShowWindow(SW_SHOW);
  // A weak pointer does not keep the dialog alive, so its expiry proves that the queued click no
  // longer holds the window after Release().
  std::weak_ptr<CDlgBase> weak = DuiSystem::LockDialog(dlg);
  // No loop runs the window: the click waits in the UI thread's queue.
  ASSERT_TRUE(CDuiDriver().Click(dlg, "btn.ok"));
  DuiSystem::Release();
  EXPECT_TRUE(weak.expired());
}
