/*
 * Raises the signals registered for a goods code. The count repeats the map's size so that a raise
 * with nobody watching returns without taking the mutex. Signals are raised under that mutex, so
 * after a removal returns no raise from here reaches the removed signal.
 */
#include "session/GoodsWatch.h"

#include "session/WindowPost.h"

void CGoodsWatch::Add(const std::string& code, CPostedSignal* signal) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_watchers.emplace(code, signal);
  m_count = m_watchers.size();
}

void CGoodsWatch::Remove(CPostedSignal* signal) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Drops the signal under every code it was added for.
  std::erase_if(m_watchers, [signal](const auto& entry) { return entry.second == signal; });
  m_count = m_watchers.size();
}

void CGoodsWatch::Raise(const std::string& code) {
  if (m_count.load() == 0) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  const auto [first, last] = m_watchers.equal_range(code);
  for (auto it = first; it != last; ++it) it->second->Raise();
}

void CGoodsWatch::RaiseAll() {
  if (m_count.load() == 0) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  for (const auto& [code, signal] : m_watchers) signal->Raise();
}
