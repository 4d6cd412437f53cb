/*
 * Runs tasks on one thread: Add queues under m_mutex and wakes Run, which takes the top item and
 * processes it with the lock released, so a task may add further tasks.
 */
#include "TaskThread.h"

// The thread starts here, so m_thread has to stay the last member: Run uses the others at once.
CTaskThread::CTaskThread() : m_thread([this] { Run(); }) {}

CTaskThread::~CTaskThread() { Stop(); }

void CTaskThread::Add(DuiVision::IBaseTask* task) {
  if (!task) return;
  {
    std::lock_guard lk(m_mutex);
    if (!m_stop) {
      m_queue.push({task->GetPriority(), m_seq++, task});
      // Null once the queue owns the task, so the delete below hits only a refused one.
      task = nullptr;
    }
  }
  delete task;
  m_cv.notify_one();
}

void CTaskThread::Stop() {
  {
    std::lock_guard lk(m_mutex);
    m_stop = true;
  }
  m_cv.notify_all();
  // Stop may be called from a task, and a thread cannot join itself.
  if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
  std::lock_guard lk(m_mutex);
  while (!m_queue.empty()) {
    delete m_queue.top().task;
    m_queue.pop();
  }
}

bool CTaskThread::IsTaskThread() const { return m_thread.get_id() == std::this_thread::get_id(); }

void CTaskThread::Run() {
  for (;;) {
    DuiVision::IBaseTask* task = nullptr;
    {
      std::unique_lock lk(m_mutex);
      m_cv.wait(lk, [&] { return m_stop || !m_queue.empty(); });
      if (m_stop) return;
      task = m_queue.top().task;
      m_queue.pop();
    }
    task->TaskProcess();
    delete task;
  }
}
