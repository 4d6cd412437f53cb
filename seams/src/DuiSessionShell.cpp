#include "toolkit/DuiSessionShell.h"

#include "dui/DuiHandler.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"

namespace {

// The toolkit object behind a receiver; receivers of other shells have none.
CDuiObject* DialogOf(CTaskReceiver* receiver) {
  auto* dui = dynamic_cast<CDuiTaskReceiver*>(receiver);
  return dui != nullptr && dui->Handler() != nullptr ? dui->Handler()->GetDuiObject() : nullptr;
}

}  // namespace

// The refresh messages reach the handlers by name ("trademsg") as the control
// name. The toolkit drops a task that carries an action text (it runs none),
// so the action name goes in as the name when no control name is given.
const std::string& TaskName(const std::string& actionName, const std::string& controlName) {
  return controlName.empty() ? actionName : controlName;
}

void CDuiSessionShell::AddMessageBoxTask(unsigned int uID, int message, int wParam, int lParam,
                                         const std::string& actionName, const std::string& controlName,
                                         CTaskReceiver* receiver) {
  DuiSystem::AddMessageBoxTask(uID, static_cast<UINT>(message), static_cast<WPARAM>(wParam),
                               static_cast<LPARAM>(lParam), TaskName(actionName, controlName), "", DialogOf(receiver));
}

void CDuiSessionShell::AddHistoryTask(unsigned int uID, int message, int wParam, int lParam,
                                      const std::string& actionName, const std::string& controlName,
                                      CTaskReceiver* receiver) {
  DuiSystem::AddHistoryTask(uID, static_cast<UINT>(message), static_cast<WPARAM>(wParam),
                            static_cast<LPARAM>(lParam), TaskName(actionName, controlName), "", DialogOf(receiver));
}

void CDuiSessionShell::AddActionTask(unsigned int uID, int message, int wParam, int lParam,
                                     const std::string& actionName, const std::string& controlName,
                                     CTaskReceiver* receiver) {
  DuiSystem::AddActionTask(uID, static_cast<UINT>(message), static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam),
                           TaskName(actionName, controlName), "", DialogOf(receiver));
}

std::string CDuiSessionShell::GetString(const std::string& key) { return DuiSystem::GetString(key); }

std::string CDuiSessionShell::ExpandSkinText(const std::string& text) { return DuiSystem::ExpandStringRefs(text); }

void InstallToolkitShell(CDataProcess& session) {
  static CDuiSessionShell shell;
  session.m_pShell = &shell;
}
