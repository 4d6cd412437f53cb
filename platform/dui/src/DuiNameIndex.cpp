/*
 * Caches controls found by name, misses included, and drops all entries once the generation
 * counter has moved on. The search itself runs with the lock released.
 */
#include "dui/DuiNameIndex.h"

#include "dui/ControlBase.h"

CControlBase* CDuiNameIndex::Find(const CControlBase& root, const std::string& name) {
  // Read before the search: a change during it leaves the answer unremembered.
  const uint64_t generation = m_generation.load();
  {
    std::lock_guard lk(m_mutex);
    if (m_entriesGeneration != generation) {
      m_entries.clear();
      m_entriesGeneration = generation;
    } else if (auto it = m_entries.find(name); it != m_entries.end()) {
      if (!it->second.found) return nullptr;
      // A remembered control that has since died falls through to a fresh search.
      if (auto control = it->second.control.lock()) return control.get();
    }
  }
  CControlBase* found = root.GetControl(name);
  std::lock_guard lk(m_mutex);
  if (m_entriesGeneration == generation) m_entries[name] = {found ? found->weak_from_this() : std::weak_ptr<CControlBase>{}, found != nullptr};
  return found;
}
