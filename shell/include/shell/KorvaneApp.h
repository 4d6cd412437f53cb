// The program's life from its first window to its orderly end: the toolkit
// with the carried skin, the client type, the log-in, the risk notice, the
// forced password changes, the formula store and the main window's modal
// loop, then the teardown.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "dui/DuiDefs.h"
#include "shell/KorvaneShell.h"
#include "shell/KorvaneStores.h"
#include "shell/SingleInstance.h"

class CClientComm;
class CDlgBase;
class CDuiHandler;
class CDuiHandlerMain;
class CStopSignalWatch;

class CKorvaneApp {
 public:
  CKorvaneApp();
  ~CKorvaneApp();

  // FALSE after a normal run of the main window and when the log-in is
  // cancelled; TRUE on every other early end. Either way the toolkit is
  // released and no link or hand-off thread is left running.
  BOOL InitInstance();
  int ExitInstance();

  // Ends the program as closing the main window does, without its question:
  // the main window closes, a window before it ends as cancelled, no further
  // window opens and every message box ends. Any thread; a stop signal calls it.
  void RequestStop();

  // The layout names start-up chooses for a client type and TypeD.
  static std::string LoginLayout(const std::string& type, const std::string& typeD);
  static std::string MainLayout(const std::string& type);
  // Whether "RiskPrompt" shows the notice.
  static bool ShowsRiskPrompt(const std::string& riskPrompt);

  CClientComm* m_pComm = nullptr;

 private:
  // Creates the layout, attaches the handler, runs it modally; false when the
  // layout could not be created (the handler is then deleted here).
  bool RunModal(const std::string& layout, CDuiHandler* handler, CDlgBase** created);
  // The window whose modal loop runs now (with its handler when it is the
  // main window), or none; ends it at once when a stop was asked for.
  void SetRunning(CDlgBase* dlg, CDuiHandlerMain* main = nullptr);
  bool StopRequested();
  void Detach(CDuiHandler* handler, CDlgBase* dlg);
  BOOL EndEarly(BOOL result);
  bool RunPasswordChange(int mode);
  void ApplyDarkVariant();

  CKorvaneShell m_shell;
  CKorvaneStores m_stores;
  CSingleInstance m_instance;
  bool m_bCrashHandler = false;
  std::unique_ptr<CStopSignalWatch> m_stopWatch;
  std::mutex m_stopMutex;
  bool m_bStopRequested = false;        // under m_stopMutex
  CDlgBase* m_pRunning = nullptr;       // under m_stopMutex
  CDuiHandlerMain* m_pMain = nullptr;   // under m_stopMutex
};
