#include "shell/KorvaneShell.h"

#include "dui/DuiHandler.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"

namespace {
CDuiObject* Target(CDuiHandler* handler) { return handler != nullptr ? handler->GetDuiObject() : nullptr; }
// The message's name ("trademsg") reaches the handlers as the control name.
const std::string& Name(const std::string& actionName, const std::string& controlName) {
  return controlName.empty() ? actionName : controlName;
}
}  // namespace

void CKorvaneShell::AddMessageBoxTask(unsigned int uID, int message, int wParam, int lParam,
                                      const std::string& actionName, const std::string& controlName,
                                      CDuiHandler* handler) {
  DuiSystem::AddMessageBoxTask(uID, static_cast<UINT>(message), static_cast<WPARAM>(wParam),
                               static_cast<LPARAM>(lParam), Name(actionName, controlName), "", Target(handler));
}

void CKorvaneShell::AddHistoryTask(unsigned int uID, int message, int wParam, int lParam,
                                   const std::string& actionName, const std::string& controlName,
                                   CDuiHandler* handler) {
  DuiSystem::AddHistoryTask(uID, static_cast<UINT>(message), static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam),
                            Name(actionName, controlName), "", Target(handler));
}

void CKorvaneShell::AddActionTask(unsigned int uID, int message, int wParam, int lParam,
                                  const std::string& actionName, const std::string& controlName,
                                  CDuiHandler* handler) {
  DuiSystem::AddActionTask(uID, static_cast<UINT>(message), static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam),
                           Name(actionName, controlName), "", Target(handler));
}

int CKorvaneShell::MessageBox(const std::string& text, const std::string& caption, unsigned int type, int width,
                              int height) {
  CDataProcess* session = CDataProcess::GetInstance();
  CDlgBase* owner;
  {
    std::lock_guard<base::CriticalSection> lock(session->m_csData);
    owner = static_cast<CDlgBase*>(session->m_pMainDlg);
  }
  return DuiSystem::MessageBox(owner, text, caption, type, width, height);
}

void CKorvaneShell::AddNotifyMsgTask(const std::string& text, unsigned int type, const std::string& caption,
                                     int delay, int width, int height) {
  DuiSystem::AddNotifyMsgTask(text, type, caption, delay, width, height);
}
