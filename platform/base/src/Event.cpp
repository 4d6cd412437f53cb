/*
 * A waitable flag on a mutex and condition variable: in manual mode it stays set until Reset,
 * otherwise each successful Wait consumes it.
 */
#include "base/Event.h"

#include <chrono>

namespace base {

void Event::Set() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_signaled = true;
  }
  if (m_manual)
    m_cv.notify_all();
  else
    m_cv.notify_one();
}

void Event::Reset() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_signaled = false;
}

bool Event::Wait(int ms) {
  std::unique_lock<std::mutex> lock(m_mutex);
  auto ready = [this] { return m_signaled; };
  // A negative ms waits without limit; 0 just polls the flag.
  if (ms < 0)
    m_cv.wait(lock, ready);
  else if (!m_cv.wait_for(lock, std::chrono::milliseconds(ms), ready))
    return false;
  if (!m_manual) m_signaled = false;
  return true;
}

}  // namespace base
