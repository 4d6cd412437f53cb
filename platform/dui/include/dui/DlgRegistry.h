// A store's registry of open dialogs by layout name, through which replies
// arriving on link threads find the dialog they are for. Dialogs register
// and unregister on their own threads while link threads look them up.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

class CDuiHandler;

class CDlgRegistry {
 public:
  // The handler under the name, or null. The pointer is valid only while
  // the dialog stays registered; WithDialog keeps it so for a call.
  CDuiHandler* Find(const std::string& name) const;
  // Calls fn with the handler while holding the registry, so the dialog
  // cannot unregister (and its handler go) during the call; false when the
  // name is not registered. fn may register or unregister on this thread.
  bool WithDialog(const std::string& name, const std::function<void(CDuiHandler*)>& fn) const;
  size_t Size() const;

 private:
  friend void RegisterDlgByName(const std::string&, CDlgRegistry&, CDuiHandler*);
  friend void UnregisterDlgByName(const std::string&, CDlgRegistry&);
  mutable std::recursive_mutex m_mutex;
  std::map<std::string, CDuiHandler*> m_dialogs;
};

// Enters the handler under the name (replacing an earlier entry); an empty
// name or a null handler changes nothing.
void RegisterDlgByName(const std::string& name, CDlgRegistry& registry, CDuiHandler* handler);
// Removes the entry of that name, when present; the handler is not touched.
void UnregisterDlgByName(const std::string& name, CDlgRegistry& registry);
