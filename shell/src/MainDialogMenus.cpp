// The commands that open the account dialogs and the formula editor: each
// stores the action whose dialog the worker opens, unless a dialog of a
// pending action is open.
#include "account/AccountOpeners.h"
#include "account/ViewerDialogs.h"
#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "dui/ModalHandler.h"
#include "session/DataProcess.h"
#include "shell/AboutDlg.h"
#include "shell/PassWordDlg.h"
#include "zelkova/FormulaFace.h"
#include "shell/MainActions.h"
#include "shell/MainHandler.h"

// Returns 1 whether or not the action was posted. CheckMenuWindow looks only at the dialog of the
// action the worker is running: if it is open, it is brought to the front, the user is told, and
// the new request is dropped rather than kept for later. A running action with no layout in
// MenuWindowLayout blocks nothing.
LRESULT CDuiHandlerMain::PostMenuAction(int code) {
  if (CheckMenuWindow()) PostAction(code);
  return 1;
}

LRESULT CDuiHandlerMain::OnMenuMoneyIn(const stuRouteEvent&) { return PostMenuAction(kActionMoneyIn); }
LRESULT CDuiHandlerMain::OnMenuMoneyOut(const stuRouteEvent&) { return PostMenuAction(kActionMoneyOut); }
LRESULT CDuiHandlerMain::OpenMoneyInDlg(const stuRouteEvent&) { return PostMenuAction(kActionMoneyIn); }
LRESULT CDuiHandlerMain::OpenMoneyOutDlg(const stuRouteEvent&) { return PostMenuAction(kActionMoneyOut); }
LRESULT CDuiHandlerMain::OnMenuSign(const stuRouteEvent&) { return PostMenuAction(kActionSign); }
LRESULT CDuiHandlerMain::OnMenuCancelSign(const stuRouteEvent&) { return PostMenuAction(kActionCancelSign); }
LRESULT CDuiHandlerMain::OnMenuHistoryQuery(const stuRouteEvent&) { return PostMenuAction(kActionHistory); }
LRESULT CDuiHandlerMain::OnMenuHistory(const stuRouteEvent&) { return PostMenuAction(kActionHistory); }
LRESULT CDuiHandlerMain::OnMenuMoneyInTurn(const stuRouteEvent&) { return PostMenuAction(kActionMoneyInTurn); }
LRESULT CDuiHandlerMain::OnMenuReport(const stuRouteEvent&) { return PostMenuAction(kActionReport); }
LRESULT CDuiHandlerMain::OpenFormulaManager(const stuRouteEvent&) { return PostMenuAction(kActionFormulaEditor); }
LRESULT CDuiHandlerMain::OnMenuSysSet(const stuRouteEvent&) { return PostMenuAction(kActionOrderSettings); }
LRESULT CDuiHandlerMain::OnMenuPassword(const stuRouteEvent&) { return PostMenuAction(kActionPassword); }
// Shown directly from the handler, so it neither waits for the worker nor checks for an open
// dialog.
LRESULT CDuiHandlerMain::OnMenuAbout(const stuRouteEvent&) {
  ShowAboutDlg(m_pDlg);
  return 1;
}

// When this returns true the box has already been shown, so the caller just stops. Both fields
// have to match: strType "1" with strTypeD "0" is refused, strType "1" with any other strTypeD
// passes.
bool CDuiHandlerMain::ProxyRefused() {
  const stuSessionUser user = m_pSession->UserCopy();
  const bool proxy = user.strType == "1" && user.strTypeD == "0";
  if (proxy) DuiSystem::MessageBox(m_pDlg, DuiSystem::ExpandStringRefs("[DTips]"), "", MB_ICONINFORMATION);
  return proxy;
}

// The password change in free mode: the user chooses which password.
void CDuiHandlerMain::OpenPasswordDlg() {
  if (ProxyRefused()) return;
  auto* handler = new CDuiPassWordDlg();
  handler->SetForced(0);
  handler->SetMode(PWD_MODE_NONE);
  RunModalHandler("dlg_password", nullptr, handler);
}

// RunAction comes here with codes that neither it nor RunSpotAction took. True means the code
// belongs here, not that a dialog opened: a password change stopped by ProxyRefused still gives
// true. False passes the code on to RunIssueAction, so a case added here hides the same code
// there.
bool CDuiHandlerMain::RunDialogAction(int code) {
  switch (code) {
    case kActionMoneyIn: OpenMoneyInOutDlg(0); return true;
    case kActionMoneyOut: OpenMoneyInOutDlg(1); return true;
    case kActionSign: OpenSigningDlg(0); return true;
    case kActionCancelSign: OpenSigningDlg(1); return true;
    case kActionHistory: ShowHistoryDlg(); return true;
    case kActionMoneyInTurn: OpenMoneyInTurnDlg(); return true;
    case kActionReport: ShowReportShowDlg(); return true;
    case kActionPassword: OpenPasswordDlg(); return true;
    case kActionOrderSettings: ShowSysSetDlg(); return true;
    case kActionFormulaEditor: {
      // The editor is modeless: it runs on the UI thread and this returns at once.
      SDefineReturn result;
      CFormulaFace::OnOpenDefineTechDlg(result, nullptr, m_pDlg);
      return true;
    }
    default: return false;
  }
}
// Posted without CheckMenuWindow, so the request reaches the worker even while the dialog of a
// running action is open. RunAction handles this code itself, before RunDialogAction is tried.
LRESULT CDuiHandlerMain::OnMenuAddress(const stuRouteEvent&) {
  PostAction(kActionAddresses);
  return 1;
}

LRESULT CDuiHandlerMain::OnMenuComplaint(const stuRouteEvent&) {
  PostAction(kActionComplaint);
  return 1;
}
