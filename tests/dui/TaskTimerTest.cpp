/*
 * These tests drive the toolkit's task queue, timers, passing notice and message boxes through
 * static DuiSystem calls. Work is started from the test thread and its effects are recorded by
 * tasks or handlers, then polled with driver.WaitFor before the final checks. The recorders guard
 * their data with a mutex or atomics, since the callbacks and the test may run at the same time.
 * Where the absence of a call must be shown, a later task or timer acts as a marker that the
 * thread has moved on.
 */
#include "DuiFixture.h"
#include "dui/DlgBase.h"

using TaskTimerTest = DuiFixture;

namespace {

struct OrderTask : DuiVision::IBaseTask {
  // Lives on the test's stack and is used by its tasks through a reference, so it must last until
  // the last one has pushed its name. `mu` guards `order`; `thread` is written before `started` is
  // set, so whoever sees `started` true can read it.
  struct Shared {
    std::mutex mu;
    std::vector<std::string> order;
    std::atomic<bool> started{false}, gate{false};
    std::thread::id thread;
  };
  OrderTask(int prio, std::string n, Shared& s, bool blocks) : IBaseTask(9, prio), name(std::move(n)), sh(s), blocks(blocks) {}
  int TaskProcess() override {
    if (blocks) {
      sh.thread = std::this_thread::get_id();
      sh.started = true;
      while (!sh.gate.load()) std::this_thread::yield();
    }
    // Reached by the blocker only once the gate opens, so names are listed in the order the tasks
    // finish.
    std::lock_guard lk(sh.mu);
    sh.order.push_back(name);
    return 1;
  }
  std::string name;
  Shared& sh;
  bool blocks;
};

}  // namespace

TEST_F(TaskTimerTest, TasksRunOnTheTaskThreadInPriorityOrder) {
  OrderTask::Shared sh;
  // The first task holds the thread while the others queue up.
  DuiSystem::AddTask(new OrderTask(1, "blocker", sh, true));
  ASSERT_TRUE(driver.WaitFor([&] { return sh.started.load(); }));
  // Queued as 1, 5, 1: running "high" before "low-a" shows that the larger number goes first, and
  // "low-a" before "low-b" that equal priorities keep their queue order.
  DuiSystem::AddTask(new OrderTask(1, "low-a", sh, false));
  DuiSystem::AddTask(new OrderTask(5, "high", sh, false));
  DuiSystem::AddTask(new OrderTask(1, "low-b", sh, false));
  // Opened only after all three are queued; otherwise "low-a" could run before "high" was there to
  // overtake it.
  sh.gate = true;
  ASSERT_TRUE(driver.WaitFor([&] {
    std::lock_guard lk(sh.mu);
    return sh.order.size() == 4;
  }));
  std::lock_guard lk(sh.mu);
  EXPECT_EQ(sh.order, (std::vector<std::string>{"blocker", "high", "low-a", "low-b"}));
  EXPECT_NE(sh.thread, std::this_thread::get_id());
}

TEST_F(TaskTimerTest, RefreshTasksReachEveryHandlerWithTheirCodes) {
  auto* a = new RecordingHandler;
  auto* b = new RecordingHandler;
  DuiSystem::AddHandler(nullptr, a);
  DuiSystem::AddHandler(nullptr, b);
  DuiSystem::AddQuoteTask(0, MSG_QUOTE, 8, 8, "quotemsg", "", nullptr);
  DuiSystem::AddActionTask(0, MSG_TRADE, 8, 8, "trademsg", "", nullptr);
  DuiSystem::AddHistoryTask(0, MSG_HISTORY, 7, 7, "hismsg", "", nullptr);
  DuiSystem::AddMessageBoxTask(0, MSG_MSGBOX, 7, 7, "msgboxmsg", "", nullptr);
  // Waits for b alone, so the check of a's four messages relies on a, added first, being served
  // before b.
  ASSERT_TRUE(driver.WaitFor([&] { return b->Messages().size() == 4; }));
  for (auto* h : {a, b}) {
    auto msgs = h->Messages();
    ASSERT_EQ(msgs.size(), 4u);
    EXPECT_EQ(msgs[0].name, "quotemsg");
    EXPECT_EQ(msgs[0].msg, MSG_QUOTE);
    EXPECT_EQ(msgs[0].wParam, 8u);
    EXPECT_EQ(msgs[3].name, "msgboxmsg");
    EXPECT_EQ(msgs[3].lParam, 7);
  }
}

TEST_F(TaskTimerTest, TaskForAControlGoesToItsHandlersOnly) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_simple");
  auto* onDlg = new RecordingHandler;
  auto* other = new RecordingHandler;
  DuiSystem::AddHandler(dlg, onDlg);
  DuiSystem::AddHandler(nullptr, other);
  CControlBase* btn = dlg->GetControl("btn.ok");
  // The control's ID together with the dialog selects the receiver: the handler is told "btn.ok",
  // not the task's own name "ignored".
  DuiSystem::AddActionTask(btn->GetID(), MSG_TRADE, 1, 2, "ignored", "", dlg);
  ASSERT_TRUE(driver.WaitFor([&] { return onDlg->Count("btn.ok", MSG_TRADE) == 1; }));
  // A task with an action is not run, and reaches nobody.
  DuiSystem::AddActionTask(0, MSG_TRADE, 0, 0, "actionmsg", "run:/bin/true", nullptr);
  // Queued behind the task with the action, so its arrival means that one has had its turn and a
  // zero count is not just a delay.
  DuiSystem::AddActionTask(0, MSG_TRADE, 0, 0, "marker", "", nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return other->Count("marker", MSG_TRADE) == 1; }));
  EXPECT_EQ(other->Count("actionmsg", MSG_TRADE), 0u);
  EXPECT_EQ(other->Count("btn.ok", MSG_TRADE), 0u);
}

