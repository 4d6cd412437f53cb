/*
 * Checks what the toolkit does with handlers attached to it: when a removed one is deleted, who
 * receives a broadcast and in what order, and how far a control's event climbs. Each handler is
 * made with new and passed to DuiSystem::AddHandler, and no test deletes one itself, so deletion
 * is watched through a live counter. Broadcasts are delivered on the calling thread or, through an
 * action task, on another one; the event test needs a modal loop running before it clicks.
 */
#include <future>

#include "DuiFixture.h"

using HandlerTest = DuiFixture;

namespace {

// Counts live instances so tests see when the toolkit deletes a handler.
class CountedHandler : public CDuiHandler {
 public:
  // The counter belongs to the test and is held by reference, so it can still be read after the
  // handler is deleted. It is atomic because creation and deletion may happen on different
  // threads.
  explicit CountedHandler(std::atomic<int>& live) : m_live(live) { ++m_live; }
  ~CountedHandler() override { --m_live; }
  LRESULT OnDuiMessage(UINT, const std::string& name, UINT, WPARAM, LPARAM) override {
    if (name == "slow") {
      inCall = true;
      while (!release.load()) std::this_thread::yield();
      finished = true;
    }
    return 0;
  }
  std::atomic<int>& m_live;
  std::atomic<bool> inCall{false}, release{false}, finished{false};
};

}  // namespace

TEST_F(HandlerTest, RemoveWaitsForABroadcastInFlight) {
  std::atomic<int> live{0};
  auto* h = new CountedHandler(live);
  DuiSystem::AddHandler(nullptr, h);
  // The task thread delivers "slow" and stays inside the handler.
  DuiSystem::AddActionTask(0, MSG_TRADE, 8, 8, "slow", "", nullptr);
  // Without this wait the removal could come before the delivery, and nothing would be in flight
  // for it to wait for.
  ASSERT_TRUE(driver.WaitFor([&] { return h->inCall.load(); }));
  std::atomic<bool> removed{false};
  std::thread remover([&] {
    DuiSystem::RemoveHandler(h);
    removed = true;
  });
  // While the call runs the handler stays; the remover is blocked.
  EXPECT_FALSE(driver.WaitFor([&] { return removed.load(); }, 100));
  EXPECT_EQ(live.load(), 1);
  h->release = true;
  // The join returns only after RemoveHandler has, so the count below is final and no thread still
  // uses the captured locals.
  remover.join();
  EXPECT_EQ(live.load(), 0);
}

TEST_F(HandlerTest, RemovedHandlerGetsNoFurtherCalls) {
  auto* keep = new RecordingHandler;
  auto* gone = new RecordingHandler;
  DuiSystem::AddHandler(nullptr, keep);
  DuiSystem::AddHandler(nullptr, gone);
  DuiSystem::RemoveHandler(gone);
  // The count is read straight after this call, so the broadcast must have delivered before it
  // returns. The pointer gone must not be used any more.
  DuiSystem::BroadcastDuiMessage(0, "msgboxmsg", MSG_MSGBOX, 7, 7);
  EXPECT_EQ(keep->Count("msgboxmsg", MSG_MSGBOX), 1u);
}

TEST_F(HandlerTest, HandlerMayRemoveItselfInsideItsOwnCall) {
  std::atomic<int> live{0};
  std::atomic<int> liveAfterRemove{-1};
  struct SelfRemover : CountedHandler {
    SelfRemover(std::atomic<int>& l, std::atomic<int>& after) : CountedHandler(l), seen(after) {}
    LRESULT OnDuiMessage(UINT, const std::string&, UINT, WPARAM, LPARAM) override {
      // Waiting here for the running call to finish would be waiting for itself. Deletion is put
      // off instead: the count reads 1 inside the call and 0 once the broadcast has returned.
      DuiSystem::RemoveHandler(this);
      // Still alive until this call returns.
      seen = m_live.load();
      return 1;
    }
    std::atomic<int>& seen;
  };
  DuiSystem::AddHandler(nullptr, new SelfRemover(live, liveAfterRemove));
  DuiSystem::BroadcastDuiMessage(0, "x", 1, 0, 0);
  EXPECT_EQ(liveAfterRemove.load(), 1);
  EXPECT_EQ(live.load(), 0);
}

TEST_F(HandlerTest, BroadcastReachesHandlersInAttachmentOrder) {
  std::vector<int> order;
  std::mutex m;
  struct Ordered : CDuiHandler {
    Ordered(int i, std::vector<int>& o, std::mutex& mx) : id(i), out(o), mu(mx) {}
    LRESULT OnDuiMessage(UINT, const std::string&, UINT, WPARAM, LPARAM) override {
      std::lock_guard lk(mu);
      out.push_back(id);
      return 1;  // results are ignored by a broadcast
    }
    int id;
    std::vector<int>& out;
    std::mutex& mu;
  };
  for (int i = 0; i < 3; ++i) DuiSystem::AddHandler(nullptr, new Ordered(i, order, m));
  DuiSystem::BroadcastDuiMessage(0, "quotemsg", MSG_QUOTE, 8, 8);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST_F(HandlerTest, EventsGoUpTheChainUntilHandled) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_all");
  ASSERT_NE(dlg, nullptr);
  auto* onTab = new RecordingHandler;
  auto* onDlg = new RecordingHandler;
  // A true comparison becomes 1, which marks the event as handled and stops it at the tab, so the
  // dialog's handler never sees page.btn.
  onTab->react = [](const RecordingHandler::Msg& m) -> LRESULT { return m.name == "page.btn"; };
  DuiSystem::AddHandler(dlg, onTab, "tab.a");
  DuiSystem::AddHandler(dlg, onDlg);
  auto result = std::async(std::launch::async, [&] { return dlg->DoModal(); });
  ASSERT_TRUE(driver.WaitForModal(dlg));
  ASSERT_TRUE(driver.Click(dlg, "page.btn"));
  ASSERT_TRUE(driver.Click(dlg, "btn.fill"));
  // Waiting for the later click means the earlier one has had its turn before its counts are
  // checked.
  ASSERT_TRUE(driver.WaitFor([&] { return onDlg->Count("btn.fill", MSG_BUTTON_UP) == 1; }));
  EXPECT_EQ(onTab->Count("page.btn", MSG_BUTTON_UP), 1u);
  EXPECT_EQ(onDlg->Count("page.btn", MSG_BUTTON_UP), 0u);
  EXPECT_EQ(onTab->Count("btn.fill", MSG_BUTTON_UP), 0u);
  dlg->EndDialog(1);
  EXPECT_EQ(result.get(), 1);
}

TEST_F(HandlerTest, GetControlSearchesTheAttachedObject) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_all");
  auto* h = new RecordingHandler;
  // With TRUE the attachment itself runs OnInit, so inits is 1 although no modal loop has started.
  DuiSystem::AddHandler(dlg, h, "", TRUE);
  EXPECT_EQ(h->inits.load(), 1);
  EXPECT_EQ(h->GetControl("tab.two.text"), dlg->GetControl("tab.two.text"));
  EXPECT_NE(h->GetControl("tab.two.text"), nullptr);
  EXPECT_EQ(h->GetControl("no.such"), nullptr);
}
