/*
 * Puts shared controls under load from many threads at once: one window runs its modal loop on a
 * thread of its own, the other is merely shown. The writers do a fixed number of rounds, while the
 * renderers and the clicker loop until a shared flag stops them, so drawing and clicking go on
 * until the last write. The closing checks look at values that hold however the threads
 * interleave.
 */
#include <future>

#include "DuiFixture.h"
#include "dui/DuiBackend.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiProgress.h"
#include "dui/DuiTabCtrl.h"

using ConcurrencyTest = DuiFixture;

// Six threads write controls of two windows without a common lock while
// other threads render both windows and the driver clicks; run under tsan.
TEST_F(ConcurrencyTest, SixWritersWhileWindowsRender) {
  CDlgBase* all = DuiSystem::CreateDialogByName("dlg_all");
  CDlgBase* quotes = DuiSystem::CreateDialogByName("dlg_grid");
  ASSERT_TRUE(all && quotes);
  auto* h = new RecordingHandler;
  DuiSystem::AddHandler(all, h);
  // DoModal blocks until EndDialog, so it gets its own thread; waiting for the loop keeps the
  // clicks from starting before it runs.
  std::future<int> run = std::async(std::launch::async, [&] { return all->DoModal(); });
  ASSERT_TRUE(driver.WaitForModal(all));
  quotes->ShowWindow(SW_SHOW);

  auto* grid = dynamic_cast<CDuiGridCtrl*>(quotes->GetControl("gridctrl_quote"));
  auto* order = dynamic_cast<CDuiGridCtrl*>(all->GetControl("gridctrl_order"));
  auto* combo = dynamic_cast<CDuiComboBox*>(all->GetControl("combo.a"));
  auto* progress = dynamic_cast<CDuiProgress*>(all->GetControl("progress.a"));
  auto* tab = dynamic_cast<CDuiTabCtrl*>(all->GetControl("tab.a"));
  auto* title = dynamic_cast<CControlBaseFont*>(all->GetControl("text.title"));
  ASSERT_TRUE(grid && order && combo && progress && tab && title);

  constexpr int kRounds = 150;
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  threads.emplace_back([&] {  // quote rows: refill
    for (int i = 0; i < kRounds; ++i) {
      grid->ClearItems();
      for (int r = 0; r < 20; ++r) {
        int row = grid->InsertRow(-1);
        grid->SetSubItem(row, 0, "G" + std::to_string(r), Color::Rgb(255, 0, 0));
      }
    }
  });
  threads.emplace_back([&] {  // quote rows: scan under the row lock and reprice
    for (int i = 0; i < kRounds; ++i) {
      // The lock spans the count and the writes, so the refill thread cannot clear rows in
      // between. The scan may still meet a half-filled grid of any size up to 20.
      std::lock_guard lk(grid->RowLock());
      for (int r = 0; r < grid->GetRowCount(); ++r) grid->SetSubItem(r, 2, std::to_string(i), Color::Rgb(0, 160, 0));
    }
  });
  threads.emplace_back([&] {  // order grid with cell buttons
    for (int i = 0; i < kRounds; ++i) {
      int row = order->InsertRow(0);
      CControlBase* b = DuiSystem::CreateControlByName("button", all, order);
      b->SetName("btn.row" + std::to_string(i));
      b->SetAttribute("pos", "0,0,-0,-0");
      order->SetSubItemControl(row, 3, b);
      // New rows go in at the top, so the one dropped is the oldest; an insert makes at most 11
      // rows and the delete brings them back to 10.
      if (order->GetRowCount() > 10) order->DeleteRow(order->GetRowCount() - 1);
    }
  });
  threads.emplace_back([&] {  // combobox refill as the type-ahead does
    for (int i = 0; i < kRounds; ++i) {
      combo->ClearItems();
      combo->AddItem("AG" + std::to_string(i), "AG");
      combo->SetComboValue("AG");
      (void)combo->GetEditText();
    }
  });
  threads.emplace_back([&] {  // texts, progress, visibility
    for (int i = 0; i < kRounds; ++i) {
      title->SetTitle("交易 " + std::to_string(i));
      progress->SetProgress(i % 100);
      all->GetControl("chk.a")->SetVisible(i % 2);
      all->SetTitle("全部控件 " + std::to_string(i));
    }
  });
  threads.emplace_back([&] {  // tabs and queued refresh messages
    for (int i = 0; i < kRounds; ++i) {
      tab->SetSelectItem(i % 2);
      DuiSystem::AddQuoteTask(0, MSG_QUOTE, 8, 8, "quotemsg", "", all);
    }
  });
  std::vector<std::thread> renderers;
  for (CDlgBase* d : {all, quotes})
    renderers.emplace_back([&, d] {
      while (!stop.load()) CHeadlessBackend::RenderWindow(d);
    });
  std::thread clicker([&] {
    while (!stop.load()) {
      driver.Click(all, "btn.fill");
      driver.Select(all, "gridctrl_order", 0);
      std::this_thread::yield();
    }
  });
  // Writers are joined before the flag is set; joining the renderers first would wait forever.
  for (auto& t : threads) t.join();
  stop = true;
  for (auto& t : renderers) t.join();
  clicker.join();

  EXPECT_EQ(grid->GetRowCount(), 20);
  EXPECT_LE(order->GetRowCount(), 10);
  // A single thread writes this box, and each of its rounds ends with one item whose value is
  // selected.
  EXPECT_EQ(combo->GetComboValue(), "AG");
  all->EndDialog(1);
  EXPECT_EQ(run.get(), 1);
  EXPECT_GT(h->Count("btn.fill", MSG_BUTTON_UP), 0u);
}
