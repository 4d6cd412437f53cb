/*
 * Keeps one window with one task and posts the task there at most once until it starts to run. Set
 * installs the pair, Raise queues it, and Clear and ClearFor drop it, each under m_mutex.
 */
#include "session/WindowPost.h"

void CPostedSignal::Set(CWindowPost* window, std::function<void()> task) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_window = window;
  m_task = std::make_shared<const std::function<void()>>(std::move(task));
  // A fresh flag for each Set: a task still queued from an earlier Set drops its own flag, not
  // this one.
  m_queued = std::make_shared<std::atomic<bool>>(false);
}

void CPostedSignal::Clear() {
  std::lock_guard<std::mutex> lock(m_mutex);
  Reset();
}

// Leaves the signal alone if another window has been set since.
void CPostedSignal::ClearFor(CWindowPost* window) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_window == window) Reset();
}

// The caller must already hold m_mutex.
void CPostedSignal::Reset() {
  m_window = nullptr;
  m_task.reset();
  m_queued.reset();
}

void CPostedSignal::Raise() {
  std::lock_guard<std::mutex> lock(m_mutex);
  // The exchange tests and claims the flag in one step, so a raise while a post is pending adds
  // nothing.
  if (m_window == nullptr || m_queued->exchange(true)) return;
  // The flag drops before the task runs: a raise during the run queues another.
  if (!m_window->Post([task = m_task, queued = m_queued] {
        queued->store(false);
        (*task)();
      }))
    m_queued->store(false);
}

bool CPostedSignal::IsSet() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_window != nullptr;
}
