// The program's life from its first window to its orderly end: the toolkit
// with the carried skin, the client type, the log-in, the risk notice, the
// forced password changes, the formula store and the main window's modal
// loop, then the teardown.
#pragma once

#include <memory>
#include <string>

#include "dui/DuiDefs.h"
#include "shell/KorvaneShell.h"
#include "shell/KorvaneStores.h"
#include "shell/SingleInstance.h"

class CClientComm;
class CDlgBase;
class CDuiHandler;

class CKorvaneApp {
 public:
  CKorvaneApp();
  ~CKorvaneApp();

  // FALSE after a normal run of the main window and when the log-in is
  // cancelled; TRUE on every other early end. Either way the toolkit is
  // released and no link or hand-off thread is left running.
  BOOL InitInstance();
  int ExitInstance();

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
  void Detach(CDuiHandler* handler, CDlgBase* dlg);
  BOOL EndEarly(BOOL result);
  bool RunPasswordChange(int mode);
  void ApplyDarkVariant();

  CKorvaneShell m_shell;
  CKorvaneStores m_stores;
  CSingleInstance m_instance;
  bool m_bCrashHandler = false;
};
