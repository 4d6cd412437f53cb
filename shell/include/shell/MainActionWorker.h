// The main window's action worker: the thread that runs what the window's
// commands store for it (their dialogs run modal off the window's loop), the
// deferred delete, and the work that follows the window's width and the trade
// link. It sleeps until one of those asks for it: a stored action, a layout at
// a new size, a change of the trade link, the stop. Only a link that stays
// down wakes it by the clock, when the wait before the re-login is over.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "session/WindowPost.h"

class CDuiHandlerMain;

class CMainActionWorker : public CWindowPost {
 public:
  CMainActionWorker(CDuiHandlerMain& main, std::atomic<bool>& stop);
  ~CMainActionWorker() override;

  void Start();
  // Sets the stop flag once, for good, and wakes the thread. Any thread.
  void Stop();
  void Join();

  // Asks for an operation; one asked for while the worker is busy waits its
  // turn instead of replacing the pending one.
  void PostAction(int code);
  // A pass for work other than an action (a deferred delete).
  void Wake();
  // The task runs at the start of the next pass, on the worker's thread; false
  // once the worker has stopped.
  bool Post(std::function<void()> task) override;

  // The code of the action the worker runs, 0 for none.
  int RunningAction() const { return m_iRunningAction.load(); }
  // "UnLinkWaitTm": how long the trade link may stay down before the re-login.
  void SetUnlinkWait(int ms) { m_iUnLinkWaitTm = ms; }

  // The trade link down for longer than the wait: a notice and a re-login.
  // Returns how long until the wait is over while the link stays down, else 0.
  uint32_t WatchTradeLink(uint32_t now);

 private:
  // The worker thread's procedure.
  void ActionThread();
  // The next action: the one stored, else the first that waited.
  int TakeAction();

  CDuiHandlerMain& m_main;
  std::atomic<bool>& m_bStop;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_bWorkDue = false;                     // under m_mutex
  std::deque<int> m_queuedActions;             // under m_mutex
  std::deque<std::function<void()>> m_posted;  // under m_mutex
  std::atomic<int> m_iAction{0};
  std::atomic<int> m_iRunningAction{0};
  std::atomic<int> m_iUnLinkWaitTm{60000};
  uint32_t m_dwLinkDownSince = 0;  // worker only
  std::thread m_thread;
};
