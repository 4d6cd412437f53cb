/*
 * Runs a pass again and again on its own thread until m_quit or m_close is set, and calls the
 * close callback only when m_close ended the loop without m_quit.
 */
#include "account/FundsPollThread.h"

#include <chrono>

void CFundsPollThread::Start(std::function<void()> pass, std::function<void()> close, int pollFactor) {
  if (m_thread.joinable()) return;
  // Each step sleeps 5 ms, so a factor of 4 gives 20 steps, about 100 ms between passes. Short
  // steps let a stop take effect quickly.
  const int steps = pollFactor > 0 ? pollFactor * 5 : 25;
  m_thread = std::thread([this, pass = std::move(pass), close = std::move(close), steps] { Run(pass, close, steps); });
}

void CFundsPollThread::Stop() {
  m_quit = true;
  // A thread cannot join itself, so a Stop made from inside pass or close only sets the flag.
  if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

void CFundsPollThread::Run(std::function<void()> pass, std::function<void()> close, int steps) {
  while (!m_quit && m_close == 0) {
    pass();
    for (int i = 0; i < steps && !m_quit && m_close == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!m_quit && m_close != 0) close();
}
