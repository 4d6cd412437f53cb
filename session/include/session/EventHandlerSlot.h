// One event handler (the main window's CEventHandlerY, held by the session
// and by the charts it owns), set and cleared under a lock. A call runs only while a handler is set; clearing or
// replacing it waits for the calls in flight on other threads, so once Set
// returns the old handler is never called again and its owner may go.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class CEventHandlerY;

class CEventHandlerSlot {
 public:
  // Never called while holding a lock that a handler call may take.
  void Set(CEventHandlerY* handler);
  CEventHandlerY* Get();

  // fn(handler) when one is set, else nothing; true when fn ran.
  template <class Fn>
  bool Call(Fn&& fn) {
    CEventHandlerY* handler = Enter();
    if (handler == nullptr) return false;
    struct Leave {
      CEventHandlerSlot* slot;
      ~Leave() { slot->Exit(); }
    } leave{this};
    fn(handler);
    return true;
  }

 private:
  CEventHandlerY* Enter();
  void Exit();

  std::mutex m_mutex;
  std::condition_variable m_idle;
  CEventHandlerY* m_pHandler = nullptr;     // under m_mutex
  std::vector<std::thread::id> m_inFlight;  // under m_mutex, one entry per call
};
