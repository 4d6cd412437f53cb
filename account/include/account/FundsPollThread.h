// The poll thread of the funds dialogs: every poll factor x 5 steps of 5 ms
// it refreshes the capital numerals and the allowed amount; once asked to
// close it closes the dialog and ends. Its owner stops and joins it before
// the owner goes, so no pass runs against a removed handler or dialog.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

class CFundsPollThread {
 public:
  CFundsPollThread() = default;
  CFundsPollThread(const CFundsPollThread&) = delete;
  CFundsPollThread& operator=(const CFundsPollThread&) = delete;
  ~CFundsPollThread() { Stop(); }

  // pass runs on every round; close once, when RequestClose was called.
  void Start(std::function<void()> pass, std::function<void()> close, int pollFactor);
  // The dialog's stop flag: the thread closes the dialog and ends.
  void RequestClose() { m_close = 1; }
  // Ends the thread without closing anything and waits for it.
  void Stop();
  bool Running() const { return m_thread.joinable(); }

 private:
  void Run(std::function<void()> pass, std::function<void()> close, int steps);

  std::atomic<int> m_close{0};
  std::atomic<bool> m_quit{false};
  std::thread m_thread;
};
