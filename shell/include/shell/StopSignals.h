// SIGTERM (a desktop log-out, a service stop) and SIGINT (Ctrl+C) end the
// program the way closing its main window does, so its settings and stores
// are saved and its links stopped. The signals are blocked in every thread,
// which is why BlockStopSignals runs first in main, before any thread starts,
// and a watcher thread takes them from a signal descriptor.
#pragma once

#include <functional>
#include <thread>

void BlockStopSignals();

class CStopSignalWatch {
 public:
  // Starts the watcher; onStop runs on its thread for every stop signal.
  explicit CStopSignalWatch(std::function<void()> onStop);
  // Ends the watcher; no onStop runs once this returns.
  ~CStopSignalWatch();
  CStopSignalWatch(const CStopSignalWatch&) = delete;
  CStopSignalWatch& operator=(const CStopSignalWatch&) = delete;

 private:
  void Run();

  std::function<void()> m_onStop;
  int m_signalFd = -1;
  int m_wakeFd = -1;
  std::thread m_thread;
};
