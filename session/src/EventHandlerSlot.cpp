#include "session/EventHandlerSlot.h"

#include <algorithm>

void CEventHandlerSlot::Set(CEventHandlerY* handler) {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_pHandler = handler;
  // A handler that replaces itself from inside its own call cannot wait for
  // that call; the calls on other threads it waits for.
  const std::thread::id self = std::this_thread::get_id();
  m_idle.wait(lock, [&] { return std::all_of(m_inFlight.begin(), m_inFlight.end(), [&](auto id) { return id == self; }); });
}

CEventHandlerY* CEventHandlerSlot::Get() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_pHandler;
}

CEventHandlerY* CEventHandlerSlot::Enter() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_pHandler != nullptr) m_inFlight.push_back(std::this_thread::get_id());
  return m_pHandler;
}

void CEventHandlerSlot::Exit() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_inFlight.erase(std::find(m_inFlight.begin(), m_inFlight.end(), std::this_thread::get_id()));
  m_idle.notify_all();
}
