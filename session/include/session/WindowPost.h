// The answer road from the session to the windows: a window hands the session
// a way to run a task on its own thread, and the session posts there what the
// window waits for (an order's answer, a log-in step, the allowed funds, new
// prices) instead of the window polling the session.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// A window's thread as the session reaches it; the toolkit's seam implements
// it over the window's modal loop.
class CWindowPost {
 public:
  virtual ~CWindowPost() = default;
  // Queues the task to run on the window's own thread, in turn with its
  // events; false when the window runs no loop (the task is dropped). Cheap
  // and non-blocking: callable from any thread and under the caller's locks.
  virtual bool Post(std::function<void()> task) = 0;
};

// Something the session learns and one window waits for. Raising it posts the
// window's task once; raises that come while the task is queued are folded
// into that one run.
class CPostedSignal {
 public:
  // The window and its task; replaces an earlier one.
  void Set(CWindowPost* window, std::function<void()> task);
  // From now on no raise posts. A task already queued still runs on the
  // window's thread while the window runs its loop.
  void Clear();
  // The same, only while the signal is that window's (another window may
  // have taken it meanwhile).
  void ClearFor(CWindowPost* window);
  void Raise();
  bool IsSet();

 private:
  void Reset();  // m_mutex held

  std::mutex m_mutex;  // a leaf: held only to post
  CWindowPost* m_window = nullptr;
  std::shared_ptr<const std::function<void()>> m_task;
  std::shared_ptr<std::atomic<bool>> m_queued;
};
