// A window's controls by name, as the depth-first search below its root finds
// them, remembered until its controls change (one is added, removed or
// renamed). The main window looks up the same few dozen names on every quote.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

class CControlBase;

class CDuiNameIndex {
 public:
  // The controls changed: every name is looked up again. Any thread.
  void Invalidate() { m_generation.fetch_add(1); }
  // The control the search below root finds for the name, or null. Any thread.
  CControlBase* Find(const CControlBase& root, const std::string& name);

 private:
  struct Entry {
    std::weak_ptr<CControlBase> control;
    bool found = false;  // a name that finds nothing is remembered as well
  };
  std::atomic<uint64_t> m_generation{0};
  // A leaf: the search runs with it released.
  std::mutex m_mutex;
  std::unordered_map<std::string, Entry> m_entries;  // under m_mutex
  uint64_t m_entriesGeneration = 0;                  // under m_mutex
};
