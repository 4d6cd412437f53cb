/*
 * Runs periodic timers, one-shot calls and tick-clock alarms on one thread. The public methods
 * change the tables under m_mutex and wake Run where a deadline may have moved closer; Run sleeps
 * until the earliest deadline, collects what is due and calls it with the lock released. Callbacks
 * may therefore add or remove timers themselves.
 */
#include "TimerThread.h"

#include <algorithm>
#include <utility>

#include "base/TickCount.h"

CTimerThread::CTimerThread(std::function<void(UINT, const std::string&)> fire)
    : m_fire(std::move(fire)) {
  // Taking and releasing the mutex before the notify closes a gap: the clock cannot move unnoticed
  // between Run's look at the alarms and its wait.
  m_tickWaiter = base::AddTickWaiter([this] {
    { std::lock_guard lk(m_mutex); }
    m_cv.notify_all();
  });
  // Started in the body, after the members and the tick waiter are set up.
  m_thread = std::thread([this] { Run(); });
}

CTimerThread::~CTimerThread() { Stop(); }

UINT CTimerThread::Add(UINT intervalMs, const std::string& name) {
  UINT id;
  {
    std::lock_guard lk(m_mutex);
    id = m_nextId++;
    // An interval of 0 becomes 1 ms, since a timer has to move forward with each tick.
    UINT interval = std::max(intervalMs, 1u);
    m_timers[id] = Timer{interval, name, Clock::now() + std::chrono::milliseconds(interval)};
  }
  m_cv.notify_all();
  return id;
}

void CTimerThread::Remove(UINT id) {
  std::lock_guard lk(m_mutex);
  m_timers.erase(id);
}

void CTimerThread::Remove(const std::string& name) {
  std::lock_guard lk(m_mutex);
  std::erase_if(m_timers, [&](const auto& t) { return t.second.name == name; });
}

void CTimerThread::After(int delayMs, std::function<void()> fn) {
  {
    std::lock_guard lk(m_mutex);
    m_once.emplace(Clock::now() + std::chrono::milliseconds(std::max(delayMs, 0)), std::move(fn));
  }
  m_cv.notify_all();
}

// Kept apart from m_once because these deadlines count in ticks, not in steady-clock time; Skip
// does not move them.
void CTimerThread::AfterTicks(uint32_t delayMs, std::function<void()> fn) {
  {
    std::lock_guard lk(m_mutex);
    m_alarms.push_back(Alarm{base::GetTickCount() + delayMs, std::move(fn)});
  }
  m_cv.notify_all();
}

void CTimerThread::Skip(std::chrono::milliseconds by) {
  {
    std::lock_guard lk(m_mutex);
    for (auto& [id, t] : m_timers) t.next -= by;
    // The keys of a multimap cannot be changed in place, so the entries are moved into a new one
    // with earlier deadlines.
    std::multimap<Clock::time_point, std::function<void()>> once;
    for (auto& [when, fn] : m_once) once.emplace(when - by, std::move(fn));
    m_once.swap(once);
  }
  m_cv.notify_all();
}

void CTimerThread::Stop() {
  // The exchange makes a second Stop skip this. It comes before m_mutex is taken, because the
  // waiter's callback locks that mutex.
  if (int waiter = std::exchange(m_tickWaiter, 0)) base::RemoveTickWaiter(waiter);
  {
    std::lock_guard lk(m_mutex);
    m_stop = true;
  }
  m_cv.notify_all();
  // Stop called from a callback runs on the timer thread, which cannot join itself; Run then ends
  // after the current round.
  if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
  std::lock_guard lk(m_mutex);
  m_once.clear();
  m_alarms.clear();
}

std::vector<std::function<void()>> CTimerThread::TakeDueAlarms(Clock::time_point& next) {
  std::vector<std::function<void()>> due;
  const uint32_t now = base::GetTickCount();
  // A replaced clock moves only when its test says so (and wakes this thread).
  const bool realClock = !base::IsTickSourceReplaced();
  for (auto it = m_alarms.begin(); it != m_alarms.end();) {
    // The signed difference survives the wrap of the tick count: due 0x00000010 and now 0xFFFFFFF0
    // leave 32 ms.
    const int32_t left = static_cast<int32_t>(it->due - now);
    if (left <= 0) {
      due.push_back(std::move(it->fn));
      it = m_alarms.erase(it);
      continue;
    }
    if (realClock) next = std::min(next, Clock::now() + std::chrono::milliseconds(left));
    ++it;
  }
  return due;
}

void CTimerThread::Run() {
  std::unique_lock lk(m_mutex);
  while (!m_stop) {
    Clock::time_point next = Clock::time_point::max();
    for (const auto& [id, t] : m_timers) next = std::min(next, t.next);
    if (!m_once.empty()) next = std::min(next, m_once.begin()->first);
    std::vector<std::function<void()>> alarms = TakeDueAlarms(next);
    // Alarms already taken have to run now, so there is no wait in that case.
    if (alarms.empty()) {
      if (next == Clock::time_point::max())
        m_cv.wait(lk);
      else
        m_cv.wait_until(lk, next);
      if (m_stop) break;
      // The wait may have ended because the tick clock moved, so the alarms are looked at again.
      alarms = TakeDueAlarms(next);
    }

    Clock::time_point now = Clock::now();
    std::vector<std::pair<UINT, std::string>> due;
    for (auto& [id, t] : m_timers) {
      if (t.next > now) continue;
      due.emplace_back(id, t.name);
      // Counting from the planned time avoids drift. With interval 100, planned 1000 and now 1250,
      // the step gives 1100, which is past, so the next tick is set to 1350.
      t.next += std::chrono::milliseconds(t.interval);
      // A late thread does not fire a burst of ticks to catch up.
      if (t.next <= now) t.next = now + std::chrono::milliseconds(t.interval);
    }
    std::vector<std::function<void()>> once;
    while (!m_once.empty() && m_once.begin()->first <= now) {
      once.push_back(std::move(m_once.begin()->second));
      m_once.erase(m_once.begin());
    }
    // The handlers run unlocked; they may call Add, Remove or After, which lock m_mutex.
    lk.unlock();
    for (auto& [id, name] : due) {
      // A timer removed by an earlier tick's handler no longer fires.
      bool live;
      {
        std::lock_guard g(m_mutex);
        live = m_timers.count(id) != 0;
      }
      if (live) m_fire(id, name);
    }
    for (auto& fn : once) fn();
    for (auto& fn : alarms) fn();
    lk.lock();
  }
}
