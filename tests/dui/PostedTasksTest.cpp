// What other threads hand a window's modal loop: tasks that run on the loop's
// thread (and never once the run has ended), one-shot waits on the tick clock,
// and the event that input changed an edit's text.
#include <atomic>

#include "DuiFixture.h"
#include "base/TickCount.h"
#include "dui/DlgBase.h"

using PostedTasksTest = DuiFixture;

namespace {

// A tick clock held still and moved by hand, restored when it goes.
class HeldClock {
 public:
  HeldClock() {
    Now() = 50000;
    base::SetTickSource([] { return Now().load(); });
  }
  ~HeldClock() { base::SetTickSource(nullptr); }
  void Advance(uint32_t ms) {
    Now() += ms;
    base::NotifyTickWaiters();
  }

 private:
  static std::atomic<uint32_t>& Now() {
    static std::atomic<uint32_t> now{0};
    return now;
  }
};

}  // namespace

TEST_F(PostedTasksTest, ATaskRunsOnTheLoopThreadAndIsRefusedOnceTheRunHasEnded) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_simple");
  ASSERT_NE(dlg, nullptr);
  auto* h = new RecordingHandler;
  DuiSystem::AddHandler(dlg, h);
  std::thread::id loopThread;
  h->onInit = [&] { loopThread = std::this_thread::get_id(); };
  ModalRun run(dlg, driver);
  std::atomic<bool> ran{false};
  std::thread::id ranOn;
  std::thread poster([&] {
    EXPECT_TRUE(dlg->PostTask([&] {
      ranOn = std::this_thread::get_id();
      ran = true;
    }));
  });
  poster.join();
  ASSERT_TRUE(driver.WaitFor([&] { return ran.load(); }));
  EXPECT_EQ(ranOn, loopThread);
  run.End();
  EXPECT_FALSE(dlg->PostTask([] { ADD_FAILURE() << "ran after the run ended"; }));
}

// A task still queued when its window's nested run ends is not run by the
// outer loop on the same thread, whose handlers may be gone by then.
TEST_F(PostedTasksTest, ATaskOfAnEndedNestedRunIsDroppedByTheOuterLoop) {
  CDlgBase* outer = DuiSystem::CreateDialogByName("dlg_simple");
  CDlgBase* inner = DuiSystem::CreateDialogByName("dlg_simple");
  auto* outerHandler = new RecordingHandler;
  auto* innerHandler = new RecordingHandler;
  std::atomic<bool> innerTaskRan{false}, outerTaskRan{false};
  outerHandler->onInit = [&] { inner->DoModal(); };
  innerHandler->react = [&](const RecordingHandler::Msg& m) -> LRESULT {
    if (m.name != "btn.ok") return 0;
    // The end goes first: the inner loop stops before it looks at the task.
    inner->EndDialog(IDOK);
    inner->PostTask([&] { innerTaskRan = true; });
    outer->PostTask([&] { outerTaskRan = true; });
    return 1;
  };
  DuiSystem::AddHandler(outer, outerHandler);
  DuiSystem::AddHandler(inner, innerHandler);
  ModalRun run(outer, driver);
  ASSERT_TRUE(driver.WaitForModal(inner));
  ASSERT_TRUE(driver.Click(inner, "btn.ok"));
  // The outer task was queued after the inner one: once it ran, the inner one was passed by.
  ASSERT_TRUE(driver.WaitFor([&] { return outerTaskRan.load(); }));
  EXPECT_FALSE(innerTaskRan.load());
}

TEST_F(PostedTasksTest, AOneShotWaitComesDueOnTheTickClockOnce) {
  HeldClock clock;
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_simple");
  DuiSystem::AddHandler(dlg, new RecordingHandler);
  ModalRun run(dlg, driver);
  std::atomic<int> due{0};
  std::atomic<int> marks{0};
  dlg->PostTaskAfter(10000, [&] { ++due; });
  clock.Advance(9999);
  // A task posted after the clock moved runs after the wait would have.
  dlg->PostTaskAfter(0, [&] { ++marks; });
  ASSERT_TRUE(driver.WaitFor([&] { return marks.load() == 1; }));
  EXPECT_EQ(due.load(), 0);
  clock.Advance(1);
  ASSERT_TRUE(driver.WaitFor([&] { return due.load() == 1; }));
  clock.Advance(20000);
  dlg->PostTaskAfter(0, [&] { ++marks; });
  ASSERT_TRUE(driver.WaitFor([&] { return marks.load() == 2; }));
  EXPECT_EQ(due.load(), 1);
}

TEST_F(PostedTasksTest, TypingTellsTheWindowThatTheEditsTextChanged) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_all");
  auto* h = new RecordingHandler;
  std::thread::id loopThread;
  h->onInit = [&] { loopThread = std::this_thread::get_id(); };
  DuiSystem::AddHandler(dlg, h);
  ModalRun run(dlg, driver);
  ASSERT_TRUE(driver.TypeText(dlg, "edit.a", "12.5"));
  ASSERT_TRUE(driver.WaitFor([&] { return h->Count("edit.a", MSG_EDIT_CHANGE) == 1; }));
  std::lock_guard lk(h->mutex);
  for (size_t i = 0; i < h->msgs.size(); ++i)
    if (h->msgs[i].msg == MSG_EDIT_CHANGE) { EXPECT_EQ(h->threads[i], loopThread); }
}
