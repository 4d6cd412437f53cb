/*
 * Maps dialog names to raw handler pointers behind one mutex, which lookups, registration and
 * removal share; removing a name does not delete its handler.
 */
#include "dui/DlgRegistry.h"

CDuiHandler* CDlgRegistry::Find(const std::string& name) const {
  std::lock_guard lk(m_mutex);
  auto it = m_dialogs.find(name);
  return it == m_dialogs.end() ? nullptr : it->second;
}

bool CDlgRegistry::WithDialog(const std::string& name, const std::function<void(CDuiHandler*)>& fn) const {
  std::lock_guard lk(m_mutex);
  auto it = m_dialogs.find(name);
  if (it == m_dialogs.end()) return false;
  // The callback runs with the registry locked, so UnregisterDlgByName on another thread waits
  // until it returns.
  fn(it->second);
  return true;
}

size_t CDlgRegistry::Size() const {
  std::lock_guard lk(m_mutex);
  return m_dialogs.size();
}

void RegisterDlgByName(const std::string& name, CDlgRegistry& registry, CDuiHandler* handler) {
  if (name.empty() || !handler) return;
  std::lock_guard lk(registry.m_mutex);
  // Registering a name again replaces the earlier handler.
  registry.m_dialogs[name] = handler;
}

void UnregisterDlgByName(const std::string& name, CDlgRegistry& registry) {
  std::lock_guard lk(registry.m_mutex);
  registry.m_dialogs.erase(name);
}