// Uses plain TEST, not DuiFixture, so no toolkit is set up; the calls must return at once, with 0
// as the result.
TEST(TaskWithoutToolkitTest, TasksAndTimersBeforeTheToolkitAreDropped) {
  DuiSystem::AddQuoteTask(0, MSG_QUOTE, 8, 8, "quotemsg", "", nullptr);
  EXPECT_EQ(DuiSystem::AddTimer(10, "t"), 0u);
  EXPECT_EQ(DuiSystem::MessageBox(nullptr, "x"), 0);
}

TEST_F(TaskTimerTest, TimersCallEveryHandlerUntilRemoved) {
  struct TimerHandler : CDuiHandler {
    void OnTimer(UINT id, const std::string& name) override {
      std::lock_guard lk(mu);
      ticks.emplace_back(id, name);
    }
    size_t CountOf(UINT id) {
      std::lock_guard lk(mu);
      return size_t(std::count_if(ticks.begin(), ticks.end(), [&](auto& t) { return t.first == id; }));
    }
    std::mutex mu;
    std::vector<std::pair<UINT, std::string>> ticks;
  };
  auto* a = new TimerHandler;
  auto* b = new TimerHandler;
  DuiSystem::AddHandler(nullptr, a);
  DuiSystem::AddHandler(nullptr, b);
  UINT fast = DuiSystem::AddTimer(5, "fast");
  UINT other = DuiSystem::AddTimer(5, "other");
  ASSERT_NE(fast, other);
  ASSERT_TRUE(driver.WaitFor([&] { return a->CountOf(fast) >= 3 && b->CountOf(fast) >= 3 && b->CountOf(other) >= 1; }));
  // One timer is removed by id and the other by name, covering both forms.
  DuiSystem::RemoveTimer(fast);
  DuiSystem::RemoveTimer("other");
  // After removal no tick of either timer starts; a later timer proves the thread still runs.
  size_t before = a->CountOf(fast) + a->CountOf(other);
  UINT probe = DuiSystem::AddTimer(5, "probe");
  ASSERT_TRUE(driver.WaitFor([&] { return a->CountOf(probe) >= 2; }));
  // A tick of each timer may still be under way when it is removed, hence one late tick for each
  // of the two.
  EXPECT_LE(a->CountOf(fast) + a->CountOf(other), before + 2);
}

TEST_F(TaskTimerTest, PassingNoticeShowsAndClosesItself) {
  DuiSystem::AddNotifyMsgTask("网络异常,请重新登陆!", 0x42, "提示", 50, 300, 150);
  CDlgBase* notice = driver.WaitForDialog("dlg_notifymsg");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(driver.GetControlTitle(notice, "notify.text"), "网络异常,请重新登陆!");
  EXPECT_EQ(driver.GetTitle(notice), "提示");
  // Nothing in the test closes the notice, so it can only vanish by itself.
  EXPECT_TRUE(driver.WaitForDialogGone(notice));
}

TEST_F(TaskTimerTest, SkippedTimeMakesASlowTimerTickOnceAtOnce) {
  struct TimerHandler : CDuiHandler {
    void OnTimer(UINT id, const std::string&) override {
      if (id == slow) ++slowTicks;
      if (id == probe) ++probeTicks;
    }
    std::atomic<UINT> slow{0}, probe{0};
    std::atomic<int> slowTicks{0}, probeTicks{0};
  };
  auto* h = new TimerHandler;
  DuiSystem::AddHandler(nullptr, h);
  const UINT hour = 3600 * 1000;
  h->slow = DuiSystem::AddTimer(hour, "slow");
  h->probe = DuiSystem::AddTimer(5, "probe");
  // Skips exactly one period of the slow timer, which makes it due without an hour's wait.
  DuiSystem::SkipTimerTime(hour);
  ASSERT_TRUE(driver.WaitFor([&] { return h->slowTicks >= 1; }));
  // Ticks of the fast timer that begin after the skip: the slow one did not catch up twice.
  const int seen = h->probeTicks;
  // The first further tick may have begun before `seen` was read; the second surely began after
  // it.
  ASSERT_TRUE(driver.WaitFor([&] { return h->probeTicks >= seen + 2; }));
  EXPECT_EQ(h->slowTicks, 1);
}

TEST_F(TaskTimerTest, EndingMessageBoxesEndsThoseOpenOnAnyThreadAndRefusesNewOnes) {
  auto first = std::async(std::launch::async, [] { return DuiSystem::MessageBox(nullptr, "a", "", MB_YESNO); });
  auto second = std::async(std::launch::async, [] { return DuiSystem::MessageBox(nullptr, "b", "", MB_OK); });
  ASSERT_TRUE(driver.WaitFor([] {
    int open = 0;
    // Counts a box only once it is in its modal loop, so both are really waiting for an answer
    // when they are ended.
    for (const auto& d : DuiSystem::GetAllDialogs()) open += d->GetLayoutName() == "dlg_msgbox" && d->IsInModalLoop();
    return open == 2;
  }));
  DuiSystem::EndMessageBoxes();
  ASSERT_EQ(first.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  ASSERT_EQ(second.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  // IDCANCEL comes back even for MB_YESNO, which has no cancel button, so it can't be mistaken for
  // a user's choice.
  EXPECT_EQ(first.get(), IDCANCEL);
  EXPECT_EQ(second.get(), IDCANCEL);
  // Called on the test thread with nobody to answer it, so it returns only because the new box is
  // refused.
  EXPECT_EQ(DuiSystem::MessageBox(nullptr, "c", "", MB_OK), IDCANCEL);
}
