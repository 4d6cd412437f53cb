// A Windows event object: auto-reset (one waiter is released and the event
// clears) or manual-reset (stays set until Reset).
#pragma once

#include <condition_variable>
#include <mutex>

namespace base {

class Event {
 public:
  enum class Mode { AutoReset, ManualReset };

  explicit Event(Mode mode = Mode::AutoReset, bool signaled = false)
      : m_manual(mode == Mode::ManualReset), m_signaled(signaled) {}

  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void Set();
  void Reset();
  // Waits up to `ms` milliseconds (negative: without limit). True when the
  // event was signalled, false on time-out.
  bool Wait(int ms);

 private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  const bool m_manual;
  bool m_signaled;
};

}  // namespace base
