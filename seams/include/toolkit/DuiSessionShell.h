// The session's shell services over the toolkit: message-box and history tasks
// for a receiver's dialog, and the skin strings.
#pragma once

#include "session/ShellServices.h"

class CDataProcess;
class CDuiHandler;

// A toolkit dialog's handler as the receiver of the session's tasks; the
// dialog owns it and registers it with the session while it is open.
class CDuiTaskReceiver : public CTaskReceiver {
 public:
  explicit CDuiTaskReceiver(CDuiHandler* handler) : m_handler(handler) {}
  CDuiHandler* Handler() const { return m_handler; }

 private:
  CDuiHandler* m_handler;
};

class CDuiSessionShell : public CSessionShell {
 public:
  void AddMessageBoxTask(unsigned int uID, int message, int wParam, int lParam, const std::string& actionName,
                         const std::string& controlName, CTaskReceiver* receiver) override;
  void AddHistoryTask(unsigned int uID, int message, int wParam, int lParam, const std::string& actionName,
                      const std::string& controlName, CTaskReceiver* receiver) override;
  void AddActionTask(unsigned int uID, int message, int wParam, int lParam, const std::string& actionName,
                     const std::string& controlName, CTaskReceiver* receiver) override;
  std::string GetString(const std::string& key) override;
  std::string ExpandSkinText(const std::string& text) override;
};

// The name a session task reaches its handlers under: the control name, or
// the action name when there is none.
const std::string& TaskName(const std::string& actionName, const std::string& controlName);

// Installs the process-wide toolkit shell into the session; called once at
// start-up, before any link thread runs.
void InstallToolkitShell(CDataProcess& session);
