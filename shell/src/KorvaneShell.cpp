/*
 * Forwards the shell's requests for message boxes, notifications and dialogs to the functions that
 * show them. MessageBox alone adds something of its own, the session's main dialog as the owner.
 */
#include "shell/KorvaneShell.h"

#include "account/ViewerDialogs.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"

int CKorvaneShell::MessageBox(const std::string& text, const std::string& caption, unsigned int type, int width,
                              int height) {
  CDataProcess* session = CDataProcess::GetInstance();
  // The cast is unchecked, so what MainDialog returns must be a CDlgBase.
  auto* owner = static_cast<CDlgBase*>(session->MainDialog());
  return DuiSystem::MessageBox(owner, text, caption, type, width, height);
}

void CKorvaneShell::AddNotifyMsgTask(const std::string& text, unsigned int type, const std::string& caption,
                                     int delay, int width, int height) {
  DuiSystem::AddNotifyMsgTask(text, type, caption, delay, width, height);
}

void CKorvaneShell::ShowWebDialog(const std::string& address, const std::string& title) { ShowWebDlg(address, title); }

std::string CKorvaneShell::ShowQualityDetail(const std::string& code, const std::string& values, bool readOnly) {
  return ShowQualityDetailDlg(code, values, readOnly);
}
