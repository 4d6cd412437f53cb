// The windows that follow the prices of a goods (the order dialogs): the
// quote and goods answers raise their signals instead of the windows polling
// the goods records.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>

class CPostedSignal;

class CGoodsWatch {
 public:
  // The signal is raised whenever the record of the goods may have changed
  // or left the goods map. Removed before the signal goes.
  void Add(const std::string& code, CPostedSignal* signal);
  void Remove(CPostedSignal* signal);
  // Never called under the session's data lock.
  void Raise(const std::string& code);
  // The goods map was replaced or the board applied: every watcher looks.
  void RaiseAll();

 private:
  std::mutex m_mutex;  // taken before a signal's own
  std::multimap<std::string, CPostedSignal*> m_watchers;
  std::atomic<size_t> m_count{0};  // lets the quote path skip the lock while nobody watches
};
