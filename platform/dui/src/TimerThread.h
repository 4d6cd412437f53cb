// The timer thread: periodic timers whose ticks call every handler's
// OnTimer, the deadlines of passing notices and one-shot alarms on the tick
// clock. It sleeps until the earliest of them is due.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dui/DuiDefs.h"

class CTimerThread {
 public:
  using Clock = std::chrono::steady_clock;
  // fire(id, name) runs on the timer thread for every tick.
  explicit CTimerThread(std::function<void(UINT, const std::string&)> fire);
  ~CTimerThread();
  UINT Add(UINT intervalMs, const std::string& name);
  void Remove(UINT id);
  void Remove(const std::string& name);
  // Runs fn once on the timer thread after delayMs.
  void After(int delayMs, std::function<void()> fn);
  // Runs fn once on the timer thread once delayMs of the tick clock
  // (base::GetTickCount) have passed, so that a test's hand-moved clock
  // drives it too.
  void AfterTicks(uint32_t delayMs, std::function<void()> fn);
  // Acts as if `by` more time had passed: what falls due meanwhile fires at
  // once, each timer once.
  void Skip(std::chrono::milliseconds by);
  void Stop();

 private:
  struct Timer {
    UINT interval;
    std::string name;
    Clock::time_point next;
  };
  void Run();
  // The alarms that are due now; the wait until the next otherwise (m_mutex held).
  std::vector<std::function<void()>> TakeDueAlarms(Clock::time_point& next);
  std::function<void(UINT, const std::string&)> m_fire;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::map<UINT, Timer> m_timers;
  std::multimap<Clock::time_point, std::function<void()>> m_once;
  struct Alarm {
    uint32_t due;  // tick count
    std::function<void()> fn;
  };
  std::vector<Alarm> m_alarms;
  int m_tickWaiter = 0;
  UINT m_nextId = 1;
  bool m_stop = false;
  std::thread m_thread;
};
