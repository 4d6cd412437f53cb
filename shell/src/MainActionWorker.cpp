/*
 * Runs the main window's background work on one thread: posted tasks, action codes, deferred
 * deletes, layout touch-ups and a watch on the trade link. PostAction, Post and Wake leave work
 * under m_mutex and wake the thread, which makes a pass and sleeps until more is due or the link
 * has to be looked at again. After Stop it removes the window's timers and layout listener and
 * ends its modal loop.
 */
#include "shell/MainActionWorker.h"

#include <algorithm>
#include <chrono>

#include "base/TickCount.h"
#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "shell/MainActions.h"
#include "shell/MainHandler.h"
#include "shell/MainLayout.h"
#include "shell/MainSpotArea.h"

CMainActionWorker::CMainActionWorker(CDuiHandlerMain& main, std::atomic<bool>& stop)
    : m_main(main), m_bStop(stop) {}

CMainActionWorker::~CMainActionWorker() {
  Stop();
  Join();
}

// Must not run again before Join: assigning to a std::thread that is still joinable terminates the
// program.
void CMainActionWorker::Start() {
  m_thread = std::thread([this] { ActionThread(); });
}

void CMainActionWorker::Stop() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Set under the mutex, so it cannot slip between the worker's test and its sleep and leave the
    // wake-up unheard.
    m_bStop = true;
  }
  m_wake.notify_all();
}

void CMainActionWorker::Join() {
  if (m_thread.joinable()) m_thread.join();
}

void CMainActionWorker::PostAction(int code) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    int idle = 0;
    if (!m_iAction.compare_exchange_strong(idle, code)) m_queuedActions.push_back(code);
  }
  m_wake.notify_all();
}

void CMainActionWorker::Wake() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bWorkDue = true;
  }
  m_wake.notify_all();
}

bool CMainActionWorker::Post(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bStop) return false;
    m_posted.push_back(std::move(task));
  }
  m_wake.notify_all();
  return true;
}

int CMainActionWorker::TakeAction() {
  if (int code = m_iAction.exchange(0)) return code;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_queuedActions.empty()) return 0;
  const int code = m_queuedActions.front();
  m_queuedActions.pop_front();
  return code;
}

void CMainActionWorker::ActionThread() {
  while (!m_bStop) {
    std::deque<std::function<void()>> posted;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      posted.swap(m_posted);
      m_bWorkDue = false;
    }
    // Run from a local queue without the lock, so a task may itself call Post or PostAction.
    for (const auto& task : posted) task();
    if (const int code = TakeAction()) {
      m_iRunningAction = code;
      m_main.RunAction(code);
      m_iRunningAction = 0;
    }
    m_main.m_spotArea->RunDeferredDelete();
    // The title bar's buttons and the issue market's fund texts follow the
    // width once the spot board and the issue pages are connected.
    m_main.m_layout->AdjustMenuButtons();
    m_main.m_layout->AdjustSlFundTexts();
    // Called before the lock is taken, as it may call PostAction, which locks m_mutex itself.
    const uint32_t linkWait = WatchTradeLink(base::GetTickCount());
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto due = [this] {
      return m_bStop.load() || m_iAction.load() != 0 || !m_queuedActions.empty() || m_bWorkDue ||
             !m_posted.empty();
    };
    if (linkWait > 0)
      m_wake.wait_for(lock, std::chrono::milliseconds(linkWait), due);
    else
      m_wake.wait(lock, due);
  }
  // The window goes: nothing lays it out for this worker any more, its
  // refresh and member timers stop, and its modal loop ends.
  if (m_main.m_pDlg != nullptr) m_main.m_pDlg->SetLayoutListener(nullptr);
  if (UINT id = m_main.m_uRefreshTimer.exchange(0)) DuiSystem::RemoveTimer(id);
  if (UINT id = m_main.m_uMemberTimer.exchange(0)) DuiSystem::RemoveTimer(id);
  if (m_main.m_pDlg != nullptr) m_main.m_pDlg->PostMessage(WM_DUI_ENDDIALOG, IDCANCEL);
}

// Returns how many milliseconds to sleep, or 0 to sleep until woken. With a wait of 3000, a link
// down since tick 1000 and now at 2500, 1501 remain; at 4001 the wait has passed, the relogin is
// posted and the period starts anew.
uint32_t CMainActionWorker::WatchTradeLink(uint32_t now) {
  if (!m_main.m_pSession->TradeLinkDown()) {
    m_dwLinkDownSince = 0;
    return 0;
  }
  const uint32_t wait = static_cast<uint32_t>(std::max(0, m_iUnLinkWaitTm.load()));
  if (m_dwLinkDownSince != 0) {
    const uint32_t downFor = base::TickDiff(now, m_dwLinkDownSince);
    if (downFor <= wait) return wait - downFor + 1;
    // Once per period while the link stays down.
    PostAction(kActionRelogin);
    DuiSystem::AddNotifyMsgTask(DuiSystem::ExpandStringRefs("[1001]"), 0x42, "提示", 5000, 300,
                                150);
  }
  m_dwLinkDownSince = now != 0 ? now : 1;
  return wait + 1;
}
