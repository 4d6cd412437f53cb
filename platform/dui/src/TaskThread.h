// The task thread: runs queued tasks one at a time, highest priority first,
// in queueing order among equals.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

#include "dui/DuiTask.h"

class CTaskThread {
 public:
  CTaskThread();
  ~CTaskThread();
  // Takes ownership; a task queued after Stop is deleted unrun.
  void Add(DuiVision::IBaseTask* task);
  // Lets the running task finish, drops the rest and joins the thread.
  void Stop();
  bool IsTaskThread() const;

 private:
  struct Item {
    int priority;
    uint64_t seq;
    DuiVision::IBaseTask* task;
    bool operator<(const Item& o) const {
      return priority != o.priority ? priority < o.priority : seq > o.seq;
    }
  };
  void Run();
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::priority_queue<Item> m_queue;
  uint64_t m_seq = 0;
  bool m_stop = false;
  std::thread m_thread;
};
