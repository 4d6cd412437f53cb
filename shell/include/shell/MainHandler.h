// The main window's handler ("dlg_main", "dlg_main_member"): the status
// line, the clock, the session's queued texts and the orderly close.
#pragma once

#include "toolkit/DuiSessionShell.h"

#include <atomic>
#include <string>

#include "dui/DuiHandler.h"

class CDlgBase;
class CDataProcess;

class CDuiHandlerMain : public CDuiHandler {
 public:
  CDuiHandlerMain();
  ~CDuiHandlerMain() override;

  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT uTimerID, const std::string& strTimerName) override;

  void SetDialog(CDlgBase* dlg) { m_pDlg = dlg; }
  // The status line: server, account, user name, group, log-in time.
  std::string StatusText() const;

 private:
  // What the session queues its tasks for while this window is open.
  CDuiTaskReceiver m_receiver{this};
  void ShowQueuedMessages();
  void UpdateClock();
  void Close();

  CDlgBase* m_pDlg = nullptr;
  CDataProcess* m_pSession;
  std::atomic<UINT> m_uClockTimer{0};
  std::atomic<bool> m_bStop{false};
};
