#include "shell/KorvaneShell.h"

#include "dui/DuiHandler.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"

namespace {
CDuiObject* Target(CTaskReceiver* receiver) {
  auto* dui = dynamic_cast<CDuiTaskReceiver*>(receiver);
  return dui != nullptr && dui->Handler() != nullptr ? dui->Handler()->GetDuiObject() : nullptr;
}
}  // namespace

void CKorvaneShell::AddActionTask(unsigned int uID, int message, int wParam, int lParam, const std::string& actionName,
                                  const std::string& controlName, CTaskReceiver* receiver) {
  DuiSystem::AddActionTask(uID, static_cast<UINT>(message), static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam),
                           TaskName(actionName, controlName), "", Target(receiver));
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
