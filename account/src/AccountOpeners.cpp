#include "account/AccountOpeners.h"

#include <string>

#include "account/AccountSupport.h"
#include "account/MoneyInOutDlg.h"
#include "account/MoneyInTurnDlg.h"
#include "account/RegistDlg.h"
#include "account/SigningDlg.h"
#include "base/CriticalSection.h"
#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"

namespace {

template <class Handler, class Setup>
int RunAccountDialog(const std::string& layout, Handler* handler, Setup setup) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName(layout, nullptr, "", TRUE, 0, TRUE);
  if (dlg == nullptr) {
    delete handler;
    return 0;
  }
  handler->SetDialog(dlg);
  setup(*handler);
  DuiSystem::AddHandler(dlg, handler, "", FALSE);
  dlg->DoModal();
  // The handler goes first: its destructor joins its poll thread, which
  // writes the dialog's controls.
  DuiSystem::RemoveHandler(handler);
  DuiSystem::RemoveDialog(dlg);
  return 1;
}

CDataProcess& SessionOf(CDataProcess* session) { return session != nullptr ? *session : *CDataProcess::GetInstance(); }

}  // namespace

int RefuseProxyClient(CDataProcess* session) {
  CDataProcess& s = SessionOf(session);
  bool proxy;
  {
    std::lock_guard<base::CriticalSection> lock(s.m_csData);
    proxy = s.m_strType == "1" && s.m_strTypeD == "0";
  }
  if (!proxy) return 0;
  ShowAccountBox(DuiSystem::GetString("DTips"));
  return 1;
}

int OpenMoneyInOutDlg(int direction, CDataProcess* session) {
  if (RefuseProxyClient(session) != 0) return 0;
  return RunAccountDialog("dlg_moneyinout", new CDuiMoneyInOutDlg(&SessionOf(session)),
                          [direction](CDuiMoneyInOutDlg& h) { h.SetDirection(direction); });
}

int OpenSigningDlg(int mode, CDataProcess* session) {
  if (RefuseProxyClient(session) != 0) return 0;
  return RunAccountDialog("dlg_signing", new CDuiSigningDlg(&SessionOf(session)),
                          [mode](CDuiSigningDlg& h) { h.SetMode(mode); });
}

int OpenMoneyInTurnDlg(CDataProcess* session) {
  if (RefuseProxyClient(session) != 0) return 0;
  return RunAccountDialog("dlg_MoneyInTurn", new CDuiMoneyInTurnDlg(&SessionOf(session)),
                          [](CDuiMoneyInTurnDlg& h) { h.SetMode(0); });
}

int OpenRegistDlg(CDataProcess* session) {
  return RunAccountDialog("dlg_Regist", new CDuiRegistDlg(&SessionOf(session)), [](CDuiRegistDlg&) {});
}
